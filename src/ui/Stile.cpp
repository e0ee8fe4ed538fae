/*
 * Builds the windows' shared look: colour strings for style sheets, fonts, labels, a focus-driven
 * field highlight, window placement, an Enter key ring and a status bar for hints. The highlight
 * is a dynamic property that the field's own style sheet selects on. An event filter that is a
 * child of the field flips it on focus changes, and impostaEvidenziato re-polishes the field so
 * the sheet is applied again. TAnelloInvio and TBarraStato are event filters on the widgets handed
 * to them. They act only on widgets registered through their constructor, suggerimento or sfondo.
 */
#include "Stile.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

namespace Stile {

QString css(const QColor& c) {
    // HexRgb drops the alpha, so a translucent colour gives its opaque #RRGGBB, upper-cased.
    return c.name(QColor::HexRgb).toUpper();
}

QString coloreTesto(const QColor& c) {
    return QStringLiteral("color: %1;").arg(css(c));
}

QFont carattere(const QString& famiglia, qreal punti, bool grassetto) {
    QFont f(famiglia);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo, const QFont& font,
                  const QColor& colore, const QRect& posizione, Qt::Alignment allineamento) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setFont(font);
    l->setStyleSheet(coloreTesto(colore));
    l->setGeometry(posizione);
    // An empty alignment leaves QLabel's default in place.
    if (allineamento)
        l->setAlignment(allineamento);
    return l;
}

QLabel* etichettaNascosta(QWidget* parent, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->hide();
    return l;
}

namespace {

// The name the code sets must match the [evidenziato="true"] selector in evidenziaCampo's sheet;
// the two must stay equal.
constexpr const char* Proprieta = "evidenziato";

// Follows the focus of one field; a child of the field, so it goes with it.
class Evidenziatore : public QObject {
public:
    explicit Evidenziatore(QLineEdit* campo) : QObject(campo) { campo->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The filter is installed only on the field that owns it, so the cast holds.
        auto* campo = static_cast<QLineEdit*>(o);
        if (e->type() == QEvent::FocusIn) {
            impostaEvidenziato(campo, true);
        } else if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Focus lost to another window becoming active, or to a popup, keeps the highlight. A
            // message box therefore does not turn the field back to its resting colour.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                impostaEvidenziato(campo, false);
        }
        // Never swallows the event, so the field still does its own focus handling.
        return false;
    }
};

} // namespace

void evidenziaCampo(QLineEdit* campo, int bordo, int raggio, int rientro) {
    campo->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: black; border: %2px solid %3; "
                                        "border-radius: %4px; padding: 0 %5px; }"
                                        "QLineEdit[evidenziato=\"true\"] { background: %6; }")
                             .arg(css(Colore::CampoRiposo))
                             .arg(bordo)
                             .arg(css(Colore::CampoBordo))
                             .arg(raggio)
                             .arg(rientro)
                             .arg(css(Colore::CampoFuoco)));
    // The property starts from the current focus, so a field that already has the focus is yellow
    // at once.
    campo->setProperty(Proprieta, campo->hasFocus());
    new Evidenziatore(campo);
}

bool evidenziato(const QLineEdit* campo) {
    return campo->property(Proprieta).toBool();
}

void impostaEvidenziato(QLineEdit* campo, bool acceso) {
    // An unchanged value returns early and spares a re-polish.
    if (campo->property(Proprieta).toBool() == acceso)
        return;
    campo->setProperty(Proprieta, acceso);
    // Property selectors in a style sheet are matched at polish time. The style is therefore
    // removed and applied again so the new value shows.
    campo->style()->unpolish(campo);
    campo->style()->polish(campo);
    campo->update();
}

void massimizza(QWidget* finestra) {
    // The available area is set first so the window already has that size where nothing else
    // maximises it. A window without a screen only gets the state flag.
    if (const QScreen* s = finestra->screen())
        finestra->setGeometry(s->availableGeometry());
    finestra->setWindowState(finestra->windowState() | Qt::WindowMaximized);
}

void centra(QWidget* finestra, const QWidget* su) {
    QRect area;
    // With su, the area is the frame of su's top-level window. Otherwise it is the window's
    // screen, or failing that the primary screen. An empty area leaves the window where it is.
    if (su)
        area = su->window()->frameGeometry();
    else if (const QScreen* s = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isEmpty())
        return;
    QRect r = finestra->frameGeometry();
    // The frame is centred, so the title bar counts. A 400x300 frame on a 1920x1040 area at 0,0
    // moves to 760,370.
    r.moveCenter(area.center());
    finestra->move(r.topLeft());
}

void mostraMassimizzata(QWidget* finestra) {
    massimizza(finestra);
    finestra->showMaximized();
}

} // namespace Stile

TAnelloInvio::TAnelloInvio(QObject* parent, QList<QWidget*> campi)
    : QObject(parent), anello(std::move(campi)) {
    // The list order is the ring order; each widget gets this object as its filter.
    for (QWidget* w : std::as_const(anello))
        w->installEventFilter(this);
}

bool TAnelloInvio::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter)
        return false;
    // An event from a widget outside the ring passes through untouched.
    const qsizetype i = anello.indexOf(static_cast<QWidget*>(o));
    if (i < 0)
        return false;
    // The modulo wraps the last field to the first: in a ring of 3, Enter in index 2 goes to index
    // 0. Returning true consumes the key, so the field does not also act on Enter.
    anello[(i + 1) % anello.size()]->setFocus(Qt::TabFocusReason);
    return true;
}

TBarraStato::TBarraStato(QWidget* parent, const QRect& posizione, const QString& testoIniziale)
    : TRettangolo(parent, Stile::Colore::BarraStato, Stile::Colore::BarraStato, Qt::transparent, 4) {
    setObjectName(QStringLiteral("shpInfo"));
    setGeometry(posizione);
    panInfo = new QLabel(testoIniziale, this);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFont(Stile::tahoma(9));
    panInfo->setStyleSheet(Stile::coloreTesto(Qt::white));
    // A 12-pixel inset on each side: a 600-wide bar gives a 576-wide text panel.
    panInfo->setGeometry(12, 0, posizione.width() - 24, posizione.height());
    // Mouse events pass through the text to the bar, so the bar itself receives Enter.
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar counts as a background, so entering it empties the text.
    sfondo(this);
}

void TBarraStato::suggerimento(QWidget* controllo, const QString& testo) {
    suggerimenti.insert(controllo, testo);
    // QHash::insert replaces an earlier hint for the same control.
    controllo->installEventFilter(this);
}

void TBarraStato::sfondo(QWidget* w) {
    sfondi.append(w);
    w->installEventFilter(this);
    // The window is known once the background sits in it; its appearance is watched from then on.
    if (QWidget* f = w->window(); f != finestraOsservata) {
        // When a background lives in another top-level window, the watch moves there and the
        // previous window stops being filtered.
        if (finestraOsservata)
            finestraOsservata->removeEventFilter(this);
        finestraOsservata = f;
        f->installEventFilter(this);
    }
}

bool TBarraStato::eventFilter(QObject* o, QEvent* e) {
    if (o == finestraOsservata && e->type() == QEvent::Show) {
        // Where the pointer stood when the window showed is the reference for telling a resting
        // pointer from a move.
        puntatoreAllaComparsa = QCursor::pos();
        fermoDallaComparsa = true;
    } else if (e->type() == QEvent::Enter) {
        // The toolkit sends Enter events (with a position) when a window appears or is resized under a
        // resting pointer: they are not a move. Once the pointer has moved, every Enter counts.
        const bool fermo =
            fermoDallaComparsa && dynamic_cast<QEnterEvent*>(e) && QCursor::pos() == puntatoreAllaComparsa;
        // The first Enter with the pointer elsewhere, or one that is not a QEnterEvent, ends the
        // resting phase until the next Show.
        if (!fermo)
            fermoDallaComparsa = false;
        // A hint wins over a background. A resting pointer can still bring up a hint, but it never
        // clears the text.
        if (const auto it = suggerimenti.constFind(o); it != suggerimenti.constEnd())
            panInfo->setText(*it);
        else if (!fermo && sfondi.contains(o))
            panInfo->clear();
    }
    // Every event also reaches TRettangolo's own filter.
    return TRettangolo::eventFilter(o, e);
}
