/*
 * Qt Test cases for the attachment window: each case fills its file dialogs, message boxes and
 * progress dialog with scripted answers, clicks its buttons, then checks the slots, the
 * attachments folder and the saved record. Cases either build the window directly or reach it
 * through the editor's attachment button via conFinestra. A timer started before that click runs
 * the test's actions once the window's event loop is going. Browsing copies the chosen document
 * into the attachments folder at once, so cancelling the window later does not undo the copy.
 * Saving writes each slot as a length byte followed by the text.
 */
#include "Record.h"
#include "TestSupport.h"

#include "editor/AllegaCartella.h"
#include "editor/Allegati.h"
#include "editor/AvanzamentoCopia.h"
#include "editor/Cartoline.h"
#include "storage/Testo.h"
#include "ui/DialoghiFile.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

using Messaggi::Mostrato;
using Messaggi::Risposta;
using Messaggi::Tipo;

namespace {
// The overwrite question, compared exactly, including its CR-LF pairs, against what the window
// shows.
const QString Domanda =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con "
                   "lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");
}

// The attachment window, driven through its controls with scripted dialogs, and its hand-over with the
// editor.
class TestEditorAllegati : public TestGeodario {
    Q_OBJECT
private slots:
    void apreConGliAllegatiDellaScheda();
    // QtTest runs the same-named slot once for each row added by a _data function.
    void sfoglia_data();
    void sfoglia();
    void sceltoDallaCartellaStessa();
    void apriConPercorsoTraVirgolette();
    void cancellaConfermaSalva();
    void annullaDopoSfoglia();
    void nomeConservatoDallaScheda_data();
    void nomeConservatoDallaScheda();
    void copiaGrandeConAvanzamento();
    void copiaGrandeAnnullata_data();
    void copiaGrandeAnnullata();

private:
    // The attachments folder is the Documenti_Allegati subfolder of the test's folder, with a
    // trailing slash so file names can be appended directly.
    QString allegati() const { return cartella() + QStringLiteral("Documenti_Allegati/"); }
    // Runs the editor's attachment button and, while the window is open, what the test does with it.
    void conFinestra(TfrmCartoline& ed, const std::function<void(TfrmAllegaCartella&)>& azione);
    // A sparse file just over the size that shows the progress of its copy.
    QString fileGrande(const QString& nome);
};

// Ends the progress dialog's observer however the test leaves.
struct OsservaAvanzamento {
    // Installs the observer that the progress dialog calls at each copy step.
    explicit OsservaAvanzamento(std::function<void(QProgressDialog&)> o) {
        AvanzamentoCopia::Test::osserva(std::move(o));
    }
    // Clears the observer with an empty function, even when a failed QCOMPARE or QVERIFY returns
    // early, so no later test sees it.
    ~OsservaAvanzamento() { AvanzamentoCopia::Test::osserva({}); }
};

// Returns an empty string if the file cannot be created or resized, and callers QVERIFY against
// that.
QString TestEditorAllegati::fileGrande(const QString& nome) {
    const QString p = percorso(nome);
    QFile f(p);
    // The file is SogliaAvanzamento plus 4 << 20 (4194304) bytes, so it is past the threshold by 4
    // MiB and its copy shows progress. Resizing leaves the bytes unwritten, so no real data is
    // written.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(Allegati::SogliaAvanzamento + (4 << 20)))
        return {};
    // Writing "fine" into the last 4 bytes gives the file a real tail, so a comparison of the
    // bytes also catches a truncated copy.
    f.seek(f.size() - 4);
    f.write("fine");
    return p;
}

void TestEditorAllegati::conFinestra(TfrmCartoline& ed,
                                     const std::function<void(TfrmAllegaCartella&)>& azione) {
    bool eseguita = false;
    // The zero-delay timer only fires once an event loop runs, and that happens while the window
    // opened by the click below is showing. A QVERIFY failure inside the lambda only leaves the
    // lambda.
    QTimer::singleShot(0, [&] {
        auto* f = ed.findChild<TfrmAllegaCartella*>();
        QVERIFY(f);
        azione(*f);
        // Set only after the actions finish, so the check after the click fails when the lambda
        // bailed out or never ran.
        eseguita = true;
        // Closes the window only if the actions left it open, so the click below can return.
        if (f->isVisible())
            f->close();
    });
    QTest::mouseClick(ed.cmdFile, Qt::LeftButton);
    QVERIFY(eseguita);
    // After the click returns, the window must already be gone from the editor's children.
    QVERIFY(!ed.findChild<TfrmAllegaCartella*>()); // a fresh window per visit
}

void TestEditorAllegati::apreConGliAllegatiDellaScheda() {
    TfrmCartoline ed;
    // The spaces and tab around the values check that the window shows them trimmed.
    ed.lblFile02->setText(QStringLiteral(" \tcertificato.pdf "));
    ed.lblDesc02->setText(QStringLiteral("  Analisi XRD "));
    conFinestra(ed, [](TfrmAllegaCartella& f) {
        QCOMPARE(f.lblMemory->text(), QStringLiteral("cartoline"));
        QCOMPARE(f.txtFile02->text(), QStringLiteral("certificato.pdf"));
        QCOMPARE(f.txtDesc02->text(), QStringLiteral("Analisi XRD"));
        QVERIFY(!f.btnApri01->isEnabled());
        QVERIFY(f.btnApri02->isEnabled());
        QVERIFY(!f.btnApri03->isEnabled());
        QVERIFY(f.txtFile01->isReadOnly());
        QCOMPARE(f.size(), QSize(634, 534));
        // Tab order: name, browse, open, description of each slot, then the two buttons.
        QWidget* w = f.txtFile01;
        const QList<QWidget*> attesi = {f.btnSfoglia01, f.btnApri01, f.txtDesc01, f.txtFile02,
                                        f.btnSfoglia02, f.btnApri02, f.txtDesc02, f.txtFile03,
                                        f.btnSfoglia03, f.btnApri03, f.txtDesc03, f.btnApplica,
                                        f.btnAnnulla};
        // The loop walks the focus chain from the first name field and skips widgets that take no
        // focus or are hidden within the window. Each widget it reaches must be the next one in
        // the expected order.
        for (QWidget* atteso : attesi) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&f))
                w = w->nextInFocusChain();
            QCOMPARE(w, atteso);
        }
    });
}

void TestEditorAllegati::sfoglia_data() {
    QTest::addColumn<bool>("esisteGia");
    // esisteGia puts a file named "vecchio" in the folder beforehand, and nellaCartella is the
    // content the folder must end up holding.
    QTest::addColumn<bool>("risposta"); // to the overwrite question
    QTest::addColumn<QByteArray>("nellaCartella");
    QTest::newRow("new name: copied, no question") << false << false << QByteArray("nuovo");
    QTest::newRow("existing name, Yes: replaced") << true << true << QByteArray("nuovo");
    QTest::newRow("existing name, No: kept") << true << false << QByteArray("vecchio");
}

void TestEditorAllegati::sfoglia() {
    QFETCH(bool, esisteGia);
    QFETCH(bool, risposta);
    QFETCH(QByteArray, nellaCartella);
    const QString scelto = percorso(QStringLiteral("altrove/analisi chimica.pdf"));
    QDir().mkpath(QFileInfo(scelto).absolutePath());
    scriviFile(scelto, "nuovo");
    if (esisteGia) {
        QDir().mkpath(allegati());
        scriviFile(allegati() + QStringLiteral("analisi chimica.pdf"), "vecchio");
    }
    TfrmAllegaCartella f(nullptr, nullptr);
    DialoghiFile::Test::accoda(scelto);
    // A reply is queued only when the question is expected. The new-name row must show no message
    // at all.
    if (esisteGia)
        Messaggi::Test::accoda(risposta ? Risposta::Si : Risposta::No);
    QTest::mouseClick(f.btnSfoglia01, Qt::LeftButton);
    const auto richieste = DialoghiFile::Test::richieste();
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste[0].titolo, QStringLiteral("Selezionare il file da allegare:"));
    QCOMPARE(richieste[0].filtro, QStringLiteral("Tutti i file (*.*)"));
    QCOMPARE(messaggi(), (esisteGia ? QList<Mostrato>{{Tipo::Conferma, Domanda}} : QList<Mostrato>{}));
    // The slot shows the name even when the answer is No, in which case the old file stays in
    // place.
    QCOMPARE(f.txtFile01->text(), QStringLiteral("analisi chimica.pdf")); // the slot names it either way
    QVERIFY(f.btnApri01->isEnabled());
    QCOMPARE(leggiFile(allegati() + QStringLiteral("analisi chimica.pdf")), nellaCartella);
    // Exactly one file must be in the folder, so neither a duplicate nor a leftover temporary copy
    // is allowed.
    QCOMPARE(QDir(allegati()).entryList(QDir::Files), QStringList{QStringLiteral("analisi chimica.pdf")});

    // A cancelled dialog changes nothing and asks nothing.
    DialoghiFile::Test::accoda(QString());
    QTest::mouseClick(f.btnSfoglia01, Qt::LeftButton);
    DialoghiFile::Test::richieste();
    QCOMPARE(f.txtFile01->text(), QStringLiteral("analisi chimica.pdf"));
}

// The document picked from the attachments folder itself survives, and no question is asked.
void TestEditorAllegati::sceltoDallaCartellaStessa() {
    QDir().mkpath(allegati());
    const QString documento = allegati() + QStringLiteral("ricevuta.pdf");
    scriviFile(documento, "ricevuta d'acquisto");
    TfrmAllegaCartella f(nullptr, nullptr);
    // Picking the file that already sits in the folder must not trigger the overwrite question,
    // and the copy must not damage the file's content.
    DialoghiFile::Test::accoda(documento);
    QTest::mouseClick(f.btnSfoglia02, Qt::LeftButton);
    DialoghiFile::Test::richieste();
    QCOMPARE(messaggi(), QList<Mostrato>{});
    QCOMPARE(f.txtFile02->text(), QStringLiteral("ricevuta.pdf"));
    QCOMPARE(leggiFile(documento), QByteArray("ricevuta d'acquisto"));
}

void TestEditorAllegati::apriConPercorsoTraVirgolette() {
    TfrmAllegaCartella f(nullptr, nullptr);
    // Only the third slot has a name, with spaces around it, so the third "Apri" opens that name
    // trimmed.
    f.subMostraAllegati({{{}, {}, {QStringLiteral(" foto del sito.jpg "), {}}}});
    QTest::mouseClick(f.btnApri03, Qt::LeftButton);
    // The opened path is the attachments folder plus the trimmed name, wrapped in double quotes
    // because the name contains spaces.
    QCOMPARE(TMisc::aperti(), QStringList{u'"' + allegati() + QStringLiteral("foto del sito.jpg\"")});
}

// Clearing a slot and confirming, then saving: the stored name is empty, the description and the document
// stay; descriptions are stored trimmed.
void TestEditorAllegati::cancellaConfermaSalva() {
    QDir().mkpath(allegati());
    scriviFile(allegati() + QStringLiteral("doc.pdf"), "documento");
    const QString archivio = percorso(QStringLiteral("Quarzi.ima"));
    // The record holds an attachment name and description in the first slot. The file it names
    // exists, so the test can check that clearing the slot keeps the document.
    QByteArray r = Fixture::conObbligatori("Ametista");
    Fixture::campo(r, Fixture::File01, "doc.pdf");
    Fixture::campo(r, Fixture::Desc01, "Certificato");
    scriviFile(archivio, r);
    TfrmCartoline ed;
    ed.lblFile->setText(archivio);
    ed.lblNome->setText(QStringLiteral("Quarzi"));
    ed.mostra();
    // The editor only shows the record after this click, and the next check confirms that the
    // record loaded.
    QTest::mouseClick(ed.cmdAvanti, Qt::LeftButton);
    QCOMPARE(ed.lblFile01->text(), QStringLiteral("doc.pdf"));
    conFinestra(ed, [](TfrmAllegaCartella& f) {
        QTest::mouseClick(f.imgCancella01, Qt::LeftButton);
        QVERIFY(f.txtFile01->text().isEmpty());
        QVERIFY(!f.btnApri01->isEnabled());
        // Extra spaces around the new description check that "Applica" hands it back to the editor
        // trimmed.
        f.txtDesc02->setText(QStringLiteral("   Scontrino  "));
        QTest::mouseClick(f.btnApplica, Qt::LeftButton);
    });
    QCOMPARE(ed.lblFile01->text(), QString());
    QCOMPARE(ed.lblDesc01->text(), QStringLiteral("Certificato"));
    QCOMPARE(ed.lblDesc02->text(), QStringLiteral("Scontrino"));
    QTest::mouseClick(ed.cmdSalva, Qt::LeftButton);
    QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Informazione,
                                           QStringLiteral("Le modifiche apportate alla scheda "
                                                          "corrente sono state salvate in archivio.")}}));
    const QByteArray salvato = leggiFile(archivio);
    // A zero length byte stores the cleared name as an empty string.
    QCOMPARE(salvato.at(Fixture::File01), '\0');
    // The value is 1 length byte plus the 11 letters of "Certificato", which gives 12 bytes. 0x0b
    // is 11.
    QCOMPARE(salvato.mid(Fixture::Desc01, 12), QByteArray("\x0b"
                                                          "Certificato"));
    // 0x09 is the 9 letters of "Scontrino", stored without the spaces typed in the window.
    QCOMPARE(salvato.mid(Fixture::Desc02, 10), QByteArray("\x09"
                                                          "Scontrino"));
    // Clearing a slot only drops the name from the card and leaves the document on disk.
    QCOMPARE(leggiFile(allegati() + QStringLiteral("doc.pdf")), QByteArray("documento"));
}

// "Annulla" after a browse: the card keeps its values, the copied document stays in the folder.
void TestEditorAllegati::annullaDopoSfoglia() {
    const QString scelto = percorso(QStringLiteral("nota.txt"));
    scriviFile(scelto, "nota");
    TfrmCartoline ed;
    ed.lblFile01->setText(QStringLiteral("vecchio.pdf"));
    conFinestra(ed, [&](TfrmAllegaCartella& f) {
        DialoghiFile::Test::accoda(scelto);
        QTest::mouseClick(f.btnSfoglia01, Qt::LeftButton);
        DialoghiFile::Test::richieste();
        QTest::mouseClick(f.btnAnnulla, Qt::LeftButton);
    });
    QCOMPARE(ed.lblFile01->text(), QStringLiteral("vecchio.pdf"));
    // The browse already copied the file, and "Annulla" does not remove it.
    QCOMPARE(leggiFile(allegati() + QStringLiteral("nota.txt")), QByteArray("nota"));
}

void TestEditorAllegati::nomeConservatoDallaScheda_data() {
    QTest::addColumn<QString>("scelto");
    QTest::addColumn<QString>("conservato");
    // Each Cyrillic letter becomes an underscore in the stored name, while spaces and ASCII
    // characters stay.
    QTest::newRow("Cyrillic") << QStringLiteral("Сертификат кварца.pdf")
                              << QStringLiteral("__________ ______.pdf");
    // The emoji becomes a single underscore, not one for each of its two UTF-16 units.
    QTest::newRow("emoji") << QStringLiteral("ametista 💜 lucida.jpg")
                           << QStringLiteral("ametista _ lucida.jpg");
    // The longest name the file system takes; the card keeps 250 characters.
    QTest::newRow("255 characters") << QString(251, u'q') + QStringLiteral(".pdf")
                                    << QString(246, u'q') + QStringLiteral(".pdf");
}

// A name the card cannot hold as it is: the copy gets the name the card stores, the slot shows it, and
// after saving and reopening the card "Apri" points at that copy.
void TestEditorAllegati::nomeConservatoDallaScheda() {
    QFETCH(QString, scelto);
    QFETCH(QString, conservato);
    const QString sorgente = percorso(QStringLiteral("altrove/") + scelto);
    QVERIFY(QDir().mkpath(QFileInfo(sorgente).absolutePath()));
    scriviFile(sorgente, "certificato");
    const QString archivio = percorso(QStringLiteral("Quarzi.ima"));
    scriviFile(archivio, Fixture::conObbligatori("Quarzo"));
    TfrmCartoline ed;
    ed.lblFile->setText(archivio);
    ed.lblNome->setText(QStringLiteral("Quarzi"));
    ed.mostra();
    QTest::mouseClick(ed.cmdAvanti, Qt::LeftButton);
    conFinestra(ed, [&](TfrmAllegaCartella& f) {
        DialoghiFile::Test::accoda(sorgente);
        QTest::mouseClick(f.btnSfoglia02, Qt::LeftButton);
        DialoghiFile::Test::richieste();
        QCOMPARE(f.txtFile02->text(), conservato);
        QTest::mouseClick(f.btnApplica, Qt::LeftButton);
    });
    QTest::mouseClick(ed.cmdSalva, Qt::LeftButton);
    QCOMPARE(messaggi().size(), 1); // the save's confirmation
    const QByteArray record = leggiFile(archivio);
    // The length byte is read as unsigned, since names up to 250 long would come out negative as a
    // signed char.
    const int n = static_cast<unsigned char>(record.at(Fixture::File02));
    QCOMPARE(Testo::daCp1252(record.mid(Fixture::File02 + 1, n)), conservato);
    // Hidden entries are listed too, so a leftover copy under another name would show up.
    QCOMPARE(QDir(allegati()).entryList(QDir::Files | QDir::Hidden), QStringList{conservato});
    QCOMPARE(leggiFile(allegati() + conservato), QByteArray("certificato"));

    // Clearing the slot and going back to the first record means the window shows the name as read
    // from the archive, not what the editor already held.
    ed.lblFile02->clear();
    QTest::mouseClick(ed.cmdPrimo, Qt::LeftButton); // the card as the archive holds it
    conFinestra(ed, [](TfrmAllegaCartella& f) { QTest::mouseClick(f.btnApri02, Qt::LeftButton); });
    const QStringList aperti = TMisc::aperti();
    QCOMPARE(aperti.size(), 1);
    // Strips the surrounding quotes and checks that the path points at an existing file, which is
    // the renamed copy.
    QVERIFY(aperti[0].startsWith(u'"') && aperti[0].endsWith(u'"'));
    QVERIFY(QFileInfo(aperti[0].mid(1, aperti[0].size() - 2)).isFile());
}

// A large document is copied with a progress dialog in Italian, which goes away when the copy is done.
void TestEditorAllegati::copiaGrandeConAvanzamento() {
    const QString sorgente = fileGrande(QStringLiteral("campione.tif"));
    QVERIFY(!sorgente.isEmpty());
    TfrmAllegaCartella f(nullptr, nullptr);
    int passi = 0;
    // The observer is called at each progress step and checks the dialog's parent, visibility,
    // title, label and cancel button each time.
    OsservaAvanzamento osserva([&](QProgressDialog& d) {
        ++passi;
        QCOMPARE(d.parentWidget(), &f);
        QVERIFY(d.isVisible());
        QCOMPARE(d.windowTitle(), QStringLiteral(" Copia del documento"));
        QCOMPARE(d.labelText(), QStringLiteral("Copia di \"campione.tif\" nella cartella dei documenti "
                                               "allegati in corso..."));
        auto* annulla = d.findChild<QPushButton*>();
        QVERIFY(annulla);
        QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
    });
    DialoghiFile::Test::accoda(sorgente);
    QTest::mouseClick(f.btnSfoglia01, Qt::LeftButton);
    DialoghiFile::Test::richieste();
    // More than one call shows the dialog was updated as the copy went on, not shown only once.
    QVERIFY(passi > 1);
    // The dialog is gone from the window's children once the copy ends.
    QVERIFY(!f.findChild<QProgressDialog*>());
    QCOMPARE(f.txtFile01->text(), QStringLiteral("campione.tif"));
    // The size is compared first, so a truncated copy fails here before the full byte comparison.
    QCOMPARE(QFileInfo(allegati() + QStringLiteral("campione.tif")).size(), QFileInfo(sorgente).size());
    QCOMPARE(leggiFile(allegati() + QStringLiteral("campione.tif")), leggiFile(sorgente));
}

void TestEditorAllegati::copiaGrandeAnnullata_data() {
    QTest::addColumn<bool>("esisteGia");
    QTest::newRow("new name") << false;
    QTest::newRow("existing name, Yes") << true;
}

// Cancelling the progress dialog copies nothing, shows no message, leaves no temporary file, keeps a
// document it would have replaced, and gives the slot back its previous name.
void TestEditorAllegati::copiaGrandeAnnullata() {
    QFETCH(bool, esisteGia);
    const QString sorgente = fileGrande(QStringLiteral("campione.tif"));
    QVERIFY(!sorgente.isEmpty());
    if (esisteGia) {
        QDir().mkpath(allegati());
        scriviFile(allegati() + QStringLiteral("campione.tif"), "vecchio");
        Messaggi::Test::accoda(Risposta::Si);
    }
    TfrmAllegaCartella f(nullptr, nullptr);
    // Gives the first slot a previous name, which must come back after the cancel.
    f.subMostraAllegati({{{QStringLiteral("scheda.pdf"), {}}, {}, {}}});
    int passi = 0;
    OsservaAvanzamento osserva([&](QProgressDialog& d) {
        ++passi;
        // Cancels at the first step, so the observer runs only once.
        d.findChild<QPushButton*>()->click();
    });
    DialoghiFile::Test::accoda(sorgente);
    QTest::mouseClick(f.btnSfoglia01, Qt::LeftButton);
    DialoghiFile::Test::richieste();
    QCOMPARE(passi, 1);
    // When the name already exists, the question is asked before copying, and the Yes queued above
    // is used up.
    QCOMPARE(messaggi(), (esisteGia ? QList<Mostrato>{{Tipo::Conferma, Domanda}} : QList<Mostrato>{}));
    QCOMPARE(f.txtFile01->text(), QStringLiteral("scheda.pdf"));
    // Hidden and system entries are listed too, so any temporary file left by the cancelled copy
    // is caught.
    const auto tutto = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(allegati()).entryList(tutto),
             esisteGia ? QStringList{QStringLiteral("campione.tif")} : QStringList{});
    if (esisteGia)
        QCOMPARE(leggiFile(allegati() + QStringLiteral("campione.tif")), QByteArray("vecchio"));
}

// QTEST_MAIN builds the application object that widgets need and runs every private slot in order.
QTEST_MAIN(TestEditorAllegati)
#include "test_editor_allegati.moc"
