// CSV import: the catalogue of the run exported to a CSV file by the exchange code, then read, matched,
// checked and appended to a new archive as one unit, as the exchange window does when the user confirms:
// the check reads the file row by row, the import reads it again row by row.
#include "Casi.h"

#include "exchange/Esportazioni.h"
#include "exchange/Importazione.h"
#include "exchange/Intestazioni.h"
#include "exchange/Tabella.h"

#include <QElapsedTimer>
#include <QFile>

void casoImportazione(const Contesto& c) {
    const QString file = c.cartella + QStringLiteral("/Importate.csv");
    qint64 dimensione = 0;
    {
        const QByteArray csv = EsportaCsv(LeggiSchede(c.archivio));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            qFatal("cannot write %s", qPrintable(file));
        dimensione = csv.size();
    }
    const QString nuovo = c.cartella + QStringLiteral("/Importate.ima");
    qint64 importate = 0;
    double verificaMs = 0;
    const Misura m = misura(std::min(c.volte, 3), [&] {
        QFile::remove(nuovo);
        QElapsedTimer t;
        t.start();
        TLettoreTabella perVerifica;
        if (!perVerifica.apri(file))
            qFatal("cannot read %s", qPrintable(file));
        const TRegoleImportazione regole{AbbinaIntestazioni(perVerifica.intestazione()), {}};
        const TVerifica v = VerificaTabella(perVerifica, regole);
        verificaMs = double(t.nsecsElapsed()) / 1e6;
        TLettoreTabella perImportazione;
        if (!perImportazione.apri(file))
            qFatal("cannot read %s", qPrintable(file));
        const TEsitoImportazione e =
            ImportaSchede(nuovo, QStringLiteral("Importate"), perImportazione, regole, v);
        if (!e.riuscita)
            qFatal("import failed: %s", qPrintable(e.messaggio));
        importate = v.daImportare();
    });
    QFile::remove(nuovo);
    QFile::remove(file);
    stampaRiga(QStringLiteral("13. CSV of the catalogue read, checked and imported"), m, c.schede,
               QStringLiteral("%1 rows, %2 MB CSV, check %3 ms; %4")
                   .arg(importate)
                   .arg(dimensione / 1e6, 0, 'f', 0)
                   .arg(verificaMs, 0, 'f', 0)
                   .arg(obiettivo(m.mediana() / 1000, 3, "s")));
}
