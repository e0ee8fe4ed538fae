/*
 * Exercises the backup module's create, restore and inspect functions on a temporary program
 * folder filled with made-up catalogues, photos, documents and a store file. Helpers write and
 * read whole file trees as maps from relative path to bytes, so a restore is checked by comparing
 * two maps. Hostile archives are built either with libzip or byte by byte, the latter so that
 * headers can misstate sizes, methods and checksums. Each test then checks the returned Esito
 * together with what is left on disk: files, modification times, the automatic backups folder and
 * any leftover temporary entries.
 */
#include "TestSupport.h"

#include "backup/CopiaSicurezza.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace CopiaSicurezza;

namespace {

using Albero = QMap<QString, QByteArray>; // relative path -> bytes

// Seeded, so the same seed gives the same bytes on every run and photos built with different seeds
// differ.
QByteArray casuale(int n, quint32 seme) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seme);
    for (char& c : b)
        c = char(g.generate());
    return b;
}

// A record-aligned catalogue: each record a length byte and a title, padded with blanks.
QByteArray catalogo(int schede, const QByteArray& titolo) {
    QByteArray out;
    for (int i = 0; i < schede; ++i) {
        // Each record is 3646 bytes. For catalogo(2, "Q"), the first record starts with the byte 2
        // followed by "Q0" and the second with 2 followed by "Q1", giving 7292 bytes in all.
        QByteArray r(3646, ' ');
        const QByteArray t = titolo + QByteArray::number(i);
        r[0] = char(t.size());
        r.replace(1, t.size(), t);
        out += r;
    }
    return out;
}

// marca ends every file's content, so trees built with "A" and "B" differ in every file and
// restoring the wrong one is caught. The tree holds two catalogues, the store file, two photos
// directly in Foto_Minerali, and two documents, one nested and with a non-ASCII name.
Albero collezione(const QByteArray& marca) {
    return {
        {QStringLiteral("Quarzi.ima"), catalogo(3, "Quarzo " + marca)},
        {QStringLiteral("Carbonati.ima"), catalogo(1, "Cerussite " + marca)},
        {QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=" + marca + "\r\n"},
        {QStringLiteral("Foto_Minerali/Quarzi_Foto_A_1.jpg"), casuale(70000, 1) + marca},
        {QStringLiteral("Foto_Minerali/Quarzi_Foto_B_1.jpg"), casuale(50000, 2) + marca},
        {QStringLiteral("Documenti_Allegati/certificato.pdf"), "%PDF-1.4 segreto " + marca},
        {QStringLiteral("Documenti_Allegati/Provenienza/lettera è.txt"), "lettera " + marca},
    };
}

void scriviAlbero(const QString& radice, const Albero& a) {
    for (auto it = a.begin(); it != a.end(); ++it) {
        const QString p = radice + u'/' + it.key();
        // Parent folders are created first, since QFile does not create them.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        // A failed QVERIFY records the failure and returns from this helper, leaving the later
        // files unwritten.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(it.value());
    }
}

// Every file below a folder, hidden ones included; the automatic backups' folder left out on request.
Albero leggiAlbero(const QString& radice, bool conAutomatici = false) {
    Albero a;
    QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Relative paths use '/' separators, which both the "Backup/" check and the keys of
        // collezione rely on.
        const QString rel = QDir(radice).relativeFilePath(p);
        if (!conAutomatici && rel.startsWith(QStringLiteral("Backup/")))
            continue;
        QFile f(p);
        // An unreadable file gets a placeholder instead of empty bytes, so it cannot compare equal
        // to an empty file.
        a.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return a;
}

// Lists only the folder's direct entries, without dot and dot-dot, so any leftover temporary file
// or folder changes the list.
QStringList voci(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A ZIP written byte by byte, so that its headers can say what libzip would never write: one entry
// whose announced size, method and data the test chooses.
QByteArray zipGrezzo(const QByteArray& nome, quint16 metodo, const QByteArray& dati, quint32 dichiarata,
                     quint32 crc) {
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xFFFF));
        u16(b, quint16(v >> 16));
    };
    // Local file header fields, in order: signature, version needed, flags, method, time, date,
    // CRC, stored size (the real data length), announced uncompressed size, name length and an
    // empty extra field. The name and the data follow.
    QByteArray l;
    u32(l, 0x04034b50);
    u16(l, 20);
    u16(l, 0);
    u16(l, metodo);
    u16(l, 0);
    u16(l, 0x21);
    u32(l, crc);
    u32(l, quint32(dati.size()));
    u32(l, dichiarata);
    u16(l, quint16(nome.size()));
    u16(l, 0);
    l += nome + dati;
    // The central directory record repeats the method, CRC and sizes. Its comment, disk, attribute
    // and offset fields are zero, since the single local header sits at offset 0.
    QByteArray c;
    u32(c, 0x02014b50);
    u16(c, 20);
    u16(c, 20);
    u16(c, 0);
    u16(c, metodo);
    u16(c, 0);
    u16(c, 0x21);
    u32(c, crc);
    u32(c, quint32(dati.size()));
    u32(c, dichiarata);
    u16(c, quint16(nome.size()));
    u16(c, 0);
    u16(c, 0);
    u16(c, 0);
    u16(c, 0);
    u32(c, 0);
    u32(c, 0);
    c += nome;
    // The end record announces one entry and gives the directory's size and offset; the offset is
    // the length of the local part, because the directory follows it directly.
    QByteArray e;
    u32(e, 0x06054b50);
    u16(e, 0);
    u16(e, 0);
    u16(e, 1);
    u16(e, 1);
    u32(e, quint32(c.size()));
    u32(e, quint32(l.size()));
    u16(e, 0);
    return l + c + e;
}

QByteArray deflateGrezzo(const QByteArray& dati) {
    // What remains is raw deflate data, the form that a ZIP entry with method 8 holds.
    return qCompress(dati, 9).mid(4 + 2).chopped(4); // without Qt's length, zlib's header and checksum
}

// A ZIP of named entries written with libzip; a link entry when its name is given as collegamento.
QByteArray zipConLibzip(const QString& percorso, const QList<QByteArray>& nomi,
                        const QByteArray& collegamento = {}) {
    int e = 0;
    // Any archive already at percorso is replaced.
    zip_t* za = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za)
        return {};
    for (const QByteArray& n : nomi) {
        // Static storage keeps the bytes alive until zip_close, when libzip actually reads the
        // source; the final 0 tells libzip not to free them.
        static const char dati[] = "contenuto";
        zip_source_t* s = zip_source_buffer(za, dati, sizeof dati - 1, 0);
        const zip_int64_t i = zip_file_add(za, n.constData(), s, 0);
        // Unix mode bits go in the upper 16 bits of the external attributes, and S_IFLNK marks the
        // entry as a symbolic link.
        if (n == collegamento)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    zip_close(za);
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Backup and restore of a program folder, apart from the windows.
class TestBackup : public TestGeodario {
    Q_OBJECT
private slots:
    void nomeAmmesso_data();
    void nomeAmmesso();
    void andataERitorno_data();
    void andataERitorno();
    void cifratoSenzaPassword();
    void archivioCrescente();
    void collegamentiNonSeguiti();
    void annullato();
    void discoPieno();
    void zipOstile_data();
    void zipOstile();
    void ripristinoAnnullabile();
    void nomeFile();

private:
    // A folder outside the program folder, holding link targets and the hostile archives, so that
    // creating them cannot alter the program folder.
    QTemporaryDir altro;
};

void TestBackup::nomeAmmesso_data() {
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<bool>("ammesso");
    // Accepted names: catalogues and the store file at the top level, files directly in
    // Foto_Minerali, anything at any depth in Documenti_Allegati, and the photo folder entry
    // itself. "x/Quarzi.ima" is refused because catalogues count only at the top, and
    // "Foto_Minerali/a/b.jpg" because photos have no subfolders. Also refused: a leading slash,
    // dot, dot-dot, empty or backslash parts, control characters, and the Backup folder.
    QTest::newRow("catalogue") << QByteArray("Quarzi.ima") << true;
    QTest::newRow("store") << QByteArray("unins000.dll") << true;
    QTest::newRow("photo") << QByteArray("Foto_Minerali/Quarzi_Foto_A_1.jpg") << true;
    QTest::newRow("document deep") << QByteArray("Documenti_Allegati/a/b.pdf") << true;
    QTest::newRow("photo folder") << QByteArray("Foto_Minerali/") << true;
    QTest::newRow("bare .ima") << QByteArray(".ima") << false;
    QTest::newRow("catalogue in a folder") << QByteArray("x/Quarzi.ima") << false;
    QTest::newRow("other top file") << QByteArray("Guida.pdf") << false;
    QTest::newRow("absolute") << QByteArray("/etc/Quarzi.ima") << false;
    QTest::newRow("dot dot") << QByteArray("Documenti_Allegati/../../x.ima") << false;
    QTest::newRow("dot") << QByteArray("Documenti_Allegati/./x") << false;
    QTest::newRow("empty part") << QByteArray("Documenti_Allegati//x") << false;
    QTest::newRow("backslash") << QByteArray("Documenti_Allegati\\..\\x.ima") << false;
    QTest::newRow("photo subfolder") << QByteArray("Foto_Minerali/a/b.jpg") << false;
    QTest::newRow("control character") << QByteArray("Documenti_Allegati/a\nb") << false;
    QTest::newRow("backup folder") << QByteArray("Backup/x.zip") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestBackup::nomeAmmesso() {
    QFETCH(QByteArray, nome);
    QFETCH(bool, ammesso);
    QCOMPARE(CopiaSicurezza::nomeAmmesso(nome), ammesso);
}

void TestBackup::andataERitorno_data() {
    QTest::addColumn<QString>("password");
    // The empty password gives a plain ZIP; the other row uses a non-ASCII password for an AES-256
    // backup.
    QTest::newRow("plain") << QString();
    QTest::newRow("AES-256") << QStringLiteral("Pietra àè 7");
}

// Backed up and restored into an empty folder: every file comes back byte for byte, with its time.
void TestBackup::andataERitorno() {
    QFETCH(QString, password);
    const Albero a = collezione("A");
    scriviAlbero(cartella(), a);
    {
        QFile f(percorso(QStringLiteral("Quarzi.ima")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2021, 5, 4), QTime(10, 20, 30)),
                              QFileDevice::FileModificationTime));
    }
    QTemporaryDir dest;
    const Esito b = crea(cartella(), dest.path(), password);
    QVERIFY2(b.ok, qPrintable(b.errore));
    QCOMPARE(QFileInfo(b.percorso).dir().path(), dest.path());
    QCOMPARE(voci(dest.path()), QStringList{QFileInfo(b.percorso).fileName()}); // nothing temporary left
    // Two catalogues (Quarzi and Carbonati), two photos and two documents; the store file counts
    // in none of these.
    QCOMPARE(b.contenuto.cataloghi.size(), 2);
    QCOMPARE(b.contenuto.foto, 2);
    QCOMPARE(b.contenuto.documenti, 2);
    QVERIFY(b.contenuto.password);

    QTemporaryDir vuota;
    const Esito r = ripristina(b.percorso, password, vuota.path());
    QVERIFY2(r.ok, qPrintable(r.errore));
    QCOMPARE(leggiAlbero(vuota.path()), a);
    QCOMPARE(QFileInfo(vuota.path() + QStringLiteral("/Quarzi.ima")).lastModified(),
             QDateTime(QDate(2021, 5, 4), QTime(10, 20, 30)));
    const Esito l = esamina(b.percorso, password);
    QVERIFY(l.ok);
    // Listed by name with their record counts, Carbonati (1) before Quarzi (3), as written by the
    // catalogo calls in collezione.
    QCOMPARE(l.contenuto.cataloghi,
             (QList<Catalogo>{{QStringLiteral("Carbonati"), 1}, {QStringLiteral("Quarzi"), 3}}));
    QCOMPARE(l.contenuto.cifrato, !password.isEmpty());
    // The ISO text drops milliseconds, so the dates are compared to the second.
    QCOMPARE(l.contenuto.data.toString(Qt::ISODate), b.contenuto.data.toString(Qt::ISODate));
}

// An encrypted backup: no card text or document can be read from the file, and without the right password
// nothing is restored.
void TestBackup::cifratoSenzaPassword() {
    scriviAlbero(cartella(), collezione("A"));
    QTemporaryDir dest, vuota;
    const Esito b = crea(cartella(), dest.path(), QStringLiteral("giusta"));
    QVERIFY(b.ok);
    // The raw archive is searched for plain text from a document, a catalogue title and the store
    // file; finding any of them would mean that content was stored unencrypted.
    const QByteArray grezzo = leggiFile(b.percorso);
    QVERIFY(!grezzo.contains("segreto"));
    QVERIFY(!grezzo.contains("Quarzo A"));
    QVERIFY(!grezzo.contains("Valore="));

    // A missing password and a wrong one both set serve_password but give different messages.
    Esito r = ripristina(b.percorso, {}, vuota.path());
    QVERIFY(!r.ok);
    QVERIFY(r.serve_password);
    QCOMPARE(r.errore, QStringLiteral("Il backup è protetto da una password."));
    r = ripristina(b.percorso, QStringLiteral("sbagliata"), vuota.path());
    QVERIFY(!r.ok);
    QVERIFY(r.serve_password);
    QCOMPARE(r.errore, QStringLiteral("La password non è corretta."));
    // Neither failed attempt may leave anything in the destination.
    QVERIFY(voci(vuota.path()).isEmpty());
}

// Another workstation appending a card leaves a partial record: only the whole ones are backed up.
void TestBackup::archivioCrescente() {
    const QByteArray intero = catalogo(2, "Q");
    // Two whole 3646-byte records plus 100 bytes of a third; the backup must hold exactly 7292
    // bytes and count 2 cards.
    scriviAlbero(cartella(), {{QStringLiteral("Quarzi.ima"), intero + QByteArray(100, 'x')}});
    QTemporaryDir dest, vuota;
    const Esito b = crea(cartella(), dest.path(), {});
    QVERIFY(b.ok);
    QCOMPARE(b.contenuto.cataloghi, (QList<Catalogo>{{QStringLiteral("Quarzi"), 2}}));
    QVERIFY(ripristina(b.percorso, {}, vuota.path()).ok);
    QCOMPARE(leggiFile(vuota.path() + QStringLiteral("/Quarzi.ima")), intero);
}

// A link planted in the program folder is not followed: what it points to is not backed up.
void TestBackup::collegamentiNonSeguiti() {
    scriviAlbero(cartella(), collezione("A"));
    scriviAlbero(altro.path(), {{QStringLiteral("fuori.ima"), catalogo(1, "fuori")}});
    // One link poses as a top-level catalogue and the other as a photo; both point at a catalogue
    // outside the program folder.
    QVERIFY(QFile::link(altro.path() + QStringLiteral("/fuori.ima"), percorso(QStringLiteral("Link.ima"))));
    QVERIFY(QFile::link(altro.path() + QStringLiteral("/fuori.ima"),
                        percorso(QStringLiteral("Foto_Minerali/Link_Foto_A_1.jpg"))));
    QTemporaryDir dest;
    const Esito b = crea(cartella(), dest.path(), {});
    QVERIFY(b.ok);
    // The counts stay those of collezione, so neither link was counted as a catalogue or a photo.
    QCOMPARE(b.contenuto.cataloghi.size(), 2);
    QCOMPARE(b.contenuto.foto, 2);
    // The backup is unencrypted, so the target's title "fuori0" would show in the raw bytes had it
    // been copied.
    QVERIFY(!leggiFile(b.percorso).contains("fuori"));
}

// A cancel half-way leaves no file at all in the destination.
void TestBackup::annullato() {
    Albero a = collezione("A");
    a.insert(QStringLiteral("Grande.ima"), catalogo(4000, "G")); // several progress steps
    scriviAlbero(cartella(), a);
    QTemporaryDir dest;
    int chiamate = 0;
    // The callback returns false once a quarter of the total is done, and the test expects that to
    // cancel the backup. A cancel is not an error, so errore must stay empty.
    const Esito b = crea(cartella(), dest.path(), {}, [&](qint64 fatti, qint64 totale) {
        ++chiamate;
        return fatti < totale / 4;
    });
    QVERIFY(!b.ok);
    QVERIFY(b.annullato);
    QVERIFY(b.errore.isEmpty());
    QVERIFY(chiamate >= 1);
    QCOMPARE(voci(dest.path()), QStringList());
}

// A disk that fills up half-way (a file-size limit in a child process) leaves no partial ZIP, and says so.
void TestBackup::discoPieno() {
    Albero a = collezione("A");
    a.insert(QStringLiteral("Foto_Minerali/Grande_Foto_A_1.jpg"), casuale(600000, 9));
    scriviAlbero(cartella(), a);
    QTemporaryDir dest;
    // The size limit is set in a forked child, so it cannot affect the test process or later
    // tests.
    const pid_t figlio = ::fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        // 300000 bytes is less than the random photo data alone (600000, 70000 and 50000 bytes,
        // which barely compress), so writing the ZIP fails partway through.
        const rlimit limite{300000, 300000};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const Esito b = crea(cartella(), dest.path(), {});
        // The child reports through its exit status, since a QVERIFY in the child would not reach
        // the parent's log. _exit skips the exit handlers the child inherited through the fork.
        const bool atteso =
            !b.ok && !b.annullato && b.errore.contains(QStringLiteral("spazio su disco esaurito"));
        ::_exit(atteso ? 0 : 1);
    }
    int stato = 0;
    QCOMPARE(::waitpid(figlio, &stato, 0), figlio);
    QVERIFY(WIFEXITED(stato));
    QCOMPARE(WEXITSTATUS(stato), 0);
    // Checked in the parent once the child has ended: the destination must be empty.
    QCOMPARE(voci(dest.path()), QStringList());
}

void TestBackup::zipOstile_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("inizio"); // the start of the message
    // Refusals of unsafe content start with rifiuto, while messages for damaged archives start by
    // naming the file, so only each message's opening is compared.
    const QString rifiuto = QStringLiteral("Il backup contiene un elemento non ammesso");
    const QString illeggibile = QStringLiteral("Il file \"");
    QTest::newRow("zip slip") << "slip" << rifiuto;
    QTest::newRow("absolute path") << "assoluto" << rifiuto;
    QTest::newRow("outside the layout") << "fuori" << rifiuto;
    QTest::newRow("link entry") << "link" << rifiuto;
    // Both "bomba" rows with a large size announce 3,000,000,000 bytes; the hidden one announces
    // only 3646, one record, while its data inflates to 64 MB.
    QTest::newRow("stored entry announcing 3 GB") << "bomba-store" << rifiuto;
    QTest::newRow("deflated entry announcing 3 GB") << "bomba-deflate" << rifiuto;
    QTest::newRow("small announced, 64 MB inside") << "bomba-nascosta" << rifiuto;
    QTest::newRow("truncated") << "troncato" << illeggibile;
    QTest::newRow("not a zip") << "testo" << illeggibile;
    QTest::newRow("bad CRC") << "crc" << illeggibile;
}

// A hostile or damaged ZIP is refused with a clear message and the program folder stays exactly as it was:
// no file changed, no automatic backup, no temporary folder left.
void TestBackup::zipOstile() {
    QFETCH(QString, caso);
    QFETCH(QString, inizio);
    scriviAlbero(cartella(), collezione("A"));
    // Read with the automatic backups folder included, so a backup made before the refusal would
    // show up as a difference.
    const Albero prima = leggiAlbero(cartella(), true);
    const QStringList vociPrima = voci(cartella());
    const QString zip = altro.path() + u'/' + caso + QStringLiteral(".zip");
    if (caso == QLatin1String("slip")) {
        zipConLibzip(zip, {"Quarzi.ima", "Documenti_Allegati/../../../evil.ima"});
    } else if (caso == QLatin1String("assoluto")) {
        zipConLibzip(zip, {"/tmp/evil.ima"});
    } else if (caso == QLatin1String("fuori")) {
        zipConLibzip(zip, {"Quarzi.ima", ".bashrc"});
    } else if (caso == QLatin1String("link")) {
        zipConLibzip(zip, {"Foto_Minerali/Quarzi_Foto_A_1.jpg"}, "Foto_Minerali/Quarzi_Foto_A_1.jpg");
    } else if (caso == QLatin1String("bomba-store")) {
        // A stored entry holding 10 real bytes under an announced size of 3,000,000,000.
        scriviFile(zip, zipGrezzo("Quarzi.ima", 0, "0123456789", 3000000000u, 0));
    } else if (caso == QLatin1String("bomba-deflate")) {
        // A million zeros deflate to a small entry, which still announces 3,000,000,000 bytes.
        const QByteArray d = deflateGrezzo(QByteArray(1000000, '\0'));
        scriviFile(zip, zipGrezzo("Quarzi.ima", 8, d, 3000000000u, 0));
    } else if (caso == QLatin1String("bomba-nascosta")) {
        // 64 << 20 is 67,108,864 zeros, which inflate far past the announced 3646 bytes.
        const QByteArray zeri(64 << 20, '\0');
        const QByteArray d = deflateGrezzo(zeri);
        scriviFile(zip, zipGrezzo("Quarzi.ima", 8, d, 3646, 0));
    } else if (caso == QLatin1String("troncato")) {
        const QString buono = altro.path() + QStringLiteral("/buono.zip");
        zipConLibzip(buono, {"Quarzi.ima", "unins000.dll"});
        const QByteArray b = leggiFile(buono);
        // Keeping only the first half cuts off the central directory and end record at the file's
        // tail.
        scriviFile(zip, b.left(b.size() / 2));
    } else if (caso == QLatin1String("testo")) {
        scriviFile(zip, "questo non è uno zip\n");
    } else if (caso == QLatin1String("crc")) {
        const QByteArray dati = catalogo(1, "x");
        // The CRC is a fixed value chosen by the test, not one computed from the data.
        scriviFile(zip, zipGrezzo("Quarzi.ima", 0, dati, quint32(dati.size()), 0x12345678));
    }
    QVERIFY(QFile::exists(zip));
    const Esito r = ripristina(zip, {}, cartella());
    QVERIFY(!r.ok);
    QVERIFY2(r.errore.startsWith(inizio), qPrintable(r.errore));
    // Every refusal must also say that no file was modified, whatever its cause.
    QVERIFY(r.errore.contains(QStringLiteral("nessun file è stato modificato"), Qt::CaseInsensitive));
    QCOMPARE(voci(cartella()), vociPrima);
    QCOMPARE(leggiAlbero(cartella(), true), prima);
    // The absolute-path case must not have written outside the program folder either.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.ima")));
}

// A restore first backs up what it replaces; restoring that automatic backup brings the old state back.
void TestBackup::ripristinoAnnullabile() {
    // Two collections that differ in every file: A goes in the program folder and B in a separate
    // source folder.
    const Albero a = collezione("A"), b = collezione("B");
    scriviAlbero(cartella(), a);
    QTemporaryDir sorgente, dest;
    scriviAlbero(sorgente.path(), b);
    const Esito backupB = crea(sorgente.path(), dest.path(), {});
    QVERIFY(backupB.ok);

    const Esito r = ripristina(backupB.percorso, {}, cartella());
    QVERIFY2(r.ok, qPrintable(r.errore));
    // Compared without the Backup folder, which now holds the automatic backup of A.
    QCOMPARE(leggiAlbero(cartella()), b);
    QCOMPARE(QFileInfo(r.percorso).absolutePath(),
             QFileInfo(percorso(QStringLiteral("Backup"))).absoluteFilePath());
    QVERIFY(QFileInfo::exists(r.percorso));
    // No entry with ".ripristino" in its name may remain in the program folder after the restore.
    QVERIFY(!voci(cartella()).join(u' ').contains(QStringLiteral(".ripristino")));

    const Esito indietro = ripristina(r.percorso, {}, cartella());
    QVERIFY2(indietro.ok, qPrintable(indietro.errore));
    QCOMPARE(leggiAlbero(cartella()), a);
    // The second restore also backs up what it replaces, so Backup then holds two archives.
    QCOMPARE(QDir(percorso(QStringLiteral("Backup"))).entryList(QDir::Files).size(), 2);
}

void TestBackup::nomeFile() {
    // Every field is zero-padded, and hour and minutes are joined without a separator, so 9:05
    // becomes "0905".
    QCOMPARE(CopiaSicurezza::nomeFile(QDateTime(QDate(2024, 3, 7), QTime(9, 5))),
             QStringLiteral("Geodario-backup-2024-03-07-0905.zip"));
}

// Runs with only a QCoreApplication, since no window is involved.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
