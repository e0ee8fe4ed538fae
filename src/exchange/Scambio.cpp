/*
 * The dialog that imports cards from a CSV or Excel file and exports the archive as CSV, Darwin
 * Core, GeoJSON or KML. Opening a file loads the header and the first rows into TModelloAnteprima
 * and builds one combo box per column. Each combo is preselected by AbbinaIntestazioni and kept
 * over its column as the grid scrolls. Verifica reads the whole file afresh into verifica.
 * Importing or saving the report first runs the check again whenever verificata was cleared by a
 * new file, a changed choice or a new photo folder. Import reads the file once more through
 * ImportaSchede, long runs show an Avanzamento progress dialog, and each export reads every card
 * and writes one file.
 */
#include "exchange/Scambio.h"

#include "exchange/Esportazioni.h"
#include "exchange/Intestazioni.h"

#include "storage/Archivio.h"
#include "storage/FileSicuro.h"
#include "ui/DialoghiFile.h"
#include "ui/Guida.h"
#include "ui/Messaggi.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <memory>

namespace {

constexpr QSize Dimensione{980, 640};
constexpr int LarghezzaGriglia = 940;

// The text commands: Verdana bold with the hand cursor, as in the other dialogs; the text is also the
// name a screen reader reads.
QPushButton* pulsante(QWidget* p, const char* nome, const QString& testo, const QRect& r) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(QLatin1String(nome));
    b->setAccessibleName(testo);
    b->setFont(Stile::verdana(9, true));
    b->setGeometry(r);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TPulsanteImmagine* pulsanteImmagine(QWidget* p, const char* nome, const char* svg, const QRect& r,
                                    const QString& descrizione) {
    auto* b = new TPulsanteImmagine(p, QLatin1String(nome), QStringLiteral(":/output/%1.svg").arg(svg), r,
                                    descrizione);
    // Tab focus only, so clicking the image does not take the keyboard focus.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Whatever its extension, the chosen file goes to TLettoreTabella.
const QString FiltroCsv = QStringLiteral("File CSV o Excel (*.csv *.txt *.xls);;Tutti i file (*)");
const QString TestoIniziale = QStringLiteral("Importazione ed esportazione delle schede.");

// A progress dialog with cancel, shown only when the work lasts more than a second.
class Avanzamento {
public:
    // The clock starts at construction, so the second is counted from the start of the work.
    Avanzamento(QWidget* padre, QString etichetta) : finestra(padre), testo(std::move(etichetta)) {
        tempo.start();
    }
    bool operator()(qint64 fatto, qint64 totale) {
        // The dialog is created only after more than 1000 ms and only while work remains, so short
        // jobs never show it and a final call with done equal to total never opens one.
        if (!dialogo && tempo.elapsed() > 1000 && fatto < totale) {
            // Range 0..1000: the value is per mille of the work, so 250 of 1000 done shows 250.
            dialogo = std::make_unique<QProgressDialog>(testo, QStringLiteral("Annulla"), 0, 1000, finestra);
            dialogo->setWindowModality(Qt::WindowModal);
            // Zero minimum duration makes it appear at once, since the second has already passed.
            dialogo->setMinimumDuration(0);
        }
        if (!dialogo)
            return true;
        dialogo->setValue(totale > 0 ? int(fatto * 1000 / totale) : 0);
        // False once Annulla has been pressed, which the callers treat as a cancel.
        return !dialogo->wasCanceled();
    }

private:
    QWidget* finestra;
    QString testo;
    QElapsedTimer tempo;
    // The unique_ptr makes Avanzamento move-only, while std::function needs a copyable callable;
    // the callers therefore pass std::ref, which also keeps one dialog for the whole run.
    std::unique_ptr<QProgressDialog> dialogo;
};

} // namespace

void TModelloAnteprima::imposta(const TTabella& t, int righe) {
    beginResetModel();
    intestazione = t.intestazione;
    // Only the first righe rows are kept.
    dati = t.righe.mid(0, righe);
    // The column count is the widest of the header and every row, so cells beyond the header still
    // show, with an empty title.
    colonne = int(intestazione.size());
    for (const auto& r : dati)
        colonne = std::max(colonne, int(r.size()));
    endResetModel();
}

QVariant TModelloAnteprima::data(const QModelIndex& i, int ruolo) const {
    if (ruolo != Qt::DisplayRole || !i.isValid())
        return {};
    const QStringList& r = dati[i.row()];
    // A short row shows empty cells past its end.
    return i.column() < r.size() ? r[i.column()] : QString();
}

QVariant TModelloAnteprima::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (ruolo != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return sezione + 1;
    return sezione < intestazione.size() ? intestazione[sezione] : QString();
}

TfrmScambio::TfrmScambio(QWidget* owner, const QString& percorso, const QString& nomeCatalogo)
    : TDialogo(owner), archivio(percorso), nome(nomeCatalogo) {
    setObjectName(QStringLiteral("frmScambio"));
    setWindowTitle(QStringLiteral(" Importa ed esporta schede"));
    // Fixed size; every position below is absolute within panel p.
    setFixedSize(Dimensione);
    TSfondo* fondo = sfondo(Stile::Colore::AltoEsportazione);
    QWidget* p = fondo->pannello(Dimensione - QSize(20, 20));

    Stile::etichetta(p, QStringLiteral("lblImporta"), QStringLiteral("Importa schede da un file CSV"),
                     Stile::verdana(11, true), Stile::Colore::Didascalia, QRect(10, 14, 400, 22));
    cmdGuida = pulsanteImmagine(p, "cmdGuida", "guida", QRect(858, 2, 44, 44), QStringLiteral("Guida"));
    cmdEsci = pulsanteImmagine(p, "cmdEsci", "esci", QRect(906, 2, 44, 44), QStringLiteral("Esci"));
    cmdApri = pulsante(p, "cmdApri", QStringLiteral("Apri file…"), QRect(10, 50, 130, 30));
    cmdCartellaFoto =
        pulsante(p, "cmdCartellaFoto", QStringLiteral("Cartella foto…"), QRect(146, 50, 140, 30));
    lblFile = Stile::etichetta(p, QStringLiteral("lblFile"), QString(), Stile::tahoma(9),
                               Stile::Colore::DidascaliaScura, QRect(294, 50, 656, 30));

    // Above each column of the grid the choice of its field; the choices move with the grid's
    // horizontal scroll bar, so a file of many columns scrolls as one table.
    rigaScelte = new QWidget(p);
    rigaScelte->setObjectName(QStringLiteral("panScelte"));
    rigaScelte->setGeometry(10, 86, LarghezzaGriglia, 26);
    // rigaScelte clips its child, while fasciaScelte holds the combos and is shifted sideways by
    // allineaScelte.
    fasciaScelte = new QWidget(rigaScelte);
    fasciaScelte->setGeometry(0, 0, LarghezzaGriglia, 26);
    modello = new TModelloAnteprima(this);
    grdAnteprima = new QTableView(p);
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setAccessibleName(QStringLiteral("Anteprima delle prime righe"));
    grdAnteprima->setGeometry(10, 114, LarghezzaGriglia, 250);
    grdAnteprima->setModel(modello);
    grdAnteprima->setFont(Stile::verdana(8));
    grdAnteprima->setWordWrap(false);
    grdAnteprima->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grdAnteprima->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdAnteprima->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdAnteprima->verticalHeader()->hide();
    grdAnteprima->horizontalHeader()->setDefaultSectionSize(LarghezzaColonna);
    grdAnteprima->horizontalHeader()->setFont(Stile::verdana(8, true));
    grdAnteprima->horizontalHeader()->setStretchLastSection(false);
    grdAnteprima->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdAnteprima->verticalHeader()->setDefaultSectionSize(21);
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->setAlternatingRowColors(true);
    QPalette tavolozza = grdAnteprima->palette();
    tavolozza.setColor(QPalette::AlternateBase, Stile::Colore::RigaAlterna);
    grdAnteprima->setPalette(tavolozza);
    // Both scrolling and resizing a column move the combos back over their columns.
    connect(grdAnteprima->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TfrmScambio::allineaScelte);
    connect(grdAnteprima->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TfrmScambio::allineaScelte);

    txtRapporto = new QPlainTextEdit(p);
    txtRapporto->setObjectName(QStringLiteral("txtRapporto"));
    txtRapporto->setAccessibleName(QStringLiteral("Rapporto della verifica"));
    txtRapporto->setReadOnly(true);
    txtRapporto->setFont(Stile::courierNew(9));
    txtRapporto->setGeometry(10, 370, LarghezzaGriglia, 120);
    txtRapporto->setPlainText(QStringLiteral("Scegliere il file da importare."));

    cmdVerifica = pulsante(p, "cmdVerifica", QStringLiteral("Verifica"), QRect(10, 496, 130, 30));
    cmdSalvaRapporto =
        pulsante(p, "cmdSalvaRapporto", QStringLiteral("Salva rapporto…"), QRect(146, 496, 150, 30));
    cmdImporta = pulsante(p, "cmdImporta", QStringLiteral("Importa"), QRect(302, 496, 130, 30));

    Stile::etichetta(p, QStringLiteral("lblEsporta"), QStringLiteral("Esporta l'archivio"),
                     Stile::verdana(11, true), Stile::Colore::Didascalia, QRect(10, 538, 180, 22));
    cmdEsportaCsv = pulsante(p, "cmdEsportaCsv", QStringLiteral("CSV…"), QRect(196, 534, 130, 30));
    cmdEsportaDwc = pulsante(p, "cmdEsportaDwc", QStringLiteral("Darwin Core…"), QRect(332, 534, 130, 30));
    cmdEsportaGeoJson =
        pulsante(p, "cmdEsportaGeoJson", QStringLiteral("GeoJSON…"), QRect(468, 534, 130, 30));
    cmdEsportaKml = pulsante(p, "cmdEsportaKml", QStringLiteral("KML…"), QRect(604, 534, 130, 30));

    shpInfo = new TBarraStato(p, QRect(10, 578, LarghezzaGriglia, 30), TestoIniziale);
    panInfo = shpInfo->panInfo;
    const std::pair<QWidget*, const char*> suggerimenti[] = {
        {cmdApri, "Sceglie il file CSV (o il file Excel del programma) da importare."},
        {cmdCartellaFoto, "Sceglie la cartella in cui cercare le foto indicate nel file."},
        {cmdVerifica, "Controlla tutte le righe del file prima dell'importazione."},
        {cmdSalvaRapporto, "Salva in un file di testo il rapporto della verifica."},
        {cmdImporta, "Aggiunge all'archivio le schede del file."},
        {cmdEsportaCsv, "Esporta l'archivio in un file CSV."},
        {cmdEsportaDwc, "Esporta l'archivio in un file CSV Darwin Core."},
        {cmdEsportaGeoJson, "Esporta i punti delle località in formato GeoJSON."},
        {cmdEsportaKml, "Esporta i punti delle località in formato KML."},
        {cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {cmdEsci, "Esci da questo ambiente di lavoro."}};
    for (const auto& [controllo, testo] : suggerimenti)
        shpInfo->suggerimento(controllo, QString::fromUtf8(testo));
    for (QWidget* w :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(fondo), p, rigaScelte, fasciaScelte})
        shpInfo->sfondo(w);

    // Verify and import wait for a file; saving the report waits for a completed check.
    cmdVerifica->setEnabled(false);
    cmdSalvaRapporto->setEnabled(false);
    cmdImporta->setEnabled(false);

    connect(cmdApri, &QPushButton::clicked, this, &TfrmScambio::cmdApriClick);
    connect(cmdCartellaFoto, &QPushButton::clicked, this, &TfrmScambio::cmdCartellaFotoClick);
    connect(cmdVerifica, &QPushButton::clicked, this, &TfrmScambio::cmdVerificaClick);
    connect(cmdSalvaRapporto, &QPushButton::clicked, this, &TfrmScambio::cmdSalvaRapportoClick);
    connect(cmdImporta, &QPushButton::clicked, this, &TfrmScambio::cmdImportaClick);
    // The numbers index the format table in esporta: 0 CSV, 1 Darwin Core, 2 GeoJSON, 3 KML.
    connect(cmdEsportaCsv, &QPushButton::clicked, this, [this] { esporta(0); });
    connect(cmdEsportaDwc, &QPushButton::clicked, this, [this] { esporta(1); });
    connect(cmdEsportaGeoJson, &QPushButton::clicked, this, [this] { esporta(2); });
    connect(cmdEsportaKml, &QPushButton::clicked, this, [this] { esporta(3); });
    connect(cmdGuida, &QAbstractButton::clicked, this,
            [this] { TfrmGuida::mostra(this, Argomento::Scambio); });
    connect(cmdEsci, &QAbstractButton::clicked, this, &QDialog::accept);
}

bool TfrmScambio::caricaFile(const QString& percorso) {
    TLettoreTabella righe;
    // The warning tells a read error apart from a file with no rows.
    if (!righe.apri(percorso)) {
        Messaggi::avviso(this,
                         righe.errore()
                             ? QStringLiteral("Attenzione: il file scelto non può essere letto.")
                             : QStringLiteral("Attenzione: il file scelto non contiene righe da importare."));
        return false;
    }
    // The header with no rows yet.
    anteprima = TTabella{righe.intestazione(), {}};
    QStringList riga;
    // Only RighePreview rows are read for the preview; the reader is dropped afterwards.
    while (anteprima.righe.size() < RighePreview && righe.prossima(riga))
        anteprima.righe.append(riga);
    fileImportato = percorso;
    lblFile->setText(percorso);
    // The photo folder defaults to the file's folder, but a folder already chosen is kept.
    if (cartellaFoto.isEmpty())
        cartellaFoto = QFileInfo(percorso).absolutePath();
    modello->imposta(anteprima, RighePreview);
    rifaiScelte();
    // A new file makes any earlier check stale. Importa is enabled as well, since cmdImportaClick
    // runs the check itself.
    verificata = false;
    cmdVerifica->setEnabled(true);
    cmdImporta->setEnabled(true);
    txtRapporto->setPlainText(QStringLiteral("Controllare il campo scelto sopra ogni colonna, "
                                             "poi premere Verifica."));
    return true;
}

void TfrmScambio::rifaiScelte() {
    // The old combos are deleted and rebuilt, one per model column, which may be more than the
    // header holds.
    for (QComboBox* c : cboCampi)
        delete c;
    cboCampi.clear();
    const std::vector<int> abbinate = AbbinaIntestazioni(anteprima.intestazione);
    const int n = modello->columnCount();
    for (int i = 0; i < n; ++i) {
        auto* c = new QComboBox(fasciaScelte);
        c->setObjectName(QStringLiteral("cboCampo%1").arg(i + 1));
        c->setAccessibleName(QStringLiteral("Campo della colonna %1").arg(i + 1));
        c->setFont(Stile::tahoma(9));
        // Ignora is the first item and each destination follows it, so findData finds destination
        // d at index d + 1.
        c->addItem(Destinazione::etichetta(Destinazione::Ignora), Destinazione::Ignora);
        for (int d = 0; d < Destinazione::Numero; ++d)
            c->addItem(Destinazione::etichetta(d), d);
        // Columns past the header have no guess and start on Ignora.
        const int scelta = i < int(abbinate.size()) ? abbinate[std::size_t(i)] : Destinazione::Ignora;
        c->setCurrentIndex(c->findData(scelta));
        c->show();
        // Changing a column's field clears verificata, so the next save or import checks the file
        // again.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { verificata = false; });
        shpInfo->suggerimento(
            c, QStringLiteral("Sceglie il campo della scheda che la colonna %1 riempie.").arg(i + 1));
        cboCampi.push_back(c);
    }
    // The scroll is reset before aligning, so the new combos start over the first column.
    grdAnteprima->horizontalScrollBar()->setValue(0);
    allineaScelte();
}

void TfrmScambio::allineaScelte() {
    // Each choice over its column, in the grid's viewport coordinates.
    const QHeaderView* h = grdAnteprima->horizontalHeader();
    const QWidget* vista = grdAnteprima->viewport();
    // The strip ends at the viewport's right edge, so combos scrolled beyond it are clipped there.
    rigaScelte->resize(vista->x() + vista->width(), rigaScelte->height());
    int larghezza = 0;
    for (std::size_t i = 0; i < cboCampi.size(); ++i) {
        const int x = h->sectionPosition(int(i));
        // Two pixels narrower than the section, to leave a gap between neighbours; 24 high in the
        // 26-pixel strip.
        cboCampi[i]->setGeometry(x, 0, h->sectionSize(int(i)) - 2, 24);
        larghezza = std::max(larghezza, x + h->sectionSize(int(i)));
    }
    // The band moves left by the scroll value: at scroll 120 with the viewport at x 1 it sits at
    // -119. Its width covers every column and is at least the grid's.
    fasciaScelte->setGeometry(vista->x() - grdAnteprima->horizontalScrollBar()->value(), 0,
                              std::max(larghezza, LarghezzaGriglia), 26);
}

TRegoleImportazione TfrmScambio::regole() const {
    TRegoleImportazione r;
    for (QComboBox* c : cboCampi)
        r.destinazioni.push_back(c->currentData().toInt());
    r.cartellaFoto = cartellaFoto;
    return r;
}

void TfrmScambio::cmdApriClick() {
    const QString p = DialoghiFile::apri(
        this,
        {QStringLiteral("Scegli il file da importare"), FiltroCsv, QStringLiteral("csv"), {}, {}, false});
    if (!p.isEmpty())
        caricaFile(p);
}

void TfrmScambio::cmdCartellaFotoClick() {
    // A photo of the folder is chosen: its folder is where the photo column's names are looked up.
    const QString p = DialoghiFile::apri(this, {QStringLiteral("Scegli una foto nella cartella delle foto"),
                                                QStringLiteral("Immagini JPEG o BMP (*.jpg *.jpeg *.bmp)"),
                                                QStringLiteral("jpg"),
                                                {},
                                                cartellaFoto,
                                                false});
    if (p.isEmpty())
        return;
    // Only the folder of the chosen photo is kept; the photo itself is not used.
    cartellaFoto = QFileInfo(p).absolutePath();
    // A new folder changes which photos are found, so the check is stale.
    verificata = false;
    txtRapporto->appendPlainText(QStringLiteral("Cartella delle foto: %1").arg(cartellaFoto));
}

bool TfrmScambio::cmdVerificaClick() {
    verificata = false;
    // Cleared first, so a failed or cancelled check leaves no old report to save.
    cmdSalvaRapporto->setEnabled(false);
    // A fresh reader each time, starting from the first row.
    TLettoreTabella righe;
    if (!righe.apri(fileImportato)) {
        txtRapporto->setPlainText(QStringLiteral("Il file non può essere letto."));
        Messaggi::avviso(this, QStringLiteral("Attenzione: il file scelto non può essere letto."));
        return false;
    }
    Avanzamento avanzamento(this, QStringLiteral("Verifica del file…"));
    verifica = VerificaTabella(righe, regole(), std::ref(avanzamento));
    // The read error is checked before completa, because a read error also leaves completa false.
    if (verifica.erroreLettura) {
        txtRapporto->setPlainText(QStringLiteral("Il file non può essere letto fino in fondo."));
        Messaggi::avviso(this, QStringLiteral("Attenzione: il file scelto non può essere letto."));
        return false;
    }
    if (!verifica.completa) {
        txtRapporto->setPlainText(QStringLiteral("Verifica annullata."));
        return false;
    }
    verificata = true;
    txtRapporto->setPlainText(verifica.riepilogo());
    cmdSalvaRapporto->setEnabled(true);
    return true;
}

void TfrmScambio::cmdSalvaRapportoClick() {
    // Runs the check first when needed; nothing is saved if it fails or is cancelled.
    if (!verificata && !cmdVerificaClick())
        return;
    const QString p = DialoghiFile::salva(this, {QStringLiteral("Salva il rapporto della verifica"),
                                                 QStringLiteral("File di testo (*.txt)"),
                                                 QStringLiteral("txt"),
                                                 QStringLiteral("Rapporto_importazione.txt"),
                                                 {},
                                                 true});
    if (p.isEmpty())
        return;
    // The full report with every kept note, written as UTF-8.
    if (!ScriviFileIntero(p, verifica.rapporto().toUtf8()))
        Messaggi::errore(this, QStringLiteral("Attenzione: il sistema non permette di salvare il rapporto."));
}

void TfrmScambio::cmdImportaClick() {
    if (!verificata && !cmdVerificaClick())
        return;
    // A check in which every row was skipped leaves nothing to import.
    if (verifica.daImportare() == 0) {
        Messaggi::avviso(this, QStringLiteral("Attenzione: nessuna riga del file può diventare una scheda."));
        return;
    }
    // The confirmation shows the counts and up to three notes of each kind.
    if (!Messaggi::conferma(this, verifica.riepilogo(3) +
                                      QStringLiteral("\nSi vogliono aggiungere %1 schede all'archivio?")
                                          .arg(verifica.daImportare())))
        return;
    TLettoreTabella righe;
    TEsitoImportazione esito;
    // A new reader, because ImportaSchede reads the file from the start and compares it with the
    // check.
    if (!righe.apri(fileImportato))
        esito.messaggio = QStringLiteral("Attenzione: il file scelto non può essere letto.\n\nNessuna scheda "
                                         "è stata importata: l'archivio è rimasto com'era.");
    else {
        Avanzamento avanzamento(this, QStringLiteral("Importazione delle schede…"));
        esito = ImportaSchede(archivio, nome, righe, regole(), verifica, std::ref(avanzamento));
    }
    // A cancel is reported as information, any other failure as an error.
    if (esito.riuscita) {
        // primo keeps the number of the first new card, and accept closes the dialog.
        primo = esito.primoNumero;
        Messaggi::informazione(this, esito.messaggio);
        accept();
    } else if (esito.annullata)
        Messaggi::informazione(this, esito.messaggio);
    else
        Messaggi::errore(this, esito.messaggio);
}

void TfrmScambio::esporta(int formato) {
    struct Tipo {
        const char* filtro;
        const char* estensione;
        const char* suffisso;
    };
    static const Tipo tipi[] = {{"File CSV (*.csv)", "csv", ""},
                                {"File CSV Darwin Core (*.csv)", "csv", "_DarwinCore"},
                                {"GeoJSON (*.geojson *.json)", "geojson", ""},
                                {"KML (*.kml)", "kml", ""}};
    // formato indexes tipi directly; the callers pass only 0 to 3.
    const Tipo& t = tipi[formato];
    // The default name is the catalogue name, a suffix for Darwin Core and the format's extension,
    // such as <catalogue>_DarwinCore.csv.
    const QString p = DialoghiFile::salva(
        this, {QStringLiteral("Esporta l'archivio"),
               QString::fromUtf8(t.filtro),
               QString::fromLatin1(t.estensione),
               nome + QString::fromLatin1(t.suffisso) + u'.' + QString::fromLatin1(t.estensione),
               {},
               true});
    if (p.isEmpty())
        return;
    std::vector<TSchedaNumerata> schede;
    try {
        // Reading the whole archive may throw EArchivio, which is shown with the archive's own
        // message.
        schede = LeggiSchede(archivio);
    } catch (const EArchivio&) {
        Messaggi::errore(this, MessaggioErroreArchivio());
        return;
    }
    // senza collects the numbers of cards whose GPS text could not be read. Only GeoJSON and KML
    // fill it, so for CSV it stays empty and every card counts.
    std::vector<qint64> senza;
    QByteArray dati;
    switch (formato) {
    case 0:
        dati = EsportaCsv(schede);
        break;
    case 1:
        dati = EsportaDarwinCore(schede, nome);
        break;
    case 2:
        dati = EsportaGeoJson(schede, &senza);
        break;
    default:
        dati = EsportaKml(schede, nome, &senza);
        break;
    }
    if (!ScriviFileIntero(p, dati)) {
        Messaggi::errore(this, QStringLiteral("Attenzione: il sistema non permette di esportare i dati."));
        return;
    }
    // The exported count is all cards minus those left out for missing coordinates.
    QString testo = QStringLiteral("Sono state esportate %1 schede.").arg(schede.size() - senza.size());
    if (!senza.empty()) {
        QStringList numeri;
        for (qint64 n : senza)
            numeri << QString::number(n);
        testo += QStringLiteral("\n\nSchede senza coordinate GPS leggibili (%1): %2")
                     .arg(senza.size())
                     .arg(numeri.join(QStringLiteral(", ")));
    }
    txtRapporto->setPlainText(testo);
    Messaggi::informazione(this, testo);
}
