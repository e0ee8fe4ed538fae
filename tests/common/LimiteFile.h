#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// A full disk for this process while the object lives: files cannot grow beyond the limit; SIGXFSZ is
// ignored so that the write fails with an error instead of ending the process.
class LimiteFile {
public:
    explicit LimiteFile(qint64 byte) {
        getrlimit(RLIMIT_FSIZE, &prima);
        segnale = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = prima;
        r.rlim_cur = rlim_t(byte);
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteFile() {
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
    }
    LimiteFile(const LimiteFile&) = delete;
    LimiteFile& operator=(const LimiteFile&) = delete;

private:
    rlimit prima{};
    void (*segnale)(int) = nullptr;
};
