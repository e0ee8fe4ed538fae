// CSV import: the catalogue of the run exported to CSV by the exchange code, then read, matched, checked
// and appended to a new archive as one unit, as the exchange window does when the user confirms.
#include "Casi.h"

#include "exchange/Esportazioni.h"
#include "exchange/Importazione.h"
#include "exchange/Intestazioni.h"
#include "exchange/Tabella.h"

#include <QDir>
#include <QFile>

void casoImportazione(const Contesto& c) {
    const QByteArray csv = EsportaCsv(LeggiSchede(c.archivio));
    const QString nuovo = c.cartella + QStringLiteral("/Importate.ima");
    qint64 importate = 0;
    const Misura m = misura(std::min(c.volte, 3), [&] {
        QFile::remove(nuovo);
        const TTabella t = LeggiTabella(csv);
        const TVerifica v = VerificaTabella(t, AbbinaIntestazioni(t.intestazione));
        const TEsitoImportazione e = ImportaSchede(nuovo, QStringLiteral("Importate"), v.schede);
        if (!e.riuscita)
            qFatal("import failed: %s", qPrintable(e.messaggio));
        importate = v.daImportare();
    });
    QFile::remove(nuovo);
    stampaRiga(QStringLiteral("13. CSV of the catalogue read, checked and imported"), m, c.schede,
               QStringLiteral("%1 rows, %2 MB CSV; %3")
                   .arg(importate)
                   .arg(csv.size() / 1e6, 0, 'f', 0)
                   .arg(obiettivo(m.mediana() / 1000, 3, "s")));
}
