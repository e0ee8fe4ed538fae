/*
 * Drives the start window's backup and restore commands end to end through their real dialogs,
 * with file-dialog answers and message-box replies queued in advance through the Test hooks of
 * DialoghiFile and Messaggi. Each test writes a small collection with scriviCollezione, marked "A"
 * or "B", so that a restored file can be told apart from the one it replaced. Modal dialogs are
 * scripted with quandoAperto, which must be armed before the click that opens them, because that
 * click does not return until the dialog closes. Each test then checks both the files on disk and
 * the messages the program showed.
 */
#include "TestSupport.h"

#include "access/Password.h"
#include "app/Avvio.h"
#include "app/Catena.h"
#include "backup/CopiaSicurezza.h"
#include "backup/FinestreBackup.h"
#include "ui/DialoghiFile.h"
#include "ui/PulsanteImmagine.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using Messaggi::Mostrato;
using Messaggi::Risposta;
using Messaggi::Tipo;

namespace {

// Builds an archive from the given number of 3646-byte blocks, each filled with one letter cycling
// from 'a' to 'z'; catalogo(3) gives 10938 bytes of a, b and c blocks, which the backup summary
// reports as 3 cards.
QByteArray catalogo(int schede) {
    QByteArray out;
    for (int i = 0; i < schede; ++i)
        out += QByteArray(3646, char('a' + i % 26));
    return out;
}

// Runs azione on the dialog of type T once it is open (its exec() blocks the click that opened it).
template <typename T> void quandoAperto(QWidget* owner, std::function<void(T*)> azione) {
    // The zero-delay timer is queued before the click, so it fires inside the nested event loop of
    // the dialog's exec(). Rejecting a dialog that the action left open lets exec() return, so the
    // test does not hang.
    QTimer::singleShot(0, owner, [owner, azione] {
        T* d = owner->findChild<T*>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        azione(d);
        if (d->isVisible())
            d->reject();
    });
}

} // namespace

// The two commands of the start window, with scripted dialogs.
class TestBackupFinestre : public TestGeodario {
    Q_OBJECT
private slots:
    void comandiNellaFinestraIniziale();
    void backup();
    void ripristino();
    void ripristinoAnnullato();
    void ripristinoTornaAllAccesso();

private:
    void scriviCollezione(const QByteArray& marca);
};

// The marca bytes go into unins000.dll, the photo and the document, so after a restore each file
// shows which collection it came from.
void TestBackupFinestre::scriviCollezione(const QByteArray& marca) {
    QDir().mkpath(percorso(QStringLiteral("Foto_Minerali")));
    QDir().mkpath(percorso(QStringLiteral("Documenti_Allegati")));
    scriviFile(percorso(QStringLiteral("Quarzi.ima")), catalogo(3));
    scriviFile(percorso(QStringLiteral("unins000.dll")), "[Accesso]\r\nValore=" + marca + "\r\n");
    scriviFile(percorso(QStringLiteral("Foto_Minerali/Quarzi_Foto_A_1.jpg")), "foto " + marca);
    scriviFile(percorso(QStringLiteral("Documenti_Allegati/a.pdf")), "documento " + marca);
}

void TestBackupFinestre::comandiNellaFinestraIniziale() {
    TfrmAvvio w;
    for (TPulsanteImmagine* b : {w.imgBackup, w.imgRipristina}) {
        QVERIFY(b->immagineValida());
        QVERIFY(!b->toolTip().isEmpty());
    }
    QCOMPARE(w.imgBackup->objectName(), QStringLiteral("imgBackup"));
    QCOMPARE(w.imgBackup->accessibleName(), QStringLiteral("Backup della collezione"));
    QCOMPARE(w.imgRipristina->accessibleName(), QStringLiteral("Ripristina un backup"));
}

// Mismatched passwords are caught before anything is written; then an encrypted backup is written into
// the chosen folder and summarised.
void TestBackupFinestre::backup() {
    scriviCollezione("A");
    QTemporaryDir dest;
    TfrmAvvio w;
    w.show();
    // The queued path answers the folder request that cmdSfoglia makes; after the dialog closes,
    // the test checks that exactly one file-dialog request was made.
    DialoghiFile::Test::accoda(dest.path());
    quandoAperto<TfrmBackup>(&w, [&](TfrmBackup* d) {
        QVERIFY(!d->txtPassword->isEnabled());
        QTest::mouseClick(d->cmdSfoglia, Qt::LeftButton);
        QCOMPARE(d->txtCartella->text(), dest.path());
        d->chkCifra->click();
        QVERIFY(d->txtPassword->isEnabled());
        // The two passwords differ only in the accented last letter, so the comparison must be on
        // the exact text.
        digita(d->txtPassword, QStringLiteral("segretà"));
        digita(d->txtConferma, QStringLiteral("segreta"));
        QTest::mouseClick(d->cmdBackup, Qt::LeftButton);
        QCOMPARE(messaggi(),
                 (QList<Mostrato>{
                     {Tipo::Avviso, QStringLiteral("Le due password non coincidono: digitarle di nuovo.")}}));
        QVERIFY(QDir(dest.path()).isEmpty());
        digita(d->txtConferma, QStringLiteral("segretà"));
        QTest::mouseClick(d->cmdBackup, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    // This click opens TfrmBackup and blocks until the scripted action has closed it, so
    // everything below runs after the dialog is gone.
    QTest::mouseClick(w.imgBackup, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 1);
    // Hidden files are counted too, so any stray file would change the count from 1.
    const QStringList zip = QDir(dest.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(zip.size(), 1);
    const QList<Mostrato> m = messaggi();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].tipo, Tipo::Informazione);
    QVERIFY2(m[0].testo.startsWith(QStringLiteral("Backup completato e controllato:\n")),
             qPrintable(m[0].testo));
    QVERIFY(m[0].testo.contains(QStringLiteral("Archivio Quarzi: 3 schede\nFoto: 1\nDocumenti allegati: 1\n"
                                               "Password: inclusa")));
    const QString file = dest.path() + u'/' + zip.first();
    // Opened without a password, the backup is reported as needing one; with the password typed
    // above it opens.
    QVERIFY(CopiaSicurezza::esamina(file, {}).serve_password);
    QVERIFY(CopiaSicurezza::esamina(file, QStringLiteral("segretà")).ok);
}

// The restore window lists the backup, asks for confirmation, and restores: the start window then asks
// the chain to go back to the login window.
void TestBackupFinestre::ripristino() {
    scriviCollezione("B");
    QTemporaryDir dest;
    // The backup holds collection B and has no password. The live collection is then overwritten
    // as A and Quarzi.ima is deleted, so a successful restore must bring back both the missing
    // archive and B's unins000.dll.
    const CopiaSicurezza::Esito b = CopiaSicurezza::crea(cartella(), dest.path(), {});
    QVERIFY(b.ok);
    scriviCollezione("A");
    QFile::remove(percorso(QStringLiteral("Quarzi.ima")));

    TfrmAvvio w;
    w.show();
    QSignalSpy ripristinato(&w, &TfrmAvvio::ripristinato);
    DialoghiFile::Test::accoda(b.percorso);
    // The single queued reply Si answers the confirmation asked after cmdRipristina, hence two
    // messages below: Conferma, then Informazione.
    Messaggi::Test::accoda(Risposta::Si);
    quandoAperto<TfrmRipristino>(&w, [&](TfrmRipristino* d) {
        QStringList righe;
        for (int i = 0; i < d->lstContenuto->count(); ++i)
            righe << d->lstContenuto->item(i)->text();
        QVERIFY2(righe.contains(QStringLiteral("Archivio Quarzi: 3 schede")), qPrintable(righe.join(u'|')));
        QVERIFY(righe.contains(QStringLiteral("Password: inclusa")));
        // The backup was made without a password, so the password field stays hidden.
        QVERIFY(!d->txtPassword->isVisibleTo(d));
        QTest::mouseClick(d->cmdRipristina, Qt::LeftButton);
    });
    QTest::mouseClick(w.imgRipristina, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 1);
    const QList<Mostrato> m = messaggi();
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].tipo, Tipo::Conferma);
    QCOMPARE(m[1].tipo, Tipo::Informazione);
    QVERIFY(m[1].testo.startsWith(QStringLiteral("Ripristino completato.")));
    QCOMPARE(ripristinato.count(), 1);
    QCOMPARE(leggiFile(percorso(QStringLiteral("Quarzi.ima"))), catalogo(3));
    QCOMPARE(leggiFile(percorso(QStringLiteral("unins000.dll"))), QByteArray("[Accesso]\r\nValore=B\r\n"));
    // A restore leaves exactly one file in the collection's Backup folder; the cancelled restore
    // below never creates that folder.
    QCOMPARE(QDir(percorso(QStringLiteral("Backup"))).entryList(QDir::Files).size(), 1);
}

// "No" to the confirmation, or no file chosen: nothing changes and the start window stays.
void TestBackupFinestre::ripristinoAnnullato() {
    scriviCollezione("B");
    QTemporaryDir dest;
    const CopiaSicurezza::Esito b = CopiaSicurezza::crea(cartella(), dest.path(), {});
    QVERIFY(b.ok);
    scriviCollezione("A");
    TfrmAvvio w;
    w.show();
    QSignalSpy ripristinato(&w, &TfrmAvvio::ripristinato);
    // The first click gets an empty file answer, so it opens no restore window and returns without
    // a quandoAperto handler. The second click gets the backup path and a No reply.
    DialoghiFile::Test::accoda(QString());
    QTest::mouseClick(w.imgRipristina, Qt::LeftButton);
    DialoghiFile::Test::accoda(b.percorso);
    Messaggi::Test::accoda(Risposta::No);
    quandoAperto<TfrmRipristino>(
        &w, [&](TfrmRipristino* d) { QTest::mouseClick(d->cmdRipristina, Qt::LeftButton); });
    QTest::mouseClick(w.imgRipristina, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 2);
    // The one message is the refused confirmation; no completion notice follows it.
    QCOMPARE(messaggi().size(), 1);
    QCOMPARE(ripristinato.count(), 0);
    QCOMPARE(leggiFile(percorso(QStringLiteral("unins000.dll"))), QByteArray("[Accesso]\r\nValore=A\r\n"));
    QVERIFY(!QFile::exists(percorso(QStringLiteral("Backup"))));
}

void TestBackupFinestre::ripristinoTornaAllAccesso() {
    // TCatena links the windows: granting access shows the start window, and that window's
    // ripristinato signal brings back the password window and hides the start window.
    TCatena c;
    c.avvia();
    emit c.frmPassword()->accessoConsentito();
    QVERIFY(c.frmAvvio()->isVisible());
    emit c.frmAvvio()->ripristinato();
    QVERIFY(c.frmPassword()->isVisible());
    QVERIFY(!c.frmAvvio()->isVisible());
}

QTEST_MAIN(TestBackupFinestre)
#include "test_backup_finestre.moc"
