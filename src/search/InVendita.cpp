/*
 * Shows the list of cards marked for sale. The constructor lays the shared list controls on a
 * centred panel and sets the tab order, and FormShow reads the archive afresh each time it runs.
 */
#include "search/InVendita.h"

#include "search/ElencoCompatto.h"
#include "search/StampaElenco.h"
#include "storage/Archivio.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "ui/Sfondo.h"

TfrmInVendita::TfrmInVendita(QWidget* proprietario, IEditorElenco* e)
    : TFinestraElenco(proprietario, e, QStringLiteral("frmInVendita"),
                      QStringLiteral(" Riepilogo campioni mineralogici in vendita")) {
    panContainer = creaPannello(fondo, QStringLiteral("panContainer"));
    costruisciElenco(panContainer);
    // Tab runs from the find field to the list, Stampa, Etichette, Trova and finally Chiudi.
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnEtichette);
    setTabOrder(btnEtichette, btnTrova);
    setTabOrder(btnTrova, btnChiudi);
}

void TfrmInVendita::FormShow() {
    svuotaRicerca();
    TElencoCompatto righe;
    // A failing archive ends the list silently; the lines read before the failure are shown.
    try {
        TArchivio archivio;
        archivio.ApriOCrea(percorsoArchivio());
        raccogliElenco(archivio, eInVendita, righe, {Campo::InVendita});
        archivio.Chiudi();
    } catch (const EArchivio&) {
    }
    // The lines go to the model even when the list is empty, replacing whatever the last showing
    // left.
    mostraRighe(std::move(righe));
    txtTrova->setFocus(Qt::OtherFocusReason);
}

QString TfrmInVendita::titoloStampa() const {
    return QString::fromUtf8(StampaElenco::TitoloInVendita);
}
