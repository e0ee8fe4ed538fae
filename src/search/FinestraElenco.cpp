/*
 * Builds and runs the list window shared by the result dialogs. The constructor sets up the
 * fixed-size frame, the background and the list model; a subclass then lays the controls out on a
 * panel with costruisciElenco and fills the list with mostraRighe. Trova moves the selection
 * through the model's lines from the selected row. Double-clicking a row looks up the cards with
 * that line in the archive and hands them to the editor, while Stampa and Etichette pass the
 * model's lines or records to the printing code. Enter and double-clicks reach the window through
 * eventFilter, and every way of closing goes through chiudi, which empties the model.
 */
#include "search/FinestraElenco.h"

#include "search/EditorElenco.h"
#include "search/Elenco.h"
#include "search/Etichette.h"
#include "search/ModelloElenco.h"
#include "search/StampaElenco.h"
#include "storage/Archivio.h"
#include "storage/Testo.h"
#include "ui/Istruzioni.h"
#include "ui/Messaggi.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Width in pixels given to every row of the list, so that lines longer than the view scroll
// sideways instead of being cut.
constexpr int LarghezzaRiga = 1600;

// True only for a key press of Return or of the keypad's Enter; key releases and every other event
// give false.
bool eInvio(QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

} // namespace

// Centres the panel on sfondo with integer halves: on this window's 862 x 560 background it lands
// at x = (862 - 833) / 2 = 14 and y = (560 - 529) / 2 = 15.
TRettangolo* creaPannello(QWidget* sfondo, const QString& nome) {
    auto* p = new TRettangolo(sfondo, Stile::Colore::PannelloAlto, Stile::Colore::PannelloBasso,
                              Stile::Colore::PannelloBordo, 8);
    p->setObjectName(nome);
    p->setGeometry((sfondo->width() - 833) / 2, (sfondo->height() - 529) / 2, 833, 529);
    return p;
}

TFinestraElenco::TFinestraElenco(QWidget* proprietario, IEditorElenco* e, const QString& nome,
                                 const QString& titolo)
    // Neither Escape nor Enter closes or confirms these windows; only their buttons do.
    : TDialogo(proprietario, Centro::Schermo, EscNonChiude | InvioNonConferma), editor(e) {
    setObjectName(nome);
    setWindowTitle(titolo);
    // Fixed single border, a caption and no title-bar buttons at all.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(862, 560);
    fondo = sfondo(Stile::Colore::BluSteel, Qt::white);
    fondo->setObjectName(QStringLiteral("bkgSfondo"));
    fondo->setGeometry(rect()); // the panels are placed from its size before the first layout
    // The model is parented to the window, which deletes it. It must exist before
    // costruisciElenco, which attaches the list view to it.
    elenco = new TModelloElenco(this);
}

void TFinestraElenco::costruisciElenco(QWidget* p) {
    creaImmagine(p, QStringLiteral("imgLogo"), QStringLiteral(":/search/banner.svg"), QRect(8, 8, 817, 53),
                 QStringLiteral("Geodario"));
    auto* istruzioni = new TIstruzioni(
        p, QStringLiteral("icoIstruzioni01"),
        QStringLiteral("Digitare una o più parole consecutive contenute nella riga cercata e premere "
                       "Trova. Premere di nuovo Trova per passare alla riga successiva che contiene le "
                       "stesse parole."));
    istruzioni->setGeometry(16, 70, 801, 46);
    creaImmagine(p, QStringLiteral("imgLente"), QStringLiteral(":/search/lente.svg"), QRect(64, 124, 34, 34),
                 QStringLiteral("Lente d'ingrandimento"));

    txtTrova = new QLineEdit(p);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setAccessibleName(QStringLiteral("Trova"));
    txtTrova->setFont(Stile::verdana(12, true));
    txtTrova->setGeometry(107, 130, 593, 22);
    btnTrova = new QPushButton(QStringLiteral("Trova"), p);
    btnTrova->setObjectName(QStringLiteral("btnTrova"));
    btnTrova->setGeometry(712, 126, 105, 30);

    lstRecords = new QListView(p);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setAccessibleName(QStringLiteral("Elenco delle schede"));
    lstRecords->setGeometry(16, 166, 801, 273);
    lstRecords->setModel(elenco);
    lstRecords->setFont(elenco->carattere());
    // With uniform sizes the view takes one row's size for all of them instead of measuring each
    // row, which suits the model's single fixed size hint.
    lstRecords->setUniformItemSizes(true);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without eliding or wrapping, each line stays whole on one row; with the fixed row width set
    // in mostraRighe, the overflow goes to the horizontal scroll bar.
    lstRecords->setTextElideMode(Qt::ElideNone);
    lstRecords->setWordWrap(false);
    lstRecords->setStyleSheet(QStringLiteral("QListView { background: white; color: black; }"));
    // A list view's mouse events arrive at its viewport, so the filter sits there to catch the
    // double-click.
    lstRecords->viewport()->installEventFilter(this);

    lblRigo03 = Stile::etichetta(
        p, QStringLiteral("lblRigo03"),
        QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda"),
        Stile::verdana(10, true), Stile::Colore::Richiamo, QRect(16, 446, 801, 22), Qt::AlignCenter);

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), p);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(16, 484, 150, 30);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), p);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(667, 484, 150, 30);
    btnEtichette = new QPushButton(QStringLiteral("Etichette"), p);
    btnEtichette->setObjectName(QStringLiteral("btnEtichette"));
    btnEtichette->setGeometry(507, 484, 150, 30);
    btnEtichette->setToolTip(
        QStringLiteral("Stampa un'etichetta con il numero di scheda per ogni campione in elenco."));

    // The four buttons get the same font, accessible name and Enter handling. txtTrova gets only
    // the filter, so Enter there moves focus to Trova instead.
    for (QPushButton* b : {btnTrova, btnChiudi, btnStampa, btnEtichette})
        pulsanteConInvio(b);
    txtTrova->installEventFilter(this);

    connect(btnTrova, &QPushButton::clicked, this, &TFinestraElenco::btnTrovaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TFinestraElenco::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &TFinestraElenco::btnStampaClick);
    connect(btnEtichette, &QPushButton::clicked, this, &TFinestraElenco::btnEtichetteClick);
}

void TFinestraElenco::pulsanteConInvio(QPushButton* b) {
    b->setFont(Stile::verdana(9, true));
    b->setAccessibleName(b->text());
    // With neither auto-default nor default set, no button reacts to Enter on its own; the filter
    // installed next presses the focused button.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->installEventFilter(this);
}

QString TFinestraElenco::percorsoArchivio() const {
    // Without an editor the path is empty.
    return editor ? editor->archivioAperto() : QString();
}

void TFinestraElenco::mostraRighe(TElencoCompatto righe) {
    // The width is set before the rows arrive, so the reset done in impostaRighe lays the new rows
    // out with it.
    elenco->impostaLarghezza(LarghezzaRiga);
    elenco->impostaRighe(std::move(righe));
    // Both scroll bars stay visible even when every line fits.
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TFinestraElenco::svuotaRicerca() {
    // Clears both, so nothing from an earlier showing carries over to the next Trova.
    ultimoTermine.clear();
    txtTrova->clear();
}

void TFinestraElenco::btnTrovaClick() {
    const TElencoCompatto& righe = elenco->elenco();
    if (righe.isEmpty()) {
        Messaggi::plain(this, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    const auto selezionate = lstRecords->selectionModel()->selectedRows();
    // The first selected row, or -1 when nothing is selected, is where trova starts; ultimoTermine
    // is passed along with the typed text.
    const int prima = selezionate.isEmpty() ? -1 : selezionate.first().row();
    const int dopo = righe.trova(prima, txtTrova->text(), ultimoTermine);
    // A negative result, or the row already selected, leaves the selection and the scroll position
    // as they are.
    if (dopo >= 0 && dopo != prima) {
        // In single selection, setting the current index also selects that row, so the next Trova
        // starts from it.
        lstRecords->setCurrentIndex(elenco->index(dopo));
        lstRecords->scrollTo(elenco->index(dopo));
    }
}

void TFinestraElenco::lstRecordsDblClick() {
    const auto selezionate = lstRecords->selectionModel()->selectedRows();
    // Any failure, no line chosen included, only closes the window.
    if (!selezionate.isEmpty()) {
        try {
            // The line is read before chiudi empties the model. Only std::exception is caught, so
            // other throws still leave this method.
            subApriScheda(elenco->riga(selezionate.first().row()));
        } catch (const std::exception&) {
        }
    }
    chiudi();
}

void TFinestraElenco::subApriScheda(const QString& riga) {
    // A fresh archive object is opened on the editor's path for each double-click and closed after
    // the scan.
    TArchivio archivio;
    archivio.ApriOCrea(percorsoArchivio());
    // Asked once before the scan, so every matching card gets the same answer.
    const bool consegna = consegnaAllEditor();
    // Every equal card is handed over in turn, so the editor ends with the last one in the file.
    schedeConRiga(archivio, riga, [&](const TScheda& r, qint64 n) {
        if (consegna)
            editor->subMostraScheda(r, n);
    });
    archivio.Chiudi();
}

void TFinestraElenco::btnStampaClick() {
    // Prints the model's current, already sorted lines under the subclass's title.
    StampaElenco::stampa(this, titoloStampa(), elenco->elenco());
}

void TFinestraElenco::btnEtichetteClick() {
    // Each line's own record: equal lines of other cards (not for sale, or not hits) get no label.
    Etichette::stampa(this, percorsoArchivio(), editor ? editor->nomeCatalogo() : QString(),
                      elenco->record());
}

void TFinestraElenco::btnChiudiClick() {
    chiudi();
}

void TFinestraElenco::chiudi() {
    // The model is emptied before accept, so a closed window holds no lines.
    elenco->svuota();
    accept();
}

bool TFinestraElenco::eventFilter(QObject* o, QEvent* e) {
    // The double-click is consumed here, so the view's own double-click handling never runs. The
    // handler works from the selection that the first click of the pair has already set.
    if (o == lstRecords->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    if (eInvio(e)) {
        // Enter in the find field only moves focus to Trova, so a second Enter runs the search.
        if (o == txtTrova) {
            btnTrova->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Only buttons of this window are clicked; Enter on anything else goes to the base filter.
        if (auto* b = qobject_cast<QPushButton*>(o); b && b->window() == this) {
            b->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
