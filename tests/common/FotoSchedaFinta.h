#pragma once

#include "storage/FotoScheda.h"

// The editor's two photo slots without an editor: the card's catalogue name and number, the photos, and
// the placeholder drawn as the editor draws it (two empty 366 x 260 pictures), counted.
class FotoSchedaFinta : public IFotoScheda {
public:
    QString nome = QStringLiteral("Quarzi"), posizione = QStringLiteral("7");
    Foto slot[2];
    int segnaposto = 0;
    QString nomeCatalogo() const override { return nome; }
    QString posizioneScheda() const override { return posizione; }
    Foto foto(SlotFoto s) const override { return slot[int(s)]; }
    void impostaFoto(SlotFoto s, const Foto& f) override { slot[int(s)] = f; }
    void mostraSegnaposto() override {
        ++segnaposto;
        slot[0] = Foto(QImage(366, 260, QImage::Format_RGB32));
        slot[1] = Foto(QImage(366, 260, QImage::Format_RGB32));
    }
};
