#include "TestSupport.h"

#include "access/PasswordStore.h"
#include "storage/CartellaProgramma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

// Where the data lives: a program run from its own folder keeps it there; an installed one (bin beside
// share/geodario) keeps it in the user's data folder. Runs unprivileged, so that read-only folders hold.
class TestStorageCartella : public TestGeodario {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(geteuid() != 0, "permission tests must not run as root"); }
    void portatile_data();
    void portatile();
    void installato_data();
    void installato();
    void cartellaDatiNonCreabile();
    void guidaPdf_data();
    void guidaPdf();

private:
    // Every file below root with its content, to see that nothing was written where it should not be.
    static QMap<QString, QByteArray> contenuto(const QString& root);
};

namespace {
// The initial password and a changed one ("A"), as the installation and the login window write them.
const QByteArray storeIniziale = "[Accesso]\r\nValore=63135A1459D810E354EC84705942\r\n";
const QByteArray storeUtente = "[Accesso]\r\nValore=65\r\n";
const QString nomeStore = QStringLiteral("unins000.dll");

void creaCartella(const QString& c) {
    QVERIFY(QDir().mkpath(c));
}

void solaLettura(const QString& c) {
    QVERIFY(QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
}
} // namespace

QMap<QString, QByteArray> TestStorageCartella::contenuto(const QString& root) {
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(root).relativeFilePath(p), it.fileInfo().isFile() ? leggiFile(p) : QByteArray("<dir>"));
    }
    return m;
}

void TestStorageCartella::portatile_data() {
    QTest::addColumn<QString>("eseguibile"); // below the test's root
    QTest::addColumn<QStringList>("cartelle");
    QTest::addColumn<bool>("conStore");
    QTest::addColumn<bool>("scrivibile");
    const QStringList nessuna;
    QTest::newRow("any folder") << "Geodario" << nessuna << false << true;
    QTest::newRow("any folder with a store") << "Geodario" << nessuna << true << true;
    QTest::newRow("a build's bin") << "build/bin" << nessuna << true << true;
    QTest::newRow("bin beside another program's share")
        << "usr/bin" << QStringList{"usr/share/altro"} << false << true;
    QTest::newRow("share/geodario beside a folder not named bin")
        << "opt/programma" << QStringList{"opt/share/geodario"} << true << true;
    QTest::newRow("share/geodario two levels up")
        << "usr/lib/bin" << QStringList{"usr/share/geodario"} << false << true;
    QTest::newRow("read-only stick") << "chiavetta" << nessuna << true << false;
    QTest::newRow("read-only stick without a store") << "chiavetta" << nessuna << false << false;
}

// Nothing changes for a program run from its own folder: its data stays there, missing store included,
// and nothing is written anywhere, the user's data folder least of all.
void TestStorageCartella::portatile() {
    QFETCH(QString, eseguibile);
    QFETCH(QStringList, cartelle);
    QFETCH(bool, conStore);
    QFETCH(bool, scrivibile);
    const QString root = cartella();
    const QString exe = root + eseguibile;
    creaCartella(exe);
    for (const QString& c : cartelle) {
        creaCartella(root + c);
        scriviFile(root + c + '/' + nomeStore, storeIniziale);
    }
    if (conStore)
        scriviFile(exe + '/' + nomeStore, storeUtente);
    if (!scrivibile)
        solaLettura(exe);
    const auto prima = contenuto(root);
    const QString dati = root + "home/.local/share/" + IdApplicazione();

    QCOMPARE(ScegliCartellaProgramma(exe, dati), QDir::toNativeSeparators(exe + '/'));
    QCOMPARE(CartellaProgramma(), QDir::toNativeSeparators(exe + '/'));
    QVERIFY(!ProgrammaInstallato());
    QCOMPARE(contenuto(root), prima);

    // The store is read from, and written to, that folder alone.
    QCOMPARE(LeggiPassword().value_or("?"), conStore ? QStringLiteral("A") : QString());
    QCOMPARE(ScriviPassword(QStringLiteral("quarzo")), scrivibile);
    QCOMPARE(leggiFile(exe + '/' + nomeStore).isEmpty(), !conStore && !scrivibile);
    QVERIFY(!QFileInfo::exists(root + "home"));
}

void TestStorageCartella::installato_data() {
    QTest::addColumn<QString>("prefisso");
    QTest::addColumn<QString>("datiPrima"); // what the data folder holds before the start
    QTest::addColumn<bool>("storeCondiviso");
    QTest::addColumn<QByteArray>("atteso"); // the data folder's store afterwards
    QTest::newRow("first start") << "usr"
                                 << "" << true << storeIniziale;
    QTest::newRow("first start, prefix /usr/local") << "usr/local"
                                                    << "" << true << storeIniziale;
    QTest::newRow("data folder without a store") << "usr"
                                                 << "empty" << true << storeIniziale;
    QTest::newRow("a changed password") << "usr"
                                        << "store" << true << storeUtente;
    QTest::newRow("an empty store is the user's") << "usr"
                                                  << "empty store" << true << QByteArray();
    QTest::newRow("a link where the store goes") << "usr"
                                                 << "link" << true << QByteArray();
    QTest::newRow("installation without a store") << "usr"
                                                  << "" << false << QByteArray();
}

// An installed program keeps its data in the user's data folder, made on the first start with the
// installation's store; a store already there is never replaced, and bin and share stay untouched.
void TestStorageCartella::installato() {
    QFETCH(QString, prefisso);
    QFETCH(QString, datiPrima);
    QFETCH(bool, storeCondiviso);
    QFETCH(QByteArray, atteso);
    const QString root = cartella();
    const QString bin = root + prefisso + "/bin";
    const QString share = root + prefisso + "/share/geodario";
    creaCartella(bin);
    creaCartella(share);
    if (storeCondiviso)
        scriviFile(share + '/' + nomeStore, storeIniziale);
    const QString casa = root + "home";
    const QString dati = casa + "/.local/share/" + IdApplicazione();
    const QString bersaglio = casa + "/bersaglio";
    if (!datiPrima.isEmpty())
        creaCartella(dati);
    if (datiPrima == "store")
        scriviFile(dati + '/' + nomeStore, storeUtente);
    else if (datiPrima == "empty store")
        scriviFile(dati + '/' + nomeStore, {});
    else if (datiPrima == "link")
        QVERIFY(QFile::link(bersaglio, dati + '/' + nomeStore));
    const auto installazione = contenuto(root + prefisso);

    QCOMPARE(ScegliCartellaProgramma(bin, dati), QDir::toNativeSeparators(dati + '/'));
    QCOMPARE(CartellaProgramma(), QDir::toNativeSeparators(dati + '/'));
    QVERIFY(ProgrammaInstallato());
    QVERIFY(QFileInfo(dati).isDir());
    QCOMPARE(leggiFile(dati + '/' + nomeStore), atteso);
    QVERIFY(!QFileInfo::exists(bersaglio));
    QCOMPARE(contenuto(root + prefisso), installazione);
    if (datiPrima.isEmpty()) // made by the program: for its owner alone
        QVERIFY(!(QFileInfo(dati).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)));

    // A second start finds everything as it is.
    const auto dopo = contenuto(casa);
    ScegliCartellaProgramma(bin, dati);
    QCOMPARE(contenuto(casa), dopo);
}

// A home that cannot take the data folder: the program has no store (the login refuses every password),
// and nothing goes into bin, share or anywhere else instead.
void TestStorageCartella::cartellaDatiNonCreabile() {
    const QString root = cartella();
    creaCartella(root + "usr/bin");
    creaCartella(root + "usr/share/geodario");
    scriviFile(root + "usr/share/geodario/" + nomeStore, storeIniziale);
    creaCartella(root + "home");
    solaLettura(root + "home");
    const auto prima = contenuto(root);
    const QString dati = root + "home/.local/share/" + IdApplicazione();

    QCOMPARE(ScegliCartellaProgramma(root + "usr/bin", dati), QDir::toNativeSeparators(dati + '/'));
    QCOMPARE(contenuto(root), prima);
    QCOMPARE(LeggiPassword().value_or("?"), QString());
    QVERIFY(!ScriviPassword(QStringLiteral("quarzo")));
    QCOMPARE(contenuto(root), prima);
}

void TestStorageCartella::guidaPdf_data() {
    QTest::addColumn<bool>("installato");
    QTest::addColumn<bool>("accanto");   // Guida.pdf beside the executable
    QTest::addColumn<bool>("condivisa"); // Guida.pdf in share/geodario
    QTest::addColumn<QString>("atteso");
    QTest::newRow("own folder") << false << true << true << "usr/bin";
    QTest::newRow("own folder, missing") << false << false << true << "usr/bin";
    QTest::newRow("installed") << true << false << true << "usr/share/geodario";
    QTest::newRow("installed, a copy beside the executable") << true << true << true << "usr/bin";
    QTest::newRow("installed, missing") << true << false << false << "usr/bin";
}

// The help document is found beside the executable, else in the installation's share folder.
void TestStorageCartella::guidaPdf() {
    QFETCH(bool, installato);
    QFETCH(bool, accanto);
    QFETCH(bool, condivisa);
    QFETCH(QString, atteso);
    const QString root = cartella();
    creaCartella(root + "usr/bin");
    const QString share = root + (installato ? "usr/share/geodario" : "usr/share/altro");
    creaCartella(share);
    if (accanto)
        scriviFile(root + "usr/bin/Guida.pdf", "%PDF-1.4\n");
    if (condivisa)
        scriviFile(share + "/Guida.pdf", "%PDF-1.4\n");
    ScegliCartellaProgramma(root + "usr/bin", root + "home/dati");
    QCOMPARE(FileDelProgramma(QStringLiteral("Guida.pdf")),
             QDir::toNativeSeparators(root + atteso + "/Guida.pdf"));
}

QTEST_MAIN(TestStorageCartella)
#include "test_storage_cartella.moc"
