#include "exchange/Scambio.h"

#include "exchange/Esportazioni.h"
#include "exchange/Intestazioni.h"

#include "storage/Archivio.h"
#include "storage/FileSicuro.h"
#include "ui/DialoghiFile.h"
#include "ui/Guida.h"
#include "ui/Messaggi.h"
#include "ui/Stile.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QSize Dimensione{980, 640};

QPushButton* pulsante(QWidget* p, const char* nome, const QString& testo, const QRect& r) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(QLatin1String(nome));
    b->setAccessibleName(testo);
    b->setFont(Stile::tahoma(9));
    b->setGeometry(r);
    return b;
}

const QString FiltroCsv = QStringLiteral("File CSV o Excel (*.csv *.txt *.xls);;Tutti i file (*)");

} // namespace

void TModelloAnteprima::imposta(const TTabella& t, int righe) {
    beginResetModel();
    intestazione = t.intestazione;
    dati = t.righe.mid(0, righe);
    colonne = int(intestazione.size());
    for (const auto& r : dati)
        colonne = std::max(colonne, int(r.size()));
    endResetModel();
}

QVariant TModelloAnteprima::data(const QModelIndex& i, int ruolo) const {
    if (ruolo != Qt::DisplayRole || !i.isValid())
        return {};
    const QStringList& r = dati[i.row()];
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
    setFixedSize(Dimensione);
    QWidget* p = sfondo(Stile::Colore::AltoEsportazione)->pannello(Dimensione - QSize(20, 20));

    Stile::etichetta(p, QStringLiteral("lblImporta"), QStringLiteral("Importa schede da un file CSV"),
                     Stile::verdana(11, true), Stile::Colore::Didascalia, QRect(10, 6, 400, 22));
    cmdApri = pulsante(p, "cmdApri", QStringLiteral("Apri file…"), QRect(10, 32, 120, 28));
    cmdCartellaFoto =
        pulsante(p, "cmdCartellaFoto", QStringLiteral("Cartella foto…"), QRect(136, 32, 120, 28));
    lblFile = Stile::etichetta(p, QStringLiteral("lblFile"), QString(), Stile::tahoma(9),
                               Stile::Colore::DidascaliaScura, QRect(264, 32, 690, 28));

    // The field choices sit above the grid's columns and scroll with them.
    auto* scorre = new QScrollArea(p);
    scorre->setObjectName(QStringLiteral("panAnteprima"));
    scorre->setGeometry(10, 66, 940, 300);
    auto* contenuto = new QWidget;
    auto* colonna = new QVBoxLayout(contenuto);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(2);
    rigaScelte = new QWidget(contenuto);
    rigaScelte->setFixedHeight(26);
    colonna->addWidget(rigaScelte);
    modello = new TModelloAnteprima(this);
    grdAnteprima = new QTableView(contenuto);
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setAccessibleName(QStringLiteral("Anteprima delle prime righe"));
    grdAnteprima->setModel(modello);
    grdAnteprima->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdAnteprima->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdAnteprima->verticalHeader()->hide();
    grdAnteprima->horizontalHeader()->setDefaultSectionSize(LarghezzaColonna);
    grdAnteprima->verticalHeader()->setDefaultSectionSize(21);
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->setAlternatingRowColors(true);
    colonna->addWidget(grdAnteprima);
    scorre->setWidget(contenuto);
    scorre->setWidgetResizable(false);
    contenuto->resize(920, 280);

    txtRapporto = new QPlainTextEdit(p);
    txtRapporto->setObjectName(QStringLiteral("txtRapporto"));
    txtRapporto->setAccessibleName(QStringLiteral("Rapporto della verifica"));
    txtRapporto->setReadOnly(true);
    txtRapporto->setFont(Stile::courierNew(9));
    txtRapporto->setGeometry(10, 372, 940, 150);
    txtRapporto->setPlainText(QStringLiteral("Scegliere il file da importare."));

    cmdVerifica = pulsante(p, "cmdVerifica", QStringLiteral("Verifica"), QRect(10, 528, 120, 28));
    cmdSalvaRapporto =
        pulsante(p, "cmdSalvaRapporto", QStringLiteral("Salva rapporto…"), QRect(136, 528, 130, 28));
    cmdImporta = pulsante(p, "cmdImporta", QStringLiteral("Importa"), QRect(272, 528, 120, 28));

    Stile::etichetta(p, QStringLiteral("lblEsporta"), QStringLiteral("Esporta l'archivio"),
                     Stile::verdana(11, true), Stile::Colore::Didascalia, QRect(10, 566, 200, 22));
    cmdEsportaCsv = pulsante(p, "cmdEsportaCsv", QStringLiteral("CSV…"), QRect(10, 590, 120, 28));
    cmdEsportaDwc = pulsante(p, "cmdEsportaDwc", QStringLiteral("Darwin Core…"), QRect(136, 590, 120, 28));
    cmdEsportaGeoJson =
        pulsante(p, "cmdEsportaGeoJson", QStringLiteral("GeoJSON…"), QRect(262, 590, 120, 28));
    cmdEsportaKml = pulsante(p, "cmdEsportaKml", QStringLiteral("KML…"), QRect(388, 590, 120, 28));
    cmdGuida = pulsante(p, "cmdGuida", QStringLiteral("Guida"), QRect(704, 590, 120, 28));
    cmdChiudi = pulsante(p, "cmdChiudi", QStringLiteral("Chiudi"), QRect(830, 590, 120, 28));

    cmdVerifica->setEnabled(false);
    cmdSalvaRapporto->setEnabled(false);
    cmdImporta->setEnabled(false);

    connect(cmdApri, &QPushButton::clicked, this, &TfrmScambio::cmdApriClick);
    connect(cmdCartellaFoto, &QPushButton::clicked, this, &TfrmScambio::cmdCartellaFotoClick);
    connect(cmdVerifica, &QPushButton::clicked, this, &TfrmScambio::cmdVerificaClick);
    connect(cmdSalvaRapporto, &QPushButton::clicked, this, &TfrmScambio::cmdSalvaRapportoClick);
    connect(cmdImporta, &QPushButton::clicked, this, &TfrmScambio::cmdImportaClick);
    connect(cmdEsportaCsv, &QPushButton::clicked, this, [this] { esporta(0); });
    connect(cmdEsportaDwc, &QPushButton::clicked, this, [this] { esporta(1); });
    connect(cmdEsportaGeoJson, &QPushButton::clicked, this, [this] { esporta(2); });
    connect(cmdEsportaKml, &QPushButton::clicked, this, [this] { esporta(3); });
    connect(cmdGuida, &QPushButton::clicked, this, [this] { TfrmGuida::mostra(this, Argomento::Scambio); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmScambio::caricaFile(const QString& percorso) {
    QFile f(percorso);
    if (!ApriFileRegolare(f, percorso)) {
        Messaggi::avviso(this, QStringLiteral("Attenzione: il file scelto non può essere letto."));
        return false;
    }
    tabella = LeggiTabella(f.readAll());
    if (tabella.intestazione.isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Attenzione: il file scelto non contiene righe da importare."));
        return false;
    }
    lblFile->setText(percorso);
    if (cartellaFoto.isEmpty())
        cartellaFoto = QFileInfo(percorso).absolutePath();
    modello->imposta(tabella, RighePreview);
    rifaiScelte();
    verificata = false;
    cmdVerifica->setEnabled(true);
    cmdImporta->setEnabled(true);
    txtRapporto->setPlainText(
        QStringLiteral("Righe nel file: %1\nControllare il campo scelto sopra ogni colonna, "
                       "poi premere Verifica.")
            .arg(tabella.righe.size()));
    return true;
}

void TfrmScambio::rifaiScelte() {
    for (QComboBox* c : cboCampi)
        delete c;
    cboCampi.clear();
    const std::vector<int> abbinate = AbbinaIntestazioni(tabella.intestazione);
    const int n = modello->columnCount();
    for (int i = 0; i < n; ++i) {
        auto* c = new QComboBox(rigaScelte);
        c->setObjectName(QStringLiteral("cboCampo%1").arg(i + 1));
        c->setAccessibleName(QStringLiteral("Campo della colonna %1").arg(i + 1));
        c->setFont(Stile::tahoma(9));
        c->addItem(Destinazione::etichetta(Destinazione::Ignora), Destinazione::Ignora);
        for (int d = 0; d < Destinazione::Numero; ++d)
            c->addItem(Destinazione::etichetta(d), d);
        const int scelta = i < int(abbinate.size()) ? abbinate[std::size_t(i)] : Destinazione::Ignora;
        c->setCurrentIndex(c->findData(scelta));
        c->setGeometry(i * LarghezzaColonna, 0, LarghezzaColonna - 2, 24);
        c->show();
        connect(c, &QComboBox::currentIndexChanged, this, [this] { verificata = false; });
        cboCampi.push_back(c);
    }
    const int larghezza = std::max(920, n * LarghezzaColonna + 2);
    rigaScelte->setFixedWidth(larghezza);
    grdAnteprima->setFixedSize(larghezza, grdAnteprima->horizontalHeader()->height() + 4 +
                                              21 * std::max(1, modello->rowCount()));
    grdAnteprima->parentWidget()->adjustSize();
}

std::vector<int> TfrmScambio::destinazioni() const {
    std::vector<int> r;
    for (QComboBox* c : cboCampi)
        r.push_back(c->currentData().toInt());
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
    cartellaFoto = QFileInfo(p).absolutePath();
    verificata = false;
    txtRapporto->appendPlainText(QStringLiteral("Cartella delle foto: %1").arg(cartellaFoto));
}

void TfrmScambio::cmdVerificaClick() {
    verifica = VerificaTabella(tabella, destinazioni(), cartellaFoto);
    verificata = true;
    txtRapporto->setPlainText(verifica.riepilogo());
    cmdSalvaRapporto->setEnabled(true);
}

void TfrmScambio::cmdSalvaRapportoClick() {
    if (!verificata)
        cmdVerificaClick();
    const QString p = DialoghiFile::salva(this, {QStringLiteral("Salva il rapporto della verifica"),
                                                 QStringLiteral("File di testo (*.txt)"),
                                                 QStringLiteral("txt"),
                                                 QStringLiteral("Rapporto_importazione.txt"),
                                                 {},
                                                 true});
    if (p.isEmpty())
        return;
    if (!ScriviFileIntero(p, verifica.rapporto().toUtf8()))
        Messaggi::errore(this, QStringLiteral("Attenzione: il sistema non permette di salvare il rapporto."));
}

void TfrmScambio::cmdImportaClick() {
    if (!verificata)
        cmdVerificaClick();
    if (verifica.daImportare() == 0) {
        Messaggi::avviso(this, QStringLiteral("Attenzione: nessuna riga del file può diventare una scheda."));
        return;
    }
    if (!Messaggi::conferma(this, verifica.riepilogo(3) +
                                      QStringLiteral("\nSi vogliono aggiungere %1 schede all'archivio?")
                                          .arg(verifica.daImportare())))
        return;
    QElapsedTimer tempo;
    tempo.start();
    std::unique_ptr<QProgressDialog> avanzamento;
    const TEsitoImportazione esito =
        ImportaSchede(archivio, nome, verifica.schede, [&](qint64 fatto, qint64 totale) {
            // Shown only when the work lasts more than a second.
            if (!avanzamento && tempo.elapsed() > 1000 && fatto < totale) {
                avanzamento =
                    std::make_unique<QProgressDialog>(QStringLiteral("Importazione delle schede…"),
                                                      QStringLiteral("Annulla"), 0, int(totale), this);
                avanzamento->setWindowModality(Qt::WindowModal);
                avanzamento->setMinimumDuration(0);
            }
            if (avanzamento) {
                avanzamento->setValue(int(fatto));
                return !avanzamento->wasCanceled();
            }
            return true;
        });
    avanzamento.reset();
    if (esito.riuscita) {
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
    const Tipo& t = tipi[formato];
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
        schede = LeggiSchede(archivio);
    } catch (const EArchivio&) {
        Messaggi::errore(this, MessaggioErroreArchivio());
        return;
    }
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
