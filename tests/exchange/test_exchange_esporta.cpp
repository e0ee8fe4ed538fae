// The exports read back: CSV and Darwin Core through the importer, GeoJSON and KML through parsers.
#include "TestSupport.h"

#include "exchange/Esportazioni.h"
#include "exchange/Gps.h"
#include "exchange/Importazione.h"
#include "exchange/Intestazioni.h"
#include "exchange/Tabella.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

// Sets field campo(c) from the c-th value, so fields past the end of the list stay unset.
TScheda scheda(const QStringList& valori, bool vendita = false) {
    TScheda s;
    for (int c = 0; c < valori.size(); ++c)
        s.impostaTesto(campo(c), valori[c]);
    s.impostaInVendita(vendita);
    return s;
}

// Values a spreadsheet or a CSV writer gets wrong.
std::vector<TSchedaNumerata> schedeDifficili() {
    std::vector<TSchedaNumerata> r;
    // Card 1 packs the hard cases: a comma and quotes in the name, ; and a tab inside a value,
    // values starting with =, -, + and @, one already protected with an apostrophe, and SiO₂,
    // which Windows-1252 cannot hold.
    r.push_back(
        {1, scheda({"Quarzo, \"ialino\"", "Silicati", "Località; Rio\tMarina", "44.36471 N, 14.44369 E",
                    "=SUM(A1)", "1999", "-12,50", "+3 cm", "@4.DA", "'=già protetto", "SiO₂"},
                   true)});
    // Ematite fills 21 fields, among them a CR LF inside a value and the euro sign.
    r.push_back({2, scheda({"Ematite",
                            "Ossidi",
                            "riga uno\r\nriga due",
                            "46°14'N 8°15'E",
                            "",
                            "2001",
                            "",
                            "",
                            "",
                            "",
                            "Fe2O3",
                            "",
                            "",
                            "",
                            "lavata",
                            "rosso €",
                            "12 g",
                            "6",
                            "",
                            "",
                            "nota 'x'"})});
    // Pirite's position is free text, so it has no coordinates, and the lines below add attachment
    // fields.
    r.push_back({3, scheda({"Pirite", "Solfuri", "Ignota", "vicino alla cava", "", "1980"})});
    // A reference into the vector's last element, valid only because nothing is pushed after it.
    TScheda& allegati = r.back().scheda;
    allegati.impostaTesto(Campo::File01, "doc 1.pdf");
    allegati.impostaTesto(Campo::Desc03, "descrizione, \"3\"");
    return r;
}

// Reads exported bytes back through the importer with no photo folder, returning the accepted
// cards in order.
std::vector<TScheda> reimporta(const QByteArray& dati) {
    TLettoreTabella l;
    if (!l.apri(dati))
        return {};
    std::vector<TScheda> r;
    VerificaTabella(l, {AbbinaIntestazioni(l.intestazione()), {}}, {},
                    [&](const TSchedaImportata& s) { r.push_back(s.scheda); });
    return r;
}

} // namespace

class TestExchangeEsporta : public TestGeodario {
    Q_OBJECT
private slots:
    void csvAndataRitorno();
    void csvFormato();
    void darwinCore();
    void geoJson();
    void kml();
    void fileIntero();
};

void TestExchangeEsporta::csvAndataRitorno() {
    const auto schede = schedeDifficili();
    const std::vector<TScheda> indietro = reimporta(EsportaCsv(schede));
    QCOMPARE(indietro.size(), schede.size());
    // Every field of every card must come back unchanged, not only the protected ones.
    for (std::size_t i = 0; i < schede.size(); ++i)
        for (int c = 0; c < NumeroCampi; ++c)
            QCOMPARE(indietro[i].testo(campo(c)), schede[i].scheda.testo(campo(c)));
}

void TestExchangeEsporta::csvFormato() {
    const QByteArray csv = EsportaCsv(schedeDifficili());
    QVERIFY(
        csv.startsWith("\xEF\xBB\xBFN. scheda,Nome del minerale,Gruppo,Localit\xC3\xA0 di ritrovamento,"));
    const QList<QStringList> righe = Csv::righe(Csv::decodifica(csv), u',');
    // A header plus three cards, each row holding the card number and NumeroCampi fields.
    QCOMPARE(righe.size(), 4);
    for (const auto& r : righe)
        QCOMPARE(r.size(), 1 + NumeroCampi);
    // Column 0 is the card number, so field c sits at column c + 1. The fifth value, =SUM(A1),
    // therefore lands at column 5.
    QCOMPARE(righe[1][0], QString("1"));
    QCOMPARE(righe[1][5], QString("'=SUM(A1)"));
    QCOMPARE(righe[1][7], QString("'-12,50"));
    QCOMPARE(righe[1][10], QString("''=già protetto"));
    QCOMPARE(righe[1][22], QString("Sì"));
    // Quotes inside a quoted cell are doubled.
    QVERIFY(csv.contains("\"Quarzo, \"\"ialino\"\"\""));
    QVERIFY(csv.contains("\r\n"));
}

void TestExchangeEsporta::darwinCore() {
    const QByteArray dwc = EsportaDarwinCore(schedeDifficili(), "Elba");
    const QList<QStringList> righe = Csv::righe(Csv::decodifica(dwc), u',');
    QCOMPARE(righe.size(), 4);
    const QStringList h = righe[0];
    // Columns are looked up by term name, so the checks do not depend on column order.
    const auto cella = [&](int riga, const char* termine) { return righe[riga][h.indexOf(termine)]; };
    QCOMPARE(cella(1, "catalogNumber"), QString("1"));
    QCOMPARE(cella(1, "collectionCode"), QString("Elba"));
    QCOMPARE(cella(1, "scientificName"), QString("Quarzo, \"ialino\""));
    // Coordinates are written with six decimals.
    QCOMPARE(cella(1, "decimalLatitude"), QString("44.364710"));
    QCOMPARE(cella(1, "decimalLongitude"), QString("14.443690"));
    QCOMPARE(cella(1, "geodeticDatum"), QString("WGS84"));
    // Card 3 has no readable position, so both the coordinates and the datum stay empty.
    QCOMPARE(cella(3, "decimalLatitude"), QString());
    QCOMPARE(cella(3, "geodeticDatum"), QString());
    // The remarks join the note and the treatments with a | separator.
    QCOMPARE(cella(2, "materialEntityRemarks"), QString("nota 'x' | Trattamenti: lavata"));
    QCOMPARE(cella(2, "color"), QString("rosso €"));
    // Private values stay out.
    for (const char* privato : {"Valore stimato", "Rarità", "In vendita"})
        QVERIFY(!h.contains(privato));
    // Card 1's -12,50 must not appear anywhere in the file.
    QVERIFY(!dwc.contains("12,50"));

    // Back in: the terms map to the fields they came from.
    const auto schede = schedeDifficili();
    const std::vector<TScheda> indietro = reimporta(dwc);
    QCOMPARE(indietro.size(), schede.size());
    // Only these fields are compared after reimport.
    for (Campo c :
         {Campo::Titolo, Campo::Tipologia, Campo::Editore, Campo::Serie, Campo::Descrizione, Campo::Anno,
          Campo::Dimensioni, Campo::Carta, Campo::IndirizzoMit, Campo::Data, Campo::Francobollo})
        for (std::size_t i = 0; i < schede.size(); ++i)
            QCOMPARE(indietro[i].testo(c), schede[i].scheda.testo(c));
}

void TestExchangeEsporta::geoJson() {
    std::vector<qint64> senza;
    // senza receives the numbers of the cards left out for lack of coordinates.
    const QByteArray dati = EsportaGeoJson(schedeDifficili(), &senza);
    QCOMPARE(senza, std::vector<qint64>{3});
    QJsonParseError errore{};
    const QJsonDocument doc = QJsonDocument::fromJson(dati, &errore);
    QCOMPARE(errore.error, QJsonParseError::NoError);
    QCOMPARE(doc.object()["type"].toString(), QString("FeatureCollection"));
    const QJsonArray f = doc.object()["features"].toArray();
    // Two features remain because card 3 is left out.
    QCOMPARE(f.size(), 2);
    const QJsonArray p0 = f[0].toObject()["geometry"].toObject()["coordinates"].toArray();
    QCOMPARE(f[0].toObject()["geometry"].toObject()["type"].toString(), QString("Point"));
    // Longitude first.
    QCOMPARE(p0[0].toDouble(), 14.44369);
    QCOMPARE(p0[1].toDouble(), 44.36471);
    const QJsonArray p1 = f[1].toObject()["geometry"].toObject()["coordinates"].toArray();
    QVERIFY(qAbs(p1[0].toDouble() - 8.25) < 1e-9);
    QVERIFY(qAbs(p1[1].toDouble() - (46 + 14 / 60.0)) < 1e-9);
    const QJsonObject prop = f[1].toObject()["properties"].toObject();
    // The name is the mineral followed by its card number in parentheses.
    QCOMPARE(prop["name"].toString(), QString("Ematite (scheda 2)"));
    QCOMPARE(prop["gruppo"].toString(), QString("Ossidi"));
    // The CR LF inside the value survives JSON encoding.
    QCOMPARE(prop["localita"].toString(), QString("riga uno\r\nriga due"));
}

void TestExchangeEsporta::kml() {
    std::vector<qint64> senza;
    // The document name holds &, so the XML parses only if it is escaped.
    const QByteArray dati = EsportaKml(schedeDifficili(), "Elba & co", &senza);
    QCOMPARE(senza, std::vector<qint64>{3});
    QXmlStreamReader x(dati);
    QStringList nomi, coordinate;
    QString ns;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"kml")
            ns = x.namespaceUri().toString();
        else if (x.name() == u"name")
            nomi << x.readElementText();
        else if (x.name() == u"coordinates")
            coordinate << x.readElementText();
    }
    QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
    QCOMPARE(ns, QString("http://www.opengis.net/kml/2.2"));
    // The first name is the document's own, followed by one name per placemark.
    QCOMPARE(nomi, (QStringList{"Elba & co", "Quarzo, \"ialino\" (scheda 1)", "Ematite (scheda 2)"}));
    // Longitude comes before latitude, with six decimals, so 46°14' gives 46.233333.
    QCOMPARE(coordinate, (QStringList{"14.443690,44.364710", "8.250000,46.233333"}));
}

void TestExchangeEsporta::fileIntero() {
    const QString p = percorso("uscita.csv");
    scriviFile(p, "vecchio");
    // vecchio is 7 bytes and nuovo 5, so a write without truncation would leave nuovoio. The
    // comparison below shows the whole file is replaced.
    QVERIFY(ScriviFileIntero(p, "nuovo"));
    QCOMPARE(leggiFile(p), QByteArray("nuovo"));
    // It returns false when the parent folder is missing.
    QVERIFY(!ScriviFileIntero(percorso("manca/uscita.csv"), "x"));
}

QTEST_MAIN(TestExchangeEsporta)
#include "test_exchange_esporta.moc"
