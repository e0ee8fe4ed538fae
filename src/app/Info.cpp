/*
 * The about window, centred on the screen, shows the logo and programme card, a note on where the
 * data lives, the data folder as a read-only field, a support e-mail link with its icon, and a
 * close button. The note's wording depends on ProgrammaInstallato, while the field always shows
 * CartellaProgramma. mostra runs the dialog modally and frees it afterwards. The icon and the link
 * both call lnkWebClick, which recolours the link and opens the e-mail address.
 */
#include "Info.h"

#include "storage/CartellaProgramma.h"
#include "ui/Guida.h"
#include "ui/Indirizzi.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSvgWidget>

// Centred on the screen, whereas the credits window is centred on its owner.
TfrmInfo::TfrmInfo(QWidget* owner) : TDialogo(owner, Centro::Schermo) {
    QWidget* p = preparaInformativa(QStringLiteral("frmInfo"), QStringLiteral(" Informazioni su Geodario"),
                                    QSize(473, 579));
    creaBanda(p, QStringLiteral("shpTop"), QRect(10, 10, 453, 92));
    imgLogo = creaImmagine(p, QStringLiteral("imgLogo"), QStringLiteral(":/guida/logo_info.svg"),
                           QRect(16, 15, 441, 82));
    imgLogo->setAccessibleName(QStringLiteral("Informazioni sul programma"));
    icoProgramma = creaImmagine(p, QStringLiteral("icoProgramma"), QStringLiteral(":/guida/programma.svg"),
                                QRect(10, 112, 453, 380));
    icoProgramma->setAccessibleName(QStringLiteral("Geodario, versione 1.0"));
    icoProgramma->setAccessibleDescription(
        QStringLiteral("Il software per geologi e collezionisti di minerali che cataloga le collezioni in "
                       "formato digitale, con le foto dei campioni. © Geodario. Tutti i diritti riservati."));

    // In the card's blank band between its two rules.
    lblCartellaDati = Stile::etichetta(
        p, QStringLiteral("lblCartellaDati"),
        ProgrammaInstallato()
            ? QStringLiteral("Cataloghi, foto, documenti allegati e password sono nella cartella dei dati: "
                             "per una copia di sicurezza basta copiarla.")
            : QStringLiteral("Cataloghi, foto, documenti allegati e password sono nella cartella del "
                             "programma: per una copia di sicurezza basta copiarla."),
        Stile::verdana(9), Stile::Colore::DidascaliaScura, QRect(30, 365, 413, 34), Qt::AlignCenter);
    // The long note wraps to fit inside its 413 by 34 label.
    lblCartellaDati->setWordWrap(true);
    // Native separators, so on Windows the path shows backslashes as the system does.
    txtCartellaDati = new QLineEdit(QDir::toNativeSeparators(CartellaProgramma()), p);
    txtCartellaDati->setObjectName(QStringLiteral("txtCartellaDati"));
    txtCartellaDati->setAccessibleName(QStringLiteral("Cartella dei dati"));
    txtCartellaDati->setReadOnly(true);
    txtCartellaDati->setFrame(false);
    txtCartellaDati->setAlignment(Qt::AlignCenter);
    txtCartellaDati->setFont(Stile::verdana(9, true));
    // Transparent and frameless, the field reads as text on the card while still allowing
    // selection.
    txtCartellaDati->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; %1 }")
                                       .arg(Stile::coloreTesto(Stile::Colore::Didascalia)));
    txtCartellaDati->setGeometry(20, 401, 433, 26);
    // Text set in the constructor leaves the cursor at its end; moving the cursor to 0 keeps the
    // start of a long path in view.
    txtCartellaDati->setCursorPosition(0);

    const QString scrivi = QStringLiteral("Scrivi all'assistenza tecnica");
    imgEmail = new TPulsanteImmagine(p, QStringLiteral("imgEmail"), QStringLiteral(":/guida/email.svg"),
                                     QRect(14, 510, 44, 44), scrivi);
    lnkWeb =
        new TCollegamento(p, QStringLiteral("lnkWeb"), Indirizzi::emailAssistenza(), QRect(64, 517, 292, 30));
    lnkWeb->setAccessibleDescription(scrivi);
    lnkWeb->aggiungiIcona(imgEmail);
    btnChiudi = pulsanteChiudi(p, QRect(364, 512, 94, 40));

    connect(imgEmail, &QAbstractButton::clicked, this, &TfrmInfo::lnkWebClick);
    connect(lnkWeb, &TCollegamento::cliccato, this, &TfrmInfo::lnkWebClick);
    connect(btnChiudi, &QAbstractButton::clicked, this, &QDialog::accept);
    // Focus order starts at the path field, then the icon, the link and Chiudi.
    setTabOrder(txtCartellaDati, imgEmail);
    setTabOrder(imgEmail, lnkWeb);
    setTabOrder(lnkWeb, btnChiudi);
}

void TfrmInfo::mostra(QWidget* owner) {
    // The QPointer becomes null if the dialog is destroyed while exec runs, for instance together
    // with its owner, and deleting null does nothing.
    QPointer<TfrmInfo> f = new TfrmInfo(owner);
    f->exec();
    delete f;
}

void TfrmInfo::FormShow() {
    // With focus on Chiudi, a press of Space closes the window at once.
    btnChiudi->setFocus();
}

void TfrmInfo::lnkWebClick() {
    lnkWeb->impostaColore(Stile::Colore::Collegamento);
    TMisc::Open(Indirizzi::apriEmail());
}
