#include "FileSicuro.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileSicuro::TFileSicuro(const QString& destinazione, QObject* parent)
    : QFile(parent), finale(destinazione) {}

TFileSicuro::~TFileSicuro() {
    scarta();
}

bool TFileSicuro::open(OpenMode modo) {
    if (isOpen() || (modo & ~QIODevice::Text) != QIODevice::WriteOnly)
        return false;
    const QByteArray destinazione = QFile::encodeName(finale);
    struct stat st {};
    mode_t permessi = 0666; // reduced by the umask, as for any new file
    bool esistente = false;
    if (::lstat(destinazione.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return false;
        if (S_ISREG(st.st_mode)) {
            if (::access(destinazione.constData(), W_OK) != 0)
                return false;
            permessi = st.st_mode & 07777;
            esistente = true;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    // The temporary name is the destination's, shortened so that with its dot and random tail it still
    // fits the 255 bytes a file name may take (a long name of accented letters is longer in bytes).
    const QFileInfo info(finale);
    QString breve = info.fileName();
    while (QFile::encodeName(breve).size() > 200)
        breve.chop(breve.size() > 1 && breve.back().isLowSurrogate() ? 2 : 1);
    const QString base = info.absolutePath() + u'/' + u'.' + breve + u'.';
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = base + QString::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(QFile::encodeName(nome).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (esistente)
            ::fchmod(fd, permessi);
        temporaneo = nome;
        setFileName(nome);
        if (!QFile::open(fd, modo, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            scarta();
            return false;
        }
        return true;
    }
    return false;
}

bool TFileSicuro::commit() {
    if (!isOpen() || temporaneo.isEmpty())
        return false;
    bool ok = flush() && error() == QFileDevice::NoError && ::fsync(handle()) == 0;
    close();
    ok = ok && error() == QFileDevice::NoError;
    // rename() replaces whatever entry has the destination's name, a link included, without following it.
    if (!ok ||
        ::rename(QFile::encodeName(temporaneo).constData(), QFile::encodeName(finale).constData()) != 0) {
        scarta();
        return false;
    }
    temporaneo.clear();
    setFileName(finale);
    return true;
}

void TFileSicuro::cancelWriting() {
    scarta();
}

void TFileSicuro::scarta() {
    if (isOpen())
        close();
    if (!temporaneo.isEmpty()) {
        ::unlink(QFile::encodeName(temporaneo).constData());
        temporaneo.clear();
    }
}

bool ApriFileRegolare(QFile& file, const QString& percorso, Collegamenti c) {
    const int segui = c == Collegamenti::Segui ? 0 : O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | segui | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Back to blocking reads: the non-blocking open only kept a FIFO from hanging the open itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(percorso);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
