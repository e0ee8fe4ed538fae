#!/bin/sh
# Fails, naming the files, when a source file differs from what clang-format makes of it (.clang-format at
# the root). Fix with: clang-format -i <file>
set -eu
radice=$1
cd "$radice"
file=$(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing" >&2
    exit 1
fi
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $file; then
    echo "Unformatted files above: run clang-format -i on them." >&2
    exit 1
fi
