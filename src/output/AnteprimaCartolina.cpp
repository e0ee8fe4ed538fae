/*
 * Print-preview window for one card, built on TFinestraScheda, which receives the window name,
 * title, button caption and failure message. The constructor only adds decorations to shpSfondo:
 * two information boxes, a gradient separator and two SVG icons. consegna passes the finished
 * report and the name from nomePdf() to Report::mostraAnteprima.
 */
#include "AnteprimaCartolina.h"

#include "report/Anteprima.h"
#include "ui/Stile.h"

#include <QPainter>
#include <QSvgWidget>

namespace {

// The steel-blue-to-white separator bar.
class TSeparatore : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A horizontal gradient across the full width, drawn here into a bar 3 pixels high.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, Stile::Colore::BluSteel);
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};

QSvgWidget* decorazione(QWidget* parent, const char* nome, const QString& svg, const QRect& posizione) {
    auto* w = new QSvgWidget(svg, parent);
    w->setObjectName(QString::fromLatin1(nome));
    w->setGeometry(posizione);
    // Mouse events pass through the icon to the panel below it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

} // namespace

TfrmAnteprimaCartolina::TfrmAnteprimaCartolina(QWidget* owner, const ISchedaInStampa& s)
    : TFinestraScheda(
          owner, s, QStringLiteral("frmAnteprimaCartolina"), QStringLiteral(" Anteprima di stampa"),
          QStringLiteral("Mostra anteprima"),
          QStringLiteral("Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon "
                         "fine.\n\r\n\rSi consiglia di ridurre le dimensioni della foto.")) {
    // Heading box with its title; the second box further down has an empty title and only the
    // instruction text.
    icoInf01 = new TInformazione(
        shpSfondo, QStringLiteral("icoInf01"), QRect(14, 12, 298, 72), QStringLiteral("Anteprima di stampa"),
        {QStringLiteral("Questa operazione mostra in anteprima i dati che compariranno nella stampa.")});
    shpSepara = new TSeparatore(shpSfondo);
    shpSepara->setObjectName(QStringLiteral("shpSepara"));
    shpSepara->setGeometry(14, 86, 298, 3);
    imgLogo01 =
        decorazione(shpSfondo, "imgLogo01", QStringLiteral(":/report/lettore.svg"), QRect(18, 98, 64, 64));
    imgSezione04 = decorazione(shpSfondo, "imgSezione04", QStringLiteral(":/report/stampante_lente.svg"),
                               QRect(244, 98, 64, 64));
    icoInf02 = new TInformazione(
        shpSfondo, QStringLiteral("icoInf02"), QRect(90, 100, 148, 100), QString(),
        {QStringLiteral(
            "Fare clic su \"Mostra anteprima\" per vedere il documento a video prima di stamparlo "
            "su carta.")});
}

void TfrmAnteprimaCartolina::consegna(Report::TReport& r) {
    Report::mostraAnteprima(this, r, nomePdf());
}
