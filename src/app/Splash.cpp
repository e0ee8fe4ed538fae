#include "Splash.h"

#include "ui/Guida.h"
#include "ui/Indirizzi.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QPointer>
#include <QPushButton>
#include <QSvgWidget>

TfrmSplash::TfrmSplash(QWidget* owner) : TDialogo(owner, Centro::Proprietario) {
    QWidget* p = preparaInformativa(QStringLiteral("frmSplash"),
                                    QStringLiteral(" Geodario - © Geodario, tutti i diritti riservati"),
                                    QSize(661, 467));
    imgLogo = creaImmagine(p, QStringLiteral("imgLogo"), QStringLiteral(":/guida/splash.svg"),
                           QRect(10, 10, 641, 380));
    // Name and description give assistive tools a text for the picture.
    imgLogo->setAccessibleName(
        QStringLiteral("Geodario, catalogazione digitale di collezioni mineralogiche"));
    imgLogo->setAccessibleDescription(QStringLiteral("© Geodario. Tutti i diritti riservati."));

    const QString visita = QStringLiteral("Visita il sito web di Geodario");
    imgWeb = new TPulsanteImmagine(p, QStringLiteral("imgWeb"), QStringLiteral(":/guida/web.svg"),
                                   QRect(16, 405, 44, 44), visita);
    lnkWeb = new TCollegamento(p, QStringLiteral("lnkWeb"), Indirizzi::sitoWeb(), QRect(68, 412, 330, 30));
    lnkWeb->setAccessibleDescription(visita);
    lnkWeb->aggiungiIcona(imgWeb);
    btnChiudi = pulsanteChiudi(p, QRect(545, 407, 100, 40));

    connect(imgWeb, &QAbstractButton::clicked, this, &TfrmSplash::lnkWebClick);
    connect(lnkWeb, &TCollegamento::cliccato, this, &TfrmSplash::lnkWebClick);
    connect(btnChiudi, &QAbstractButton::clicked, this, &QDialog::accept);
    setTabOrder(imgWeb, lnkWeb);
    setTabOrder(lnkWeb, btnChiudi);
}

void TfrmSplash::mostra(QWidget* owner) {
    // The QPointer makes the delete a no-op if the dialog was already destroyed during exec.
    QPointer<TfrmSplash> f = new TfrmSplash(owner);
    f->exec();
    delete f;
}

void TfrmSplash::FormShow() {
    btnChiudi->setFocus();
}

void TfrmSplash::lnkWebClick() {
    lnkWeb->impostaColore(Stile::Colore::Collegamento);
    // apriSito is the address opened, while the link displays sitoWeb.
    TMisc::Open(Indirizzi::apriSito());
}
