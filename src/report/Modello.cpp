/*
 * Builds the report template: text boxes that hold their own lines or ask a source for them, pages
 * that turn paper format, orientation and millimetre margins into engine units, and bands kept in
 * the order they were added. TReport owns its pages and finds objects by name depth-first, so the
 * first match in page and insertion order wins. Lookups of missing names, objects of the wrong
 * kind and bad page indexes all throw Errore. The pixel limit for pictures is one value shared by
 * every report.
 */
#include "Modello.h"

#include "Caratteri.h"
#include "Pagine.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace Report {

Errore::Errore(const QString& messaggio) : std::runtime_error(messaggio.toStdString()) {}

void Testo::impostaTesto(const QString& testo) {
    static const QRegularExpression capo(QStringLiteral("\r\n|\n|\r"));
    fonte = {};
    numeroFonte = 0;
    linee = testo.split(capo);
    // Splitting an empty string yields one empty line; clearing it makes empty text zero lines,
    // while "a\n" still gives two lines.
    if (linee == QStringList{QString()})
        linee.clear();
}

void Testo::impostaFonte(qsizetype n, FonteRighe f) {
    linee.clear();
    // Without a source the count is 0, and a negative count becomes 0.
    numeroFonte = f ? std::max<qsizetype>(0, n) : 0;
    fonte = std::move(f);
}

qreal Testo::passo() const {
    return passoRiga > 0 ? passoRiga : interlinea(carattere);
}

Pagina::Pagina(QString nome, QPageSize formato, QPageLayout::Orientation o, QMarginsF marginiMm)
    : Contenitore(std::move(nome), {}), formato_(std::move(formato)), orientamento_(o), margini_(marginiMm) {}

QSizeF Pagina::dimensione() const {
    // A4's 210 mm becomes about 793.7 units; landscape swaps width and height.
    const QSizeF s = formato_.size(QPageSize::Millimeter) * UnitaPerMm;
    return orientamento_ == QPageLayout::Landscape ? s.transposed() : s;
}

QRectF Pagina::areaStampabile() const {
    const QSizeF s = dimensione();
    return QRectF(mm(margini_.left()), mm(margini_.top()), s.width() - mm(margini_.left() + margini_.right()),
                  s.height() - mm(margini_.top() + margini_.bottom()));
}

Banda& Pagina::aggiungiBanda(const QString& nome, TipoBanda t, qreal altezza) {
    // The band is owned as a child, and elencoBande only keeps its address, in the order bands are
    // added.
    Banda& b = aggiungi(std::make_unique<Banda>(nome, t, altezza));
    elencoBande.push_back(&b);
    return b;
}

namespace {
// Defaults to 200 million pixels, for example a 20000 x 10000 picture.
qint64 limite = qint64(200) * 1000 * 1000;

Oggetto* cercaIn(const Contenitore& c, const QString& nome) {
    for (const auto& o : c.oggetti()) {
        if (o->nome() == nome)
            return o.get();
        if (auto* figlio = dynamic_cast<const Contenitore*>(o.get()))
            if (Oggetto* t = cercaIn(*figlio, nome))
                return t;
    }
    return nullptr;
}
} // namespace

// Starts with an empty shared list, so preparate() never returns null before prepara() runs.
TReport::TReport(QString nome) : id(std::move(nome)), pronte(std::make_shared<PagineReport>()) {}
TReport::~TReport() = default;

Pagina& TReport::aggiungiPagina(std::unique_ptr<Pagina> p) {
    pagine.push_back(std::move(p));
    return *pagine.back();
}

Pagina& TReport::pagina(int i) {
    return const_cast<Pagina&>(std::as_const(*this).pagina(i));
}

const Pagina& TReport::pagina(int i) const {
    // The message counts pages from 1.
    if (i < 0 || i >= int(pagine.size()))
        throw Errore(QStringLiteral("Il modello \"%1\" non ha la pagina %2.").arg(id).arg(i + 1));
    return *pagine[std::size_t(i)];
}

Oggetto* TReport::cerca(const QString& nome) const {
    for (const auto& p : pagine) {
        if (p->nome() == nome)
            return p.get();
        if (Oggetto* o = cercaIn(*p, nome))
            return o;
    }
    return nullptr;
}

void TReport::mancante(const QString& nome) const {
    throw Errore(QStringLiteral("Il modello \"%1\" non contiene l'oggetto \"%2\".").arg(id, nome));
}

void TReport::tipoErrato(const Oggetto& o, const QString& atteso) const {
    throw Errore(QStringLiteral("L'oggetto \"%1\" del modello \"%2\" è di tipo %3, non di tipo %4.")
                     .arg(o.nome(), id, o.tipo(), atteso));
}

void TReport::impostaLimitePixel(qint64 pixel) {
    limite = pixel;
}

qint64 TReport::limitePixel() {
    return limite;
}

} // namespace Report
