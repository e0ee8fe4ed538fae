/*
 * The common base of the program's modal dialogs. It adds a gradient background, created lazily,
 * and places the dialog once, on the first show the program makes. Before each such show it runs
 * the FormShow hook. It can also swallow Escape and Enter according to the flags given at
 * construction. preparaInformativa builds the standard frame of an information window on top of
 * the background.
 */
#include "Dialogo.h"

#include "Stile.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDialogo::TDialogo(QWidget* owner, Centro c, Tasti t) : QDialog(owner), centro(c), tasti(t) {}

TSfondo* TDialogo::sfondo(QColor alto, QColor basso) {
    // Created once; later calls return the same background and ignore the colours passed in. The
    // zero-margin layout makes the background fill the whole dialog.
    if (!fondoDialogo) {
        fondoDialogo = new TSfondo(this, alto, basso);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(fondoDialogo);
    }
    return fondoDialogo;
}

QWidget* TDialogo::preparaInformativa(const QString& nome, const QString& titolo, QSize dimensione) {
    setObjectName(nome);
    setWindowTitle(titolo);
    // A caption but no buttons on it: the window closes through its own button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fixed size, so the information window cannot be resized.
    setFixedSize(dimensione);
    return sfondo(Stile::Colore::BluAcciaio, Qt::white)->pannello(dimensione);
}

void TDialogo::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for example a restore from minimised.
    // These skip placement and FormShow.
    if (!e->spontaneous()) {
        // Placed once: a dialog the user has moved stays where it was put when shown again.
        if (!collocata && centro != Centro::Nessuno)
            Stile::centra(this, centro == Centro::Proprietario ? parentWidget() : nullptr);
        // Set even for Centro::Nessuno, so the check happens only once.
        collocata = true;
        FormShow();
    }
    QDialog::showEvent(e);
}

void TDialogo::keyPressEvent(QKeyEvent* e) {
    // Each key is swallowed only if its flag is set. Accepting the event and returning keeps
    // QDialog from rejecting on Escape or pressing the default button on Enter.
    const bool esc = e->key() == Qt::Key_Escape && (tasti & EscNonChiude);
    const bool invio =
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (tasti & InvioNonConferma);
    if (esc || invio) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QPushButton* pulsanteChiudi(QWidget* parent, const QRect& posizione) {
    auto* b = new QPushButton(QStringLiteral("Chiudi"), parent);
    b->setObjectName(QStringLiteral("btnChiudi"));
    b->setAccessibleName(QStringLiteral("Chiudi"));
    b->setFont(Stile::verdana(12));
    b->setGeometry(posizione);
    b->setCursor(Qt::PointingHandCursor);
    // As the default button, it is the one Enter presses, unless the dialog was built with
    // InvioNonConferma.
    b->setDefault(true);
    return b;
}
