#pragma once

#include "Tabella.h"

#include "storage/Scheda.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    int righe = 0;
    std::vector<Nota> saltate;   // rows lacking a required field; they are not imported
    std::vector<Nota> tagliati;  // values longer than their field
    std::vector<Nota> caratteri; // characters Windows-1252 lacks, with what is stored instead
    std::vector<Nota> fotoMancanti;
    std::vector<Nota> venditaIgnota; // "In vendita" values that are no yes or no (stored as "No")
    std::vector<TSchedaImportata> schede;

    int daImportare() const { return int(schede.size()); }
    // The counts and the first `primi` notes of each kind, for the window.
    QString riepilogo(int primi = 5) const;
    // Every note, for the text file the user may save.
    QString rapporto() const;
};

// Checks every row of the table against the columns' destinations and builds the cards. Photo columns
// are resolved against cartellaFoto (absolute paths as they stand); only JPEG and BMP files count.
TVerifica VerificaTabella(const TTabella& tabella, const std::vector<int>& destinazioni,
                          const QString& cartellaFoto = {});

// "Sì"/"Si"/"yes"/"true"/"1"/"x" and "No"/"no"/"false"/"0"/"" (without case); nullopt otherwise.
std::optional<bool> LeggiInVendita(const QString& valore);

struct TEsitoImportazione {
    bool riuscita = false;
    bool annullata = false;
    qint64 primoNumero = 0; // 1-based number of the first imported card
    QString messaggio;      // for the user, Italian
};

// Appends every card of the check to the archive as one unit under the archive lock, then writes the
// photo files found. On any failure, or when `continua` returns false, the archive is cut back to its
// old size and the photo files written by the import are removed. `continua` gets done/total.
TEsitoImportazione ImportaSchede(const QString& percorsoArchivio, const QString& nomeCatalogo,
                                 const std::vector<TSchedaImportata>& schede,
                                 const std::function<bool(qint64, qint64)>& continua = {});
