/*
 * A clickable underlined text label that behaves like a button. It turns to the pressed colour
 * while the left button is down, on itself or on any icon registered with aggiungiIcona. It emits
 * cliccato on a left release inside its own rectangle, or on Enter, Return or Space while it has
 * focus. impostaColore is the only place that changes the colour, so the style sheet and colore()
 * always agree.
 */
#include "Collegamento.h"

#include "Stile.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

TCollegamento::TCollegamento(QWidget* parent, const QString& nome, const QString& testo,
                             const QRect& posizione)
    : QLabel(testo, parent) {
    setObjectName(nome);
    setAccessibleName(testo);
    QFont f = Stile::tahoma(14);
    f.setUnderline(true);
    setFont(f);
    // Only the text is the link, not the blank beside it.
    setGeometry(posizione.adjusted(0, 0, std::min(0, sizeHint().width() - posizione.width()), 0));
    setCursor(Qt::PointingHandCursor);
    // The link is reached with Tab but does not take focus on a click. Keyboard activation
    // therefore needs a deliberate Tab first.
    setFocusPolicy(Qt::TabFocus);
    impostaColore(Stile::Colore::Collegamento);
}

void TCollegamento::impostaColore(const QColor& c) {
    attuale = c;
    setStyleSheet(Stile::coloreTesto(c));
}

void TCollegamento::aggiungiIcona(QAbstractButton* icona) {
    icona->installEventFilter(this);
}

void TCollegamento::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        impostaColore(Stile::Colore::CollegamentoPremuto);
    QLabel::mousePressEvent(e);
}

void TCollegamento::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        impostaColore(Stile::Colore::Collegamento);
        // Like a button: sliding off the link before releasing cancels the click.
        if (rect().contains(e->position().toPoint()))
            emit cliccato();
    }
    QLabel::mouseReleaseEvent(e);
}

void TCollegamento::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        emit cliccato();
        // Returns without calling the base class, so these keys do not go on to the label's
        // parent.
        return;
    }
    QLabel::keyPressEvent(e);
}

// Only recolours the link; it never swallows the event. The base class's answer is passed on, so
// the icon still receives its press and release and emits its own clicked.
bool TCollegamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            impostaColore(e->type() == QEvent::MouseButtonPress ? Stile::Colore::CollegamentoPremuto
                                                                : Stile::Colore::Collegamento);
    }
    return QLabel::eventFilter(o, e);
}
