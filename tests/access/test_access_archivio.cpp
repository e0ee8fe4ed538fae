/*
 * Drives the password store through ScriviPassword and LeggiPassword on files written byte for
 * byte, then compares the resulting bytes. cambioTocca1Riga checks which line a change rewrites or
 * inserts across layouts, line ends and odd content. archivioGuasto feeds malformed and oversized
 * stores and checks both reading and writing. collegamento puts a symbolic link where the store
 * should be.
 */
#include "TestSupport.h"

#include "access/Crypt.h"
#include "access/PasswordStore.h"

#include <QDir>
#include <QFileInfo>

// A password change touches the one "Valore" line of [Accesso] and no other byte of the store, whatever
// else the file holds; stores that no one should have written never crash the reading.
class TestAccessArchivio : public TestGeodario {
    Q_OBJECT
private slots:
    void cambioTocca1Riga_data();
    void cambioTocca1Riga();
    void archivioGuasto_data();
    void archivioGuasto();
    void collegamento_data();
    void collegamento();
};

namespace {
// "Nuova Pietra" in normal form, scrambled (worked out by hand from the routine).
const QByteArray nuova = "6A63B3C7F3337193978DED15";
} // namespace

void TestAccessArchivio::cambioTocca1Riga_data() {
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    // Only the Valore line changes. Keys and sections repeated elsewhere stay byte for byte.
    QTest::newRow("duplicate keys elsewhere")
        << QByteArray("[Altro]\r\nk=1\r\nk=2\r\n[Accesso]\r\nValore=00\r\n[Altro]\r\nk=3\r\n")
        << "[Altro]\r\nk=1\r\nk=2\r\n[Accesso]\r\nValore=" + nuova + "\r\n[Altro]\r\nk=3\r\n";
    QTest::newRow("lines without =")
        << QByteArray("testo libero\r\n[Accesso]\r\nriga senza uguale\r\nValore=00\r\nancora\r\n")
        << "testo libero\r\n[Accesso]\r\nriga senza uguale\r\nValore=" + nuova + "\r\nancora\r\n";
    // Blanks before the key are kept. The rewritten line has no blanks around = or after the
    // value.
    QTest::newRow("blanks and empty lines")
        << QByteArray("  [Prima]  \r\n a  =  b \r\n\r\n\r\n[Accesso]\r\n  Valore  =  00  \r\n\r\n")
        << "  [Prima]  \r\n a  =  b \r\n\r\n\r\n[Accesso]\r\n  Valore=" + nuova + "\r\n\r\n";
    // A one-byte array holding NUL, so rows can embed a NUL; a string literal would stop at it.
    const QByteArray nul(1, '\0');
    QTest::newRow("bytes after a NUL")
        << "[Altro]\r\nx=1" + nul + "dopo il nulla\r\n[Accesso]\r\nValore=00\r\n" + nul + "coda\xff"
        << "[Altro]\r\nx=1" + nul + "dopo il nulla\r\n[Accesso]\r\nValore=" + nuova + "\r\n" + nul +
               "coda\xff";
    // The new line uses the LF line end the file already has.
    QTest::newRow("LF line ends kept")
        << QByteArray("[Accesso]\nValore=00\nAltro=1\n") << "[Accesso]\nValore=" + nuova + "\nAltro=1\n";
    // Only the first Valore of the section is rewritten.
    QTest::newRow("second Valore kept") << QByteArray("[Accesso]\r\nValore=00\r\nValore=11\r\n")
                                        << "[Accesso]\r\nValore=" + nuova + "\r\nValore=11\r\n";
    // The key is found in a later section whose header and key differ only in case. Their spelling
    // is kept, and the first [Accesso], which lacks the key, gets nothing.
    QTest::newRow("key in a repeated section")
        << QByteArray("[Accesso]\r\nA=1\r\n[Altro]\r\nB=2\r\n[accesso]\r\nvalore = 00\r\n")
        << "[Accesso]\r\nA=1\r\n[Altro]\r\nB=2\r\n[accesso]\r\nvalore=" + nuova + "\r\n";
    // A line starting with ; is no key, so a fresh Valore line goes right under the header, above
    // the commented line.
    QTest::newRow("commented key is no key")
        << QByteArray(";Valore=00\r\n[Accesso]\r\n;Valore=00\r\nAltro=1\r\n")
        << ";Valore=00\r\n[Accesso]\r\nValore=" + nuova + "\r\n;Valore=00\r\nAltro=1\r\n";
    QTest::newRow("section without the key")
        << QByteArray("[Accesso]\r\nAltro=1\r\n") << "[Accesso]\r\nValore=" + nuova + "\r\nAltro=1\r\n";
    // A header on the last line without a line end gets CRLF before the inserted line.
    QTest::newRow("section on the last line")
        << QByteArray("x=1\r\n[Accesso]") << "x=1\r\n[Accesso]\r\nValore=" + nuova + "\r\n";
    // With no [Accesso] section, one is appended after a CRLF that closes the last line.
    QTest::newRow("no section, no last line end")
        << QByteArray("[Altro]\r\nx=1") << "[Altro]\r\nx=1\r\n[Accesso]\r\nValore=" + nuova + "\r\n";
    // The UTF-8 byte-order mark before the first header is kept and does not hide the header.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=00\r\n")
                                << "\xEF\xBB\xBF[Accesso]\r\nValore=" + nuova + "\r\n";
    // A value on the last line stays without a line end.
    QTest::newRow("value on the last line")
        << QByteArray("[Accesso]\r\nValore=00") << "[Accesso]\r\nValore=" + nuova;
}

void TestAccessArchivio::cambioTocca1Riga() {
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    scriviFile(PercorsoArchivioPassword(), prima);
    QVERIFY(ScriviPassword(QStringLiteral("Nuova Pietra")));
    QCOMPARE(leggiFile(PercorsoArchivioPassword()), dopo);
    // The new password reads back upper-cased.
    QCOMPARE(LeggiPassword(), std::optional<QString>(QStringLiteral("NUOVA PIETRA")));
    // Besides the store, no temporary or backup file is left: the folder's files, hidden ones
    // included, are exactly unins000.dll.
    QCOMPARE(QDir(cartella()).entryList(QDir::Files | QDir::Hidden), QStringList{"unins000.dll"});
}

void TestAccessArchivio::archivioGuasto_data() {
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("leggibile"); // else the reading error
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("scrivibile"); // a change is refused only where the file cannot be read
    // 4096 pseudo-random bytes from a fixed seed, so the row is identical on every run. Each byte
    // is the top 8 bits of the next state.
    QByteArray casuale(4096, '\0');
    quint32 x = 12345;
    for (char& c : casuale)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    // The expected password for 200000 '0' digits is what Decodifica makes of them. Characters up
    // to 0x20 are trimmed from both ends, which is what the row expects reading to return.
    QString lunga = *Decodifica(QString(200000, u'0'));
    while (!lunga.isEmpty() && lunga.back().unicode() <= 0x20)
        lunga.chop(1);
    while (!lunga.isEmpty() && lunga.front().unicode() <= 0x20)
        lunga.remove(0, 1);
    // Random bytes read as a store without the key: an empty password, and a change still
    // succeeds.
    QTest::newRow("random bytes") << casuale << true << "" << true;
    // The explicit length keeps the bytes after the embedded NUL, which a plain literal would cut
    // off.
    QTest::newRow("binary value") << QByteArray("[Accesso]\r\nValore=\x01\x02\xff\x00z", 24) << false << ""
                                  << true;
    QTest::newRow("huge hexadecimal value") << "[Accesso]\r\nValore=" + QByteArray(200000, '0') + "\r\n"
                                            << true << lunga << true;
    // The prefix makes the file longer than DimensioneMassimaArchivioPassword. It cannot be read,
    // the change is refused, and the bytes stay as written.
    QTest::newRow("larger than any store")
        << "[Accesso]\r\nValore=" + QByteArray(DimensioneMassimaArchivioPassword, '0') << false << ""
        << false;
    // A header without its closing bracket is no [Accesso] section, so the Valore under it is not
    // read.
    QTest::newRow("unclosed section") << QByteArray("[Accesso\r\nValore=6534\r\n") << true << "" << true;
    QTest::newRow("only brackets") << QByteArray("[]\r\n[\r\n]\r\n=\r\n==\r\n") << true << "" << true;
}

void TestAccessArchivio::archivioGuasto() {
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, leggibile);
    QFETCH(QString, password);
    QFETCH(bool, scrivibile);
    scriviFile(PercorsoArchivioPassword(), contenuto);
    const std::optional<QString> letta = LeggiPassword();
    QCOMPARE(letta.has_value(), leggibile);
    if (leggibile)
        QCOMPARE(*letta, password);
    // A change over an unreadable store would throw its content away: it is refused.
    QCOMPARE(ScriviPassword(QStringLiteral("a")), scrivibile);
    // After an accepted change the new password reads back upper-cased. Otherwise the file must be
    // byte for byte as it was written.
    if (scrivibile)
        QCOMPARE(LeggiPassword(), std::optional<QString>(QStringLiteral("A")));
    else
        QCOMPARE(leggiFile(PercorsoArchivioPassword()), contenuto);
}

// A store that is a symbolic link (planted in the program folder) is neither read nor written through:
// reading it is the reading error, a change replaces the link with a regular store of its own.
void TestAccessArchivio::collegamento_data() {
    QTest::addColumn<bool>("bersaglioEsiste");
    QTest::newRow("link to a readable store outside") << true;
    QTest::newRow("dangling link") << false;
}

void TestAccessArchivio::collegamento() {
    QFETCH(bool, bersaglioEsiste);
    // The link target lives in its own folder, fuori.
    QVERIFY(QDir().mkpath(percorso(QStringLiteral("fuori"))));
    const QString fuori = percorso(QStringLiteral("fuori/segreto.ini"));
    const QByteArray contenutoFuori = "[Accesso]\r\nValore=63135A1459D810E354EC84705942\r\n";
    if (bersaglioEsiste)
        scriviFile(fuori, contenutoFuori);
    // The store's path becomes a symbolic link to fuori/segreto.ini, whether or not that file
    // exists.
    QVERIFY(QFile::link(fuori, PercorsoArchivioPassword()));

    QCOMPARE(LeggiPassword(), std::nullopt);
    QVERIFY(ScriviPassword(QStringLiteral("Nuova Pietra")));
    const QFileInfo store(PercorsoArchivioPassword());
    // The link itself is replaced by a regular file holding only the new password.
    QVERIFY(!store.isSymLink());
    QVERIFY(store.isFile());
    QCOMPARE(leggiFile(PercorsoArchivioPassword()), "[Accesso]\r\nValore=" + nuova + "\r\n");
    // The target keeps its bytes, and writing does not create the target of a dangling link.
    if (bersaglioEsiste)
        QCOMPARE(leggiFile(fuori), contenutoFuori);
    else
        QVERIFY(!QFileInfo::exists(fuori));
    QCOMPARE(LeggiPassword(), std::optional<QString>(QStringLiteral("NUOVA PIETRA")));
}

QTEST_MAIN(TestAccessArchivio)
#include "test_access_archivio.moc"
