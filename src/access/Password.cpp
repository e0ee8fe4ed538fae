/*
 * The login window: a fixed-size panel with a logo card, a password field and the OK, Esci and
 * Cambia password buttons. Clicks are reported only through the signals accessoConsentito, esci
 * and cambiaPassword, so whoever listens chooses the next window. OK is enabled only while the
 * field holds more than blanks, and Enter goes through the same test. Each attempt reads the
 * stored password again through LeggiPassword and compares it with the typed text in the form
 * FormaNormalePassword gives, which is the form ScriviPassword stores.
 */
#include "Password.h"

#include "ComuneAccesso.h"
#include "PasswordStore.h"
#include "storage/Testo.h"
#include "ui/Messaggi.h"
#include "ui/Stile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmPassword::TfrmPassword()
    : TFinestraCatena(QStringLiteral("frmPassword"), QStringLiteral(" Geodario - Accesso"), false) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QSize area(388, 405);
    setFixedSize(area);
    QWidget* p = sfondo()->pannello(area);

    shpSfondo = new TRettangolo(p, Stile::Colore::AccessoAlto, Stile::Colore::AccessoBasso,
                                Stile::Colore::AccessoBordo, 8);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    // The 8-pixel margin on each side fills the 388×405 window: 388 − 16 = 372 wide and 405 − 16 =
    // 389 high.
    shpSfondo->setGeometry(8, 8, 372, 389);
    shpTitolo = new TRettangolo(p, Stile::Colore::TitoloAlto, Stile::Colore::TitoloBasso,
                                Stile::Colore::TitoloBordo, 8);
    shpTitolo->setObjectName(QStringLiteral("shpTitolo"));
    // Same origin and width as the background, so the title band covers its top 168 pixels.
    shpTitolo->setGeometry(8, 8, 372, 168);

    imgLogo = new TLogoAccesso(
        p, QStringLiteral("Password"),
        {QStringLiteral("Proteggi l'accesso all'applicazione con una password a tua scelta."),
         QStringLiteral(
             "Per il primo accesso utilizza la password \"ghiandolaverde\" (senza le virgolette).")},
        Qt::white);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(14, 18, 360, 150);

    lblRigo05 =
        Accesso::etichetta(p, QStringLiteral("lblRigo05"), QStringLiteral("Immetti la password e premi OK."),
                           QRect(24, 204, 340, 22));
    txtPassword = Accesso::campoPassword(p, QStringLiteral("txtPassword"), QStringLiteral("Password"),
                                         QRect(24, 232, 262, 36));
    effPassword = new TCorniceFuoco(txtPassword, QStringLiteral("effPassword"));

    cmdOK = Accesso::pulsante(p, QStringLiteral("cmdOK"), QStringLiteral("OK"), QRect(298, 232, 66, 36));
    // The field starts empty; txtPasswordChange turns OK on once something other than blanks is
    // typed.
    cmdOK->setEnabled(false);
    cmdEsci =
        Accesso::pulsante(p, QStringLiteral("cmdEsci"), QStringLiteral("Esci"), QRect(24, 345, 110, 34));
    btnCambiaPassword = Accesso::pulsante(p, QStringLiteral("btnCambiaPassword"),
                                          QStringLiteral("Cambia password"), QRect(214, 345, 150, 34));

    lblMemory = new QLabel(p);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    // Never shown; azzeraDopoCambio empties it together with the field.
    lblMemory->hide();

    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(txtPassword, &QLineEdit::returnPressed, this, &TfrmPassword::txtPasswordKeyPress);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::FormShow() {
    Stile::centra(this);
    txtPassword->setFocus();
}

void TfrmPassword::azzeraDopoCambio() {
    txtPassword->clear();
    lblMemory->clear();
    txtPassword->setFocus();
}

void TfrmPassword::txtPasswordChange() {
    // Text of only blanks, such as "   ", trims to empty and keeps OK off.
    cmdOK->setEnabled(!Testo::taglia(txtPassword->text()).isEmpty());
}

void TfrmPassword::txtPasswordKeyPress() {
    // returnPressed fires even while OK is disabled, so the blank test is repeated before acting.
    if (!Testo::taglia(txtPassword->text()).isEmpty())
        cmdOKClick();
}

void TfrmPassword::cmdOKClick() {
    const std::optional<QString> memorizzata = LeggiPassword();
    // No value means the store exists but could not be read or decoded; an absent store yields an
    // empty string instead and goes on to the comparison.
    if (!memorizzata) {
        Messaggi::plain(this,
                        QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                                       "lettura della password. Si consiglia di reinstallare il software."));
        return;
    }
    const bool giusta = FormaNormalePassword(txtPassword->text()) == *memorizzata;
    if (giusta) {
        // The typed password is not kept in a window that stays alive for the whole run.
        txtPassword->clear();
        emit accessoConsentito();
        return;
    }
    Messaggi::plain(this, QStringLiteral("Attenzione: password errata."));
    // Clearing also disables OK again through the textChanged connection.
    txtPassword->clear();
    txtPassword->setFocus();
}

void TfrmPassword::cmdEsciClick() {
    // uscita is true only while close() runs, so code reached from within that close can tell it
    // apart from other closes.
    uscita = true;
    close();
    uscita = false;
    emit esci();
}

void TfrmPassword::btnCambiaPasswordClick() {
    emit cambiaPassword();
}
