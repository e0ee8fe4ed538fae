#include "Allegati.h"

#include "storage/CartellaProgramma.h"
#include "storage/FileSicuro.h"
#include "storage/Testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Allegati {

namespace {

// Longest file name the file system takes, in bytes of its encoding.
constexpr qsizetype ByteNomeFile = 255;
constexpr qint64 Blocco = 1 << 20;
// Without a sync now and then a large copy would fill the page cache at once and then wait, frozen at its
// last step, for the final sync: these keep the progress honest and the cancel button answering.
constexpr qint64 BlocchiPerSincronia = 32;

bool entra(const QString& nome) {
    return nome.size() <= LunghezzaNome && QFile::encodeName(nome).size() <= ByteNomeFile;
}

// Cuts the name to fit, keeping its extension when something of the name is left before it.
QString accorcia(const QString& nome) {
    if (entra(nome))
        return nome;
    const qsizetype punto = nome.lastIndexOf(u'.');
    QString estensione = punto > 0 ? nome.mid(punto) : QString();
    if (!entra(u'_' + estensione))
        estensione.clear();
    QString base = nome.left(nome.size() - estensione.size());
    while (!base.isEmpty() && !entra(base + estensione))
        base.chop(1);
    // Without an extension the cut may end on a blank, which the card would drop.
    return Testo::taglia(base + estensione);
}

qint64 dimensione(const QFile& f) {
    struct stat st {};
    return ::fstat(f.handle(), &st) == 0 ? qint64(st.st_size) : -1;
}

// The folder, created if missing. A link in its place is refused rather than written through.
bool preparaCartella(const QString& cartella) {
    const QFileInfo info(QDir::cleanPath(cartella));
    if (info.isSymLink())
        return false;
    if (!QDir().mkpath(cartella))
        return false;
    const QFileInfo creata(QDir::cleanPath(cartella));
    return creata.isDir() && !creata.isSymLink();
}

} // namespace

QString Cartella() {
    return CartellaProgramma() + QStringLiteral("Documenti_Allegati") + QDir::separator();
}

QString ComandoApri(const QString& nomeFile) {
    return u'"' + Cartella() + Testo::taglia(nomeFile) + u'"';
}

QString NomeInCartella(const QString& nomeFile) {
    QString nome;
    const auto codici = Testo::taglia(nomeFile).toUcs4();
    for (const uint u : codici) {
        const char32_t c = u;
        const QByteArray b = Testo::aCp1252(QString::fromUcs4(&c, 1));
        QChar q = Testo::daCp1252(b).at(0);
        // The codec's "?" marks a character it cannot hold; a base letter that is a separator would
        // move the copy into another folder.
        if ((q == u'?' && c != U'?') || q == u'/' || q == u'\0')
            q = u'_';
        nome += q;
    }
    nome = Testo::taglia(nome);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("_");
    return accorcia(nome);
}

Esito Copia(const QString& sorgente, const QString& nomeFile, const std::function<bool()>& sovrascrivi,
            const Avanzamento& avanzamento) {
    const QString cartella = Cartella();
    if (!preparaCartella(cartella))
        return Esito::Fallito;
    const QString destinazione = cartella + NomeInCartella(nomeFile);
    const QString origine = QFileInfo(sorgente).canonicalFilePath();
    if (origine.isEmpty())
        return Esito::Fallito;
    const QFileInfo a(destinazione);
    // A link is never one of the folder's documents (the program makes none): it is replaced unasked,
    // and its target is neither compared nor touched.
    if (a.exists() && !a.isSymLink()) {
        // Copying the folder's own document onto itself would only risk destroying it.
        if (origine == a.canonicalFilePath())
            return Esito::Tenuto;
        if (!sovrascrivi())
            return Esito::Tenuto;
    }
    // Opened by its resolved path, so a link chosen by the user is followed once, before the checks.
    QFile in;
    if (!ApriFileRegolare(in, origine))
        return Esito::Fallito;
    const qint64 totale = dimensione(in);
    TFileSicuro out(destinazione);
    if (!out.open(QIODevice::WriteOnly))
        return Esito::Fallito;
    // Read until the source says it has no more: a size of 0 proves nothing (pseudo-files).
    qint64 copiati = 0;
    for (;;) {
        const QByteArray blocco = in.read(Blocco);
        if (blocco.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return Esito::Fallito;
            break;
        }
        if (out.write(blocco) != blocco.size())
            return Esito::Fallito;
        copiati += blocco.size();
        if (copiati % (Blocco * BlocchiPerSincronia) == 0 && (!out.flush() || ::fdatasync(out.handle()) != 0))
            return Esito::Fallito;
        if (avanzamento && !avanzamento(copiati, totale))
            return Esito::Annullato;
    }
    // A source that changed size while read, or reports a size other than what it yields, is no faithful
    // copy; neither is a target that did not take every byte.
    if (dimensione(in) != copiati || !out.flush() || dimensione(out) != copiati)
        return Esito::Fallito;
    if (QFileInfo(QDir::cleanPath(cartella)).isSymLink())
        return Esito::Fallito;
    return out.commit() ? Esito::Copiato : Esito::Fallito;
}

} // namespace Allegati
