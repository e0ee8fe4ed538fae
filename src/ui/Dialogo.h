#pragma once

#include "Sfondo.h"

#include <QDialog>

class QPushButton;

// The skeleton of every dialog, the twin of TFinestraCatena for the windows opened modally: a gradient
// background, where the dialog goes when it opens, FormShow once for each show the program makes (not for
// the ones the window system makes, such as a restore), and the keys that must not close it.
class TDialogo : public QDialog {
    Q_OBJECT
public:
    enum class Centro {
        Schermo,      // the middle of the screen's work area
        Proprietario, // the middle of the owner's window
        Nessuno       // the dialog places itself (maximised, full screen)
    };
    enum Tasto {
        EscNonChiude = 0x1,    // only the dialog's own buttons close it
        InvioNonConferma = 0x2 // Enter never presses a default button
    };
    Q_DECLARE_FLAGS(Tasti, Tasto)

    explicit TDialogo(QWidget* owner, Centro centro = Centro::Schermo, Tasti tasti = {});

protected:
    // The gradient background filling the dialog; created on the first call. Controls go on its panel.
    TSfondo* sfondo(QColor alto = {}, QColor basso = Qt::white);
    // The frame of the information windows (help, about, splash): fixed client size, a caption without
    // buttons, the steel-blue background; returns the panel that holds the controls.
    QWidget* preparaInformativa(const QString& nome, const QString& titolo, QSize dimensione);

    // Runs before each show the program makes, after the dialog has been placed.
    virtual void FormShow() {}

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Centro centro;
    Tasti tasti;
    bool collocata = false;
    TSfondo* fondoDialogo = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDialogo::Tasti)

// The "Chiudi" button of the information windows, the default button.
QPushButton* pulsanteChiudi(QWidget* parent, const QRect& posizione);
