/*
 * The start window lays out four bands on the shared panel, with decorative pictures and picture
 * buttons, and turns clicks into either its own signals or modal side windows. Creating and
 * opening a catalogue each have a picture and a labelled button wired to the same signal,
 * creaCatalogo or apriCatalogo, which TCatena turns into a window change. Info, credits and help
 * open modal windows owned by this one, the web button opens the site address, and backup opens
 * the backup window. Both the exit button and the window's own chiusa signal emit esci, while
 * ripristinato is emitted only when a restore reports success.
 */
#include "Avvio.h"

#include "Info.h"
#include "Splash.h"
#include "backup/FinestreBackup.h"
#include "storage/Formato.h"
#include "ui/Guida.h"
#include "ui/Indirizzi.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QSvgWidget>

TfrmAvvio::TfrmAvvio() : TFinestraCatena(QStringLiteral("frmAvvio"), QStringLiteral(" Geodario"), true) {
    // Called first, before any widget of the window is built.
    Formato::fissa();
    QWidget* p = sfondo()->pannello(Stile::PannelloCatena);
    // Bands: a full-width top strip, two 481-wide halves with a 13-pixel gap between them (504 −
    // 491), and a bottom strip from y 612 to 682.
    shpTop = creaBanda(p, QStringLiteral("shpTop"), QRect(10, 10, 975, 162));
    shpApp01 = creaBanda(p, QStringLiteral("shpApp01"), QRect(10, 184, 481, 416));
    shpApp02 = creaBanda(p, QStringLiteral("shpApp02"), QRect(504, 184, 481, 416));
    shpBottom = creaBanda(p, QStringLiteral("shpBottom"), QRect(10, 612, 975, 70));

    imgInfo = new TPulsanteImmagine(p, QStringLiteral("imgInfo"), QStringLiteral(":/avvio/info.svg"),
                                    QRect(24, 24, 44, 44), QStringLiteral("Informazioni su Geodario"));
    icoIcona = creaImmagine(p, QStringLiteral("icoIcona"), QStringLiteral(":/avvio/gemma.svg"),
                            QRect(80, 22, 130, 130));
    icoTitolo01 = creaImmagine(p, QStringLiteral("icoTitolo01"), QStringLiteral(":/avvio/titolo.svg"),
                               QRect(222, 14, 550, 92));
    imgGuida = new TPulsanteImmagine(p, QStringLiteral("imgGuida"), QStringLiteral(":/avvio/guida.svg"),
                                     QRect(927, 24, 44, 44), QStringLiteral("Guida: uno sguardo a Geodario"));
    imgSottotitolo = creaImmagine(p, QStringLiteral("imgSottotitolo"),
                                  QStringLiteral(":/avvio/sottotitolo.svg"), QRect(222, 106, 550, 56));

    imgApp01 = new TPulsanteImmagine(p, QStringLiteral("imgApp01"), QStringLiteral(":/avvio/persona.svg"),
                                     QRect(80, 200, 341, 310), QStringLiteral("Crea nuovo archivio"));
    btnApp01 = new TPulsanteImmagine(p, QStringLiteral("btnApp01"), QStringLiteral(":/avvio/crea.svg"),
                                     QRect(70, 522, 361, 66), QStringLiteral("CREA NUOVO ARCHIVIO"));
    // The caption is drawn on the button picture; the large picture above it carries none.
    btnApp01->impostaTesto(QStringLiteral("CREA NUOVO ARCHIVIO"), 62);
    imgApp02 = new TPulsanteImmagine(p, QStringLiteral("imgApp02"), QStringLiteral(":/avvio/pila.svg"),
                                     QRect(574, 200, 341, 310), QStringLiteral("Apri archivio esistente"));
    btnApp02 = new TPulsanteImmagine(p, QStringLiteral("btnApp02"), QStringLiteral(":/avvio/apri.svg"),
                                     QRect(564, 522, 361, 66), QStringLiteral("APRI ARCHIVIO ESISTENTE"));
    btnApp02->impostaTesto(QStringLiteral("APRI ARCHIVIO ESISTENTE"), 62);

    imgCopyright =
        new TPulsanteImmagine(p, QStringLiteral("imgCopyright"), QStringLiteral(":/avvio/copyright.svg"),
                              QRect(24, 625, 44, 44), QStringLiteral("Crediti di Geodario"));
    imgSito =
        new TPulsanteImmagine(p, QStringLiteral("imgSito"), QStringLiteral(":/avvio/sito.svg"),
                              QRect(212, 618, 570, 58), QStringLiteral("Sito web: ") + Indirizzi::sitoWeb());
    imgEsci = new TPulsanteImmagine(p, QStringLiteral("imgEsci"), QStringLiteral(":/avvio/esci.svg"),
                                    QRect(927, 625, 44, 44), QStringLiteral("Esci dal programma"));

    // Backup and restore sit in the bottom band, either side of the web site's banner.
    imgBackup = new TPulsanteImmagine(p, QStringLiteral("imgBackup"), QStringLiteral(":/backup/backup.svg"),
                                      QRect(76, 624, 130, 46), QStringLiteral("Backup della collezione"));
    imgBackup->impostaTesto(QStringLiteral("BACKUP"), 42, 9);
    imgBackup->setToolTip(QStringLiteral("Salva archivi, foto, documenti e password in un file ZIP"));
    imgRipristina =
        new TPulsanteImmagine(p, QStringLiteral("imgRipristina"), QStringLiteral(":/backup/ripristina.svg"),
                              QRect(789, 624, 130, 46), QStringLiteral("Ripristina un backup"));
    imgRipristina->impostaTesto(QStringLiteral("RIPRISTINA"), 42, 9);
    imgRipristina->setToolTip(
        QStringLiteral("Rimette nella cartella del programma il contenuto di un backup"));

    // Both controls of each half lead to the same signal, so the picture and the button behave
    // alike.
    connect(imgApp01, &QAbstractButton::clicked, this, &TfrmAvvio::creaCatalogo);
    connect(btnApp01, &QAbstractButton::clicked, this, &TfrmAvvio::creaCatalogo);
    connect(imgApp02, &QAbstractButton::clicked, this, &TfrmAvvio::apriCatalogo);
    connect(btnApp02, &QAbstractButton::clicked, this, &TfrmAvvio::apriCatalogo);
    connect(imgInfo, &QAbstractButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(imgCopyright, &QAbstractButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(imgGuida, &QAbstractButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(imgSito, &QAbstractButton::clicked, this, &TfrmAvvio::imgSitoClick);
    // Exit and closing the window both emit esci, so TCatena::fine runs whichever way the user
    // leaves.
    connect(imgEsci, &QAbstractButton::clicked, this, &TfrmAvvio::esci);
    connect(imgBackup, &QAbstractButton::clicked, this, &TfrmAvvio::imgBackupClick);
    connect(imgRipristina, &QAbstractButton::clicked, this, &TfrmAvvio::imgRipristinaClick);
    connect(this, &TFinestraCatena::chiusa, this, &TfrmAvvio::esci);
}

// The about, splash and help windows are not part of the program yet; their icons are already in place.
void TfrmAvvio::imgInfoClick() {
    // Blocks until the about window closes; TfrmInfo::mostra also disposes of it.
    TfrmInfo::mostra(this);
}

void TfrmAvvio::imgCopyrightClick() {
    TfrmSplash::mostra(this);
}

void TfrmAvvio::imgGuidaClick() {
    // Opens help on the UnoSguardo topic, the one the button's tooltip names.
    TfrmGuida::mostra(this, Argomento::UnoSguardo);
}

void TfrmAvvio::imgSitoClick() {
    // Indirizzi::apriSito gives the address handed to TMisc::Open, while the tooltip of imgSito
    // shows Indirizzi::sitoWeb.
    TMisc::Open(Indirizzi::apriSito());
}

void TfrmAvvio::imgBackupClick() {
    TfrmBackup::mostra(this);
}

void TfrmAvvio::imgRipristinaClick() {
    // esegui reports whether the restore took place; only then is ripristinato emitted, and
    // TCatena answers by replacing this window with the login window, so access is checked again
    // against the restored folder.
    if (TfrmRipristino::esegui(this))
        emit ripristinato();
}
