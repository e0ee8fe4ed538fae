#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

class QIODevice;

// A file of rows read whole: its header and every row after it. For small files only (tests, the
// preview); a whole import goes row by row through TLettoreTabella.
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
QStringView togliProtezione(QStringView valore);
// One RFC 4180 line (CR LF at the end) of already protected cells.
QString riga(const QStringList& celle, QChar sep = u',');

// The RFC 4180 reader, fed text in pieces of any size: a piece may end anywhere, inside a quoted cell,
// between a doubled quote's halves or between CR and LF.
class Lettore {
public:
    explicit Lettore(QChar scelto) : sep(scelto) {}
    // Reads from testo[pos] on. True when a record that is not all blank was completed: it is in riga
    // and pos is just after it. False when the piece is used up (pos == testo.size()).
    bool avanza(const QString& testo, qsizetype& pos, QStringList& riga);
    // At the end of the input: the last record when it had no line break after it.
    bool chiudi(QStringList& riga);

private:
    bool chiudiRiga(QStringList& riga);

    QChar sep;
    QStringList corrente;
    QString cella;
    bool citato = false;     // inside a quoted cell
    bool eraCitata = false;  // the cell began with a quote
    bool virgoletta = false; // a quote inside a quoted cell, its meaning known from the next character
    bool dopoCr = false;     // a record just ended with CR: an LF right after belongs to it
    bool inizioCella = true; // nothing of the cell read yet
};

} // namespace Csv

// The program's spreadsheet export (an HTML table), recognised by its first bytes.
bool EEsportazioneHtml(const QByteArray& dati);

// An import file read row by row, so that memory does not grow with the rows: a CSV file (encoding and
// separator found from the file) or the program's own spreadsheet export, recognised by its content.
// The first row that is not blank is the header; rows whose cells are all blank are left out.
//
// The spreadsheet export is an HTML table on one line: it is held whole (its bytes, not its rows).
class TLettoreTabella {
public:
    TLettoreTabella();
    ~TLettoreTabella();
    TLettoreTabella(const TLettoreTabella&) = delete;
    TLettoreTabella& operator=(const TLettoreTabella&) = delete;

    // A file the user picked (a link to it is followed) or bytes in memory. False when it cannot be
    // read or holds no row at all.
    bool apri(const QString& percorso);
    bool apri(const QByteArray& dati);

    const QStringList& intestazione() const { return testa; }
    // The next row after the header; false at the end of the file or on a read error.
    bool prossima(QStringList& riga);
    bool errore() const { return guasto; }

    // Bytes read so far and in all, for progress.
    qint64 letti() const;
    qint64 dimensione() const;

    // Bytes decoded at a time. Tests make it tiny so that every boundary falls everywhere once.
    void impostaPezzo(qint64 byte) { pezzo = byte; }

private:
    bool inizia();
    bool riempi();
    bool prossimaHtml(QStringList& riga);

    std::unique_ptr<QIODevice> dispositivo;
    QStringList testa;
    bool guasto = false;
    qint64 pezzo = 1 << 20;

    // CSV
    std::unique_ptr<Csv::Lettore> lettore;
    bool utf8 = true;
    QStringDecoder decodificatore;
    QString testo;
    qsizetype pos = 0;
    bool finito = false;

    // The spreadsheet export
    bool html = false;
    QByteArray dati, minuscolo;
    qsizetype posHtml = -1;
};

// Either format, read whole (small files: tests, samples).
TTabella LeggiTabella(const QByteArray& dati);
