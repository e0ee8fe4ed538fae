#pragma once

#include "ArgomentiGuida.h"
#include "Collegamento.h"
#include "Dialogo.h"

#include <QDialog>

class QAbstractButton;
class QPlainTextEdit;
class QPushButton;
class QSvgWidget;
class TPulsanteImmagine;

// The help window: one topic, its title above and its text below, with the link to the help document.
class TfrmGuida : public TDialogo {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* owner);

    // Opens a fresh help window on the topic, modally, and discards it when it closes.
    static void mostra(QWidget* owner, Argomento a);

    void subMostraArgomento(Argomento a);

    QSvgWidget* imgLogo;
    QLabel* lblTitolo;
    QPlainTextEdit* txtGuida;
    TPulsanteImmagine* imgPDF;
    TCollegamento* lnkWeb;
    QPushButton* btnChiudi;

private:
    void FormShow() override;
    void lnkWebClick();
    void inCima();
};
