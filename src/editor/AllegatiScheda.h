#pragma once

#include <QString>

#include <array>

// The documents of a card as the editor holds them: three slots of file name and description.
struct AllegatoScheda {
    QString file;
    QString descrizione;
};
using AllegatiScheda = std::array<AllegatoScheda, 3>;

// What the attachment window writes back into the card being edited.
class IAllegatiScheda {
public:
    virtual ~IAllegatiScheda() = default;
    virtual void impostaAllegati(const AllegatiScheda& a) = 0;
};
