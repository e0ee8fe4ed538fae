#pragma once

#include "editor/AllegatiScheda.h"
#include "ui/Dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TPulsanteImmagine;
class TRettangolo;

// Edits the three attachment slots of the card in the editor. Documents are copied into the attachments
// folder as soon as they are chosen; names and descriptions go back to the card only on confirmation.
class TfrmAllegaCartella : public TDialogo {
    Q_OBJECT
public:
    TfrmAllegaCartella(QWidget* proprietario, IAllegatiScheda* scheda);

    // Hand-over from the editor: the card's slots, trimmed.
    void subMostraAllegati(const AllegatiScheda& a);

    QLabel* lblMemory;
    QLineEdit *txtFile01, *txtFile02, *txtFile03;
    QLineEdit *txtDesc01, *txtDesc02, *txtDesc03;
    TPulsanteImmagine *imgCancella01, *imgCancella02, *imgCancella03;
    QPushButton *btnSfoglia01, *btnSfoglia02, *btnSfoglia03;
    QPushButton *btnApri01, *btnApri02, *btnApri03;
    QPushButton* btnApplica;
    QPushButton* btnAnnulla;

    void btnApriClick(int slot);
    void btnApplicaClick();
    void btnAnnullaClick() { close(); }

protected:
private:
    void txtFileChange(int slot);
    void btnSfogliaClick(int slot);
    void imgCancellaClick(int slot);
    void creaSlot(QWidget* p, int slot, int y);

    IAllegatiScheda* scheda;
    std::array<QLineEdit*, 3> file{};
    std::array<QLineEdit*, 3> descrizione{};
    std::array<QPushButton*, 3> apri{};
    std::array<QPushButton*, 3> sfoglia{};
    std::array<TPulsanteImmagine*, 3> cancella{};
};
