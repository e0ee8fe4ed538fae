#pragma once

#include "ui/Dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSvgWidget;
class TCollegamento;
class TPulsanteImmagine;

// The about window: the programme card and the link that writes to the maker's support address.
class TfrmInfo : public TDialogo {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner);

    // Opens a fresh about window modally and discards it when it closes.
    static void mostra(QWidget* owner);

    QSvgWidget* imgLogo;
    QSvgWidget* icoProgramma;
    // Where the data lives, so that the user knows what to back up; the path can be selected and copied.
    QLabel* lblCartellaDati;
    QLineEdit* txtCartellaDati;
    TPulsanteImmagine* imgEmail;
    TCollegamento* lnkWeb;
    QPushButton* btnChiudi;

private:
    void FormShow() override;
    void lnkWebClick();
};
