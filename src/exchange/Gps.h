#pragma once

#include <QString>

#include <optional>

struct TCoordinate {
    double latitudine;  // degrees, north positive
    double longitudine; // degrees, east positive
};

// The GPS text a collector writes: decimal degrees with a point or a comma, degrees-minutes-seconds
// with ° ' ", signs or N/S/E/W (O for ovest) before or after each number, an altitude after the pair.
// nullopt for anything else (a single number, a value out of range, free text).
std::optional<TCoordinate> LeggiCoordinate(const QString& testo);
// "45.46420 N, 9.19000 E": the form the editor fills in from a photo.
QString ScriviCoordinate(const TCoordinate& c);
