#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A file of rows read for import: a CSV file or the program's own spreadsheet export (an HTML table).
// The first row is the header; rows whose cells are all blank are dropped as empty lines.
struct TTabella {
    QStringList intestazione;
    QList<QStringList> righe;
};

namespace Csv {

// UTF-8 with or without byte-order mark; anything that is not valid UTF-8 reads as Windows-1252.
QString decodifica(const QByteArray& dati);
// The separator of the first lines: ',', ';' or tab; ',' when none stands out.
QChar separatore(const QString& testo);
// RFC 4180 records: quoted separators, doubled quotes, line breaks inside quotes; CR LF, LF or CR ends
// a record. Records whose cells are all blank are left out.
QList<QStringList> righe(const QString& testo, QChar sep);

// A cell that a spreadsheet would run as a formula gets a leading apostrophe; so does a cell that
// already looks protected, so that togliProtezione undoes exactly what proteggi did.
QString proteggi(const QString& valore);
QString togliProtezione(const QString& valore);
// One RFC 4180 line (CR LF at the end) of already protected cells.
QString riga(const QStringList& celle, QChar sep = u',');

} // namespace Csv

// The rows of the program's spreadsheet export: its cells are Windows-1252 and unescaped.
bool EEsportazioneHtml(const QByteArray& dati);
QList<QStringList> RigheHtml(const QByteArray& dati);

// Either format, recognised by its content.
TTabella LeggiTabella(const QByteArray& dati);
