#include "Pagine.h"

#include "Caratteri.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Report {
namespace {

constexpr qreal Tolleranza = 1e-6;

// The line slots of a text box, in the coordinates of its box's parent. Slot i is computed alone, so a
// page can ask for its own lines without making those of every other page.
class Posti {
public:
    explicit Posti(const Testo& t)
        : box(t.posizione()), passo(t.passo()), n(t.numeroRighe()), alto(box.top()) {
        const qreal blocco = passo * qreal(n);
        if (t.allineamento & Qt::AlignVCenter)
            alto = box.top() + (box.height() - blocco) / 2;
        else if (t.allineamento & Qt::AlignBottom)
            alto = box.bottom() - blocco;
    }
    qsizetype size() const { return n; }
    QRectF operator[](qsizetype i) const {
        return QRectF(box.left(), alto + passo * qreal(i), box.width(), passo);
    }
    // The first slot from which on pred holds, pred being false and then true along the slots (slots
    // only move down, so a test on a slot's top or bottom is such a predicate).
    template <class Pred> qsizetype primo(Pred pred) const {
        qsizetype da = 0, a = n;
        while (da < a) {
            const qsizetype m = da + (a - da) / 2;
            if (pred((*this)[m]))
                a = m;
            else
                da = m + 1;
        }
        return da;
    }

private:
    QRectF box;
    qreal passo;
    qsizetype n;
    qreal alto;
};

QRectF adatta(QSizeF immagine, const QRectF& box) {
    if (immagine.isEmpty() || box.isEmpty())
        return {};
    const QSizeF s = immagine.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - s.width()) / 2, box.top() + (box.height() - s.height()) / 2,
                  s.width(), s.height());
}

// The picture at the resolution it is printed at; never enlarged, since enlarging adds nothing.
QImage riduci(const QImage& img, const QRectF& destinazione) {
    if (img.isNull())
        return img;
    if (qint64(img.width()) * img.height() > TReport::limitePixel())
        throw Errore(QStringLiteral("L'immagine (%1 x %2 pixel) è troppo grande per la stampa.")
                         .arg(img.width())
                         .arg(img.height()));
    const QSize voluta(std::max(1, int(std::ceil(destinazione.width() * PuntiPerPolliceImmagini / 96))),
                       std::max(1, int(std::ceil(destinazione.height() * PuntiPerPolliceImmagini / 96))));
    if (img.width() <= voluta.width() && img.height() <= voluta.height())
        return img;
    QImage r = img.scaled(voluta, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (r.isNull())
        throw Errore(QStringLiteral("Memoria insufficiente per preparare l'immagine."));
    return r;
}

Elemento elemento(const Oggetto& o, QPointF origine, const QRectF& striscia) {
    Elemento e;
    e.nome = o.nome();
    e.area = o.posizione().translated(origine);
    e.visibile = e.area.intersected(striscia);
    if (auto* r = dynamic_cast<const Rettangolo*>(&o)) {
        e.tipo = Elemento::Tipo::Rettangolo;
        e.riempimento = r->riempimento;
        e.bordo = r->bordo;
        e.spessoreBordo = r->spessoreBordo;
    } else if (auto* t = dynamic_cast<const Testo*>(&o)) {
        e.tipo = Elemento::Tipo::Testo;
        e.riempimento = t->riempimento;
        e.carattere = t->carattere;
        e.allineamento = t->allineamento;
        // A line belongs to the page its slot starts on; lines past the box's edge are cut anyway.
        const Posti slot(*t);
        const qsizetype da = slot.primo(
            [&](const QRectF& s) { return s.translated(origine).top() >= e.visibile.top() - Tolleranza; });
        const qsizetype a = slot.primo([&](const QRectF& s) {
            return !(s.translated(origine).top() < e.visibile.bottom() - Tolleranza);
        });
        for (qsizetype i = da; i < a; ++i)
            e.righe.append({t->riga(i), slot[i].translated(origine)});
    } else if (auto* im = dynamic_cast<const Immagine*>(&o)) {
        e.tipo = Elemento::Tipo::Immagine;
        e.riempimento = im->sfondo;
        e.destinazione = adatta(im->immagine().size(), e.area);
        e.immagine = riduci(im->immagine(), e.destinazione);
    }
    return e;
}

// Where a band can be cut at or above limite (band coordinates) without cutting a line of text: moved
// up to the top of a line it would cut, until it cuts none.
qreal puntoDiTaglio(const Banda& b, qreal limite) {
    qreal taglio = limite;
    for (bool mosso = true; mosso;) {
        mosso = false;
        for (const auto& o : b.oggetti()) {
            auto* t = dynamic_cast<const Testo*>(o.get());
            if (!t)
                continue;
            const Posti righe(*t);
            const qreal fondo = t->posizione().bottom();
            // Lines cut are those starting above the cut (and inside the box) and ending below it; of
            // them the first one moves the cut, and no later line of this box can cut it then.
            const qsizetype primaTagliata =
                righe.primo([&](const QRectF& r) { return r.bottom() > taglio + Tolleranza; });
            const qsizetype sopra = righe.primo(
                [&](const QRectF& r) { return !(r.top() < taglio - Tolleranza && r.top() < fondo); });
            if (primaTagliata < sopra) {
                taglio = righe[primaTagliata].top();
                mosso = true;
            }
        }
    }
    return taglio;
}

// A page of the template with the objects that lie on the page itself, which are on every page it makes.
PaginaPreparata nuovaPagina(const Pagina& pagina) {
    PaginaPreparata p;
    p.formato = pagina.formato();
    p.orientamento = pagina.orientamento();
    p.dimensione = pagina.dimensione();
    const QRectF carta(QPointF(0, 0), p.dimensione);
    for (const auto& o : pagina.oggetti())
        if (!dynamic_cast<const Banda*>(o.get()))
            p.elementi.append(elemento(*o, pagina.areaStampabile().topLeft(), carta));
    return p;
}

// The part [da, a) of band b, placed on p so that da lands at y.
void striscia(PaginaPreparata& p, const Pagina& pagina, const Banda& b, qreal y, qreal da, qreal a) {
    const QRectF area = pagina.areaStampabile();
    const QRectF visibile(0, y, pagina.dimensione().width(), a - da);
    const QPointF origine(area.left(), y - da);
    for (const auto& o : b.oggetti()) {
        Elemento e = elemento(*o, origine, visibile);
        if (!e.visibile.isEmpty())
            p.elementi.append(std::move(e));
    }
}

// Decides the pages of one template page: tells nuovaPagina() when a page begins and
// striscia(band, y, da, a) for each slice of a band it shows, without making any content.
template <class Uscita> void impagina(const Pagina& pagina, Uscita& uscita) {
    uscita.nuovaPagina();
    const QRectF area = pagina.areaStampabile();
    qreal y = area.top();
    const auto& bande = pagina.bande();
    for (int k = 0; k < int(bande.size()); ++k) {
        const Banda* b = bande[std::size_t(k)];
        const qreal h = b->altezza();
        qreal fatto = 0; // how much of the band is already printed
        for (;;) {
            const qreal resta = area.bottom() - y;
            if (h - fatto <= resta + Tolleranza) {
                uscita.striscia(k, y, fatto, h);
                y += h - fatto;
                break;
            }
            const bool inCima = y <= area.top() + Tolleranza;
            qreal taglio = b->divisibile ? puntoDiTaglio(*b, fatto + resta) : fatto;
            if (taglio <= fatto + Tolleranza) {
                if (!inCima) { // try it on a fresh page
                    uscita.nuovaPagina();
                    y = area.top();
                    continue;
                }
                taglio = fatto + resta; // taller than a page: what does not fit is cut
            }
            uscita.striscia(k, y, fatto, taglio);
            fatto = taglio;
            if (!b->divisibile) {
                y = area.bottom();
                break;
            }
            uscita.nuovaPagina();
            y = area.top();
        }
    }
}

// Every page made at once.
struct Preparatore {
    const Pagina& pagina;
    PagineReport& pagine;
    void nuovaPagina() { pagine.append(Report::nuovaPagina(pagina)); }
    void striscia(int banda, qreal y, qreal da, qreal a) {
        Report::striscia(pagine.last(), pagina, *pagina.bande()[std::size_t(banda)], y, da, a);
    }
};

void verificaImmagini(const Contenitore& c) {
    for (const auto& o : c.oggetti()) {
        if (auto* im = dynamic_cast<const Immagine*>(o.get());
            im && qint64(im->immagine().width()) * im->immagine().height() > TReport::limitePixel())
            riduci(im->immagine(), o->posizione()); // the same error prepara gives
        if (auto* figlio = dynamic_cast<const Contenitore*>(o.get()))
            verificaImmagini(*figlio);
    }
}

} // namespace

void TReport::prepara() {
    auto nuove = std::make_shared<PagineReport>();
    for (const auto& p : pagine) {
        Preparatore uscita{*p, *nuove};
        impagina(*p, uscita);
    }
    pronte = std::move(nuove);
}

PagineSuRichiesta::PagineSuRichiesta(std::shared_ptr<const TReport> report) : modello(std::move(report)) {
    struct Piano {
        int paginaModello;
        PagineSuRichiesta& piano;
        void nuovaPagina() { piano.inizi.push_back({paginaModello, piano.strisce.size()}); }
        void striscia(int banda, qreal y, qreal da, qreal a) { piano.strisce.push_back({banda, y, da, a}); }
    };
    for (int i = 0; i < modello->numeroPagineModello(); ++i) {
        const Pagina& p = modello->pagina(i);
        verificaImmagini(p);
        Piano uscita{i, *this};
        impagina(p, uscita);
    }
}

PaginaPreparata PagineSuRichiesta::pagina(int i) const {
    if (i < 0 || i >= numero())
        return {};
    const Inizio& inizio = inizi[std::size_t(i)];
    const Pagina& p = modello->pagina(inizio.paginaModello);
    PaginaPreparata r = nuovaPagina(p);
    const std::size_t fine = i + 1 < numero() ? inizi[std::size_t(i) + 1].prima : strisce.size();
    for (std::size_t k = inizio.prima; k < fine; ++k) {
        const Striscia& s = strisce[k];
        Report::striscia(r, p, *p.bande()[std::size_t(s.banda)], s.y, s.da, s.a);
    }
    return r;
}

QPageLayout PagineSuRichiesta::impaginazione(int i) const {
    if (i < 0 || i >= numero())
        return {};
    const Pagina& p = modello->pagina(inizi[std::size_t(i)].paginaModello);
    PaginaPreparata vuota;
    vuota.formato = p.formato();
    vuota.orientamento = p.orientamento();
    return vuota.impaginazione();
}

QPageLayout PaginaPreparata::impaginazione() const {
    QPageLayout l(formato, orientamento, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    l.setMode(QPageLayout::FullPageMode);
    return l;
}

const Elemento* PaginaPreparata::trova(const QString& nome) const {
    for (const Elemento& e : elementi)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

void dipingi(QPainter& p, const PaginaPreparata& pagina, const QRectF& carta) {
    if (pagina.dimensione.isEmpty())
        return;
    const qreal fx = carta.width() / pagina.dimensione.width();
    const qreal fy = carta.height() / pagina.dimensione.height();
    const auto sulDispositivo = [&](const QRectF& r) {
        return QRectF(carta.left() + r.left() * fx, carta.top() + r.top() * fy, r.width() * fx,
                      r.height() * fy);
    };
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const Elemento& e : pagina.elementi) {
        p.save();
        p.setClipRect(sulDispositivo(e.visibile), Qt::IntersectClip);
        const QRectF area = sulDispositivo(e.area);
        if (e.riempimento.alpha() > 0)
            p.fillRect(area, e.riempimento);
        switch (e.tipo) {
        case Elemento::Tipo::Rettangolo:
            if (e.bordo.alpha() > 0 && e.spessoreBordo > 0) {
                const qreal w = e.spessoreBordo * fx;
                p.setPen(QPen(e.bordo, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawRect(area.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        case Elemento::Tipo::Testo: {
            const QFont font = fontRiferimento(e.carattere);
            // device pixels per reference pixel
            const qreal kx = scalaRiferimento(e.carattere) * fx, ky = scalaRiferimento(e.carattere) * fy;
            const int flag =
                int(e.allineamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
            p.setFont(font);
            p.setPen(e.carattere.colore);
            for (const RigaPreparata& r : e.righe) {
                const QRectF posto = sulDispositivo(r.area);
                p.save();
                p.translate(posto.topLeft());
                p.scale(kx, ky);
                p.drawText(QRectF(0, 0, posto.width() / kx, posto.height() / ky), flag, r.testo);
                p.restore();
            }
            break;
        }
        case Elemento::Tipo::Immagine:
            if (!e.immagine.isNull())
                p.drawImage(sulDispositivo(e.destinazione), e.immagine);
            break;
        }
        p.restore();
    }
    p.restore();
}

} // namespace Report
