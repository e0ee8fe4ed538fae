/*
 * Runs a table of fault cases against the card editor window and the catalogue, password and
 * export dialogs, one user action per row. guasti_data lists each fault and action with the
 * expected outcome: the message type and text, whether the archive bytes change, the record count
 * and the position label. guasti fills the program folder with an archive of six cards (five for
 * the shortened case), a stored password, a noisy photo and an earlier export. It opens the
 * editor, puts it on a card and loads the photo, then applies the fault and clicks the action. It
 * checks that exactly one message resulted, and that the archive, the password store and the
 * folder listing match the row. The size-limit faults last only while the action runs.
 */
#include "Controlli.h"
#include "LimiteFile.h"
#include "TestSupport.h"

#include "access/CambiaPassword.h"
#include "access/PasswordStore.h"
#include "catalog/CreaCatalogo.h"
#include "editor/Cartoline.h"
#include "output/ExpCartoline.h"
#include "storage/Archivio.h"
#include "storage/CartellaProgramma.h"
#include "storage/Scheda.h"
#include "ui/DialoghiFile.h"
#include "ui/RiquadroFoto.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using Messaggi::Mostrato;
using Messaggi::Tipo;

// The fault table: each row breaks the files under a window in one way, runs one user action through
// the window's controls, and checks what must hold afterwards. Runs unprivileged: for root no file or
// folder is read-only.
class TestGuasti : public TestGeodario {
    Q_OBJECT
private slots:
    // A failing check here stops the whole run before any row starts.
    void initTestCase() { QVERIFY2(geteuid() != 0, "fault tests must not run as root"); }
    void guasti_data();
    void guasti();
};

namespace {

// Each value picks one branch of the fault switch in guasti, applied after the editor is set up
// and before the action.
enum class Guasto {
    ArchivioSolaLettura, // the archive file is read-only
    ArchivioCancellato,  // deleted while the editor shows card 2
    // Only in this case is the archive written with five records, so cmdUltimo lands on card 5
    // before the file is cut.
    ArchivioAccorciato,  // cut to 3 records by another program while card 5 is shown
    // The limit is the archive's size at the moment of the fault: appending cannot fit, but
    // overwriting a record in place can.
    DiscoPieno,          // no file may grow beyond its size
    SpazioSoloScheda,    // room for the record, not for the photos
    CartellaSolaLettura, // the program folder is read-only
};

// Each value clicks one control in the action switch. SalvaNuova and SalvaEsistente both click
// cmdSalva; they differ only in the setup, which is a new card for one and card 2 for the other.
enum class Azione {
    Primo,
    Ultimo,
    Avanti,
    Indietro,
    SalvaNuova,
    SalvaEsistente,
    CreaCatalogo,
    CambiaPassword,
    Esporta
};

// Expected texts are matched with startsWith against the shown text, so the line breaks must match
// exactly, and longer texts that begin this way also pass.
const QString Archivio =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                   "installazione del programma.");
const QString Inserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString Modificata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString Vuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
// The shown text continues after the colon; only this prefix is compared.
const QString CreazioneFallita = QStringLiteral("Impossibile creare il file dell'archivio: ");
const QString NonEsportato = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia già aperto.");
const QString ErrorePassword = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                                              "modifica della password. Si consiglia di reinstallare il "
                                              "software.");

// Builds quante records back to back, each exactly DimensioneScheda bytes, titled "Scheda 1" to
// "Scheda N", with the three other fields set to "1999". For example, 6 gives 6 * DimensioneScheda
// bytes.
QByteArray schede(int quante) {
    QByteArray dati;
    for (int i = 1; i <= quante; ++i) {
        TScheda s;
        s.impostaTesto(Campo::Titolo, QStringLiteral("Scheda %1").arg(i));
        for (Campo c : {Campo::Tipologia, Campo::Editore, Campo::Anno})
            s.impostaTesto(c, QStringLiteral("1999"));
        dati.append(s.byte.data(), DimensioneScheda);
    }
    return dati;
}

// A noisy picture: its JPEG is far larger than a record.
QByteArray fotoRumorosa() {
    // The fixed seed makes the same pixels, and so the same JPEG, on every run.
    QImage img(400, 300, QImage::Format_RGB32);
    QRandomGenerator g(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, g.generate());
    // The encoded JPEG bytes land in out through the buffer; the result of write is not checked.
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "jpeg").write(img);
    return out;
}

} // namespace

// One row per fault and action pair, read back by QFETCH in guasti in the same column order.
void TestGuasti::guasti_data() {
    QTest::addColumn<Guasto>("guasto");
    QTest::addColumn<Azione>("azione");
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("messaggio"); // the box's text starts with it
    QTest::addColumn<bool>("invariato");    // the archive's bytes are as before the action
    QTest::addColumn<int>("recordDopo");    // whole records in the archive afterwards, nothing more
    QTest::addColumn<QString>("posizione"); // lblPosizione afterwards

    using G = Guasto;
    using A = Azione;
    // These five actions share one expectation: an error, the bytes untouched, six records, and
    // the label still on card 2, so navigation does not move off the card.
    for (auto [azione, nome] : {std::pair{A::Primo, "first"},
                                {A::Ultimo, "last"},
                                {A::Avanti, "next"},
                                {A::Indietro, "previous"},
                                {A::SalvaEsistente, "save card 2"}})
        QTest::addRow("read-only archive: %s", nome)
            << G::ArchivioSolaLettura << azione << Tipo::Errore << Archivio << true << 6 << "2";
    // A card not yet saved has no position, hence the empty label.
    QTest::newRow("read-only archive: save new card")
        << G::ArchivioSolaLettura << A::SalvaNuova << Tipo::Errore << Archivio << true << 6 << "";
    // The deleted archive reads as empty: the message says there are no cards, zero records remain
    // and the label clears.
    QTest::newRow("archive deleted: next")
        << G::ArchivioCancellato << A::Avanti << Tipo::Informazione << Vuoto << true << 0 << "";
    // Saving card 2 into the missing file fails and does not recreate it; the size stays 0 and the
    // label keeps 2.
    QTest::newRow("archive deleted: save card 2")
        << G::ArchivioCancellato << A::SalvaEsistente << Tipo::Errore << Archivio << true << 0 << "2";
    // Card 5 lies past the three records left, so saving it is refused rather than writing beyond
    // the end.
    QTest::newRow("archive shortened: save card 5")
        << G::ArchivioAccorciato << A::SalvaEsistente << Tipo::Errore << Archivio << true << 3 << "5";
    QTest::newRow("disk full: save new card")
        << G::DiscoPieno << A::SalvaNuova << Tipo::Errore << Archivio << true << 6 << "";
    // Overwriting card 2 does not grow the file, so the save works under the limit: the bytes
    // change but the count stays 6.
    QTest::newRow("disk full: save card 2 in place")
        << G::DiscoPieno << A::SalvaEsistente << Tipo::Informazione << Modificata << false << 6 << "2";
    // The limit leaves room for exactly one more record, so the card is appended as number 7.
    QTest::newRow("disk full: room for the record only")
        << G::SpazioSoloScheda << A::SalvaNuova << Tipo::Informazione << Inserita << false << 7 << "7";
    QTest::newRow("read-only folder: create a catalogue")
        << G::CartellaSolaLettura << A::CreaCatalogo << Tipo::Errore << CreazioneFallita << true << 6 << "2";
    // The archive file itself stays writable in a read-only folder, so the record is appended. The
    // photos, which need new files, are checked afterwards.
    QTest::newRow("read-only folder: save a new card with photos")
        << G::CartellaSolaLettura << A::SalvaNuova << Tipo::Informazione << Inserita << false << 7 << "7";
    QTest::newRow("read-only folder: export")
        << G::CartellaSolaLettura << A::Esporta << Tipo::Semplice << NonEsportato << true << 6 << "2";
    QTest::newRow("read-only folder: change the password")
        << G::CartellaSolaLettura << A::CambiaPassword << Tipo::Semplice << ErrorePassword << true << 6
        << "2";
}

// Order matters: the fixture is built and the editor positioned while everything is writable, the
// fault is applied, and only then is the action run and checked.
void TestGuasti::guasti() {
    QFETCH(Guasto, guasto);
    QFETCH(Azione, azione);
    QFETCH(Tipo, tipo);
    QFETCH(QString, messaggio);
    QFETCH(bool, invariato);
    QFETCH(int, recordDopo);
    QFETCH(QString, posizione);

    const QString archivio = percorso(QStringLiteral("Quarzi.ima"));
    // Five records in the shortened case so that the last card, 5, is later beyond the three that
    // remain.
    scriviFile(archivio, schede(guasto == Guasto::ArchivioAccorciato ? 5 : 6));
    // Read back at the end as the uppercase "GHIANDOLAVERDE".
    QVERIFY(ScriviPassword(QStringLiteral("ghiandolaverde")));
    const QString fotoCaricata = percorso(QStringLiteral("campione.jpg"));
    scriviFile(fotoCaricata, fotoRumorosa());
    const QString esportazione = percorso(QStringLiteral("Archivio_Minerali.xls"));
    // Compared at the end: no failing action may overwrite or remove the earlier export.
    scriviFile(esportazione, "the last export");

    TfrmCartoline ed;
    // The editor takes the archive path from lblFile, and lblNome gives the name also passed to
    // PercorsoFoto below.
    controllo<QLabel>(ed, "lblFile")->setText(archivio);
    controllo<QLabel>(ed, "lblNome")->setText(QStringLiteral("Quarzi"));
    ed.mostra();
    QLabel* lblPosizione = controllo<QLabel>(ed, "lblPosizione");

    // Card 2 shown (card 5, the last, for the shortened archive) or a new card; a photo loaded.
    if (azione == Azione::SalvaNuova) {
        clic(ed, "cmdNuovo");
        for (const char* c : {"txtTitolo", "txtTipologia", "txtEditore", "txtAnno"})
            controllo<QLineEdit>(ed, c)->setText(QStringLiteral("1999"));
    } else if (guasto == Guasto::ArchivioAccorciato) {
        clic(ed, "cmdUltimo");
    } else {
        clic(ed, "cmdPrimo");
        clic(ed, "cmdAvanti");
    }
    // The queued path is the answer the file dialog gives when btnCaricaFoto asks for a photo.
    DialoghiFile::Test::accoda(fotoCaricata);
    clic(ed, "btnCaricaFoto");
    DialoghiFile::Test::richieste();
    // 400 x 300 is the size fotoRumorosa draws, so the loaded photo is the sample itself.
    QCOMPARE(controllo<TRiquadroFoto>(ed, "imgFoto")->foto().immagine().size(), QSize(400, 300));
    // No message yet, so the single message checked later comes from the action alone.
    QCOMPARE(messaggi(), QList<Mostrato>{});
    const QString posizionePrima = lblPosizione->text();

    // Hidden files are included, so any leftover temporary file shows up in the final comparison.
    const QStringList filePrima = QDir(cartella()).entryList(QDir::Files | QDir::Hidden);
    const auto rwx = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The limit holds from emplace until reset after the action, so only the action runs under it.
    std::optional<LimiteFile> limite;
    switch (guasto) {
    case Guasto::ArchivioSolaLettura:
        QVERIFY(QFile::setPermissions(archivio, QFileDevice::ReadOwner));
        break;
    case Guasto::ArchivioCancellato:
        QVERIFY(QFile::remove(archivio));
        break;
    case Guasto::ArchivioAccorciato:
        QVERIFY(QFile::resize(archivio, 3 * DimensioneScheda));
        break;
    case Guasto::DiscoPieno:
        // For six records the limit is 6 * DimensioneScheda.
        limite.emplace(QFileInfo(archivio).size());
        break;
    case Guasto::SpazioSoloScheda:
        // For six records this is 7 * DimensioneScheda: the seventh record fits exactly, and the
        // photos do not.
        limite.emplace(QFileInfo(archivio).size() + DimensioneScheda);
        break;
    case Guasto::CartellaSolaLettura:
        // Without write permission on the folder, nothing in it can be created or removed, yet
        // existing files can still be opened for writing.
        QVERIFY(QFile::setPermissions(cartella(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    }
    // Read after the fault, so "unchanged" means as the fault left it: empty for the deleted
    // archive, three records for the shortened one.
    const QByteArray prima = leggiFile(archivio);
    const QByteArray passwordPrima = leggiFile(PercorsoArchivioPassword());

    switch (azione) {
    case Azione::Primo:
        clic(ed, "cmdPrimo");
        break;
    case Azione::Ultimo:
        clic(ed, "cmdUltimo");
        break;
    case Azione::Avanti:
        clic(ed, "cmdAvanti");
        break;
    case Azione::Indietro:
        clic(ed, "cmdIndietro");
        break;
    case Azione::SalvaNuova:
    case Azione::SalvaEsistente:
        clic(ed, "cmdSalva");
        break;
    // Applying with the name "Nuovo" must fail without leaving a Nuovo.ima behind.
    case Azione::CreaCatalogo: {
        TfrmCreaCatalogo crea;
        crea.mostra();
        controllo<QLineEdit>(crea, "txtFile")->setText(QStringLiteral("Nuovo"));
        clic(crea, "btnApplica");
        QVERIFY(!QFileInfo::exists(percorso(QStringLiteral("Nuovo.ima"))));
        break;
    }
    case Azione::CambiaPassword: {
        TfrmCambiaPassword cambia;
        cambia.mostra();
        controllo<QLineEdit>(cambia, "txtPasswordOld")->setText(QStringLiteral("ghiandolaverde"));
        controllo<QLineEdit>(cambia, "txtPasswordNew")->setText(QStringLiteral("ametista"));
        controllo<QLineEdit>(cambia, "txtConferma")->setText(QStringLiteral("ametista"));
        clic(cambia, "cmdOK");
        break;
    }
    case Azione::Esporta: {
        TfrmExpCartoline esporta(&ed, archivio);
        esporta.show();
        // Answers Yes to the confirmation that cmdEsporta asks first.
        Messaggi::Test::accoda(Messaggi::Risposta::Si); // "export now?"
        clic(esporta, "cmdEsporta");
        break;
    }
    }
    // Lifts the size limit before the checks read files and before the follow-up save.
    limite.reset();

    QList<Mostrato> mostrati = messaggi();
    // A confirmation box may come before the export's result; it is dropped so that only the
    // result is counted.
    if (azione == Azione::Esporta && !mostrati.isEmpty())
        QCOMPARE(mostrati.takeFirst().tipo, Tipo::Conferma);
    QCOMPARE(mostrati.size(), 1);
    QCOMPARE(mostrati[0].tipo, tipo);
    QVERIFY2(mostrati[0].testo.startsWith(messaggio), qPrintable(mostrati[0].testo));
    const QByteArray dopo = leggiFile(archivio);
    if (invariato)
        QCOMPARE(dopo, prima);
    // A whole multiple of the record size, e.g. 7 * DimensioneScheda, shows there is no partial
    // record after the last one.
    QCOMPARE(dopo.size(), qsizetype(recordDopo) * DimensioneScheda);
    QCOMPARE(lblPosizione->text(), posizione);
    // Whatever failed, the password store is as it was and still opens.
    QCOMPARE(leggiFile(PercorsoArchivioPassword()), passwordPrima);
    QCOMPARE(LeggiPassword(), std::optional<QString>(QStringLiteral("GHIANDOLAVERDE")));

    // The path of photo slot A for the card at the expected position; it is only tested in the
    // size and folder faults.
    const QString fotoA = PercorsoFoto(QStringLiteral("Quarzi"), posizione, SlotFoto::A);
    switch (guasto) {
    case Guasto::DiscoPieno:
        if (azione == Azione::SalvaNuova) {
            // Space freed: the next save works and the card gets the next number.
            QCOMPARE(lblPosizione->text(), posizionePrima);
            clic(ed, "cmdSalva");
            // Only this save's box is expected, so messaggi() must not return the earlier error
            // again.
            QCOMPARE(messaggi(), (QList<Mostrato>{{Tipo::Informazione, Inserita}}));
            QCOMPARE(lblPosizione->text(), QStringLiteral("7"));
            QCOMPARE(leggiFile(archivio).size(), 7 * DimensioneScheda);
            // The first six records are untouched by the append.
            QCOMPARE(leggiFile(archivio).left(prima.size()), prima);
        } else {
            QVERIFY(!QFileInfo::exists(fotoA)); // the photo write failed silently
        }
        break;
    case Guasto::SpazioSoloScheda:
    case Guasto::CartellaSolaLettura:
        if (azione == Azione::SalvaNuova) {
            // The record is in; the photos failed silently and both slots show their placeholders.
            QCOMPARE(dopo.left(prima.size()), prima);
            QVERIFY(!QFileInfo::exists(fotoA));
            // Both frames show a 366 x 260 image instead of the 400 x 300 photo that was loaded.
            QCOMPARE(controllo<TRiquadroFoto>(ed, "imgFoto")->foto().immagine().size(), QSize(366, 260));
            QCOMPARE(controllo<TRiquadroFoto>(ed, "imgFoto02")->foto().immagine().size(), QSize(366, 260));
        }
        // Gives the owner full rights on the folder again; for SpazioSoloScheda they were never
        // removed.
        QFile::setPermissions(cartella(), rwx);
        break;
    default:
        break;
    }
    // Nothing left behind, the last export kept.
    QCOMPARE(QDir(cartella()).entryList(QDir::Files | QDir::Hidden), filePrima);
    QCOMPARE(leggiFile(esportazione), QByteArray("the last export"));
}

QTEST_MAIN(TestGuasti)
#include "test_guasti.moc"
