// Importing cards: all or nothing, with the photo files found for them.
#include "Record.h"
#include "TestSupport.h"

#include "exchange/Importazione.h"
#include "exchange/Intestazioni.h"
#include "exchange/Tabella.h"

#include "storage/CartellaProgramma.h"

#include <QDir>
#include <QImage>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestExchangeImporta : public TestGeodario {
    Q_OBJECT
private slots:
    void importaConFoto();
    void fallimento_data();
    void fallimento();
    void annullata();
    void fileCambiato_data();
    void fileCambiato();

private:
    QString archivio() const { return percorso("Elba.ima"); }
    QString lista() const { return percorso("lista.csv"); }
    // Two old cards, then a file of n new ones whose photo A is foto.jpg when conFoto, checked.
    TVerifica prepara(int n, bool conFoto);
    TRegoleImportazione regole() const;
    TEsitoImportazione importa(const TVerifica& v, const std::function<bool(qint64, qint64)>& continua = {});
};

QByteArray righeNuove(int da, int a, bool conFoto) {
    QByteArray r;
    for (int i = da; i <= a; ++i)
        r += QStringLiteral("Nuova %1;Silicati;Elba;2020;%2\r\n")
                 .arg(i)
                 .arg(conFoto ? QStringLiteral("foto.jpg") : QString())
                 .toUtf8();
    return r;
}

TVerifica TestExchangeImporta::prepara(int n, bool conFoto) {
    Fixture::scrivi(archivio(), {Fixture::conObbligatori("Vecchia 1"), Fixture::conObbligatori("Vecchia 2")});
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    img.save(percorso("foto.jpg"), "JPEG");
    scriviFile(lista(), "Nome;Gruppo;Localit\xC3\xA0;Anno;Foto A\r\n" + righeNuove(1, n, conFoto));
    TLettoreTabella l;
    if (!l.apri(lista()))
        return {};
    return VerificaTabella(l, regole());
}

TRegoleImportazione TestExchangeImporta::regole() const {
    return {AbbinaIntestazioni({"Nome", "Gruppo", "Località", "Anno", "Foto A"}), cartella()};
}

TEsitoImportazione TestExchangeImporta::importa(const TVerifica& v,
                                                const std::function<bool(qint64, qint64)>& continua) {
    TLettoreTabella l;
    if (!l.apri(lista()))
        return {};
    return ImportaSchede(archivio(), "Elba", l, regole(), v, continua);
}

void TestExchangeImporta::importaConFoto() {
    const TVerifica v = prepara(3, true);
    QCOMPARE(v.daImportare(), 3);
    QVERIFY(v.completa);
    const TEsitoImportazione e = importa(v);
    QVERIFY(e.riuscita);
    QCOMPARE(e.primoNumero, 3);
    QCOMPARE(e.messaggio, QString("Sono state importate 3 schede."));
    const QByteArray a = leggiFile(archivio());
    QCOMPARE(a.size(), 5 * Fixture::Record);
    QCOMPARE(Fixture::titoloDi(a, 0), QByteArray("Vecchia 1"));
    QCOMPARE(Fixture::titoloDi(a, 4), QByteArray("Nuova 3"));
    // The photo files a save would write: catalogue, slot and card number; the JPEG's bytes unchanged.
    for (int n = 3; n <= 5; ++n) {
        QCOMPARE(leggiFile(PercorsoFoto("Elba", QString::number(n), SlotFoto::A)),
                 leggiFile(percorso("foto.jpg")));
        QVERIFY(!QFile::exists(PercorsoFoto("Elba", QString::number(n), SlotFoto::B)));
    }
}

// A write refused half-way, in a child process whose file size limit stops the archive or a photo.
void TestExchangeImporta::fallimento_data() {
    QTest::addColumn<int>("schede");
    QTest::addColumn<bool>("conFoto");
    QTest::addColumn<qint64>("limite");
    // 600 cards are three block writes: the limit falls inside the second.
    QTest::newRow("archive full half-way") << 600 << false << qint64(2 + 300) * Fixture::Record;
    // The archive fits, the first photo does not: the records written must go again.
    QTest::newRow("photo refused") << 20 << true << qint64(30) * Fixture::Record;
}

void TestExchangeImporta::fallimento() {
    QFETCH(int, schede);
    QFETCH(bool, conFoto);
    QFETCH(qint64, limite);
    const TVerifica v = prepara(schede, conFoto);
    if (conFoto) {
        // A photo larger than the limit.
        QImage grande(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < grande.height(); ++y)
            for (int x = 0; x < grande.width(); ++x)
                grande.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        QVERIFY(grande.save(percorso("foto.jpg"), "JPEG", 100));
        QVERIFY(QFileInfo(percorso("foto.jpg")).size() > limite);
    }
    const QByteArray prima = leggiFile(archivio());
    QDir().mkpath(CartellaFoto());
    const pid_t figlio = fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{rlim_t(limite), rlim_t(limite)};
        setrlimit(RLIMIT_FSIZE, &r);
        const TEsitoImportazione e = importa(v);
        _exit(e.riuscita ? 1 : e.annullata ? 2 : 0);
    }
    int stato = 0;
    QCOMPARE(waitpid(figlio, &stato, 0), figlio);
    QVERIFY(WIFEXITED(stato));
    QCOMPARE(WEXITSTATUS(stato), 0);
    QCOMPARE(leggiFile(archivio()), prima);
    QCOMPARE(QDir(CartellaFoto()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestExchangeImporta::annullata() {
    const TVerifica v = prepara(5, true);
    const QByteArray prima = leggiFile(archivio());
    int chiamate = 0;
    // Cancelled while the photos are written: the records are already in the file by then.
    const TEsitoImportazione e = importa(v, [&](qint64 fatto, qint64) {
        ++chiamate;
        return fatto < 7;
    });
    QVERIFY(!e.riuscita);
    QVERIFY(e.annullata);
    QVERIFY(chiamate > 1);
    QCOMPARE(e.messaggio, QString("Importazione annullata: l'archivio non è stato modificato."));
    QCOMPARE(leggiFile(archivio()), prima);
    QCOMPARE(QDir(CartellaFoto()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The file changed between the check and the import: the cards it gives are not the ones the user
// confirmed, so nothing is imported.
void TestExchangeImporta::fileCambiato_data() {
    QTest::addColumn<QByteArray>("dopo");
    QTest::addColumn<bool>("conFoto");
    QTest::newRow("a row more") << righeNuove(1, 41, false) << false;
    QTest::newRow("a row less") << righeNuove(1, 39, false) << false;
    QTest::newRow("a row more, with photos") << righeNuove(1, 41, true) << true;
    QTest::newRow("a row lost its year") << righeNuove(1, 39, false) + "Nuova 40;Silicati;Elba;;\r\n"
                                         << false;
}

void TestExchangeImporta::fileCambiato() {
    QFETCH(QByteArray, dopo);
    QFETCH(bool, conFoto);
    const TVerifica v = prepara(40, conFoto);
    QCOMPARE(v.daImportare(), 40);
    const QByteArray prima = leggiFile(archivio());
    scriviFile(lista(), "Nome;Gruppo;Localit\xC3\xA0;Anno;Foto A\r\n" + dopo);
    const TEsitoImportazione e = importa(v);
    QVERIFY(!e.riuscita);
    QVERIFY(!e.annullata);
    QVERIFY(e.messaggio.startsWith("Attenzione: il file da importare è cambiato dopo la verifica"));
    QCOMPARE(leggiFile(archivio()), prima);
    QVERIFY(!QDir(CartellaFoto()).exists() ||
            QDir(CartellaFoto()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(TestExchangeImporta)
#include "test_exchange_importa.moc"
