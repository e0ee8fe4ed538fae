/*
 * Tests Allegati::NomeInCartella and Allegati::Copia with no window involved. Each slot works with
 * files under cartella() and then checks two things: the Esito returned and the exact entries left
 * in Documenti_Allegati. Every data-driven slot has a _data method that adds columns and rows, and
 * a body that QFETCHes them, so the body runs once per row. Copies that must not raise the
 * overwrite question pass maiChiesto(), and the rest pass a callback that answers yes. A progress
 * callback lets a test shrink the source or cancel partway through.
 */
#include "TestSupport.h"

#include "editor/Allegati.h"
#include "storage/Scheda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using Allegati::Esito;

// Copying a document into the attachments folder, apart from the window: the name it is kept under, what
// counts as a faithful copy, and the links the folder may hold.
class TestEditorAllegatiCopia : public TestGeodario {
    Q_OBJECT
private slots:
    void nomeInCartella_data();
    void nomeInCartella();
    void sorgenteNonRegolare_data();
    void sorgenteNonRegolare();
    void sorgenteCambiaDuranteLaCopia();
    void annullata_data();
    void annullata();
    void collegamentoAlPostoDelDocumento_data();
    void collegamentoAlPostoDelDocumento();
    void cartellaCollegamento_data();
    void cartellaCollegamento();

private:
    // Path of the attachments folder, with a trailing slash so callers can append a file name
    // directly. Only some tests create this folder.
    QString allegati() const { return cartella() + QStringLiteral("Documenti_Allegati/"); }
    // Every entry of the folder, hidden temporary files included.
    QStringList contenuto() const {
        // NoDotAndDotDot drops . and .., so an empty folder gives an empty list. QDir also returns
        // an empty list for a folder that does not exist, so a test can compare against
        // QStringList{} before or after the folder is made.
        return QDir(allegati())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Third argument to Copia for tests where nothing at the destination may count as a document
    // to overwrite. If Copia calls it, qFail records a failure, and the false answer declines the
    // overwrite.
    static std::function<bool()> maiChiesto() {
        return [] {
            QTest::qFail("the overwrite question was asked", __FILE__, __LINE__);
            return false;
        };
    }
};

void TestEditorAllegatiCopia::nomeInCartella_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    // 296 x's plus the four characters of .pdf make 300 characters. The expected 246 x's plus .pdf
    // make 250, the same limit the no-extension row shows with 250 y's.
    const QString x300 = QString(296, u'x');
    QTest::newRow("Windows-1252 kept")
        << QStringLiteral("Località d'Elba - €.pdf") << QStringLiteral("Località d'Elba - €.pdf");
    QTest::newRow("question mark kept") << QStringLiteral("perché?.txt") << QStringLiteral("perché?.txt");
    // Each Cyrillic letter becomes an underscore, while the extension stays as it is.
    QTest::newRow("Cyrillic") << QStringLiteral("Кварц.pdf") << QStringLiteral("_____.pdf");
    // The emoji lies outside the Basic Multilingual Plane, so it takes two QChar units in a
    // QString, yet it becomes a single underscore.
    QTest::newRow("emoji, one character") << QStringLiteral("quarzo 💎.jpg") << QStringLiteral("quarzo _.jpg");
    // As the expected value shows, ó is kept, Č and ź reduce to C and z, and Ł, which has no
    // base-letter decomposition, becomes an underscore.
    QTest::newRow("base letters") << QStringLiteral("Łódź Čierna.doc") << QStringLiteral("_ódz Cierna.doc");
    QTest::newRow("300 characters, extension kept")
        << x300 + QStringLiteral(".pdf") << QString(246, u'x') + QStringLiteral(".pdf");
    QTest::newRow("300 characters, no extension") << QString(300, u'y') << QString(250, u'y');
    // z. plus 299 e's is 301 characters. The expected z. plus 248 e's is 250, so an overlong
    // extension is cut like any other text rather than kept whole.
    QTest::newRow("extension as long as the card")
        << QStringLiteral("z.") + QString(299, u'e') << QStringLiteral("z.") + QString(248, u'e');
    // 249 w's, two blanks and tail make 255 characters. Cutting at 250 leaves 249 w's and one
    // blank, and that trailing blank is dropped too.
    QTest::newRow("cut before blanks") << QString(249, u'w') + QStringLiteral("  tail") << QString(249, u'w');
    // U+3000 and U+2003 are blanks outside ASCII. They are trimmed from both ends instead of being
    // turned into underscores.
    QTest::newRow("blanks from other scripts trimmed")
        << QStringLiteral("\u3000nota.txt\u2003") << QStringLiteral("nota.txt");
    // U+FF0F has a compatibility decomposition to /, so reducing it to a base character would
    // create a folder separator. The row expects an underscore instead.
    QTest::newRow("no separator from a wide slash")
        << QStringLiteral("a\uFF0Fb.txt") << QStringLiteral("a_b.txt");
    // Two U+FF0E would decompose to .., the parent-folder name. The result is a single underscore.
    QTest::newRow("no parent folder from wide dots") << QStringLiteral("\uFF0E\uFF0E") << QStringLiteral("_");
}

// The name is what the card stores and reads back, and converting it again changes nothing.
void TestEditorAllegatiCopia::nomeInCartella() {
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    const QString ottenuto = Allegati::NomeInCartella(nome);
    QCOMPARE(ottenuto, atteso);
    TScheda s;
    s.impostaTesto(Campo::File01, ottenuto);
    QCOMPARE(s.testo(Campo::File01), ottenuto);
    QCOMPARE(Allegati::NomeInCartella(ottenuto), ottenuto);
}

void TestEditorAllegatiCopia::sorgenteNonRegolare_data() {
    QTest::addColumn<QString>("sorgente");
    // A file under /proc reports size 0, yet reading it gives bytes, so a copy that trusted the
    // reported size would produce an empty file.
    QTest::newRow("pseudo-file: size 0, yet it reads") << QStringLiteral("/proc/self/status");
    QTest::newRow("folder") << QStringLiteral("{tmp}cartella");
    QTest::newRow("named pipe") << QStringLiteral("{tmp}tubo");
    // /dev/zero reads without end, so a copy that read until end of file would not finish.
    QTest::newRow("device") << QStringLiteral("/dev/zero");
}

// What is not a regular file of stable size is refused: no empty copy passes for a success, and nothing
// waits on a pipe.
void TestEditorAllegatiCopia::sorgenteNonRegolare() {
    QFETCH(QString, sorgente);
    // {tmp} marks rows whose source lives in the test folder. Those sources are created just
    // below.
    sorgente.replace(QStringLiteral("{tmp}"), cartella());
    QDir().mkpath(cartella() + QStringLiteral("cartella"));
    // Both the folder and the pipe are made for every row. mkfifo returns -1 if the pipe already
    // exists, so this comparison needs a fresh cartella() for each data row. Opening a fifo for
    // reading blocks until a writer appears, which is why Copia must refuse it rather than open
    // it.
    QCOMPARE(::mkfifo(QFile::encodeName(cartella() + QStringLiteral("tubo")).constData(), 0600), 0);
    // The Fallito result alone would not rule out a partial file, so the next line also checks
    // that the folder holds nothing, temporary files included.
    QCOMPARE(Allegati::Copia(sorgente, QStringLiteral("copia.txt"), maiChiesto()), Esito::Fallito);
    QCOMPARE(contenuto(), QStringList{});
}

// The source shrinks after its first block: what was read no longer matches its size, so the copy
// fails and the document it would have replaced stays.
void TestEditorAllegatiCopia::sorgenteCambiaDuranteLaCopia() {
    const QString sorgente = percorso(QStringLiteral("analisi.pdf"));
    // 3 << 20 gives 3,145,728 bytes of 'a'.
    scriviFile(sorgente, QByteArray(3 << 20, 'a'));
    QDir().mkpath(allegati());
    // A document already sits under the destination name, so the test can show that the failed
    // copy leaves it untouched.
    scriviFile(allegati() + QStringLiteral("analisi.pdf"), "vecchio");
    int passi = 0;
    const auto esito = Allegati::Copia(
        sorgente, QStringLiteral("analisi.pdf"), [] { return true; },
        [&](qint64, qint64) {
            // The source is cut to 10 bytes only on the first progress call, and every call
            // answers true. Copia therefore has to notice the mismatch on its own rather than be
            // cancelled.
            if (++passi == 1)
                QFile::resize(sorgente, 10);
            return true;
        });
    QCOMPARE(esito, Esito::Fallito);
    // Only the old document remains, with no temporary file beside it.
    QCOMPARE(contenuto(), QStringList{QStringLiteral("analisi.pdf")});
    QCOMPARE(leggiFile(allegati() + QStringLiteral("analisi.pdf")), QByteArray("vecchio"));
}

void TestEditorAllegatiCopia::annullata_data() {
    QTest::addColumn<bool>("esisteGia");
    QTest::newRow("new name") << false;
    QTest::newRow("replacing a document") << true;
}

// A cancelled copy leaves nothing behind, not even its temporary file, and replaces nothing.
void TestEditorAllegatiCopia::annullata() {
    QFETCH(bool, esisteGia);
    const QString sorgente = percorso(QStringLiteral("grande.tif"));
    QFile grande(sorgente);
    QVERIFY(grande.open(QIODevice::WriteOnly));
    // resize extends the empty file with zeros to 5 MiB past SogliaAvanzamento without writing
    // data in blocks.
    QVERIFY(grande.resize(Allegati::SogliaAvanzamento + 5 * 1024 * 1024));
    grande.close();
    QDir().mkpath(allegati());
    if (esisteGia)
        scriviFile(allegati() + QStringLiteral("grande.tif"), "vecchio");
    // -1 stays if the progress callback never runs, and then the size comparison below fails. The
    // test therefore relies on a source this large getting progress calls.
    qint64 visto = -1;
    const auto esito = Allegati::Copia(
        sorgente, QStringLiteral("grande.tif"), [] { return true; },
        [&](qint64, qint64 totale) {
            visto = totale;
            // Answering false on the first progress call cancels the copy.
            return false;
        });
    QCOMPARE(esito, Esito::Annullato);
    // The total handed to the callback is the source's full size.
    QCOMPARE(visto, Allegati::SogliaAvanzamento + 5 * 1024 * 1024);
    QCOMPARE(contenuto(), esisteGia ? QStringList{QStringLiteral("grande.tif")} : QStringList{});
    if (esisteGia)
        QCOMPARE(leggiFile(allegati() + QStringLiteral("grande.tif")), QByteArray("vecchio"));
}

void TestEditorAllegatiCopia::collegamentoAlPostoDelDocumento_data() {
    QTest::addColumn<bool>("bersaglioEsiste");
    QTest::newRow("dangling link") << false;
    QTest::newRow("link to a file outside") << true;
}

// A link planted under the document's name is replaced by the copy, never written through, and is no
// document to ask about.
void TestEditorAllegatiCopia::collegamentoAlPostoDelDocumento() {
    QFETCH(bool, bersaglioEsiste);
    // fuori lies outside Documenti_Allegati. In the dangling row only its parent folder exists.
    const QString fuori = percorso(QStringLiteral("fuori/bersaglio"));
    QDir().mkpath(QFileInfo(fuori).absolutePath());
    if (bersaglioEsiste)
        scriviFile(fuori, "intatto");
    QDir().mkpath(allegati());
    const QString destinazione = allegati() + QStringLiteral("ricevuta.pdf");
    // QFile::link(target, linkName) makes a symbolic link here. destinazione now points at fuori
    // whether or not fuori exists.
    QVERIFY(QFile::link(fuori, destinazione));
    const QString sorgente = percorso(QStringLiteral("ricevuta.pdf"));
    scriviFile(sorgente, "ricevuta");

    QCOMPARE(Allegati::Copia(sorgente, QStringLiteral("ricevuta.pdf"), maiChiesto()), Esito::Copiato);
    const QFileInfo copia(destinazione);
    // isSymLink looks at the entry itself, so false means the link was replaced instead of
    // followed.
    QVERIFY(!copia.isSymLink());
    QVERIFY(copia.isFile());
    QCOMPARE(leggiFile(destinazione), QByteArray("ricevuta"));
    // Writing through the link would have changed the target outside, or created it in the
    // dangling case.
    if (bersaglioEsiste)
        QCOMPARE(leggiFile(fuori), QByteArray("intatto"));
    else
        QVERIFY(!QFileInfo::exists(fuori));
}

void TestEditorAllegatiCopia::cartellaCollegamento_data() {
    QTest::addColumn<bool>("bersaglioEsiste");
    QTest::newRow("link to a folder outside") << true;
    QTest::newRow("dangling link") << false;
}

// A Documenti_Allegati that is a link is not written through: the copy fails like any write.
void TestEditorAllegatiCopia::cartellaCollegamento() {
    QFETCH(bool, bersaglioEsiste);
    const QString fuori = percorso(QStringLiteral("fuori"));
    if (bersaglioEsiste)
        QDir().mkpath(fuori);
    // Documenti_Allegati is itself a link to fuori, which does not exist in the dangling row.
    QVERIFY(QFile::link(fuori, cartella() + QStringLiteral("Documenti_Allegati")));
    const QString sorgente = percorso(QStringLiteral("nota.txt"));
    scriviFile(sorgente, "nota");

    QCOMPARE(Allegati::Copia(sorgente, QStringLiteral("nota.txt"), maiChiesto()), Esito::Fallito);
    // Nothing appears in the folder outside, hidden temporary files included.
    if (bersaglioEsiste)
        QCOMPARE(QDir(fuori).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
    else
        QVERIFY(!QFileInfo::exists(fuori));
    // The link is still a link, so Copia did not replace it with a real folder.
    QVERIFY(QFileInfo(cartella() + QStringLiteral("Documenti_Allegati")).isSymLink());
}

// QTEST_MAIN supplies main(). The .moc include that follows is needed because this Q_OBJECT class
// is declared in the .cpp file.
QTEST_MAIN(TestEditorAllegatiCopia)
#include "test_editor_allegati_copia.moc"
