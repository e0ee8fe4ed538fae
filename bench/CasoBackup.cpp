// Backup: the whole program folder (the catalogue of the run, 2,000 photos, a few documents) into one ZIP
// through the code of the backup window, plain and encrypted, with the memory it takes.
#include "Casi.h"

#include "backup/CopiaSicurezza.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Foto = 2000;
constexpr int DimensioneFoto = 400 * 1024; // a 1600 × 1200 JPEG at quality 90

// Photos that deflate cannot shrink (JPEG data is already compressed); written once, kept for the runs.
void preparaFoto(const QString& cartella) {
    QDir().mkpath(cartella + QStringLiteral("/Foto_Minerali"));
    QDir().mkpath(cartella + QStringLiteral("/Documenti_Allegati"));
    QByteArray dati(DimensioneFoto, Qt::Uninitialized);
    QRandomGenerator g(7);
    for (int i = 1; i <= Foto / 2; ++i) {
        for (const char slot : {'A', 'B'}) {
            g.fillRange(reinterpret_cast<quint32*>(dati.data()), dati.size() / 4);
            QFile f(cartella + QStringLiteral("/Foto_Minerali/Bench_Foto_%1_%2.jpg").arg(QChar(slot)).arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
                qFatal("cannot write the benchmark photos");
        }
    }
    for (int i = 0; i < 20; ++i) {
        QFile f(cartella + QStringLiteral("/Documenti_Allegati/certificato_%1.pdf").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark documents");
        f.write(QByteArray(200 * 1024, char('a' + i)));
    }
}

} // namespace

void casoBackup(const Contesto& c) {
    preparaFoto(c.cartella);
    QTemporaryDir destinazione(QDir::tempPath() + QStringLiteral("/bench_backup-XXXXXX"));
    const int volte = std::min(c.volte, 3); // each run writes and reads back more than a gigabyte
    for (const QString& password : {QString(), QStringLiteral("Pietra verde")}) {
        qint64 byte = 0;
        const Misura m = misura(
            volte,
            [&] {
                const CopiaSicurezza::Esito e =
                    CopiaSicurezza::crea(c.cartella, destinazione.path(), password);
                if (!e.ok)
                    qFatal("backup failed: %s", qPrintable(e.errore));
                byte = QFileInfo(e.percorso).size();
                QFile::remove(e.percorso);
            },
            true);
        stampaRiga(QStringLiteral("12. backup of the catalogue + %1 photos%2 (written and read back)")
                       .arg(Foto)
                       .arg(password.isEmpty() ? QString() : QStringLiteral(", AES-256")),
                   m, c.schede,
                   QStringLiteral("%1 MB ZIP; %2")
                       .arg(byte / 1e6, 0, 'f', 0)
                       .arg(obiettivo(m.mediana() / 1000, 10, "s")));
    }
}
