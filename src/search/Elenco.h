#pragma once

#include "storage/Scheda.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class TArchivio;

// The result lists of the search window and of the for-sale list: the fixed-width line of a card, the
// filter match, the order of the lines, the find step and the scans over an archive.

// The list line of one card: name, group, locality and year in fixed columns, then the value.
QString subRigaElenco(const TScheda& r);

// The five fields a list line shows, as the card stores them, trimmed: the whole of what makes a line.
struct CampiRiga {
    TScheda::Byte titolo, gruppo, luogo, anno, valore;
};
CampiRiga campiRiga(const TScheda& r);
QString rigaDaCampi(const CampiRiga& c); // the same line as subRigaElenco

inline constexpr int LarghezzaFissaRiga = 40 + 10 + 30 + 9 + 40 + 8 + 4 + 4; // every column before the value
inline constexpr int LarghezzaMassimaRiga = LarghezzaFissaRiga + 12;         // the value is at most 12 bytes

// The line as Windows-1252 bytes (each byte reads as one character of the line, the euro sign as 0x80)
// into out, which has room for LarghezzaMassimaRiga bytes. Returns the length.
int rigaCp1252(const CampiRiga& c, unsigned char* out);

// A stored byte with A-Z lowered, as the find step and the filters compare bytes.
constexpr unsigned char minuscolaByte(unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

// Lowered text as the Windows-1252 bytes that read as it, into byte; false when a character has no
// byte, so that no field and no line can hold it.
bool byteDelTermine(QStringView testo, QByteArray& byte);

// Where a find step starts, for a list of n lines: the selection it keeps when nothing matches (the
// first line when none or none valid was selected), the line it looks at first (after the selection
// for the same term again, the top for a new one) and the term lowered. ultimoTermine becomes it.
struct InizioTrova {
    int selezione;
    int primo;
    QString termine;
};
InizioTrova inizioTrova(int n, int selezione, const QString& testoTrova, QString& ultimoTermine);

// Whether the bytes, A-Z lowered on the fly, hold termine, which is lowered bytes. An empty term is
// never found.
bool contieneByteAZ(const unsigned char* testo, int n, const QByteArray& termine);

// Whether lowered (A-Z folded to a-z only) text holds termine, which is already lowered. An empty
// term is never found.
bool contieneAZ(QStringView testo, QStringView termine);

// One filter of the search window: the card field it tests and its text exactly as typed.
struct FiltroRicerca {
    Campo campo;
    QString testo;
};

// The filled filters of one search, prepared for testing many records.
class TRicerca {
public:
    explicit TRicerca(const QList<FiltroRicerca>& filtri);
    int filtriCompilati() const { return compilati; }
    // Every filled filter occurs in its field; with no filled filter every record is a hit.
    bool corrisponde(const TScheda& r) const;
    std::vector<Campo> campiLetti() const; // the fields corrisponde reads

private:
    struct FiltroByte {
        Campo campo;
        QByteArray byte; // the text lowered, untrimmed, as the bytes a field stores it in
    };
    std::vector<FiltroByte> cercati;
    int compilati = 0;
    bool impossibile = false; // a filter holds a character no stored byte reads as
};

// The for-sale rule: anything but "No" once trimmed, the empty text included.
bool eInVendita(const TScheda& r);

// A result list as a scan makes it: each line together with the record it was made from (0-based
// position in the archive), so that whatever is done with a line reaches that card, not another card
// whose line happens to be equal.
struct RigheElenco {
    QStringList righe;
    QList<qint64> record; // record[i] made righe[i]

    qsizetype size() const { return righe.size(); }
    bool isEmpty() const { return righe.isEmpty(); }
    void aggiungi(QString riga, qint64 r) {
        righe.append(std::move(riga));
        record.append(r);
    }
};

// Sorts once in list order (the engine is in Ordinamento.h): UTF-16 code units after folding a-z to
// A-Z, nothing else; lines that compare equal keep their file order.
void ordinaElenco(QStringList& righe);
// The same order; each record moves with its line.
void ordinaElenco(RigheElenco& elenco);

// The find step over a list. selezione is the selected line (-1 for none); testoTrova is the find
// field's text. Returns the line to select, or -1 for an empty list, which leaves ultimoTermine as it
// was. A new term searches from the top, the same term again from the line after the selection,
// wrapping round; without a match the selection stays (the first line when nothing was selected).
int subTrovaInElenco(const QStringList& righe, int selezione, const QString& testoTrova,
                     QString& ultimoTermine);

// Reads the archive from its position to the end and appends the line of every record accepted, with
// its record. An archive error propagates; the lines appended before it stay in elenco.
void raccogliRighe(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                   RigheElenco& elenco);

// Reads the archive from its position to the end and hands over, in file order, every record whose
// line equals riga (both trimmed), with its 1-based card number.
void schedeConRiga(TArchivio& archivio, const QString& riga,
                   const std::function<void(const TScheda&, qint64)>& consegna);
