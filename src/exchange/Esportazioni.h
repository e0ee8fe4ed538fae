#pragma once

#include "storage/Scheda.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A card with its 1-based number, as the exports take it.
struct TSchedaNumerata {
    qint64 numero;
    TScheda scheda;
};

// Every card of an archive, in record order. Throws EArchivio.
std::vector<TSchedaNumerata> LeggiSchede(const QString& percorsoArchivio);

// CSV: UTF-8 with BOM, CR LF, a header, the card number then the 28 fields; formula cells protected.
QByteArray EsportaCsv(const std::vector<TSchedaNumerata>& schede);
// Darwin Core occurrence CSV (UTF-8 with BOM), one row per card; value, rarity and sale stay out.
QByteArray EsportaDarwinCore(const std::vector<TSchedaNumerata>& schede, const QString& nomeCatalogo);

// The cards whose GPS text does not parse are listed in `senzaCoordinate` (their numbers).
QByteArray EsportaGeoJson(const std::vector<TSchedaNumerata>& schede,
                          std::vector<qint64>* senzaCoordinate = nullptr);
QByteArray EsportaKml(const std::vector<TSchedaNumerata>& schede, const QString& nomeCatalogo,
                      std::vector<qint64>* senzaCoordinate = nullptr);

// Writes the whole file under a temporary name and renames it over the destination; false on failure.
bool ScriviFileIntero(const QString& percorso, const QByteArray& dati);
