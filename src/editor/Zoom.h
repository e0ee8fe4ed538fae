#pragma once

#include "storage/Foto.h"

#include "ui/Dialogo.h"

class TRiquadroFoto;
class TSfondo;

// A photo of the card nearly full screen; a click anywhere on it closes the window.
class TfrmZoom : public TDialogo {
    Q_OBJECT
public:
    TfrmZoom(QWidget* owner, const Foto& foto);
    TRiquadroFoto* imgFoto;
    QWidget* panContainer;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow() override;
    TSfondo* fondo;
};
