#pragma once

#include "Gps.h"

#include <QByteArray>

#include <optional>

// The position in a JPEG's EXIF GPS tags (latitude and longitude with their references); nullopt when
// the picture carries none or they are incomplete.
std::optional<TCoordinate> CoordinateExif(const QByteArray& jpeg);
