/*
 * Shows one card photo enlarged in a dialog. The constructor builds a background panel holding a
 * photo frame whose click signal accepts the dialog. FormShow then sizes the panel and the frame
 * to the current screen minus fixed margins. The event filter closes the dialog on left clicks
 * that land on the panel or the background instead of the photo, so a click anywhere closes it.
 */
#include "Zoom.h"

#include "storage/Formato.h"
#include "ui/RiquadroFoto.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QMouseEvent>
#include <QScreen>

TfrmZoom::TfrmZoom(QWidget* owner, const Foto& foto) : TDialogo(owner, Centro::Nessuno) {
    Formato::fissa();
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    resize(Stile::FinestraCatena);
    Stile::massimizza(this);
    fondo = sfondo();
    panContainer = fondo->pannello(QSize(956, 623));
    imgFoto = new TRiquadroFoto(panContainer);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAccessibleName(QStringLiteral("Foto ingrandita: fare clic per chiudere"));
    imgFoto->impostaFoto(foto);
    imgFoto->setCursor(Qt::PointingHandCursor);
    connect(imgFoto, &TRiquadroFoto::cliccato, this, &QDialog::accept);
    panContainer->installEventFilter(this);
    fondo->installEventFilter(this);
}

void TfrmZoom::FormShow() {
    const QScreen* s = screen();
    // With no screen available the size falls back to 1280x1024.
    const QSize schermo = s ? s->size() : QSize(1280, 1024);
    // Leaves 60 px across and 90 px down, so a 1920x1080 screen gives an area of 1860x990; max(1,
    // …) keeps both sides positive on a tiny screen.
    const QSize area(std::max(1, schermo.width() - 60), std::max(1, schermo.height() - 90));
    fondo->pannello(area);
    imgFoto->setGeometry(QRect(QPoint(0, 0), area));
}

bool TfrmZoom::eventFilter(QObject* o, QEvent* e) {
    // Only a left button release counts, and returning true stops the event going further.
    if ((o == panContainer || o == fondo) && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
