// The spreadsheet export: the file's bytes against expected files written from the format, the grid
// filled from an archive and edited in place, the questions and the failure message.
#include "SchedeEsportazione.h"
#include "TestSupport.h"

#include "output/Esportazione.h"
#include "output/ExpCartoline.h"
#include "output/ModelloEsportazione.h"
#include "storage/Archivio.h"
#include "ui/ArgomentiGuida.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

using Messaggi::Mostrato;
using Messaggi::Risposta;
using Messaggi::Tipo;

namespace {

// The first confirmation, compared word for word with what the window shows, so any change to its
// wording must be made here too; its two line breaks are CR LF pairs.
const QString Domanda =
    QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
                   "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString Esportato = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// The failure notice, also compared byte for byte; its line breaks are written as LF CR pairs,
// unlike the two texts above.
const QString NonEsportato = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia già aperto.");

// Reads an expected export from the folder named by DATI_ESPORTAZIONE. A missing file stops the
// whole run with qFatal instead of failing one row, because every comparison against it would be
// meaningless.
QByteArray atteso(const char* nome) {
    QFile f(QStringLiteral(DATI_ESPORTAZIONE "/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing expected file %s", nome);
    return f.readAll();
}

// Builds one cell the way the writer emits it, left-aligned inside a td. It is used only to build
// expected bytes, so testo must already be in the file's code page and already escaped.
QByteArray cella(const QByteArray& testo) {
    return "<td style=\"text-align: left;\">" + testo + "</td>";
}

} // namespace

// Each slot starts from the paths set in init. w and tester live until cleanup, and the helpers
// inherited from TestGeodario supply the folder, file reads and writes, and the list of shown
// messages.
class TestOutputExport : public TestGeodario {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void esportazione_data();
    void esportazione();
    void griglia();
    void modifica_data();
    void modifica();
    void primaRispostaNo();
    void secondaRispostaNo();
    void esportazioneFallita();
    void letturaFallita();
    void suggerimenti();
    void celle_data();
    void celle();
    void fileGrande();
    void modelloSenzaFinestra();
    void byteNonDefiniti();
    void collegamentoPendente();
    void grigliaModificata_data();
    void grigliaModificata();

private:
    // The window over the archive, shown and active so that it gets mouse and keyboard input.
    void apri();
    // Presses the export button answering the two questions.
    void esporta(Risposta prima, Risposta seconda);
    // Both paths are inside the test's own folder. xls is the fixed name the export writes to, as
    // the folder listing in esportazione checks.
    QString archivio, xls;
    std::unique_ptr<TfrmExpCartoline> w;
    // Checks the window's model for consistent indexes and signals for as long as the window
    // exists, and reports any problem as a QtTest failure.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void TestOutputExport::init() {
    TestGeodario::init();
    archivio = percorso(QStringLiteral("Minerali.ima"));
    xls = percorso(QStringLiteral("Archivio_Minerali.xls"));
}

void TestOutputExport::cleanup() {
    // The tester goes first because it watches the model owned by w; destroying the window first
    // would leave it pointing at a freed model.
    tester.reset();
    w.reset();
    TestGeodario::cleanup();
}

void TestOutputExport::apri() {
    // The editor's label may hold blanks around the path.
    w = std::make_unique<TfrmExpCartoline>(nullptr, QStringLiteral("  ") + archivio + QStringLiteral(" "));
    // Attached straight after construction, so that the fill that happens once the window is shown
    // is checked as well.
    tester = std::make_unique<QAbstractItemModelTester>(
        w->modello(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->show();
    QApplication::setActiveWindow(w.get());
    // QVERIFY inside a helper only returns from apri. The calling slot carries on, but the failure
    // is already recorded.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

void TestOutputExport::esporta(Risposta prima, Risposta seconda) {
    // Answers are queued before the click, because the click's handler asks the questions and
    // takes the answers from this queue. After a No the export stops, so no second answer is
    // queued and none is left over for later steps.
    Messaggi::Test::accoda(prima);
    if (prima != Risposta::No)
        Messaggi::Test::accoda(seconda);
    QTest::mouseClick(w->cmdEsporta, Qt::LeftButton);
}

// esiste says whether the archive file is written first, records and coda give its bytes, oro
// names the expected file, and numeri gives the first column row by row.
void TestOutputExport::esportazione_data() {
    QTest::addColumn<bool>("esiste");
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QByteArray>("coda");
    QTest::addColumn<QString>("oro");
    QTest::addColumn<QStringList>("numeri");
    const QList<QByteArray> due = {schede::conAccenti(), schede::inVendita()};
    // Two whole records give two rows, numbered 1 and 2.
    QTest::newRow("due schede") << true << due << QByteArray() << "piccolo.xls" << QStringList{"1", "2"};
    // Only whole records count: a trailing partial one is neither shown nor exported.
    QTest::newRow("scheda parziale in coda")
        << true << due << QByteArray(100, 'x') << "piccolo.xls" << QStringList{"1", "2"};
    // With an empty or missing archive the grid keeps ten blank rows, the same count it has before
    // being shown, and the export matches vuoto.xls.
    QTest::newRow("archivio vuoto") << true << QList<QByteArray>{} << QByteArray() << "vuoto.xls"
                                    << QStringList(10, QString());
    QTest::newRow("archivio mancante")
        << false << QList<QByteArray>{} << QByteArray() << "vuoto.xls" << QStringList(10, QString());
}

void TestOutputExport::esportazione() {
    QFETCH(bool, esiste);
    QFETCH(QList<QByteArray>, records);
    QFETCH(QByteArray, coda);
    QFETCH(QString, oro);
    QFETCH(QStringList, numeri);
    if (esiste)
        QVERIFY(schede::scrivi(archivio, QList<QByteArray>(records) << coda));
    // A stale file with other bytes, so the comparison below proves it was replaced rather than
    // left in place.
    scriviFile(xls, "esportazione precedente");
    apri();

    auto* m = w->modello();
    // Checked after apri: once the window is shown, the grid has one row per whole record, or ten
    // blank rows.
    QCOMPARE(m->rowCount(), numeri.size());
    for (int r = 0; r < numeri.size(); ++r)
        QCOMPARE(m->index(r, 0).data().toString(), numeri[r]);
    QVERIFY(QFile::exists(archivio)); // a missing archive is created empty

    esporta(Risposta::Si, Risposta::Si);
    // Both questions are confirmations and come in this order; nothing else is shown.
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Conferma, Domanda}, {Tipo::Conferma, Esportato}}));
    const QByteArray file = leggiFile(xls);
    QCOMPARE(file, atteso(qPrintable(oro)));
    // The exported markup contains no CR or LF anywhere.
    QVERIFY(!file.contains('\r') && !file.contains('\n'));
    // Yes to the second question opens the export. TMisc::aperti records the path that was opened,
    // wrapped in double quotes.
    QCOMPARE(TMisc::aperti(), QStringList{QLatin1Char('"') + xls + QLatin1Char('"')});
    // Hidden entries are listed too, so a leftover temporary or lock file would make the
    // comparison fail.
    QVERIFY(w->isVisible()); // the window stays open
    // The archive is only read.
    QCOMPARE(leggiFile(archivio), esiste ? QByteArray(records.join() + coda) : QByteArray());
    // Nothing but the export is left in the folder.
    QDir cartella(this->cartella());
    QCOMPARE(cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"Archivio_Minerali.xls", "Minerali.ima"}));
}

// Builds the window over a two-card archive without apri, so the state before show can be checked,
// then checks the layout, a sample of headers and cells, the names given to controls and the exit
// button.
void TestOutputExport::griglia() {
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti(), schede::inVendita()}));
    w = std::make_unique<TfrmExpCartoline>(nullptr, archivio);
    auto* g = w->grdRecords;
    // Before it is shown: ten empty rows.
    QCOMPARE(w->modello()->rowCount(), 10);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Esporta archivio minerali in Excel"));
    // Sizes are fixed in pixels; a change to the form's layout must update these values.
    QCOMPARE(w->size(), QSize(862, 560));
    QCOMPARE(w->panContainer->size(), QSize(837, 533));
    QCOMPARE(g->size(), QSize(821, 409));
    QCOMPARE(w->panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    w->show();

    // Only a sample of the 23 headers is checked: column index, header text and section width in
    // pixels.
    QCOMPARE(g->model()->columnCount(), 23);
    const std::tuple<int, const char*, int> colonne[] = {{0, "N.", 60},
                                                         {1, "Nome del minerale", 280},
                                                         {3, "Località di ritrovamento", 300},
                                                         {6, "Anno ritrovamento", 180},
                                                         {10, "Rarità", 200},
                                                         {22, "In vendita", 120}};
    for (auto [c, testo, larghezza] : colonne) {
        QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(testo));
        QCOMPARE(g->horizontalHeader()->sectionSize(c), larghezza);
    }
    // Row 1 stands for all rows: the grid uses a fixed height of 21 pixels.
    QCOMPARE(g->verticalHeader()->sectionSize(1), 21);
    QVERIFY(g->alternatingRowColors());
    // Alternate rows must really look different, not just have the flag set.
    QVERIFY(g->palette().color(QPalette::AlternateBase) != g->palette().color(QPalette::Base));

    // Cells hold the values trimmed; the attachments are not shown.
    const auto testo = [&](int r, int c) { return g->model()->index(r, c).data().toString(); };
    // Trimming removes only leading and trailing blanks: "Rio  Marina" keeps its inner double
    // space. Accented text and the euro sign come through decoded.
    QCOMPARE(testo(0, 3), QStringLiteral("Località Rio Marina, Isola d'Elba"));
    QCOMPARE(testo(0, 21), QStringLiteral("Dono di un amico; più di 10 €"));
    QCOMPARE(testo(1, 1), QStringLiteral("Pirite & marcasite"));
    QCOMPARE(testo(1, 2), QStringLiteral("Solfuri"));
    QCOMPARE(testo(1, 3), QStringLiteral("Rio  Marina"));
    QCOMPARE(testo(1, 22), QStringLiteral("Sì"));
    for (int c = 0; c < 23; ++c)
        QVERIFY(!testo(0, c).contains(QStringLiteral("ertificat")));

    // Every button and the grid need both an accessible name and an object name; panInfo is the
    // one exception checked below.
    for (QWidget* c : std::initializer_list<QWidget*>{w->cmdEsporta, w->cmdGuida, w->cmdEsci, g}) {
        QVERIFY(!c->accessibleName().isEmpty());
        QVERIFY(!c->objectName().isEmpty());
    }
    // Each button's image must load; immagineValida is the check.
    for (auto* b : {w->cmdEsporta, w->cmdGuida, w->cmdEsci})
        QVERIFY(b->immagineValida());
    QVERIFY(w->panInfo->accessibleName().isEmpty()); // read by its text

    // Exit only hides the window; w still owns it until cleanup.
    QTest::mouseClick(w->cmdEsci, Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void TestOutputExport::modifica_data() {
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("invio");         // confirmed with Enter, or still open when the export starts
    QTest::addColumn<QByteArray>("nelFile"); // the row's cell in the file; empty when the edit is refused
    // Columns that accept edits: nelFile is the text as it lands in the file, already converted to
    // the code page and escaped.
    QTest::newRow("gruppo") << 2 << QStringLiteral("Solfuri di ferro") << true
                            << QByteArray("Solfuri di ferro");
    QTest::newRow("valore non confermato") << 7 << QStringLiteral("40,00") << false << QByteArray("40,00");
    // "ù" becomes a single byte and "<" becomes &lt;.
    QTest::newRow("rarità con accento")
        << 10 << QStringLiteral("Più rara <3") << true << QByteArray("Pi\xF9 rara &lt;3");
    // The file's code page has no Greek letters.
    QTest::newRow("carattere fuori codifica")
        << 21 << QStringLiteral("α & β") << true << QByteArray("? &amp; ?");
    // The blanks around the typed text are trimmed before export.
    QTest::newRow("in vendita") << 22 << QStringLiteral(" No ") << true << QByteArray("No");
    // Columns 0, 1, 3 and 11 are read-only. An empty nelFile sends these rows down the refusal
    // branch of modifica.
    QTest::newRow("numero") << 0 << QStringLiteral("99") << true << QByteArray();
    QTest::newRow("nome") << 1 << QStringLiteral("Oro") << true << QByteArray();
    QTest::newRow("località") << 3 << QStringLiteral("Altrove") << true << QByteArray();
    QTest::newRow("formula") << 11 << QStringLiteral("Au") << true << QByteArray();
}

void TestOutputExport::modifica() {
    QFETCH(int, colonna);
    QFETCH(QString, digitato);
    QFETCH(bool, invio);
    QFETCH(QByteArray, nelFile);
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti(), schede::inVendita()}));
    apri();
    auto* g = w->grdRecords;
    // Row 1 is the second card, which is the last <tr> in piccolo.xls, since that file holds a
    // header row and two records.
    const QModelIndex i = g->model()->index(1, colonna);
    const QString prima = i.data().toString();
    g->scrollTo(i);
    const QPoint centro = g->visualRect(i).center();
    // The single click selects the cell, and the double click then opens the editor on an editable
    // column.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
    if (nelFile.isEmpty()) {
        QVERIFY(!editor);
        QVERIFY(!(g->model()->flags(i) & Qt::ItemIsEditable));
        // Typing on the grid itself must not start an edit, and a direct setData on the model is
        // refused as well.
        digita(g, digitato);
        QVERIFY(!g->model()->setData(i, digitato));
        QCOMPARE(i.data().toString(), prima);
        // With the edit refused, the export equals the untouched expected file.
        esporta(Risposta::Si, Risposta::No);
        QCOMPARE(leggiFile(xls), atteso("piccolo.xls"));
    } else {
        QVERIFY(editor);
        QCOMPARE(editor->text(), prima);
        // Selecting everything first makes the typed text replace the old value instead of being
        // added to it.
        editor->selectAll();
        digita(editor, digitato);
        if (invio) {
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(i.data().toString(), digitato); // the view commits on its next turn
            QVERIFY(!g->indexWidget(i));
        }
        // When invio is false the editor is still open at this click. The export commits it first,
        // as the check on the cell's data just after shows.
        esporta(Risposta::Si, Risposta::No);
        QCOMPARE(i.data().toString(), digitato);
        // The second row of the file, cell by cell from the expected file with this one changed.
        QByteArray riga = atteso("piccolo.xls");
        // The expected file is edited in place: the cell is located in the last row, which is the
        // second record, and its bytes are swapped for the edited cell.
        const qsizetype inizioRiga = riga.lastIndexOf("<tr>");
        qsizetype pos = inizioRiga;
        // Grid column c maps to the row's c-th <td>, counting from one; for example column 2 is
        // the second cell. Column 0 never reaches this loop because it is read-only.
        for (int c = 1; c <= colonna; ++c)
            pos = riga.indexOf("<td", pos + 1);
        // The 5 is the length of "</td>", so the whole cell, closing tag included, is replaced.
        const qsizetype fine = riga.indexOf("</td>", pos) + 5;
        riga.replace(pos, fine - pos, cella(nelFile));
        QCOMPARE(leggiFile(xls), riga);
    }
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Conferma, Domanda}, {Tipo::Conferma, Esportato}}));
    // The second answer was No, so nothing was opened.
    QVERIFY(TMisc::aperti().isEmpty());
    // The archive never changes.
    QCOMPARE(leggiFile(archivio), schede::conAccenti() + schede::inVendita());
}

// A No to the first question: only that question appears, the previous export keeps its bytes and
// nothing is opened.
void TestOutputExport::primaRispostaNo() {
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti()}));
    scriviFile(xls, "esportazione precedente");
    apri();
    esporta(Risposta::No, Risposta::No);
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Conferma, Domanda}}));
    QCOMPARE(leggiFile(xls), QByteArray("esportazione precedente"));
    QVERIFY(TMisc::aperti().isEmpty());
}

void TestOutputExport::secondaRispostaNo() {
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti(), schede::inVendita()}));
    apri();
    esporta(Risposta::Si, Risposta::No);
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Conferma, Domanda}, {Tipo::Conferma, Esportato}}));
    QCOMPARE(leggiFile(xls), atteso("piccolo.xls"));
    QVERIFY(TMisc::aperti().isEmpty());
    // A second export replaces the first with the same bytes.
    esporta(Risposta::Si, Risposta::No);
    QCOMPARE(messaggi().size(), 2);
    QCOMPARE(leggiFile(xls), atteso("piccolo.xls"));
}

void TestOutputExport::esportazioneFallita() {
    // The name is taken by a folder: the file cannot be written.
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti()}));
    // A folder takes the export's name.
    QVERIFY(QDir().mkdir(xls));
    scriviFile(xls + "/dentro.txt", "resta");
    apri();
    Messaggi::Test::accoda(Risposta::Si); // the second question is never asked
    QTest::mouseClick(w->cmdEsporta, Qt::LeftButton);
    // The failure comes as a simple message, not a confirmation, straight after the first
    // question.
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Conferma, Domanda}, {Tipo::Semplice, NonEsportato}}));
    QVERIFY(QFileInfo(xls).isDir());
    QCOMPARE(leggiFile(xls + "/dentro.txt"), QByteArray("resta"));
    QVERIFY(TMisc::aperti().isEmpty());
    // AllEntries also lists folders, so this proves the folder at xls is still there and nothing
    // was created beside it.
    QCOMPARE(QDir(cartella()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"Archivio_Minerali.xls", "Minerali.ima"}));
    QVERIFY(w->isVisible());
}

void TestOutputExport::letturaFallita() {
    // An archive that cannot be read leaves the ten empty rows and shows nothing.
    QVERIFY(QDir().mkdir(archivio));
    apri();
    // Reading fails quietly: the ten blank rows stay and no message is shown.
    QCOMPARE(w->modello()->rowCount(), 10);
    QCOMPARE(messaggi(), QList<Mostrato>{});
    esporta(Risposta::Si, Risposta::No);
    QCOMPARE(messaggi().size(), 2);
    // The export still runs and writes vuoto.xls from the blank rows.
    QCOMPARE(leggiFile(xls), atteso("vuoto.xls"));
}

void TestOutputExport::suggerimenti() {
    apri();
    // Sends the same Enter event the mouse produces on crossing into a widget, without moving the
    // cursor.
    const auto sopra = [](QObject* o) {
        QEvent e(QEvent::Enter);
        QCoreApplication::sendEvent(o, &e);
    };
    const std::pair<QWidget*, const char*> casi[] = {
        {w->cmdEsporta, "Esporta l'archivio in formato Microsoft Excel."},
        {w->cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {w->cmdEsci, "Esci da questo ambiente di lavoro."},
    };
    const QList<QWidget*> sfondi = {w.get(),      w->panContainer, w->grdRecords, w->grdRecords->viewport(),
                                    w->shpSfondo, w->shpInfo};
    // Every button is paired with every background: the button's tip must fill panInfo, and
    // entering the background must clear it, so no background is missed.
    for (auto [b, testo] : casi) {
        for (QWidget* s : sfondi) {
            sopra(b);
            QCOMPARE(w->panInfo->text(), QString::fromUtf8(testo));
            sopra(s);
            // The background's object name goes into the failure message to say which one failed.
            QVERIFY2(w->panInfo->text().isEmpty(), qPrintable(s->objectName()));
        }
    }
    // The help button opens the export topic in the help window.
    QString titolo;
    // The help window is modal, so the click below returns only after it closes. This zero-delay
    // timer runs inside that window's event loop, reads the title label and closes the window.
    // Without a modal window, titolo stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* g = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* l = g->findChild<QLabel*>(QStringLiteral("lblTitolo")))
                titolo = l->text();
            g->close();
        }
    });
    QTest::mouseClick(w->cmdGuida, Qt::LeftButton);
    QCOMPARE(titolo, ArgomentiGuida::titolo(Argomento::Esportazione));
    QVERIFY(w->isVisible());
}

// valore is the text given to the cell writer; bytes is the expected cell content in the file's
// code page, already escaped.
void TestOutputExport::celle_data() {
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("vuota") << QString() << QByteArray();
    // Tabs, control characters and CR LF at the ends are removed, while the double space inside is
    // kept.
    QTest::newRow("spazi e controlli ai lati") << QStringLiteral("\t\x01 a  b \r\n") << QByteArray("a  b");
    // Text that is already escaped is escaped again: & becomes &amp; even inside &amp;.
    QTest::newRow("markup") << QStringLiteral("<b>&amp;</b>") << QByteArray("&lt;b&gt;&amp;amp;&lt;/b&gt;");
    // Line breaks inside the text are kept exactly as they are.
    QTest::newRow("a capo all'interno")
        << QStringLiteral("riga 1\r\nriga 2") << QByteArray("riga 1\r\nriga 2");
    // The non-breaking spaces at the ends are not trimmed; each is written as its single code-page
    // byte.
    QTest::newRow("spazio non separabile resta")
        << QStringLiteral("\u00A0x\u00A0") << QByteArray("\xA0x\xA0");
    // Curly quotes and the euro sign each become one Windows-1252 byte.
    QTest::newRow("euro e virgolette") << QStringLiteral("“10 €”")
                                       << QByteArray("\x93"
                                                     "10 \x80\x94");
    // A character without a Windows-1252 form may become "<" only through the conversion: still escaped.
    QTest::newRow("minore piccolo") << QStringLiteral("\uFE64") << QByteArray("&lt;");
    // U+0081 keeps its own byte, while a character outside the code page is replaced by a plain
    // letter.
    QTest::newRow("byte non definito con carattere convertito")
        << QString(QChar(0x81)) + QStringLiteral("\u0100")
        << QByteArray("\x81"
                      "A");
}

// aggiungiCella appends to out, so starting from an empty array the result is exactly one cell.
void TestOutputExport::celle() {
    QFETCH(QString, valore);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    Esportazione::aggiungiCella(out, valore);
    QCOMPARE(out, cella(bytes));
}

void TestOutputExport::fileGrande() {
    // Many rows, written in several pieces: the file is the same as written at once.
    Esportazione::Griglia righe(5000);
    for (std::size_t r = 0; r < righe.size(); ++r)
        for (int c = 0; c < Esportazione::NumeroColonne; ++c)
            righe[r][c] = QStringLiteral("riga %1 colonna %2 %3").arg(r).arg(c).arg(QString(c * 3, u'à'));
    QList<qsizetype> fatte;
    // The callback receives rows written so far and the total; every call is recorded to check the
    // progress reports.
    QVERIFY(Esportazione::scrivi(xls, righe, [&](qsizetype f, qsizetype totale) {
        QCOMPARE(totale, qsizetype(5000));
        fatte << f;
    }));
    const QByteArray file = leggiFile(xls);
    // More than 4 MiB, so the writer works in several pieces, as the count of progress calls
    // confirms.
    QVERIFY(file.size() > 4 * 1024 * 1024);
    QCOMPARE(file, Esportazione::contenuto(righe));
    // 5001 rows: the header row plus 5000 records.
    QCOMPARE(file.count("<tr>"), 5001);
    // Progress is reported more than twice, never goes backwards and ends at the total.
    QVERIFY(fatte.size() > 2);
    QVERIFY(std::is_sorted(fatte.begin(), fatte.end()));
    QCOMPARE(fatte.last(), qsizetype(5000));
}

// The five bytes Windows-1252 leaves undefined are stored bytes like any other: they come out unchanged.
void TestOutputExport::byteNonDefiniti() {
    // The undefined bytes sit between two letters, so the cell's boundaries are fixed.
    const QByteArray nonDefiniti("A\x81\x8D\x8F\x90\x9DZ");
    // The Note field mixes an undefined byte with characters that must be escaped.
    QVERIFY(schede::scrivi(archivio,
                           {schede::record({{schede::Titolo, nonDefiniti}, {schede::Note, "&\x81<"}})}));
    apri();
    esporta(Risposta::Si, Risposta::No);
    QCOMPARE(messaggi().size(), 2);
    const QByteArray file = leggiFile(xls);
    QVERIFY(file.contains(cella(nonDefiniti)));
    // & and < are escaped while the undefined byte between them is copied unchanged.
    QVERIFY(file.contains(cella("&amp;\x81&lt;")));
}

// A dangling link planted as the export file: the export writes a regular file in the program folder,
// never the link's target elsewhere.
void TestOutputExport::collegamentoPendente() {
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti()}));
    QVERIFY(QDir().mkpath(percorso(QStringLiteral("fuori"))));
    const QString fuori = percorso(QStringLiteral("fuori/preso.xls"));
    // Makes xls a link to fuori, which does not exist yet.
    QVERIFY(QFile::link(fuori, xls));
    apri();
    esporta(Risposta::Si, Risposta::No);
    QCOMPARE(messaggi().size(), 2);
    // The link's target was never created.
    QVERIFY(!QFileInfo::exists(fuori));
    QVERIFY(!QFileInfo(xls).isSymLink());
    // xls is now a regular file holding the export.
    QVERIFY(leggiFile(xls).startsWith("<html"));
}

// Fills the model straight from the archive, with no window, and checks numbering, repeated cards
// and edits cell by cell.
void TestOutputExport::modelloSenzaFinestra() {
    TModelloEsportazione m;
    QAbstractItemModelTester t(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Two equal cards in a row, then a different one.
    QVERIFY(schede::scrivi(archivio, {schede::conAccenti(), schede::conAccenti(), schede::inVendita()}));
    // The grid starts as grigliaIniziale and is filled from the open archive; the archive is
    // closed before the model takes the rows.
    Esportazione::Griglia righe = Esportazione::grigliaIniziale();
    TArchivio a;
    a.ApriOCrea(archivio);
    Esportazione::riempiGriglia(a, righe);
    a.Chiudi();
    m.impostaRighe(std::move(righe));
    // Three rows, not ten: the filled grid replaces the blank start.
    QCOMPARE(m.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(m.index(r, 0).data().toString(), QString::number(r + 1));
    for (int c = 1; c < Esportazione::NumeroColonne; ++c)
        QCOMPARE(m.righe()[1][c], m.righe()[0][c]);
    QCOMPARE(m.righe()[2][2], QStringLiteral("Solfuri"));
    QCOMPARE(m.righe()[2][4], QString());
    // An edit changes its own cell only, also where two rows held the same value.
    QVERIFY(m.setData(m.index(1, 13), QStringLiteral("Basalto")));
    QCOMPARE(m.righe()[1][13], QStringLiteral("Basalto"));
    QCOMPARE(m.righe()[0][13], QStringLiteral("Granito"));
    // Column 12 refuses edits, and its value stays as read.
    QVERIFY(!m.setData(m.index(1, 12), QStringLiteral("Aciculare")));
    QCOMPARE(m.righe()[1][12], QStringLiteral("Prismatico"));
}

// A cell edited in the grid: row, column and the new text.
struct Modifica {
    int riga;
    int colonna;
    QString testo;
};
using Modifiche = QList<Modifica>;
// Declares the list as a metatype so a QTest data column can hold it.
Q_DECLARE_METATYPE(Modifiche)

void TestOutputExport::grigliaModificata_data() {
    QTest::addColumn<Modifiche>("modifiche");
    QTest::newRow("nothing edited") << Modifiche{};
    QTest::newRow("a value and a flag")
        << Modifiche{{0, 7, QStringLiteral("99,00")}, {2, 22, QStringLiteral("No")}};
    QTest::newRow("markup, blanks and characters outside Windows-1252") << Modifiche{
        {1, 21, QStringLiteral("  <b>&amp;</b> \u0101 \U0001F48E  ")}, {3, 2, QStringLiteral("€ Š")}};
    // A cell edited twice keeps the last text, and one edited back to its old value must still
    // match the reference.
    QTest::newRow("a cell emptied, one edited twice, one edited back")
        << Modifiche{{0, 13, QString()},
                     {1, 14, QStringLiteral("x")},
                     {1, 14, QStringLiteral("y")},
                     {2, 10, QStringLiteral("z")},
                     {2, 10, QStringLiteral("Comune")}};
    // Both models must refuse edits on read-only columns.
    QTest::newRow("read-only columns refuse the edit")
        << Modifiche{{0, 1, QStringLiteral("x")}, {3, 0, QStringLiteral("7")}};
}

// The grid over the archive with edits on it writes the bytes the grid of strings wrote: the whole
// archive read into cells, edited in place, every cell converted back.
void TestOutputExport::grigliaModificata() {
    QFETCH(Modifiche, modifiche);
    // Four records: two equal cards, the card on sale, and one whose title has an undefined byte
    // and markup and whose notes have blanks and a control character.
    QVERIFY(schede::scrivi(archivio,
                           {schede::conAccenti(), schede::conAccenti(), schede::inVendita(),
                            schede::record({{schede::Titolo, "A\x81<&>"}, {schede::Note, "  x\x01  "}})}));
    // The reference comes from the string-grid path: the archive is read into cells, then held by
    // prima, whose setData applies the same edit rules.
    Esportazione::Griglia attesa = Esportazione::grigliaIniziale();
    TArchivio a;
    a.ApriOCrea(archivio);
    Esportazione::riempiGriglia(a, attesa);
    a.Chiudi();
    TModelloEsportazione prima;
    prima.impostaRighe(attesa);

    TModelloEsportazione m;
    QAbstractItemModelTester t(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.impostaArchivio(archivio, 4);
    // Each edit goes to both models, and m must accept or refuse it exactly as prima does.
    for (const Modifica& x : modifiche) {
        const bool fatta = prima.setData(prima.index(x.riga, x.colonna), x.testo);
        QCOMPARE(m.setData(m.index(x.riga, x.colonna), x.testo), fatta);
    }
    // attesa takes prima's rows after the edits.
    attesa = prima.righe();
    QCOMPARE(m.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < Esportazione::NumeroColonne; ++c)
            QCOMPARE(m.index(r, c).data().toString(), attesa[std::size_t(r)][std::size_t(c)]);
    QVERIFY(m.esporta(xls));
    QCOMPARE(leggiFile(xls), Esportazione::contenuto(attesa));
}

QTEST_MAIN(TestOutputExport)
#include "test_output_export.moc"
