#pragma once

#include "report/Modello.h"
#include "ui/Dialogo.h"
#include "ui/Stampa.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Report {

// The prepared pages of a report as a print job: the job shares the pages, so it outlives the template.
Stampa::Lavoro lavoro(const TReport& r);

// A long report as a print job that lays out each page when it is painted and drops it after: the job
// holds the template (and through it the sources of its lines), not the pages. Pictures over the
// engine's limit are an Errore here.
Stampa::Lavoro lavoroPerPagine(std::shared_ptr<const TReport> r);

// The print dialog and the printing of the prepared pages, the job titled with the report's name.
// False when the user cancels.
bool stampa(QWidget* parent, const TReport& r);

// The modal preview of the prepared pages; returns when the user closes it. nomePdf is the file name
// the "save as PDF" dialog proposes.
void mostraAnteprima(QWidget* parent, const TReport& r, const QString& nomePdf);

// The preview window: pages at 100 % to start with, zoom, full screen, print, save as PDF, close.
// Nothing on the pages can be edited.
class TfrmAnteprimaReport : public TDialogo {
    Q_OBJECT
public:
    TfrmAnteprimaReport(QWidget* parent, Stampa::Lavoro lavoro, QString nomePdf);

    QPushButton* btnStampa;
    QPushButton* btnSalvaPdf;
    QPushButton* btnRiduci;
    QPushButton* btnIngrandisci;
    QComboBox* cmbZoom;
    QPushButton* btnSchermoIntero;
    QPushButton* btnChiudi;
    QScrollArea* scrPagine;
    QLabel* lblPagine; // "Pagine: n"

    int zoom() const { return percento; } // per cent
    void impostaZoom(int percento);
    // The pictures of the pages made now, in page order: those in view and one either side. A page is
    // painted when it comes near the view and dropped when it leaves, so a document of thousands of
    // pages holds a few.
    const QList<QLabel*>& pagine() const { return fogli; }

    void btnStampaClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void btnSalvaPdfClick();
    void btnSchermoInteroClick();
    void disponiPagine();  // sizes and places of every page at this zoom
    void mostraVisibili(); // makes the pages near the view, drops the others

    Stampa::Lavoro job;
    QString nomePdf;
    int percento = 100;
    QList<QLabel*> fogli;
    QList<int> numeriFogli; // the page each of fogli shows
    QWidget* contenuto;
    std::vector<QRect> posti; // each page's place on contenuto
};

} // namespace Report
