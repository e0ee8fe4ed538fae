/*
 * Turns an archive's cards into export files. LeggiSchede reads every card with its number into a
 * vector, and the CSV, Darwin Core, GeoJSON and KML builders each turn that vector into bytes that
 * ScriviFileIntero writes. The two CSV formats build each row with Csv::riga, pass every cell
 * through Csv::proteggi, and start with a UTF-8 byte order mark. The two map formats parse the
 * Serie field as GPS coordinates and leave out every card whose text does not parse, reporting
 * those card numbers to the caller when it asks.
 */
#include "Esportazioni.h"

#include "Gps.h"
#include "Intestazioni.h"
#include "Tabella.h"

#include "storage/Archivio.h"
#include "storage/FileSicuro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

namespace {

// The three-byte UTF-8 byte order mark, prepended to both CSV outputs.
const QByteArray Bom("\xEF\xBB\xBF", 3);

// Label of a map point, e.g. title "Quarzo" on card 12 gives "Quarzo (scheda 12)".
QString nomePunto(const TSchedaNumerata& s) {
    return QStringLiteral("%1 (scheda %2)").arg(s.scheda.testo(Campo::Titolo)).arg(s.numero);
}

} // namespace

std::vector<TSchedaNumerata> LeggiSchede(const QString& percorsoArchivio) {
    std::vector<TSchedaNumerata> r;
    TArchivio a;
    a.ApriOCrea(percorsoArchivio);
    // The count only sizes the vector up front; the loop below decides how many cards are read.
    r.reserve(std::size_t(a.NumeroSchede()));
    while (!a.FineArchivio()) {
        const TScheda& s = a.LeggiVista();
        // TSchedaNumerata holds the card by value, so each element keeps its own copy of the
        // record just read.
        r.push_back({a.Posizione(), s});
    }
    a.Chiudi();
    return r;
}

QByteArray EsportaCsv(const std::vector<TSchedaNumerata>& schede) {
    QStringList intestazione{QStringLiteral("N. scheda")};
    // The header is "N. scheda" followed by one heading per field, NumeroCampi columns in field
    // order.
    for (int c = 0; c < NumeroCampi; ++c)
        intestazione << Destinazione::intestazioneCsv(c);
    QString testo = Csv::riga(intestazione);
    for (const auto& s : schede) {
        QStringList celle{QString::number(s.numero)};
        for (int c = 0; c < NumeroCampi; ++c)
            celle << Csv::proteggi(s.scheda.testo(campo(c)));
        testo += Csv::riga(celle);
    }
    return Bom + testo.toUtf8();
}

QByteArray EsportaDarwinCore(const std::vector<TSchedaNumerata>& schede, const QString& nomeCatalogo) {
    // One output column: a field index copies that field's text, while -1 marks a value worked out
    // below from the term name.
    struct Colonna {
        const char* termine;
        int campo; // -1: computed
    };
    static const Colonna colonne[] = {
        {"catalogNumber", -1},
        {"collectionCode", -1},
        {"scientificName", int(Campo::Titolo)},
        {"higherClassification", int(Campo::Tipologia)},
        {"locality", int(Campo::Editore)},
        {"verbatimCoordinates", int(Campo::Serie)},
        {"decimalLatitude", -1},
        {"decimalLongitude", -1},
        {"geodeticDatum", -1},
        {"year", int(Campo::Anno)},
        {"associatedMinerals", int(Campo::Descrizione)},
        {"classificationCode", int(Campo::Carta)},
        {"crystalHabit", int(Campo::IndirizzoMit)},
        {"color", int(Campo::Data)},
        {"verbatimSize", int(Campo::Dimensioni)},
        {"verbatimMass", int(Campo::Francobollo)},
        {"materialEntityRemarks", -1},
    };
    QStringList intestazione;
    for (const auto& c : colonne)
        intestazione << QString::fromLatin1(c.termine);
    QString testo = Csv::riga(intestazione);
    for (const auto& s : schede) {
        // Coordinates are parsed once per card and feed the latitude, longitude and datum columns.
        const auto gps = LeggiCoordinate(s.scheda.testo(Campo::Serie));
        QStringList celle;
        for (const auto& c : colonne) {
            const QString t = QString::fromLatin1(c.termine);
            QString v;
            if (c.campo >= 0)
                v = s.scheda.testo(campo(c.campo));
            else if (t == u"catalogNumber")
                v = QString::number(s.numero);
            else if (t == u"collectionCode")
                v = nomeCatalogo;
            else if (t == u"decimalLatitude" && gps)
                v = QString::number(gps->latitudine, 'f', 6);
            else if (t == u"decimalLongitude" && gps)
                v = QString::number(gps->longitudine, 'f', 6);
            else if (t == u"geodeticDatum" && gps)
                v = QStringLiteral("WGS84");
            else if (t == u"materialEntityRemarks") {
                // Notes and treatments share the one remarks term.
                const QString note = s.scheda.testo(Campo::Note), tratt = s.scheda.testo(Campo::Testo);
                // Note "a" and treatments "b" give "a | Trattamenti: b"; treatments alone give
                // "Trattamenti: b"; a note alone is kept unchanged; neither gives an empty cell.
                v = tratt.isEmpty() ? note
                                    : (note.isEmpty() ? QString() : note + QStringLiteral(" | ")) +
                                          QStringLiteral("Trattamenti: ") + tratt;
            }
            celle << Csv::proteggi(v);
        }
        testo += Csv::riga(celle);
    }
    return Bom + testo.toUtf8();
}

QByteArray EsportaGeoJson(const std::vector<TSchedaNumerata>& schede, std::vector<qint64>* senzaCoordinate) {
    QJsonArray punti;
    for (const auto& s : schede) {
        const auto gps = LeggiCoordinate(s.scheda.testo(Campo::Serie));
        // A card without parsable coordinates gets no feature; its number is recorded only when
        // the caller passed a list.
        if (!gps) {
            if (senzaCoordinate)
                senzaCoordinate->push_back(s.numero);
            continue;
        }
        QJsonObject geometria{{QStringLiteral("type"), QStringLiteral("Point")},
                              {QStringLiteral("coordinates"), QJsonArray{gps->longitudine, gps->latitudine}}};
        QJsonObject proprieta{{QStringLiteral("name"), nomePunto(s)},
                              {QStringLiteral("scheda"), double(s.numero)},
                              {QStringLiteral("minerale"), s.scheda.testo(Campo::Titolo)},
                              {QStringLiteral("gruppo"), s.scheda.testo(Campo::Tipologia)},
                              {QStringLiteral("localita"), s.scheda.testo(Campo::Editore)},
                              {QStringLiteral("coordinate"), s.scheda.testo(Campo::Serie)}};
        punti.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                                 {QStringLiteral("geometry"), geometria},
                                 {QStringLiteral("properties"), proprieta}});
    }
    const QJsonObject radice{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                             {QStringLiteral("features"), punti}};
    return QJsonDocument(radice).toJson(QJsonDocument::Indented);
}

QByteArray EsportaKml(const std::vector<TSchedaNumerata>& schede, const QString& nomeCatalogo,
                      std::vector<qint64>* senzaCoordinate) {
    QByteArray dati;
    QXmlStreamWriter x(&dati);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("kml"));
    // The KML 2.2 namespace is set as the default, so the elements below need no prefix.
    x.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    x.writeStartElement(QStringLiteral("Document"));
    x.writeTextElement(QStringLiteral("name"), nomeCatalogo);
    for (const auto& s : schede) {
        const auto gps = LeggiCoordinate(s.scheda.testo(Campo::Serie));
        if (!gps) {
            if (senzaCoordinate)
                senzaCoordinate->push_back(s.numero);
            continue;
        }
        x.writeStartElement(QStringLiteral("Placemark"));
        x.writeTextElement(QStringLiteral("name"), nomePunto(s));
        x.writeTextElement(QStringLiteral("description"),
                           QStringLiteral("%1\nGruppo: %2")
                               .arg(s.scheda.testo(Campo::Editore), s.scheda.testo(Campo::Tipologia)));
        x.writeStartElement(QStringLiteral("Point"));
        // KML coordinates are "longitude,latitude", e.g. "9.190000,45.464200".
        x.writeTextElement(
            QStringLiteral("coordinates"),
            QStringLiteral("%1,%2").arg(gps->longitudine, 0, 'f', 6).arg(gps->latitudine, 0, 'f', 6));
        // Closes Point, then Placemark; writeEndDocument closes the Document and kml elements
        // still open.
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndDocument();
    return dati;
}

bool ScriviFileIntero(const QString& percorso, const QByteArray& dati) {
    TFileSicuro f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // On a short write cancelWriting discards the pending data, so commit is never called and
    // false is returned.
    if (f.write(dati) != dati.size()) {
        f.cancelWriting();
        return false;
    }
    // The result of the final commit is the result of the whole write.
    return f.commit();
}
