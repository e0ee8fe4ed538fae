/*
 * Checks the about and splash dialogs: their fixed size and bare title bar, the fonts and colours
 * of the link and close button, and that every image and icon is visible, named for accessibility,
 * inside the dialog and valid. It also checks what clicking the link or its image hands to the
 * desktop. The data-driven tests build each dialog directly and compare it against one row per
 * dialog. The last two tests open each dialog through its static mostra entry with an owner and
 * inspect it while it runs modally, using esamina, which schedules its check before the blocking
 * call and closes the dialog afterwards.
 */
#include "TestSupport.h"

#include "app/Info.h"
#include "app/Splash.h"
#include "ui/Guida.h"
#include "ui/OpenURL.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTimer>

#include <functional>

namespace {

// Opens a dialog through `apri` (which waits until it closes) and hands it to `esamina` while shown; the
// dialog is closed afterwards in any case.
template <class T> bool esamina(const std::function<void()>& apri, const std::function<void(T*)>& controlla) {
    // Reports whether the check ran at all; it stays false when no dialog of type T was found, so
    // the caller's QVERIFY fails instead of passing silently.
    bool visto = false;
    // A zero-delay timer fires only once an event loop runs, here the modal loop inside apri, so
    // the dialog is already the active modal widget when the lambda runs. The by-reference
    // captures stay valid because apri returns only after the dialog closes.
    QTimer::singleShot(0, qApp, [&] {
        // The guard runs even when a QVERIFY returns early from the lambda, so the modal loop
        // always ends and the test cannot hang on an open dialog.
        const auto chiudi = qScopeGuard([] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        auto* f = qobject_cast<T*>(QApplication::activeModalWidget());
        // A failed QVERIFY here only leaves the lambda, so visto stays false.
        QVERIFY(f);
        visto = true;
        controlla(f);
    });
    apri();
    return visto;
}

// Used with a 2-pixel tolerance for rounding when a dialog is centred: centres at (400,300) and
// (401,301) are 2 apart.
int distanza(QPoint a, QPoint b) {
    return (a - b).manhattanLength();
}

} // namespace

// The about and splash windows and their links.
class TestAppGuida : public TestGeodario {
    Q_OBJECT
private slots:
    void finestre_data();
    void finestre();
    void collegamenti_data();
    void collegamenti();
    void informazioniModale();
    void splashSulChiamante();
};

// Each row gives the dialog class, its exact title including the leading blank, its fixed size in
// pixels and the text its link shows.
void TestAppGuida::finestre_data() {
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<QString>("collegamento");
    QTest::newRow("about") << "TfrmInfo"
                           << " Informazioni su Geodario" << QSize(473, 579) << "supporto@geodario.example";
    QTest::newRow("splash") << "TfrmSplash"
                            << " Geodario - © Geodario, tutti i diritti riservati" << QSize(661, 467)
                            << "https://www.geodario.example";
}

void TestAppGuida::finestre() {
    QFETCH(QString, classe);
    QFETCH(QString, titolo);
    QFETCH(QSize, dimensione);
    QFETCH(QString, collegamento);
    // Built without a parent, so each row gets a fresh dialog that the unique_ptr destroys at the
    // end of the row.
    std::unique_ptr<QDialog> f;
    if (classe == "TfrmInfo")
        f = std::make_unique<TfrmInfo>(nullptr);
    else
        f = std::make_unique<TfrmSplash>(nullptr);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QCOMPARE(f->windowTitle(), titolo);
    QCOMPARE(f->size(), dimensione);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    const Qt::WindowFlags bottoni =
        Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    // None of the close, minimise or maximise buttons may appear in the title bar.
    QVERIFY(!(f->windowFlags() & bottoni));

    auto* lnk = f->findChild<TCollegamento*>(QStringLiteral("lnkWeb"));
    QVERIFY(lnk);
    QCOMPARE(lnk->text(), collegamento);
    QCOMPARE(lnk->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(lnk->font().pointSizeF(), 14.0);
    QVERIFY(lnk->font().underline());
    QCOMPARE(lnk->colore(), Stile::Colore::Collegamento);
    auto* chiudi = f->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
    QVERIFY(chiudi);
    QCOMPARE(chiudi->text(), QStringLiteral("Chiudi"));
    QCOMPARE(chiudi->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(chiudi->font().pointSizeF(), 12.0);

    // Only images (names starting "img"), icons ("ico"), the link and the close button are
    // checked; every other child is skipped.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith("img") && !w->objectName().startsWith("ico") && w != lnk &&
            w != chiudi)
            continue;
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        // mapTo gives the widget's top-left corner in dialog coordinates, so this checks that the
        // widget lies wholly inside the dialog and is not clipped at an edge.
        QVERIFY2(f->rect().contains(QRect(w->mapTo(f.get(), QPoint(0, 0)), w->size())),
                 qPrintable(w->objectName()));
        // An SVG that failed to load would render blank; the renderer's validity catches that, as
        // immagineValida does for image buttons.
        if (auto* svg = qobject_cast<QSvgWidget*>(w))
            QVERIFY2(svg->renderer()->isValid(), qPrintable(w->objectName()));
        if (auto* b = qobject_cast<TPulsanteImmagine*>(w))
            QVERIFY2(b->immagineValida(), qPrintable(w->objectName()));
    }
    // Clicking the close button must leave the dialog hidden.
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QVERIFY(!f->isVisible());
}

// In the about dialog, the link and the envelope image both open the mail address wrapped in
// double quotes. In the splash, the link and the globe both open the web address without quotes.
void TestAppGuida::collegamenti_data() {
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("aperto");
    QTest::newRow("about, link") << "TfrmInfo"
                                 << "lnkWeb"
                                 << "\"mailto:supporto@geodario.example\"";
    QTest::newRow("about, envelope") << "TfrmInfo"
                                     << "imgEmail"
                                     << "\"mailto:supporto@geodario.example\"";
    QTest::newRow("splash, link") << "TfrmSplash"
                                  << "lnkWeb"
                                  << "https://www.geodario.example";
    QTest::newRow("splash, globe") << "TfrmSplash"
                                   << "imgWeb"
                                   << "https://www.geodario.example";
}

// The exact text handed to the desktop, and the link's colour while the button is held down.
void TestAppGuida::collegamenti() {
    QFETCH(QString, classe);
    QFETCH(QString, controllo);
    QFETCH(QString, aperto);
    std::unique_ptr<QDialog> f;
    if (classe == "TfrmInfo")
        f = std::make_unique<TfrmInfo>(nullptr);
    else
        f = std::make_unique<TfrmSplash>(nullptr);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    auto* lnk = f->findChild<TCollegamento*>(QStringLiteral("lnkWeb"));
    auto* w = f->findChild<QWidget*>(controllo);
    QVERIFY(lnk && w);
    // Pressing alone, on either the link or its image, must switch the link to its pressed colour
    // and open nothing yet.
    QTest::mousePress(w, Qt::LeftButton);
    QCOMPARE(lnk->colore(), Stile::Colore::CollegamentoPremuto);
    QVERIFY(TMisc::aperti().isEmpty());
    // Releasing restores the normal colour and opens exactly one target, compared character for
    // character with aperto.
    QTest::mouseRelease(w, Qt::LeftButton);
    QCOMPARE(lnk->colore(), Stile::Colore::Collegamento);
    QCOMPARE(TMisc::aperti(), QStringList{aperto});
    // Following a link leaves the dialog open.
    QVERIFY(f->isVisible());
}

// Opened through its entry: modal, owned by the caller, centred on the screen, discarded on close.
void TestAppGuida::informazioniModale() {
    // Small and near the corner, so centring on the screen can be told apart from centring on the
    // owner.
    QWidget owner;
    owner.setGeometry(10, 10, 300, 200);
    owner.show();
    QVERIFY(esamina<TfrmInfo>([&] { TfrmInfo::mostra(&owner); },
                              [&](TfrmInfo* f) {
                                  QCOMPARE(f->parentWidget(), &owner);
                                  QVERIFY(f->isModal());
                                  QVERIFY(distanza(f->frameGeometry().center(),
                                                   f->screen()->availableGeometry().center()) <= 2);
                                  QTest::mouseClick(f->btnChiudi, Qt::LeftButton);
                              }));
    // No TfrmInfo left among the owner's children means the dialog was destroyed when it closed,
    // not just hidden.
    QVERIFY(owner.findChildren<TfrmInfo*>().isEmpty());
}

void TestAppGuida::splashSulChiamante() {
    QWidget owner;
    // Large and offset, so the splash's check for centring on the owner differs from centring on
    // the screen.
    owner.setGeometry(40, 30, 760, 560);
    owner.show();
    // Waiting for exposure gives the owner its final frame geometry before the splash centres on
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(esamina<TfrmSplash>([&] { TfrmSplash::mostra(&owner); },
                                [&](TfrmSplash* f) {
                                    QCOMPARE(f->parentWidget(), &owner);
                                    QVERIFY(f->isModal());
                                    QVERIFY(distanza(f->frameGeometry().center(),
                                                     owner.frameGeometry().center()) <= 2);
                                    QTest::mouseClick(f->btnChiudi, Qt::LeftButton);
                                }));
    // As with the about dialog, the splash must be gone from the owner's children once it is
    // closed.
    QVERIFY(owner.findChildren<TfrmSplash*>().isEmpty());
}

// QTEST_MAIN creates the QApplication that the dialogs need.
QTEST_MAIN(TestAppGuida)
#include "test_app_guida.moc"
