/*
 * Owns the chain of main windows and moves the user between them. Each window only emits signals,
 * and TCatena answers by showing the next window and hiding the current one through passa. The
 * login window is built in the constructor. The others are built once by creaFinestre, normally
 * deferred until the login window's first exposure so that it reaches the screen first, and a
 * non-null cartoline marks that this has happened.
 */
#include "Catena.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "catalog/ApriCatalogo.h"
#include "catalog/CreaCatalogo.h"
#include "editor/Cartoline.h"
#include "storage/Testo.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

TCatena::TCatena() : password(std::make_unique<TfrmPassword>()) {
    connect(password.get(), &TfrmPassword::accessoConsentito, this,
            [this] { passa(password.get(), frmAvvio()); });
    connect(password.get(), &TfrmPassword::cambiaPassword, this,
            [this] { passa(password.get(), frmCambiaPassword()); });
    connect(password.get(), &TfrmPassword::esci, this, &TCatena::fine);
}

TCatena::~TCatena() = default;

// Creation order of the windows: the login window first (in the constructor), as the main window.
void TCatena::creaFinestre() {
    // Every window is made in one go, so cartoline alone tells whether the set exists.
    if (cartoline)
        return;
    apriCatalogo = std::make_unique<TfrmApriCatalogo>();
    avvio = std::make_unique<TfrmAvvio>();
    cambiaPassword = std::make_unique<TfrmCambiaPassword>();
    cartoline = std::make_unique<TfrmCartoline>();
    creaCatalogo = std::make_unique<TfrmCreaCatalogo>();

    connect(cambiaPassword.get(), &TFinestraCatena::chiusa, this, [this] {
        passa(cambiaPassword.get(), password.get());
        password->azzeraDopoCambio();
    });
    connect(avvio.get(), &TfrmAvvio::creaCatalogo, this, [this] { passa(avvio.get(), creaCatalogo.get()); });
    connect(avvio.get(), &TfrmAvvio::apriCatalogo, this, [this] { passa(avvio.get(), apriCatalogo.get()); });
    connect(avvio.get(), &TfrmAvvio::esci, this, &TCatena::fine);
    connect(avvio.get(), &TfrmAvvio::ripristinato, this, [this] { passa(avvio.get(), password.get()); });
    connect(creaCatalogo.get(), &TFinestraCatena::chiusa, this,
            [this] { passa(creaCatalogo.get(), avvio.get()); });
    connect(apriCatalogo.get(), &TFinestraCatena::chiusa, this, &TCatena::apriCatalogoChiusa);
    connect(cartoline.get(), &TFinestraCatena::chiusa, this, [this] { passa(cartoline.get(), avvio.get()); });
}

const TCatena& TCatena::finestreCreate() const {
    // Creation changes members, so the const accessor casts its constness away to make sure the
    // windows exist before returning.
    const_cast<TCatena*>(this)->creaFinestre();
    return *this;
}

void TCatena::avvia() {
    password->mostra();
    if (cartoline)
        return;
    // Without a native window yet there is no Expose event to wait for, so the windows are created
    // at once.
    if (QWindow* w = password->windowHandle())
        w->installEventFilter(this);
    else
        creaFinestre();
}

// The first exposure of the login window paints it; the other windows are created right after, once
// that picture has gone to the screen.
bool TCatena::eventFilter(QObject* o, QEvent* e) {
    // An Expose event also arrives when the window stops being visible, hence the isExposed test.
    if (e->type() == QEvent::Expose && password->windowHandle() == o &&
        password->windowHandle()->isExposed()) {
        o->removeEventFilter(this);
        // Deferred to the event loop, so creation runs after the current paint has finished.
        QTimer::singleShot(0, this, &TCatena::creaFinestre);
    }
    return QObject::eventFilter(o, e);
}

void TCatena::passa(TFinestraCatena* da, TFinestraCatena* a) {
    // Showing before hiding means there is no moment without a window of the chain on screen.
    a->mostra();
    da->hide();
}

void TCatena::apriCatalogoChiusa() {
    const QString marcatore = Testo::taglia(apriCatalogo->lblMemory->text());
    if (marcatore == QLatin1String("cartoline")) {
        cartoline->lblFile->setText(Testo::taglia(apriCatalogo->lblFile->text()));
        // The catalogue's name is the chosen entry without ".ima"; nothing chosen leaves it empty.
        const QString voce = apriCatalogo->voceScelta();
        // For example "Quarzo.ima" becomes "Quarzo"; an entry shorter than four characters gives
        // an empty name.
        cartoline->lblNome->setText(voce.size() >= 4 ? voce.chopped(4) : QString());
        passa(apriCatalogo.get(), cartoline.get());
    } else if (marcatore == QLatin1String("avvio")) {
        passa(apriCatalogo.get(), avvio.get());
    } else {
        // Any other marker, the empty one included, hides the open window without showing another.
        apriCatalogo->hide();
    }
}
