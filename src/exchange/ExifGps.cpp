/*
 * Reads a JPEG's EXIF block with libexif and turns its GPS latitude and longitude entries into
 * signed decimal degrees. CoordinateExif parses the bytes once and calls gradi for each axis. It
 * owns the ExifData through a unique_ptr that calls exif_data_unref, and it rejects a latitude
 * beyond 90 degrees or a longitude beyond 180.
 */
#include "ExifGps.h"

#include <libexif/exif-data.h>

#include <cmath>
#include <memory>

namespace {

std::optional<double> gradi(ExifData* d, ExifTag tag, ExifTag rif, char negativo) {
    ExifContent* gps = d->ifd[EXIF_IFD_GPS];
    ExifEntry* e = exif_content_get_entry(gps, tag);
    ExifEntry* r = exif_content_get_entry(gps, rif);
    // Each component is one 8-byte rational, so the entry's data must hold components × 8 bytes
    // before any is read, and the reference entry must hold at least its first character.
    if (!e || !r || e->format != EXIF_FORMAT_RATIONAL || e->components < 1 || r->size < 1 ||
        e->size < e->components * 8)
        return std::nullopt;
    const ExifByteOrder ordine = exif_data_get_byte_order(d);
    double v = 0, scala = 1;
    // Up to three rationals are read as degrees, minutes and seconds, divided by 1, 60 and 3600:
    // 45/1, 27/1, 3000/100 give 45 + 0.45 + 0.00833 = 45.45833. Any further components are
    // ignored.
    for (unsigned long i = 0; i < std::min<unsigned long>(e->components, 3); ++i) {
        const ExifRational q = exif_get_rational(e->data + 8 * i, ordine);
        // A zero denominator rejects the whole axis, not just that part.
        if (q.denominator == 0)
            return std::nullopt;
        v += double(q.numerator) / double(q.denominator) / scala;
        scala *= 60;
    }
    // Only the first byte of the reference counts; the letter passed in ('S' or 'W') makes the
    // value negative.
    const char c = char(r->data[0]);
    return c == negativo ? -v : v;
}

} // namespace

std::optional<TCoordinate> CoordinateExif(const QByteArray& jpeg) {
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> d(
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                unsigned(jpeg.size())),
        &exif_data_unref);
    if (!d)
        return std::nullopt;
    const auto lat = gradi(d.get(), ExifTag(EXIF_TAG_GPS_LATITUDE), ExifTag(EXIF_TAG_GPS_LATITUDE_REF), 'S');
    const auto lon =
        gradi(d.get(), ExifTag(EXIF_TAG_GPS_LONGITUDE), ExifTag(EXIF_TAG_GPS_LONGITUDE_REF), 'W');
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180)
        return std::nullopt;
    return TCoordinate{*lat, *lon};
}
