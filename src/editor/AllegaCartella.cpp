/*
 * Shows an attachment window with three slots. Each slot pairs a read-only file name with a
 * description, a delete icon, and Sfoglia and Apri buttons. Sfoglia copies the chosen file into
 * the attachment folder through Allegati::Copia, asking before overwriting and showing progress,
 * then puts the stored name in the slot. Apri opens that name and is enabled only while the name
 * is not blank. subMostraAllegati fills the slots from an AllegatiScheda, and Applica e chiudi
 * writes them back through IAllegatiScheda only when the hidden lblMemory holds "cartoline".
 */
#include "AllegaCartella.h"

#include "editor/Allegati.h"
#include "editor/AvanzamentoCopia.h"
#include "storage/Testo.h"
#include "ui/DialoghiFile.h"
#include "ui/Messaggi.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr QSize Area{634, 534};
// Slots start at y 92, step 118 and are 112 tall, leaving 6 px between them. Their tops are 92,
// 210 and 328, and the last ends at 440, above the buttons at 460.
constexpr int AltezzaSlot = 112, PrimoSlot = 92, PassoSlot = 118;

// Shown through the lambda given to Allegati::Copia, and its yes or no answer is returned to
// Copia.
const QString DomandaSovrascrivi =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso "
                   "nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");

// Two-digit slot number for object names: slot 0 gives "01" and slot 2 gives "03".
QString numero(int slot) {
    return QStringLiteral("%1").arg(slot + 1, 2, 10, QLatin1Char('0'));
}

QPushButton* pulsante(QWidget* p, const QString& nome, const QString& testo, const QRect& r) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(nome);
    b->setAccessibleName(testo);
    b->setFont(Stile::verdana(9));
    b->setCursor(Qt::PointingHandCursor);
    // No auto-default, so a button that takes focus does not become the one Enter presses in this
    // dialog.
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* proprietario, IAllegatiScheda* s)
    : TDialogo(proprietario, Centro::Schermo), scheda(s) {
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));
    // Fixed single border, a caption and no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(Area);
    TSfondo* fondo = sfondo(Qt::white, Stile::Colore::AzzurroAllegati);
    fondo->setObjectName(QStringLiteral("bkgSfondo"));
    QWidget* p = fondo->pannello(Area);

    auto* shpContainer = new TRettangolo(p, Qt::white, Qt::white, Stile::Colore::CampoBordo, 8);
    shpContainer->setObjectName(QStringLiteral("shpContainer"));
    shpContainer->setGeometry(8, 8, Area.width() - 16, Area.height() - 16);
    creaImmagine(p, QStringLiteral("imgIntestazione"), QStringLiteral(":/editor/allega_intestazione.svg"),
                 QRect(16, 14, 602, 70),
                 QStringLiteral("Per allegare un documento premere Sfoglia... e sceglierlo, poi fare clic su "
                                "Applica e chiudi e, nella scheda, sul pulsante Salva per conservare le "
                                "modifiche. Apri apre il file allegato."));

    // creaSlot fills the per-slot arrays. The numbered members below are copied from those arrays,
    // so those copies must follow this loop.
    for (int i = 0; i < 3; ++i)
        creaSlot(p, i, PrimoSlot + i * PassoSlot);
    txtFile01 = file[0], txtFile02 = file[1], txtFile03 = file[2];
    txtDesc01 = descrizione[0], txtDesc02 = descrizione[1], txtDesc03 = descrizione[2];
    btnApri01 = apri[0], btnApri02 = apri[1], btnApri03 = apri[2];
    btnSfoglia01 = sfoglia[0], btnSfoglia02 = sfoglia[1], btnSfoglia03 = sfoglia[2];
    imgCancella01 = cancella[0], imgCancella02 = cancella[1], imgCancella03 = cancella[2];

    btnApplica = pulsante(p, QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"),
                          QRect(318, 460, 150, 32));
    btnAnnulla =
        pulsante(p, QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), QRect(476, 460, 142, 32));
    // Hidden label; btnApplicaClick writes to the card only when its trimmed text is "cartoline".
    lblMemory = Stile::etichettaNascosta(p, QStringLiteral("lblMemory"));

    // Tab order: each slot's name, browse, open and description, then the two buttons.
    QWidget* precedente = nullptr;
    for (int i = 0; i < 3; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(file[i]), static_cast<QWidget*>(sfoglia[i]),
                           static_cast<QWidget*>(apri[i]), static_cast<QWidget*>(descrizione[i])}) {
            if (precedente)
                setTabOrder(precedente, w);
            precedente = w;
        }
    }
    // After the last slot's description, Tab moves to Applica and then to Annulla.
    setTabOrder(precedente, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);

    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
}

// Builds one slot with its top at y. Label numbers are 2i+1 and 2i+2, so slot 1 gets lblCampo03
// and lblCampo04. Each connection captures i, so one set of handlers serves all three slots.
void TfrmAllegaCartella::creaSlot(QWidget* p, int i, int y) {
    const QString n = numero(i);
    auto* shp = new TRettangolo(p, Qt::white, Stile::Colore::SlotAllegato, Stile::Colore::CampoBordo, 6);
    shp->setObjectName(QStringLiteral("shpFile") + n);
    shp->setGeometry(16, y, 602, AltezzaSlot);
    const QString ordinale = QString::number(i + 1) + QStringLiteral("°");
    Stile::etichetta(p, QStringLiteral("lblCampo%1").arg(2 * i + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Nome %1 file allegato:").arg(ordinale), Stile::verdana(9, true),
                     Stile::Colore::Didascalia, QRect(28, y + 6, 338, 16));
    auto* f = new QLineEdit(p);
    f->setObjectName(QStringLiteral("txtFile") + n);
    f->setAccessibleName(QStringLiteral("Nome %1 file allegato").arg(ordinale));
    f->setReadOnly(true);
    f->setFont(Stile::verdana(10, true));
    f->setStyleSheet(Stile::coloreTesto(Stile::Colore::TestoSpento));
    f->setGeometry(28, y + 24, 338, 26);
    auto* canc = new TPulsanteImmagine(
        p, QStringLiteral("imgCancella") + n, QStringLiteral(":/editor/foto_cancella.svg"),
        QRect(372, y + 26, 22, 22), QStringLiteral("Cancella il nome del %1 file allegato").arg(ordinale));
    auto* sf = pulsante(p, QStringLiteral("btnSfoglia") + n, QStringLiteral("Sfoglia..."),
                        QRect(402, y + 23, 104, 30));
    auto* ap = pulsante(p, QStringLiteral("btnApri") + n, QStringLiteral("Apri"), QRect(512, y + 23, 94, 30));
    // Disabled until a name arrives; after that, txtFileChange keeps it in step with the name.
    ap->setEnabled(false);
    Stile::etichetta(p, QStringLiteral("lblCampo%1").arg(2 * i + 2, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Descrizione %1 file allegato:").arg(ordinale), Stile::verdana(9, true),
                     Stile::Colore::Didascalia, QRect(28, y + 56, 552, 16));
    auto* d = new QLineEdit(p);
    d->setObjectName(QStringLiteral("txtDesc") + n);
    d->setAccessibleName(QStringLiteral("Descrizione %1 file allegato").arg(ordinale));
    d->setFont(Stile::verdana(12, true));
    d->setGeometry(28, y + 74, 552, 28);
    file[i] = f, descrizione[i] = d, apri[i] = ap, sfoglia[i] = sf, cancella[i] = canc;

    connect(f, &QLineEdit::textChanged, this, [this, i] { txtFileChange(i); });
    connect(sf, &QPushButton::clicked, this, [this, i] { btnSfogliaClick(i); });
    connect(ap, &QPushButton::clicked, this, [this, i] { btnApriClick(i); });
    connect(canc, &QAbstractButton::clicked, this, [this, i] { imgCancellaClick(i); });
}

// Names and descriptions are trimmed on the way in. Setting a name fires textChanged, which
// enables Apri for any non-blank name.
void TfrmAllegaCartella::subMostraAllegati(const AllegatiScheda& a) {
    for (int i = 0; i < 3; ++i) {
        file[i]->setText(Testo::taglia(a[i].file));
        descrizione[i]->setText(Testo::taglia(a[i].descrizione));
    }
}

void TfrmAllegaCartella::txtFileChange(int i) {
    // A blank or whitespace-only name disables Apri.
    apri[i]->setEnabled(!Testo::taglia(file[i]->text()).isEmpty());
}

void TfrmAllegaCartella::btnSfogliaClick(int i) {
    DialoghiFile::Opzioni o;
    o.titolo = QStringLiteral("Selezionare il file da allegare:");
    o.filtro = QStringLiteral("Tutti i file (*.*)");
    const QString scelto = DialoghiFile::apri(this, o);
    if (scelto.isEmpty())
        return;
    // The document is kept under the name the card can store, so that "Apri" finds it again.
    const QString nome = Allegati::NomeInCartella(QFileInfo(scelto).fileName());
    // Kept so that a cancelled copy can put it back. The new name is already shown while the copy
    // runs.
    const QString precedente = file[i]->text();
    file[i]->setText(nome);
    // The progress object lives only for the copy and is fed by the callback below.
    TAvanzamentoCopia avanzamento(this, nome);
    const auto esito = Allegati::Copia(
        scelto, nome, [this] { return Messaggi::conferma(this, DomandaSovrascrivi); },
        [&avanzamento](qint64 copiati, qint64 totale) { return avanzamento(copiati, totale); });
    // A cancelled copy attaches nothing, so the slot goes back to what it named. A failed one ends
    // silently: the slot keeps the name put into it.
    if (esito == Allegati::Esito::Annullato)
        file[i]->setText(precedente);
}

void TfrmAllegaCartella::btnApriClick(int i) {
    TMisc::Open(Allegati::ComandoApri(file[i]->text()));
}

void TfrmAllegaCartella::imgCancellaClick(int i) {
    // Only the name is cleared: the description stays, and no file is removed from the folder.
    // Clearing fires textChanged, which disables Apri.
    file[i]->clear();
}

void TfrmAllegaCartella::btnApplicaClick() {
    // Without the marker or a card, the edits are dropped and the window simply closes.
    if (Testo::taglia(lblMemory->text()) == QLatin1String("cartoline") && scheda) {
        AllegatiScheda a;
        for (int i = 0; i < 3; ++i)
            a[i] = {Testo::taglia(file[i]->text()), Testo::taglia(descrizione[i]->text())};
        scheda->impostaAllegati(a);
    }
    close();
}
