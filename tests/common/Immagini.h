#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace Fixture {

// The bytes of a picture of one colour, encoded as the format says ("jpeg", "bmp", "png").
inline QByteArray immagine(QSize dimensione, const char* formato = "jpeg",
                           QColor colore = QColor(200, 40, 90)) {
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(colore);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, formato).write(img);
    return out;
}

} // namespace Fixture
