#pragma once

#include "search/Elenco.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class TArchivio;

// A result list that holds no line text: for each hit its record (0-based position in the archive) and
// the few stored bytes its line is made of. A line is made only when it is asked for, so a list of a
// whole large catalogue costs a small fraction of its lines as strings. The lines, their order and the
// find step are exactly those of the list of strings (Elenco.h).
class TElencoCompatto {
public:
    void aggiungi(const TScheda& r, qint64 record);
    void aggiungi(const CampiRiga& c, qint64 record);

    qsizetype size() const { return qsizetype(inizio.size()); }
    bool isEmpty() const { return inizio.empty(); }
    qint64 record(qsizetype i) const { return registrazioni[std::size_t(i)]; }
    QString riga(qsizetype i) const;
    QStringList righe() const; // every line, for small lists and tests
    QList<qint64> tuttiRecord() const;

    // Sorts once in list order; equal lines keep the order in which they were added (file order).
    void ordina();

    // The find step (subTrovaInElenco) over these lines.
    int trova(int selezione, const QString& testoTrova, QString& ultimoTermine) const;

private:
    CampiRiga campi(qsizetype i) const;

    // Per hit: five fields, each a length byte and its bytes.
    std::vector<unsigned char> byte;
    std::vector<std::size_t> inizio;
    std::vector<qint64> registrazioni;
};

// Reads the archive from its position to the end and appends every record accepted. An archive error
// propagates; the hits appended before it stay in elenco.
void raccogliElenco(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                    TElencoCompatto& elenco);
