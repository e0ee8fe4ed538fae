#pragma once

#include "Tabella.h"

#include "storage/Scheda.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One card ready to append, with the photo files found for it (empty when none).
struct TSchedaImportata {
    TScheda scheda;
    QString fotoA, fotoB;
};

// What the check of a whole file finds. Rows and columns are counted from 1; row 1 is the first row
// after the header.
struct TVerifica {
    struct Nota {
        int riga;
        int colonna; // 0 when the note is about the whole row
        QString testo;
    };
    // Notes of one kind: all of them counted, the first NoteTenute kept, so that a file with a fault on
    // every row does not fill the memory.
    static constexpr std::size_t NoteTenute = 10000;
    struct Elenco {
        std::vector<Nota> note;
        qint64 totale = 0;
        void aggiungi(Nota n) {
            if (note.size() < NoteTenute)
                note.push_back(std::move(n));
            ++totale;
        }
        std::size_t size() const { return std::size_t(totale); }
        const Nota& operator[](std::size_t i) const { return note[i]; } // i < NoteTenute
    };
    qint64 righe = 0;
    qint64 schede = 0; // rows that become cards
    qint64 foto = 0;   // photo files found for them
    Elenco saltate;    // rows lacking a required field; they are not imported
    Elenco tagliati;   // values longer than their field
    Elenco caratteri;  // characters Windows-1252 lacks, with what is stored instead
    Elenco fotoMancanti;
    Elenco venditaIgnota;  // "In vendita" values that are no yes or no (stored as "No")
    bool completa = false; // read to the end: not cancelled, no read error
    bool erroreLettura = false;

    qint64 daImportare() const { return schede; }
    // The counts and the first `primi` notes of each kind, for the window.
    QString riepilogo(int primi = 5) const;
    // Every note kept, for the text file the user may save.
    QString rapporto() const;
};

// How the rows of a file become cards: each column's destination, and the folder the photo columns are
// resolved against (absolute paths as they stand); only JPEG and BMP files count.
struct TRegoleImportazione {
    std::vector<int> destinazioni;
    QString cartellaFoto;
};

// Checks every row that `righe` still holds. `continua` gets bytes read / bytes in all and may cancel;
// `ogniScheda` (may be empty) sees each card the check builds.
TVerifica VerificaTabella(TLettoreTabella& righe, const TRegoleImportazione& regole,
                          const std::function<bool(qint64, qint64)>& continua = {},
                          const std::function<void(const TSchedaImportata&)>& ogniScheda = {});

// "Sì"/"Si"/"yes"/"true"/"1"/"x" and "No"/"no"/"false"/"0"/"" (without case); nullopt otherwise.
std::optional<bool> LeggiInVendita(const QString& valore);

struct TEsitoImportazione {
    bool riuscita = false;
    bool annullata = false;
    qint64 primoNumero = 0; // 1-based number of the first imported card
    QString messaggio;      // for the user, Italian
};

// Reads `righe` again (opened afresh on the checked file), turns each row into its card and appends the
// cards to the archive as one unit under the archive lock, then writes the photo files found. The file
// must give the cards the check counted; if it changed since, nothing is imported. On any failure, or
// when `continua` returns false, the archive is cut back to its old size and the photo files written by
// the import are removed. `continua` gets done/total (cards, then photos).
TEsitoImportazione ImportaSchede(const QString& percorsoArchivio, const QString& nomeCatalogo,
                                 TLettoreTabella& righe, const TRegoleImportazione& regole,
                                 const TVerifica& verifica,
                                 const std::function<bool(qint64, qint64)>& continua = {});
