// A printed list of a whole catalogue: the search window's list with no filter printed through its
// "Stampa" button to a PDF, the way the print dialog's painting runs, a page laid out and dropped at a
// time. Run in a fresh process, where the peak memory is that of the search and the printing alone.
#include "Casi.h"

#include "search/EditorElenco.h"
#include "search/ModelloElenco.h"
#include "search/TrovaCartoline.h"
#include "ui/Stampa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <ctime>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class EditorFinto : public IEditorElenco {
public:
    explicit EditorFinto(QString archivio) : percorso(std::move(archivio)) {}
    QString archivioAperto() const override { return percorso; }
    QString nomeCatalogo() const override { return QStringLiteral("Bench"); }
    void subMostraScheda(const TScheda&, qint64) override {}

private:
    QString percorso;
};

} // namespace

int figlioStampa(const QString& archivio, const QString& pdf) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "bench_geodario";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    Stampa::Test::attiva();
    EditorFinto editor(archivio);
    TfrmTrovaCartoline w(nullptr, &editor);
    w.show();
    QCoreApplication::processEvents();
    w.btnCerca->click(); // no filter: every card
    const int righe = w.modello()->rowCount();
    const double dopoRicerca = piccoMemoriaMB();

    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    w.btnStampa->click(); // the job, accepted by the print seam
    const auto richieste = Stampa::Test::prendi();
    if (richieste.size() != 1 || !Stampa::salvaPdf(pdf, richieste[0].lavoro))
        return 1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%.3f %.1f %.1f %d %d %.3f\n", ms, dopoRicerca, piccoMemoriaMB(), righe,
                richieste[0].lavoro.numeroPagine(), cpuMs() - cpu0);
    return 0;
}

void casoStampa(const Contesto& c) {
    const QString pdf = c.cartella + QStringLiteral("/Elenco.pdf");
    Misura m;
    double ricerca = 0, righe = 0, pagine = 0;
    for (int i = 0; i < c.volte; ++i) {
        QProcess figlio;
        figlio.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--figlio"), QStringLiteral("stampa"), c.archivio, pdf});
        if (!figlio.waitForFinished(-1) || figlio.exitCode() != 0)
            qFatal("the child run failed: %s", figlio.readAllStandardError().constData());
        const QList<QByteArray> v = figlio.readAllStandardOutput().trimmed().split(' ');
        m.ms.push_back(v.value(0).toDouble());
        ricerca = v.value(1).toDouble();
        m.piccoMB = std::max(m.piccoMB, v.value(2).toDouble());
        righe = v.value(3).toDouble();
        pagine = v.value(4).toDouble();
        m.cpu.push_back(v.value(5).toDouble());
    }
    const double megabyte = double(QFile(pdf).size()) / 1e6;
    QFile::remove(pdf);
    stampaRiga(QStringLiteral("14. printed list of every card to a PDF (%1 pages, %2 MB)")
                   .arg(pagine, 0, 'f', 0)
                   .arg(megabyte, 0, 'f', 0),
               m, c.schede,
               QStringLiteral("%1 lines; process peak %2 MB after the search, %3 MB after printing (+%4 MB)")
                   .arg(righe, 0, 'f', 0)
                   .arg(ricerca, 0, 'f', 0)
                   .arg(m.piccoMB, 0, 'f', 0)
                   .arg(m.piccoMB - ricerca, 0, 'f', 0));
}
