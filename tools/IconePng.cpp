// Renders the application icon from its SVG into the PNG sizes of the desktop's icon theme:
// <output folder>/<n>x<n>/apps/<name>.png for every size n given.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Four fixed arguments plus at least one size are needed, and they are checked before the GUI
    // application is created.
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder> <name> <size>...\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString uscita = QString::fromLocal8Bit(argv[2]);
    const QString nome = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        // toInt gives 0 for text that is not a whole number, such as "48px", so it fails the range
        // check below and ends the run with status 2.
        const int lato = QByteArray(argv[i]).toInt();
        if (lato <= 0 || lato > 4096) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        // A new QImage holds uninitialised pixels, so it is cleared to transparent before the SVG
        // is drawn over it.
        QImage img(lato, lato, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Draws the SVG into the whole lato by lato square.
        svg.render(&p, QRectF(0, 0, lato, lato));
        p.end();
        // Both %2 take lato, so an uscita of "icons" with lato 48 gives "icons/48x48/apps".
        const QString cartella = QStringLiteral("%1/%2x%2/apps").arg(uscita).arg(lato);
        const QString file = cartella + u'/' + nome + QStringLiteral(".png");
        // A failing size stops the run with status 1 and leaves the sizes already written in
        // place.
        if (!QDir().mkpath(cartella) || !img.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
