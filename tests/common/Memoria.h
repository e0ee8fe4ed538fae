#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The process's peak resident memory, for tests that check that a long job does not grow with its
// length (Linux).
namespace Memoria {

// The peak resident memory since the last reset, in MB; -1 when it cannot be read.
inline double piccoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Makes the peak the current resident memory.
inline bool azzeraPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace Memoria
