// GPS position from a JPEG's EXIF block, built here byte by byte from the TIFF layout.
#include "TestSupport.h"

#include "editor/Cartoline.h"
#include "exchange/ExifGps.h"
#include "ui/DialoghiFile.h"
#include "ui/PulsanteImmagine.h"

#include <QLineEdit>

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

// Appends the value low byte first, the order the "II" header declares for the whole TIFF block.
void u16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
// Writes the low half, then the high half, so u32(t, 8) appends 08 00 00 00.
void u32(QByteArray& b, quint32 v) {
    u16(b, quint16(v & 0xFFFF));
    u16(b, quint16(v >> 16));
}

// Little-endian TIFF: IFD0 with a pointer to the GPS IFD, which holds the references and the
// degrees/minutes/seconds rationals. refLat/refLon 0 leave those tags out.
QByteArray tiffGps(char refLat, std::array<quint32, 6> lat, char refLon, std::array<quint32, 6> lon) {
    // Each reference given adds two GPS entries, its ASCII reference tag and its rational tag, so
    // both references give 4 entries and latitude only gives 2.
    const int voci = (refLat ? 2 : 0) + (refLon ? 2 : 0);
    // "II" marks little-endian, and the next two bytes are the TIFF magic 42; the u32 that follows
    // is the offset of IFD0, which starts right after this 8-byte header.
    QByteArray t("II*\0", 4);
    u32(t, 8);
    // IFD0: one entry (GPSInfo), then the next-IFD offset.
    u16(t, 1);
    // The GPSInfo entry has type LONG (4) and count 1, so its value field holds the GPS IFD's
    // offset itself.
    u16(t, 0x8825);
    u16(t, 4);
    u32(t, 1);
    // 8-byte header + 2-byte entry count + one 12-byte entry + 4-byte next-IFD offset = 26.
    const quint32 gps = 8 + 2 + 12 + 4;
    u32(t, gps);
    u32(t, 0);
    // The rationals go right after the GPS IFD: with both references 26 + 2 + 4 × 12 + 4 = 80, and
    // latitude's 24 bytes come before longitude's.
    quint32 dati = gps + 2 + quint32(voci) * 12 + 4;
    QByteArray valori;
    // The two-byte reference ("N" plus NUL) fits inside the entry's 4-byte value field and is
    // padded there. The three rationals (6 × 4 bytes) do not fit, so they go to valori and the
    // entry points at dati plus valori's current size, which is 80 and then 104.
    const auto voce = [&](quint16 tag, char ref, const std::array<quint32, 6>& r) {
        u16(t, tag);
        u16(t, 2); // ASCII
        u32(t, 2);
        t.append(ref).append('\0').append('\0').append('\0');
        u16(t, quint16(tag + 1));
        u16(t, 5); // RATIONAL
        u32(t, 3);
        u32(t, dati + quint32(valori.size()));
        for (quint32 x : r)
            u32(valori, x);
    };
    // Latitude (tags 1, 2) is written before longitude (tags 3, 4), which keeps the entries in
    // ascending tag order.
    u16(t, quint16(voci));
    if (refLat)
        voce(1, refLat, lat);
    if (refLon)
        voce(3, refLon, lon);
    // A next-IFD offset of 0 ends the chain, and valori follows at once, so the offsets computed
    // from dati are correct.
    u32(t, 0);
    return t + valori;
}

// Encodes a small gray JPEG and inserts an APP1 segment right after the first two bytes (the SOI
// marker). An empty tiff gives an APP1 holding only the "Exif\0\0" prefix.
QByteArray jpegCon(const QByteArray& tiff) {
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    const QByteArray corpo = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // A JPEG segment length is big-endian and counts its own two bytes but not the marker, hence
    // the + 2.
    app1.append(char((corpo.size() + 2) >> 8)).append(char((corpo.size() + 2) & 0xFF));
    return jpeg.left(2) + app1 + corpo + jpeg.mid(2);
}

} // namespace

class TestExchangeExif : public TestGeodario {
    Q_OBJECT
private slots:
    void gps_data();
    void gps();
    void senzaExif();
    void offertaNellEditor_data();
    void offertaNellEditor();
};

void TestExchangeExif::gps_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("trovate");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // 5112/100 = 51.12 s, so 45 + 27/60 + 51.12/3600 = 45.4642 and 9 + 11/60 + 24/3600 = 9.19.
    QTest::newRow("north east") << jpegCon(
                                       tiffGps('N', {45, 1, 27, 1, 5112, 100}, 'E', {9, 1, 11, 1, 2400, 100}))
                                << true << 45 + 27 / 60.0 + 51.12 / 3600 << 9 + 11 / 60.0 + 24 / 3600.0;
    // The S and W references make both values negative: 33 + 30/60 gives -33.5 and 70 + 15/60
    // gives -70.25.
    QTest::newRow("south west") << jpegCon(tiffGps('S', {33, 1, 30, 1, 0, 1}, 'W', {70, 1, 15, 1, 0, 1}))
                                << true << -33.5 << -70.25;
    // A position with one coordinate, or with a rational whose denominator is 0, must give no
    // result rather than a partial or divided-by-zero value.
    QTest::newRow("latitude only") << jpegCon(tiffGps('N', {45, 1, 0, 1, 0, 1}, 0, {})) << false << 0.0
                                   << 0.0;
    QTest::newRow("zero denominator")
        << jpegCon(tiffGps('N', {45, 0, 0, 1, 0, 1}, 'E', {9, 1, 0, 1, 0, 1})) << false << 0.0 << 0.0;
}

void TestExchangeExif::gps() {
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, trovate);
    QFETCH(double, lat);
    QFETCH(double, lon);
    // The inserted segment must still leave a decodable JPEG, so a missing result comes from the
    // EXIF content and not from a broken file.
    QVERIFY(!QImage::fromData(jpeg, "JPEG").isNull());
    const auto c = CoordinateExif(jpeg);
    QCOMPARE(c.has_value(), trovate);
    if (c) {
        QVERIFY(qAbs(c->latitudine - lat) < 1e-9);
        QVERIFY(qAbs(c->longitudine - lon) < 1e-9);
    }
}

// Both the JPEG as Qt writes it and bytes that are no image at all must give no coordinates.
void TestExchangeExif::senzaExif() {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    QVERIFY(!CoordinateExif(jpeg));
    QVERIFY(!CoordinateExif(QByteArray("not a picture")));
}

// Loading a photo into the editor: with EXIF GPS and an empty GPS field the user is asked, and the field
// is filled only on Yes; a filled field or a photo without a position brings no question.
void TestExchangeExif::offertaNellEditor_data() {
    QTest::addColumn<bool>("conGps");
    QTest::addColumn<QString>("campoPrima");
    QTest::addColumn<int>("risposta"); // -1: no question expected
    QTest::addColumn<QString>("campoDopo");
    // The expected field text is the example position from gps_data, 45.4642 and 9.19, written
    // with five decimals and N/E.
    QTest::newRow("empty field, Yes") << true << "" << int(Messaggi::Risposta::Si) << "45.46420 N, 9.19000 E";
    QTest::newRow("empty field, No") << true << "" << int(Messaggi::Risposta::No) << "";
    QTest::newRow("field already filled") << true << "44.1 N, 10.2 E" << -1 << "44.1 N, 10.2 E";
    QTest::newRow("photo without position") << false << "" << -1 << "";
}

void TestExchangeExif::offertaNellEditor() {
    QFETCH(bool, conGps);
    QFETCH(QString, campoPrima);
    QFETCH(int, risposta);
    QFETCH(QString, campoDopo);
    // 45° 27' 51.12" N, 9° 11' 24" E
    const QByteArray jpeg =
        conGps ? jpegCon(tiffGps('N', {45, 1, 27, 1, 5112, 100}, 'E', {9, 1, 11, 1, 2400, 100}))
               : jpegCon(QByteArray());
    // The photo is written to disk because the editor loads it through the file dialog queue, not
    // from memory.
    const QString foto = percorso(QStringLiteral("campione.jpg"));
    scriviFile(foto, jpeg);
    TfrmCartoline ed;
    ed.txtSerie->setText(campoPrima);
    DialoghiFile::Test::accoda(foto);
    // A reply is queued only when a question is expected; rows marked -1 then check that no
    // message box was shown.
    if (risposta >= 0)
        Messaggi::Test::accoda(Messaggi::Risposta(risposta));
    ed.btnCaricaFoto->click();
    DialoghiFile::Test::richieste();
    const QList<Messaggi::Mostrato> caselle = messaggi();
    if (risposta < 0) {
        QVERIFY(caselle.isEmpty());
    } else {
        QCOMPARE(caselle.size(), 1);
        QCOMPARE(caselle.front().tipo, Messaggi::Tipo::Conferma);
        // The question must quote the position it offers, in the same format the field receives.
        QVERIFY(caselle.front().testo.contains(QStringLiteral("45.46420 N, 9.19000 E")));
    }
    QCOMPARE(ed.txtSerie->text(), campoDopo);
}

QTEST_MAIN(TestExchangeExif)
#include "test_exchange_exif.moc"
