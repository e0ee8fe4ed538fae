#pragma once

#include "report/Modello.h"
#include "ui/Stampa.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// Specimen labels printed from a result list: a sheet of 3 x 8 self-adhesive labels of 70 x 36 mm,
// one label per line of the list, each with a QR code of the catalogue name and the card number so
// that a label finds its card again.
namespace Etichette {

struct Etichetta {
    QString nome, localita, anno, gruppo;
    QString catalogo;
    qint64 numero = 0; // 1-based card number
};

inline constexpr int Colonne = 3;
inline constexpr int Righe = 8;
inline constexpr int PerFoglio = Colonne * Righe;
inline constexpr qreal LarghezzaMm = 70, AltezzaMm = 36, MargineVerticaleMm = 4.5;
// The text column, left of the QR code, in millimetres from the label's corner.
inline constexpr qreal SinistraTestoMm = 3, ColonnaTestoMm = 46;
inline constexpr qreal SinistraQrMm = 50, AltoQrMm = 4, LatoQrMm = 17;
// Texts are made smaller, down to this size, before anything of them is cut.
inline constexpr qreal PuntiMinimi = 6;
// Longer lists go straight to the print dialog.
inline constexpr int FogliAnteprima = 10;

// The labels of the given records (0-based positions in the archive), one per entry, in that order.
// Archive errors propagate (EArchivio), a record past the end included.
QList<Etichetta> daArchivio(const QString& percorsoArchivio, const QString& catalogo,
                            const QList<qint64>& record);

// What a label's QR code holds: "<catalogue> N. <number>".
QString testoQr(const QString& catalogo, qint64 numero);
// The QR code as a black-on-white picture with its quiet zone; null when the text cannot be encoded.
QImage codiceQr(const QString& testo);

// A text fitted into at most maxRighe lines of the given width (units): wrapped at blanks, then at
// smaller sizes in steps of half a point down to PuntiMinimi; what still does not fit is cut and its
// last line ends in "…". A word wider than a line at the smallest size is broken across lines.
struct TestoAdattato {
    QStringList righe;
    Report::Carattere carattere; // the size it fits at
    bool tagliato = false;
};
TestoAdattato adatta(const QString& testo, const Report::Carattere& c, qreal larghezza, int maxRighe);

int numeroFogli(qsizetype etichette);

// One sheet (0-based) of the labels, at most PerFoglio of them. Names of label k (1-based over the
// whole list): shpEtichetta_k, txtNome_k, txtLocalita_k, txtAnnoGruppo_k, txtArchivio_k, txtNumero_k,
// imgQr_k.
std::unique_ptr<Report::TReport> crea(const QList<Etichetta>& etichette, int foglio = 0);

// The labels as a print job of one page per sheet. A sheet is laid out only when its page is painted
// and dropped right after, so a long list takes no more memory than one sheet.
Stampa::Lavoro lavoro(QList<Etichetta> etichette);

// The labels of the given records as a print job that holds only the record numbers: each sheet's
// records are read from the archive when its page is painted. A read that fails leaves that sheet blank,
// stops the job before its next sheet and sets *fallito.
Stampa::Lavoro lavoro(const QString& percorsoArchivio, const QString& catalogo, QList<qint64> record,
                      std::shared_ptr<bool> fallito);

// The "Etichette" button: one label for the record of each line of the list. Up to FogliAnteprima
// sheets are shown in the report preview, from which the user prints or saves a PDF; more go straight
// to the print dialog, reading each sheet's records as it is printed. Printing shows its progress sheet
// by sheet and can be cancelled. An empty list does nothing; an archive failure shows the archive access
// error (a record the archive no longer holds is found before anything is printed).
void stampa(QWidget* parent, const QString& percorsoArchivio, const QString& catalogo,
            const QList<qint64>& record);

// The progress of a label job, as stampa attaches it: a dialog that shows itself when printing takes
// a while, and whose "Annulla" button stops the job before its next sheet.
std::function<bool(int fatte, int totale)> avanzamento(QWidget* parent);

} // namespace Etichette
