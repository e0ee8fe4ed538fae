/*
 * Exercises the login window TfrmPassword and the change window TfrmCambiaPassword by typing into
 * and clicking their controls. Through TCatena it also covers the hand-over between them. Each
 * test checks the signals emitted, the messages in messaggi(), the fields' texts, which control
 * has the focus, the focus frames and the store's bytes on disk. Stores are written before a
 * window is built, and the expected texts are held here word for word.
 */
#include "Controlli.h"
#include "TestSupport.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "access/PasswordStore.h"
#include "app/Avvio.h"
#include "app/Catena.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using Messaggi::Mostrato;
using Messaggi::Tipo;

// The login and password-change windows, driven through their controls.
class TestAccessFinestre : public TestGeodario {
    Q_OBJECT
private slots:
    void login_data();
    void login();
    void loginSoloSpazi();
    void loginErroreLettura();
    void loginTastiEComandi();
    void cambio_data();
    void cambio();
    void cambioInvioEFuoco();
    void cambioOkAbilitato();
    void chiudiTornaAlLogin();
    void cambioPoiLogin();
};

namespace {

// Installed stores written from the file layout; the values are the scrambled normal forms.
const QByteArray iniziale("[Accesso]\r\nValore=63135A1459D810E354EC84705942\r\n"); // GHIANDOLAVERDE
const QByteArray ematite("[Accesso]\r\nValore=ED2E206FC9CD50\r\n");                // ÉMATITE
// Q is no hexadecimal digit, so this store cannot be read.
const QByteArray nonEsadecimale("[Accesso]\r\nValore=63135AQQ\r\n");

// Every expected message is compared word for word with what the windows show.
const QString errata = QStringLiteral("Attenzione: password errata.");
const QString erroreLettura =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                   "lettura della password. Si consiglia di reinstallare il software.");
const QString erroreModifica =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                   "modifica della password. Si consiglia di reinstallare il software.");
const QString vecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
const QString nonConfermata =
    QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                   "E' necessario reinserire entrambi i valori.");
const QString nonAmmessa =
    QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi oppure è troppo lunga.");
const QString completata = QStringLiteral("Modifica della password completata con successo.");

// A list holding just one message of the plain kind.
QList<Mostrato> semplice(const QString& testo) {
    return {{Tipo::Semplice, testo}};
}

// The application's focus widget, meaningful only once the window is active.
QWidget* fuoco() {
    return QApplication::focusWidget();
}

} // namespace

// The rows expect case to be ignored for plain letters, É and é to differ, blanks at the ends to
// be dropped and a blank inside to count.
void TestAccessFinestre::login_data() {
    QTest::addColumn<QByteArray>("archivio"); // empty: no store file
    QTest::addColumn<QString>("digitata");
    QTest::addColumn<bool>("invio"); // Enter in the field, otherwise a click on OK
    QTest::addColumn<bool>("accettata");
    QTest::newRow("lower case") << iniziale << "ghiandolaverde" << true << true;
    QTest::newRow("upper case") << iniziale << "GHIANDOLAVERDE" << false << true;
    QTest::newRow("mixed case") << iniziale << "GhiandolaVERDE" << true << true;
    QTest::newRow("blanks around") << iniziale << "   ghiandolaverde  " << false << true;
    QTest::newRow("blank inside") << iniziale << "ghiandola verde" << true << false;
    QTest::newRow("one letter short") << iniziale << "ghiandolaverd" << false << false;
    QTest::newRow("accent in its case") << ematite << QStringLiteral("Ématite") << true << true;
    QTest::newRow("accent in the other case") << ematite << QStringLiteral("ématite") << true << false;
    // With no store file, even the installed password is refused with the plain wrong-password
    // message.
    QTest::newRow("no store") << QByteArray() << "ghiandolaverde" << false << false;
}

void TestAccessFinestre::login() {
    QFETCH(QByteArray, archivio);
    QFETCH(QString, digitata);
    QFETCH(bool, invio);
    QFETCH(bool, accettata);
    // An empty archivio writes no file, so the store is missing.
    if (!archivio.isEmpty())
        scriviFile(PercorsoArchivioPassword(), archivio);
    TfrmPassword w;
    QSignalSpy entra(&w, &TfrmPassword::accessoConsentito);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The password field has the focus as soon as the window is active.
    QCOMPARE(fuoco(), w.txtPassword);

    digita(w.txtPassword, digitata);
    // Any non-blank text enables OK.
    QVERIFY(w.cmdOK->isEnabled());
    if (invio)
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
    else
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);

    // Accepted means exactly one accessoConsentito and no message. Refused means the error, an
    // emptied field, OK disabled and the focus back in the field.
    QCOMPARE(entra.count(), accettata ? 1 : 0);
    if (accettata) {
        QVERIFY(messaggi().isEmpty());
    } else {
        QCOMPARE(messaggi(), semplice(errata));
        QVERIFY(w.txtPassword->text().isEmpty());
        QVERIFY(!w.cmdOK->isEnabled());
        QCOMPARE(fuoco(), w.txtPassword);
    }
}

// Blank input keeps OK disabled. Neither Return, Enter nor a click on the disabled OK shows a
// message or lets the user in, and the blanks stay in the field.
void TestAccessFinestre::loginSoloSpazi() {
    scriviFile(PercorsoArchivioPassword(), iniziale);
    TfrmPassword w;
    QSignalSpy entra(&w, &TfrmPassword::accessoConsentito);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!w.cmdOK->isEnabled());
    QTest::keyClicks(w.txtPassword, QStringLiteral("   "));
    QVERIFY(!w.cmdOK->isEnabled());
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
    QTest::keyClick(w.txtPassword, Qt::Key_Enter);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(messaggi().isEmpty());
    QCOMPARE(entra.count(), 0);
    QCOMPARE(w.txtPassword->text(), QStringLiteral("   "));

    // One non-blank character enables OK, and deleting it disables OK again.
    QTest::keyClick(w.txtPassword, Qt::Key_X);
    QVERIFY(w.cmdOK->isEnabled());
    QTest::keyClick(w.txtPassword, Qt::Key_Backspace);
    QVERIFY(!w.cmdOK->isEnabled());
}

// An unreadable store gives the reading error instead of the wrong-password message.
void TestAccessFinestre::loginErroreLettura() {
    scriviFile(PercorsoArchivioPassword(), nonEsadecimale);
    TfrmPassword w;
    QSignalSpy entra(&w, &TfrmPassword::accessoConsentito);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtPassword, QStringLiteral("ghiandolaverde"));
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
    QCOMPARE(messaggi(), semplice(erroreLettura));
    QCOMPARE(entra.count(), 0);
    QCOMPARE(w.txtPassword->text(), QStringLiteral("ghiandolaverde")); // left as typed
}

void TestAccessFinestre::loginTastiEComandi() {
    TfrmPassword w;
    QSignalSpy cambia(&w, &TfrmPassword::cambiaPassword);
    QSignalSpy esci(&w, &TfrmPassword::esci);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // effPassword is the focus frame: 4 pixels larger than the field on each side, and shown only
    // while the field has the focus.
    auto* eff = controllo<QWidget>(&w, "effPassword");
    QVERIFY(eff->isVisible());
    QCOMPARE(eff->geometry(), w.txtPassword->geometry().adjusted(-4, -4, 4, 4));
    QVERIFY(controllo<QLabel>(&w, "lblRigo05")->isVisible());
    // lblMemory starts hidden.
    QVERIFY(!w.lblMemory->isVisible());

    QTest::keyClicks(w.txtPassword, QStringLiteral("x"));
    // With text typed, OK is enabled and joins the tab order: OK, Esci, the change button, then
    // back to the field.
    const QList<QWidget*> ordine{w.cmdOK, w.cmdEsci, w.btnCambiaPassword, w.txtPassword};
    for (QWidget* atteso : ordine) {
        QTest::keyClick(fuoco(), Qt::Key_Tab);
        QCOMPARE(fuoco(), atteso);
        QCOMPARE(eff->isVisible(), atteso == w.txtPassword);
    }

    // The change button emits only cambiaPassword. Esci emits esci and hides the window, and
    // neither shows a message.
    QTest::mouseClick(w.btnCambiaPassword, Qt::LeftButton);
    QCOMPARE(cambia.count(), 1);
    QCOMPARE(esci.count(), 0);
    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);
    QCOMPARE(esci.count(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(messaggi().isEmpty());
}

// Each row gives the message, the stored password afterwards and, when the window stays open,
// which fields are emptied and where the focus lands. An empty campoFuoco marks a change that
// closes the window.
void TestAccessFinestre::cambio_data() {
    QTest::addColumn<QByteArray>("archivio"); // empty: no store file
    QTest::addColumn<QString>("vecchia");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QString>("conferma");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("memorizzata");  // what the store holds afterwards
    QTest::addColumn<QStringList>("svuotati"); // fields emptied; none when the window closed
    QTest::addColumn<QString>("campoFuoco");   // empty when the window closed
    const QString g = QStringLiteral("GHIANDOLAVERDE");
    const QStringList nuove{"txtPasswordNew", "txtConferma"};
    // Blanks at the ends of the new password and the confirmation are dropped before comparing and
    // storing: " Quarzo Rosa " and "Quarzo Rosa  " match and store QUARZO ROSA.
    QTest::newRow("changed") << iniziale << "ghiandolaverde"
                             << " Quarzo Rosa "
                             << "Quarzo Rosa  " << completata << "QUARZO ROSA" << QStringList() << "";
    QTest::newRow("old in upper case, new equal to old")
        << iniziale << "GHIANDOLAVERDE"
        << "ghiandolaverde"
        << "ghiandolaverde" << completata << g << QStringList() << "";
    QTest::newRow("accents kept") << iniziale << "ghiandolaverde" << QStringLiteral("Ématite")
                                  << QStringLiteral("Ématite") << completata << QStringLiteral("ÉMATITE")
                                  << QStringList() << "";
    // 1000 characters are accepted and the 1001-character row below is refused.
    QTest::newRow("1000 characters") << iniziale << "ghiandolaverde" << QString(1000, u'q')
                                     << QString(1000, u'q') << completata << QString(1000, u'Q')
                                     << QStringList() << "";
    // A wrong old password empties only the old field and puts the focus there. The store keeps
    // its value.
    QTest::newRow("wrong old") << iniziale << "ghiandola"
                               << "quarzo"
                               << "quarzo" << vecchiaErrata << g << QStringList{"txtPasswordOld"}
                               << "txtPasswordOld";
    // A missing store gives the wrong-old-password message, not the change error.
    QTest::newRow("no store") << QByteArray() << "ghiandolaverde"
                              << "quarzo"
                              << "quarzo" << vecchiaErrata << "" << QStringList{"txtPasswordOld"}
                              << "txtPasswordOld";
    // The confirmation is compared with its case, although the stored form is upper-cased. A
    // mismatch empties both new fields and focuses the new one.
    QTest::newRow("confirmation in another case")
        << iniziale << "ghiandolaverde"
        << "quarzo"
        << "QUARZO" << nonConfermata << g << nuove << "txtPasswordNew";
    QTest::newRow("confirmation differs") << iniziale << "ghiandolaverde"
                                          << "quarzo"
                                          << "quarzi" << nonConfermata << g << nuove << "txtPasswordNew";
    // € lies outside Latin-1, so the new password is refused and the store keeps GHIANDOLAVERDE.
    QTest::newRow("character above Latin-1")
        << iniziale << "ghiandolaverde" << QStringLiteral("quarzo€") << QStringLiteral("quarzo€")
        << nonAmmessa << g << nuove << "txtPasswordNew";
    QTest::newRow("1001 characters") << iniziale << "ghiandolaverde" << QString(1001, u'q')
                                     << QString(1001, u'q') << nonAmmessa << g << nuove << "txtPasswordNew";
    // An unreadable store gives the change error. Every field keeps its text and the focus stays
    // on OK.
    QTest::newRow("unreadable store") << nonEsadecimale << "ghiandolaverde"
                                      << "quarzo"
                                      << "quarzo" << erroreModifica << QString() << QStringList() << "cmdOK";
}

void TestAccessFinestre::cambio() {
    QFETCH(QByteArray, archivio);
    QFETCH(QString, vecchia);
    QFETCH(QString, nuova);
    QFETCH(QString, conferma);
    QFETCH(QString, messaggio);
    QFETCH(QString, memorizzata);
    QFETCH(QStringList, svuotati);
    QFETCH(QString, campoFuoco);
    if (!archivio.isEmpty())
        scriviFile(PercorsoArchivioPassword(), archivio);

    TfrmCambiaPassword w;
    QSignalSpy chiusa(&w, &TFinestraCatena::chiusa);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(fuoco(), w.txtPasswordOld);
    const QList<std::pair<QLineEdit*, QString>> campi{
        {w.txtPasswordOld, vecchia}, {w.txtPasswordNew, nuova}, {w.txtConferma, conferma}};
    // Each field takes the focus before typing, so its focus handling runs as it would for a user.
    for (const auto& [campo, testo] : campi) {
        campo->setFocus();
        digita(campo, testo);
    }
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);

    QCOMPARE(messaggi(), semplice(messaggio));
    // The unreadable store is checked byte for byte, since LeggiPassword cannot read it; the
    // others are checked through LeggiPassword.
    if (archivio == nonEsadecimale)
        QCOMPARE(leggiFile(PercorsoArchivioPassword()), archivio);
    else
        QCOMPARE(LeggiPassword(), std::optional<QString>(memorizzata));
    // Rows that close the window emit chiusa once, and nothing more is checked for them.
    if (campoFuoco.isEmpty()) {
        QCOMPARE(chiusa.count(), 1);
        QVERIFY(!w.isVisible());
        return;
    }
    QCOMPARE(chiusa.count(), 0);
    QVERIFY(w.isVisible());
    for (const auto& [campo, testo] : campi)
        QCOMPARE(campo->text(), svuotati.contains(campo->objectName()) ? QString() : testo);
    QCOMPARE(fuoco(), w.findChild<QWidget*>(campoFuoco));
}

// Return in each of the three fields, twice round: the first round types the texts, the second
// only presses Return while OK is already enabled.
void TestAccessFinestre::cambioInvioEFuoco() {
    scriviFile(PercorsoArchivioPassword(), iniziale);
    TfrmCambiaPassword w;
    QSignalSpy chiusa(&w, &TFinestraCatena::chiusa);
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QList<QLineEdit*> anello{w.txtPasswordOld, w.txtPasswordNew, w.txtConferma};
    const QList<QWidget*> cornici{controllo<QWidget>(&w, "effPasswordOld"),
                                  controllo<QWidget>(&w, "effPasswordNew"),
                                  controllo<QWidget>(&w, "effConferma")};
    const QStringList testi{"ghiandolaverde", "quarzo", "quarzo"};
    // Enter walks the ring, even with everything ready for a change, and never starts it.
    for (int giro = 0; giro < 2; ++giro) {
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fuoco(), anello[i]);
            // Exactly one focus frame shows at a time: the focused field's.
            for (int j = 0; j < 3; ++j)
                QCOMPARE(cornici[j]->isVisible(), i == j);
            if (giro == 0)
                QTest::keyClicks(anello[i], testi[i]);
            QTest::keyClick(anello[i], Qt::Key_Return);
        }
    }
    QVERIFY(w.cmdOK->isEnabled());
    QVERIFY(messaggi().isEmpty());
    QCOMPARE(chiusa.count(), 0);
    // The store still holds the initial bytes.
    QCOMPARE(leggiFile(PercorsoArchivioPassword()), iniziale);

    // After the second round the focus is back on the old field. Tab then goes to the new field,
    // the confirmation, Esci, OK and round to the old field, so Esci comes before OK.
    const QList<QWidget*> tab{w.txtPasswordNew, w.txtConferma, w.cmdEsci, w.cmdOK, w.txtPasswordOld};
    for (QWidget* atteso : tab) {
        QTest::keyClick(fuoco(), Qt::Key_Tab);
        QCOMPARE(fuoco(), atteso);
    }
    // With the focus back on the old field, only its frame shows.
    for (QWidget* c : cornici)
        QCOMPARE(c->isVisible(), c == cornici[0]);
}

// OK needs all three fields non-blank. Blanks in the confirmation don't count, and emptying the
// old field disables OK again.
void TestAccessFinestre::cambioOkAbilitato() {
    TfrmCambiaPassword w;
    w.mostra();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!w.cmdOK->isEnabled());
    QTest::keyClicks(w.txtPasswordOld, QStringLiteral("a"));
    QTest::keyClicks(w.txtPasswordNew, QStringLiteral("b"));
    QVERIFY(!w.cmdOK->isEnabled());
    QTest::keyClicks(w.txtConferma, QStringLiteral("  "));
    QVERIFY(!w.cmdOK->isEnabled());
    QTest::keyClicks(w.txtConferma, QStringLiteral("b"));
    QVERIFY(w.cmdOK->isEnabled());
    w.txtPasswordOld->setFocus();
    QTest::keyClick(w.txtPasswordOld, Qt::Key_Backspace);
    QVERIFY(!w.cmdOK->isEnabled());
}

// Esci in the change window hides it and brings back the login. The login's field and lblMemory
// are emptied, OK is disabled, the focus is in the field and the store is unchanged.
void TestAccessFinestre::chiudiTornaAlLogin() {
    scriviFile(PercorsoArchivioPassword(), iniziale);
    TCatena c;
    c.avvia();
    TfrmPassword* login = c.frmPassword();
    TfrmCambiaPassword* cambio = c.frmCambiaPassword();
    QVERIFY(QTest::qWaitForWindowActive(login));
    QTest::keyClicks(login->txtPassword, QStringLiteral("iniziata"));
    QTest::mouseClick(login->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(cambio->isVisible());
    QVERIFY(!login->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(cambio));
    QCOMPARE(fuoco(), cambio->txtPasswordOld);

    // Text goes into every field so the reopening below shows that Esci discards it.
    for (QLineEdit* t : {cambio->txtPasswordOld, cambio->txtPasswordNew, cambio->txtConferma})
        QTest::keyClicks(t, QStringLiteral("resto"));
    QTest::mouseClick(controllo<QPushButton>(cambio, "cmdEsci"), Qt::LeftButton);
    QVERIFY(!cambio->isVisible());
    QVERIFY(login->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(login));
    QVERIFY(login->txtPassword->text().isEmpty());
    QVERIFY(login->lblMemory->text().isEmpty());
    QCOMPARE(fuoco(), login->txtPassword);
    QVERIFY(!login->cmdOK->isEnabled());
    QCOMPARE(leggiFile(PercorsoArchivioPassword()), iniziale);

    // Opened again, the change window starts empty.
    QTest::mouseClick(login->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(cambio));
    for (QLineEdit* t : {cambio->txtPasswordOld, cambio->txtPasswordNew, cambio->txtConferma})
        QVERIFY(t->text().isEmpty());
    QVERIFY(!cambio->cmdOK->isEnabled());
    QVERIFY(messaggi().isEmpty());
}

// A successful change closes the change window and returns to the login. The old password is then
// refused and the new one accepted, which hides the login and shows frmAvvio.
void TestAccessFinestre::cambioPoiLogin() {
    scriviFile(PercorsoArchivioPassword(), iniziale);
    TCatena c;
    c.avvia();
    TfrmPassword* login = c.frmPassword();
    TfrmCambiaPassword* cambio = c.frmCambiaPassword();
    QVERIFY(QTest::qWaitForWindowActive(login));
    QTest::mouseClick(login->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(cambio));
    QTest::keyClicks(cambio->txtPasswordOld, QStringLiteral("ghiandolaverde"));
    QTest::keyClicks(cambio->txtPasswordNew, QStringLiteral("Pirite Dorata"));
    QTest::keyClicks(cambio->txtConferma, QStringLiteral("Pirite Dorata"));
    QTest::mouseClick(cambio->cmdOK, Qt::LeftButton);
    QCOMPARE(messaggi(), semplice(completata));
    QVERIFY(!cambio->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(login));
    QCOMPARE(fuoco(), login->txtPassword);
    QVERIFY(login->txtPassword->text().isEmpty());

    QTest::keyClicks(login->txtPassword, QStringLiteral("ghiandolaverde"));
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    QCOMPARE(messaggi(), semplice(errata));
    QVERIFY(login->isVisible());

    // Case is ignored at login, so the inverted spelling still matches.
    QTest::keyClicks(login->txtPassword, QStringLiteral("pIRITE dORATA"));
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    QVERIFY(messaggi().isEmpty());
    QVERIFY(!login->isVisible());
    QVERIFY(c.frmAvvio()->isVisible());
}

QTEST_MAIN(TestAccessFinestre)
#include "test_access_finestre.moc"
