#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a temporary root and checks it as an
# installation: every file where the install rules put it and nothing else, the desktop entry and the
# metainfo valid, the icon at its sizes, and the unpacked program, started for a user without data, makes
# that user's data folder with the initial store and lets the initial password in.
set -euo pipefail
build=$1
id=$2
tmp=$(mktemp -d /tmp/geodario-pacchetto-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder of its own, so that a make package running beside this test is not disturbed.
(cd "$build" && cpack -G DEB -B "$tmp/deb" --config CPackConfig.cmake >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log" >&2; fail "cpack"; }
debs=("$tmp"/deb/geodario_*_amd64.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single geodario_<version>_amd64.deb: ${debs[*]}"
deb=${debs[0]}

# Control fields: the name, the version of the project, the libraries found by shlibdeps and the run-time
# pieces it cannot see.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = geodario ] || fail "package name $(field Package)"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no version in CPackConfig.cmake"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), project $version"
depends=$(field Depends)
for p in libqt6widgets6 libqt6multimedia6 libqt6svg6 libqt6printsupport6 libc6 \
    qt6-image-formats-plugins qt6-translations-l10n gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
    fonts-dejavu-core fonts-liberation xdg-utils; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
icons=usr/share/icons/hicolor
expected=(
    usr/bin/geodario
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    $icons/scalable/apps/$id.svg
    usr/share/geodario/unins000.dll
    usr/share/geodario/Guida.pdf
    usr/share/man/man1/geodario.1.gz
)
sizes=(16 24 32 48 64 128 256 512)
for n in "${sizes[@]}"; do expected+=("$icons/${n}x$n/apps/$id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the package holds other files than the install rules name"

[ -x "$root/usr/bin/geodario" ] || fail "geodario not executable"
file -b "$root/usr/bin/geodario" | grep -q '^ELF 64-bit.*stripped$' && ! file -b "$root/usr/bin/geodario" | grep -q 'not stripped' ||
    fail "geodario is not a stripped executable: $(file -b "$root/usr/bin/geodario")"
for n in "${sizes[@]}"; do
    f=$root/$icons/${n}x$n/apps/$id.png
    file -b "$f" | grep -q "^PNG image data, $n x $n, 8-bit/color RGBA" || fail "$f: $(file -b "$f")"
done
grep -q '<svg' "$root/$icons/scalable/apps/$id.svg" || fail "the scalable icon is not an SVG"
head -c 5 "$root/usr/share/geodario/Guida.pdf" | grep -q '%PDF-' || fail "Guida.pdf is not a PDF"
zcat "$root/usr/share/man/man1/geodario.1.gz" | grep -q '^\.TH GEODARIO 1' || fail "no man page"
man -l "$root/usr/share/man/man1/geodario.1.gz" >/dev/null 2>"$tmp/man.log" || true
[ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log" >&2; fail "man page warnings"; }

desktop=$root/usr/share/applications/$id.desktop
# Debian 12's validator knows the desktop entry format up to 1.4; SingleMainWindow came with 1.5. Only
# that one message is let through.
desktop-file-validate "$desktop" >"$tmp/dfv.log" 2>&1 || true
if grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' \
    "$tmp/dfv.log" | grep -q .; then
    cat "$tmp/dfv.log" >&2
    fail "desktop-file-validate"
fi
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = geodario ] || fail "Exec=$(key Exec)"
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "no release $version in the metainfo"

# The unpacked program for a user who has never run it: under Xvfb, as the desktop would start it.
listing() { find "$root" -printf '%p %y %m %s %T@\n' | sort; }
listing >"$tmp/installazione"
home=$tmp/home
mkdir -p "$home" "$tmp/run"
chmod 700 "$tmp/run"
cat >"$tmp/avvio.sh" <<'INNER'
#!/usr/bin/env bash
set -u
exe=$1 out=$2
unset QT_QPA_PLATFORM XDG_DATA_HOME
"$exe" >"$out/program.log" 2>&1 & pid=$!
wait_for() { # a caption, up to 30 s: a loaded machine starts slowly
    local w=""
    for _ in $(seq 1 300); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return 0; }
        kill -0 $pid 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
status=1
if login=$(wait_for '^ Geodario - Accesso$'); then
    xprop -id "$login" WM_CLASS >"$out/wmclass"
    xdotool mousemove --window "$login" 200 200 click 1 # no window manager: the pointer gives the focus
    sleep 0.3
    xdotool type --delay 30 ghiandolaverde
    xdotool key Return
    if wait_for '^ Geodario$' >/dev/null; then
        status=0
    else
        echo "the initial password did not open the start window" >&2
    fi
else
    echo "no visible window with the login caption appeared" >&2
fi
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit $status
INNER
chmod +x "$tmp/avvio.sh"
HOME=$home XDG_RUNTIME_DIR=$tmp/run xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$tmp/avvio.sh" "$root/usr/bin/geodario" "$tmp" || { cat "$tmp/program.log" >&2; fail "start"; }

data=$home/.local/share/$id
[ -d "$data" ] || fail "no data folder $data"
cmp -s "$data/unins000.dll" "$root/usr/share/geodario/unins000.dll" || fail "the initial store was not copied"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
wmclass=$(sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p' "$tmp/wmclass")
[ "$wmclass" = "$(key StartupWMClass)" ] || fail "window class $(cat "$tmp/wmclass"), StartupWMClass=$(key StartupWMClass)"
listing | diff "$tmp/installazione" - || fail "the program wrote into its installation"
echo "package $(basename "$deb") checked"
