#pragma once

#include "report/Modello.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

// Prepared pages: what the engine paints, already laid out, in units from the paper's top-left corner.
namespace Report {

struct RigaPreparata {
    QString testo;
    QRectF area; // the line's slot: box width, one line spacing high
};

struct Elemento {
    enum class Tipo { Rettangolo, Testo, Immagine };
    Tipo tipo = Tipo::Rettangolo;
    QString nome;    // the template object it comes from
    QRectF area;     // the object's box
    QRectF visibile; // the part of the box on this page (a split band shows a slice of it)
    QColor riempimento = Qt::transparent;
    QColor bordo = Qt::transparent;
    qreal spessoreBordo = 0;
    // Text
    Carattere carattere;
    Qt::Alignment allineamento;
    QList<RigaPreparata> righe;
    // Picture, already reduced to the resolution it is printed at
    QImage immagine;
    QRectF destinazione; // fitted into area, proportions kept, centred
};

struct PaginaPreparata {
    QPageSize formato;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QSizeF dimensione; // paper in units, as oriented
    QList<Elemento> elementi;

    // The layout a device needs for this page: the engine places everything itself, so no margins.
    QPageLayout impaginazione() const;
    const Elemento* trova(const QString& nome) const; // first element of that object, or null
};

// A report laid out a page at a time, for reports too long to hold all their pages (a printed list of
// a whole catalogue). A light pass decides where each page begins and which slices of which bands it
// shows; a page's contents (its lines, its pictures) are made only when it is asked for, and are the
// same as those TReport::prepara would make. The template and the sources of its lines must not
// change while these pages are in use.
class PagineSuRichiesta {
public:
    // Pictures over the engine's limit are an Errore here, before any page is made.
    explicit PagineSuRichiesta(std::shared_ptr<const TReport> report);
    int numero() const { return int(inizi.size()); }
    PaginaPreparata pagina(int i) const; // 0-based; an empty page when i is out of range
    QPageLayout impaginazione(int i) const;

private:
    struct Striscia {
        int banda; // index among its page's bands
        qreal y, da, a;
    };
    struct Inizio {
        int paginaModello;
        std::size_t prima; // its first slice in strisce
    };
    std::shared_ptr<const TReport> modello;
    std::vector<Inizio> inizi;
    std::vector<Striscia> strisce;
};

// Paints page onto the painter's device, the paper filling carta (device coordinates).
void dipingi(QPainter& p, const PaginaPreparata& pagina, const QRectF& carta);

// Resolution at which pictures are kept in prepared pages.
inline constexpr qreal PuntiPerPolliceImmagini = 300;

} // namespace Report
