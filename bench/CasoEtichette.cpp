// Specimen labels for a long list: the first 10,000 cards of the catalogue, as the list windows hand
// them over, read, laid out a sheet at a time and written to a PDF, the way the print dialog's painting
// runs. Timed in this process; the peak memory measured in a fresh one, where nothing else has grown it.
#include "Casi.h"

#include "search/Etichette.h"
#include "ui/Stampa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace {

constexpr qint64 Etichette10000 = 10000;

// The labels of records 0 .. n-1 to a PDF file; false when it cannot be written.
bool etichette(const QString& archivio, qint64 n, const QString& pdf) {
    QList<qint64> record;
    for (qint64 i = 0; i < n; ++i)
        record.append(i);
    Stampa::Lavoro l = Etichette::lavoro(Etichette::daArchivio(archivio, QStringLiteral("Bench"), record));
    l.avanzamento = Etichette::avanzamento(nullptr);
    return Stampa::salvaPdf(pdf, l);
}

} // namespace

int figlioEtichette(const QString& archivio, qint64 n, const QString& pdf) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "bench_geodario";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    if (!etichette(archivio, n, pdf))
        return 1;
    std::printf("%.3f %.1f\n", double(t.nsecsElapsed()) / 1e6, piccoMemoriaMB());
    return 0;
}

void casoEtichette(const Contesto& c) {
    const qint64 n = std::min(c.schede, Etichette10000);
    const QString pdf = c.cartella + QStringLiteral("/Etichette.pdf");
    // A run takes seconds: a few are enough.
    const Misura m = misura(std::min(c.volte, 3), [&] {
        if (!etichette(c.archivio, n, pdf))
            qFatal("the labels could not be written");
    });
    const double megabyte = double(QFile(pdf).size()) / 1e6;

    QProcess figlio;
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--figlio"), QStringLiteral("etichette"), c.archivio, QString::number(n),
                  c.cartella + QStringLiteral("/EtichetteFiglio.pdf")});
    if (!figlio.waitForFinished(600000) || figlio.exitCode() != 0)
        qFatal("the child run failed: %s", figlio.readAllStandardError().constData());
    const QList<QByteArray> v = figlio.readAllStandardOutput().trimmed().split(' ');
    const double picco = v.value(1).toDouble();
    stampaRiga(QStringLiteral("11. labels of %1 cards to a PDF (%2 sheets, %3 MB)")
                   .arg(n)
                   .arg(Etichette::numeroFogli(n))
                   .arg(megabyte, 0, 'f', 0),
               m, 0,
               QStringLiteral("%1 labels/s, fresh process %2 ms, process peak ")
                       .arg(double(n) / m.mediana() * 1000, 0, 'f', 0)
                       .arg(v.value(0).toDouble(), 0, 'f', 0) +
                   obiettivo(picco, 150, "MB"));
}
