/*
 * Builds the search window, with a start panel of ten text filters in two columns and a result
 * panel holding the list that TFinestraElenco builds. Pressing Cerca shows a wait notice first.
 * The click then gathers every filter into a TRicerca, scans the archive for matching cards and
 * hands them to the list, swapping the start panel for the result panel. An archive failure hides
 * the notice, shows the archive error and leaves the start panel up. A single filter table drives
 * the layout, object names, label and highlight names, and tab order together.
 */
#include "search/TrovaCartoline.h"

#include "search/ElencoCompatto.h"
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

namespace {

// One filter of the start panel: the object name of its line edit, its label text with a trailing
// colon, and the card field its text is matched against.
struct DefinizioneFiltro {
    const char* nome;
    const char* etichetta;
    Campo campo;
    int riquadro; // number of its highlight rectangle and label
};

// In tab order; the Enter key follows it too, from the last back to the first.
const DefinizioneFiltro definizioniFiltri[NumeroFiltri] = {
    {"txtTitolo", "Nome del minerale:", Campo::Titolo, 1},
    {"txtTipologia", "Gruppo:", Campo::Tipologia, 2},
    {"txtEditore", "Località di ritrovamento:", Campo::Editore, 9},
    {"txtSerie", "Coordinate GPS:", Campo::Serie, 10},
    {"txtDescrizione", "Paragenesi:", Campo::Descrizione, 5},
    {"txtAnno", "Anno ritrovamento:", Campo::Anno, 6},
    {"txtMittente", "Formula chimica:", Campo::Mittente, 7},
    {"txtDestinatario", "Roccia Madre:", Campo::Destinatario, 8},
    {"txtCarta", "Classificazione Strunz o Dana:", Campo::Carta, 3},
    {"txtNote", "Note:", Campo::Note, 4},
};

// Appends a two-digit, zero-padded number, so numerato("lblCampo", 9) gives "lblCampo09" and
// riquadro 10 gives "lblCampo10"; numbers from 100 up would take three digits.
QString numerato(const char* prefisso, int n) {
    return QLatin1String(prefisso) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TfrmTrovaCartoline::TfrmTrovaCartoline(QWidget* proprietario, IEditorElenco* e)
    : TFinestraElenco(proprietario, e, QStringLiteral("frmTrovaCartoline"),
                      QStringLiteral(" Trova campioni mineralogici in archivio")) {
    panAvvio = creaPannello(fondo, QStringLiteral("panAvvio"));
    panContainer = creaPannello(fondo, QStringLiteral("panContainer"));

    auto* spiega = new TIstruzioni(
        panAvvio, QStringLiteral("imgSpiega"),
        QStringLiteral("Digitare nei campi prescelti una o più parole consecutive contenute nelle schede "
                       "da cercare e premere Cerca. Lasciare vuoti tutti gli altri campi: in una ricerca si "
                       "possono usare uno o più campi insieme."));
    spiega->setGeometry(144, 16, 664, 78);
    creaImmagine(panAvvio, QStringLiteral("icoTrova01"), QStringLiteral(":/search/trova.svg"),
                 QRect(16, 236, 112, 112));

    const QFont fontFiltro = Stile::verdana(12, true), fontEtichetta = Stile::verdana(9, true);
    QWidget* precedente = nullptr;
    for (int i = 0; i < NumeroFiltri; ++i) {
        const auto& d = definizioniFiltri[i];
        // Even indices go in the left column and odd ones in the right, with a row every 70
        // pixels. For example, i = 5 lands at x 488, y 141 + 2*70 = 281, with its label 24 pixels
        // above at 257.
        const int x = i % 2 == 0 ? 144 : 488, y = 141 + (i / 2) * 70;
        auto* etichetta =
            Stile::etichetta(panAvvio, numerato("lblCampo", d.riquadro), QString::fromUtf8(d.etichetta),
                             fontEtichetta, Stile::Colore::DidascaliaFiltro, QRect(x, y - 24, 320, 18));
        auto* filtro = new QLineEdit(panAvvio);
        filtro->setObjectName(QLatin1String(d.nome));
        // The label minus its last character, the colon: "Note:" becomes "Note".
        filtro->setAccessibleName(QString::fromUtf8(d.etichetta).chopped(1));
        filtro->setFont(fontFiltro);
        filtro->setGeometry(x, y, 320, 22);
        etichetta->setBuddy(filtro);
        new TCorniceFuoco(filtro, numerato("effCampo", d.riquadro));
        if (precedente)
            setTabOrder(precedente, filtro);
        precedente = filtro;
        // The named members below are taken from filtri by index, so reordering the table changes
        // which edit each name points to.
        filtri[std::size_t(i)] = filtro;
    }
    txtTitolo = filtri[0];
    txtTipologia = filtri[1];
    txtEditore = filtri[2];
    txtSerie = filtri[3];
    txtDescrizione = filtri[4];
    txtAnno = filtri[5];
    txtMittente = filtri[6];
    txtDestinatario = filtri[7];
    txtCarta = filtri[8];
    txtNote = filtri[9];

    lblAttendere = Stile::etichetta(panAvvio, QStringLiteral("lblAttendere"),
                                    QStringLiteral("Ricerca schede in corso. Attendere..."), fontEtichetta,
                                    Stile::Colore::Avviso, QRect(176, 484, 481, 30), Qt::AlignCenter);
    lblAttendere->hide();
    lblConta = Stile::etichettaNascosta(panAvvio, QStringLiteral("lblConta"), QStringLiteral("0"));
    lblMemory = Stile::etichettaNascosta(panAvvio, QStringLiteral("lblMemory"));
    new TAnelloInvio(this, QList<QWidget*>(filtri.begin(), filtri.end()));

    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), panAvvio);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(16, 484, 150, 30);
    btnCerca = new QPushButton(QStringLiteral("Cerca"), panAvvio);
    btnCerca->setObjectName(QStringLiteral("btnCerca"));
    btnCerca->setGeometry(667, 484, 150, 30);
    pulsanteConInvio(btnAnnulla);
    pulsanteConInvio(btnCerca);
    // Continues the tab chain built in the loop: from the last filter to Cerca, then Chiudi.
    setTabOrder(txtNote, btnCerca);
    setTabOrder(btnCerca, btnAnnulla);

    costruisciElenco(panContainer);
    lblTrovate = Stile::etichetta(panContainer, QStringLiteral("lblTrovate"), QString(), fontEtichetta,
                                  Stile::Colore::Avviso, QRect(176, 484, 321, 30), Qt::AlignCenter);
    // Tab chain of the result panel's controls, which costruisciElenco creates.
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnChiudi);
    setTabOrder(btnChiudi, btnStampa);
    setTabOrder(btnStampa, btnEtichette);
    // Hidden until a search succeeds; FormShow brings back the start panel only while this one is
    // hidden.
    panContainer->hide();

    connect(btnCerca, &QPushButton::pressed, this, &TfrmTrovaCartoline::btnCercaMouseDown);
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaCartoline::btnAnnullaClick);
}

void TfrmTrovaCartoline::FormShow() {
    svuotaRicerca();
    // When results are already on screen, the start panel and the focus are left as they are.
    if (!panContainer->isVisible()) {
        panAvvio->show();
        txtTitolo->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmTrovaCartoline::btnCercaMouseDown() {
    // Wired to pressed, so the notice appears before clicked starts the search.
    lblAttendere->show();
    // Painted now: the search that follows keeps the event loop busy.
    lblAttendere->repaint();
}

void TfrmTrovaCartoline::btnCercaClick() {
    QList<FiltroRicerca> valori;
    // Every filter is passed, empty ones included; lblConta then records how many were filled.
    for (int i = 0; i < NumeroFiltri; ++i)
        valori.append({definizioniFiltri[i].campo, filtri[std::size_t(i)]->text()});
    const TRicerca ricerca(valori);
    lblConta->setText(QString::number(ricerca.filtriCompilati()));

    TElencoCompatto righe;
    try {
        TArchivio archivio;
        archivio.ApriOCrea(percorsoArchivio());
        // The list is emptied only once the archive has opened, so a failure in ApriOCrea leaves
        // the earlier results in the model.
        modello()->svuota();
        raccogliElenco(
            archivio, [&](const TScheda& r) { return ricerca.corrisponde(r); }, righe, ricerca.campiLetti());
        archivio.Chiudi();
    } catch (const EArchivio&) {
        // Nothing runs any more: the wait notice would be a false one.
        lblAttendere->hide();
        Messaggi::plain(this, MessaggioErroreArchivio());
        return;
    }
    // The count shown is read back from the model, since righe has been moved away.
    mostraRighe(std::move(righe));
    lblTrovate->setText(
        QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(modello()->rowCount()));
    panContainer->show();
    panAvvio->hide();
    // Focus goes to the list's own search box, emptied so it starts from the new results.
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaCartoline::btnAnnullaClick() {
    chiudi();
}

bool TfrmTrovaCartoline::consegnaAllEditor() const {
    // The chosen card is handed to the editor only when lblMemory, after Testo::taglia, reads
    // "cartoline".
    return Testo::taglia(lblMemory->text()) == QStringLiteral("cartoline");
}

void TfrmTrovaCartoline::chiudi() {
    // Hidden on close as well, so a notice left showing by a pressed but unclicked Cerca does not
    // reappear with the window.
    lblAttendere->hide();
    TFinestraElenco::chiudi();
}

QString TfrmTrovaCartoline::titoloStampa() const {
    return QString::fromUtf8(StampaElenco::TitoloArchivio);
}
