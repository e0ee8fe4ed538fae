/*
 * Makes the print variant of the sheet window: it gives the base its name, caption, button text
 * and failure message, adds an information panel, and sends the prepared sheet to the printer.
 */
#include "StampaCartolina.h"

#include "report/Anteprima.h"

TfrmStampaCartolina::TfrmStampaCartolina(QWidget* owner, const ISchedaInStampa& s)
    : TFinestraScheda(owner, s, QStringLiteral("frmStampaCartolina"), QStringLiteral(" Stampa documento"),
                      QStringLiteral("Stampa"),
                      QStringLiteral("Attenzione: la stampa non è andata a buon fine.\n\r\n\r"
                                     "Si consiglia di ridurre le dimensioni della foto.")) {
    // The panel sits on the white shpSfondo, 14 pixels in from its corner, and fits inside its 326
    // by 215 area.
    icoInf01 = new TInformazione(
        shpSfondo, QStringLiteral("icoInf01"), QRect(14, 14, 298, 187), QStringLiteral("Stampa documento"),
        {QStringLiteral("Questa operazione stampa il documento con i dati inseriti nei campi di testo della "
                        "scheda."),
         QStringLiteral("Fare clic su \"Stampa\" per avviare la stampa su carta, oppure su \"Annulla\" per "
                        "annullare l'operazione.")});
}

void TfrmStampaCartolina::consegna(Report::TReport& r) {
    // A cancelled dialog is no failure: the window just closes.
    Report::stampa(this, r);
}
