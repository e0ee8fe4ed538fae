#pragma once

#include "search/Elenco.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class TArchivio;

// A result list that holds no line text: for each hit its record (0-based position in the archive) and,
// for each of the five columns its line shows, the number of that column's value in a dictionary that
// keeps every distinct value once. A catalogue repeats its groups, years, names and localities over and
// over, so a list of a whole large catalogue costs a few bytes a hit; a line is made only when it is
// asked for. The order sorts the few distinct values of each column and then the hits by those ranks;
// the find step looks for the term once in each distinct value and then reads a few flags a line. The
// lines, their order and the find step are exactly those of the list of strings (Elenco.h).
class TElencoCompatto {
public:
    void aggiungi(const TScheda& r, qint64 record);
    void aggiungi(const CampiRiga& c, qint64 record);

    qsizetype size() const { return qsizetype(registrazioni.size()); }
    bool isEmpty() const { return registrazioni.empty(); }
    qint64 record(qsizetype i) const { return registrazioni[std::size_t(i)]; }
    QString riga(qsizetype i) const;
    QStringList righe() const; // every line, for small lists and tests
    QList<qint64> tuttiRecord() const;

    // Sorts once in list order; equal lines keep the order in which they were added (file order).
    void ordina();

    // The find step (subTrovaInElenco) over these lines.
    int trova(int selezione, const QString& testoTrova, QString& ultimoTermine) const;

    static constexpr int Colonne = 5; // name, group, locality, year, value

    // The distinct values of one column, each numbered in the order it first came.
    class Dizionario {
    public:
        quint32 numero(const unsigned char* dati, int n); // the value's number, added when new
        TScheda::Byte valore(quint32 k) const {
            return {byte.data() + inizio[k], int(inizio[k + 1] - inizio[k])};
        }
        quint32 size() const { return quint32(inizio.size() - 1); }

    private:
        // A value's first and last eight bytes and its length: most values are told apart, and the
        // short ones entirely, without reading their bytes again.
        struct Impronta {
            quint64 inizio = 0, fine = 0;
            quint32 n = 0;
            bool operator==(const Impronta&) const = default;
        };
        struct Posto {
            Impronta impronta;
            quint32 numero = 0; // value number + 1; 0 for a free slot
        };
        static Impronta improntaDi(const unsigned char* dati, int n);
        static std::size_t mescola(const Impronta& f);
        void ingrandisci();

        std::vector<unsigned char> byte;
        std::vector<std::size_t> inizio{0}; // value k is byte[inizio[k], inizio[k + 1])
        std::vector<Posto> tabella;         // open addressing
        Posto ultimo;                       // the value added or found last: the next hit often repeats it
    };

private:
    using Voce = std::array<quint32, Colonne>;
    CampiRiga campi(qsizetype i) const;
    int trovaRigaPerRiga(int primo, const QByteArray& cercato) const;

    std::array<Dizionario, Colonne> colonne;
    std::vector<Voce> voci; // per hit, its value in each column
    std::vector<qint64> registrazioni;
};

// Reads the archive from its position to the end and appends every record accepted. An archive error
// propagates; the hits appended before it stay in elenco.
void raccogliElenco(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                    TElencoCompatto& elenco);
// The same reading only the fields a line shows and campiLetti, the fields accetta reads: a scan of a
// large archive then touches a small part of each record.
void raccogliElenco(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                    TElencoCompatto& elenco, std::vector<Campo> campiLetti);
