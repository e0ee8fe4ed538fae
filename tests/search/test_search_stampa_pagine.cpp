// The printed list laid out a page at a time: the same pages as the template prepared all at once, and
// a memory cost that does not grow with the lines.

#include "Memoria.h"
#include "TestSupport.h"
#include "report/Anteprima.h"
#include "report/Modello.h"
#include "report/Pagine.h"
#include "search/StampaElenco.h"
#include "ui/Stampa.h"

#include <QFile>

namespace {

const QDateTime Quando(QDate(2025, 12, 8), QTime(9, 5, 7));

// Lines as long as they get (157 characters), each one its own.
QString rigaLunga(qsizetype i) {
    const QString inizio = QStringLiteral("Minerale%1").arg(i, 7, 10, QChar(u'0'));
    return inizio + QString(157 - inizio.size() - 12, u' ') + QStringLiteral("Gruppo %1").arg(i % 100000, 5);
}

QStringList righeLunghe(int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r.append(rigaLunga(i));
    return r;
}

QString numero(qreal x) {
    return QString::number(x, 'g', 17);
}

QString rettangolo(const QRectF& r) {
    return numero(r.x()) + u',' + numero(r.y()) + u' ' + numero(r.width()) + u'x' + numero(r.height());
}

// Everything a prepared page holds, one entry per element and per line, exactly.
QStringList descrivi(const Report::PaginaPreparata& p) {
    QStringList d{QStringLiteral("pagina %1 %2 %3x%4")
                      .arg(int(p.formato.id()))
                      .arg(int(p.orientamento))
                      .arg(numero(p.dimensione.width()), numero(p.dimensione.height()))};
    for (const Report::Elemento& e : p.elementi) {
        d.append(
            QStringLiteral("%1 %2 area %3 visibile %4 fondo %5 bordo %6/%7 %8 %9 %10 %11 %12 al %13 img %14")
                .arg(int(e.tipo))
                .arg(e.nome, rettangolo(e.area), rettangolo(e.visibile), e.riempimento.name(QColor::HexArgb),
                     e.bordo.name(QColor::HexArgb), numero(e.spessoreBordo), e.carattere.famiglia,
                     numero(e.carattere.punti))
                .arg(e.carattere.grassetto)
                .arg(e.carattere.colore.name(QColor::HexArgb))
                .arg(int(e.allineamento))
                .arg(e.immagine.isNull() ? QString() : QString::number(e.immagine.cacheKey())));
        for (const Report::RigaPreparata& r : e.righe)
            d.append(QStringLiteral("  [%1] %2").arg(r.testo, rettangolo(r.area)));
    }
    return d;
}

} // namespace

class TestSearchStampaPagine : public TestGeodario {
    Q_OBJECT
private slots:
    void comeTutteInsieme_data();
    void comeTutteInsieme();
    void memoriaPiatta();
};

void TestSearchStampaPagine::comeTutteInsieme_data() {
    QTest::addColumn<QStringList>("righe");
    // With the title on top, 50 lines leave room for the date line on the first page; 53 fill it.
    QTest::newRow("no line") << QStringList();
    QTest::newRow("one line") << righeLunghe(1);
    QTest::newRow("lines and date line on one page") << righeLunghe(50);
    QTest::newRow("date line on the next page") << righeLunghe(51);
    QTest::newRow("first page full") << righeLunghe(53);
    QTest::newRow("one line more than the first page") << righeLunghe(54);
    QTest::newRow("two pages and a line") << righeLunghe(53 + 56 + 1);
    QTest::newRow("many pages") << righeLunghe(1000);
    QStringList strane{QString(),
                       QStringLiteral("   "),
                       QString(300, u'W'),
                       QStringLiteral("[DATE] <b>&amp;"),
                       QStringLiteral("àèìòù € «»"),
                       QStringLiteral("a\tb"),
                       QStringLiteral("riga\ncon capo"),
                       QStringLiteral("\r"),
                       QString(1, QChar(0x1))};
    for (int i = 0; i < 60; ++i)
        strane.append(i % 7 ? rigaLunga(i) : QString());
    QTest::newRow("awkward text") << strane;
}

void TestSearchStampaPagine::comeTutteInsieme() {
    QFETCH(QStringList, righe);
    // All at once: the lines held by the template, every page prepared.
    const auto tutte = StampaElenco::creaRiepilogoDati();
    StampaElenco::riempi(*tutte, QStringLiteral("Riepilogo minerali in archivio"), righe, Quando);
    tutte->prepara();
    const auto preparate = tutte->preparate();

    // A page at a time: lines asked for when their page is made, each asked for once.
    std::shared_ptr<Report::TReport> modello = StampaElenco::creaRiepilogoDati();
    QList<int> chieste(righe.size(), 0);
    StampaElenco::riempi(
        *modello, QStringLiteral("Riepilogo minerali in archivio"), righe.size(),
        [&](qsizetype i) {
            ++chieste[i];
            return righe.at(i);
        },
        Quando);
    const Report::PagineSuRichiesta pagine(modello);
    QCOMPARE(chieste, QList<int>(righe.size(), 0)); // counting the pages reads no line
    QCOMPARE(pagine.numero(), int(preparate->size()));
    for (int i = 0; i < pagine.numero(); ++i) {
        QCOMPARE(descrivi(pagine.pagina(i)), descrivi(preparate->at(i)));
        QCOMPARE(pagine.impaginazione(i), preparate->at(i).impaginazione());
    }
    QCOMPARE(chieste, QList<int>(righe.size(), 1));

    // The print job has the same pages and paints the same pictures.
    const Stampa::Lavoro vecchio = Report::lavoro(*tutte);
    const Stampa::Lavoro nuovo = Report::lavoroPerPagine(modello);
    QCOMPARE(nuovo.titolo, vecchio.titolo);
    QCOMPARE(nuovo.pagine, vecchio.pagine);
    for (int i : {0, nuovo.numeroPagine() - 1})
        QCOMPARE(Stampa::immagine(nuovo, i, 60), Stampa::immagine(vecchio, i, 60));
}

namespace {

using Memoria::azzeraPicco;
using Memoria::piccoMB;

// How much the peak resident memory grows while a list of n lines, made as they are asked for, is
// printed to a PDF file (-1000 when the file cannot be written).
double crescitaStampa(const QString& pdf, int n) {
    azzeraPicco();
    const double prima = piccoMB();
    const Stampa::Lavoro l = StampaElenco::lavoro(QStringLiteral("Riepilogo minerali in archivio"), n,
                                                  rigaLunga, QDateTime::currentDateTime());
    if (!Stampa::salvaPdf(pdf, l))
        return -1000;
    return piccoMB() - prima;
}

} // namespace

void TestSearchStampaPagine::memoriaPiatta() {
    if (!azzeraPicco() || piccoMB() < 0)
        QSKIP("the peak resident memory cannot be reset here");
    const QString pdf = percorso(QStringLiteral("elenco.pdf"));
    QVERIFY(crescitaStampa(pdf, 100) > -1000); // fonts and the PDF writer set up
    const double ventimila = crescitaStampa(pdf, 20000), duecentomila = crescitaStampa(pdf, 200000);
    qInfo("peak growth: %.1f MB for 20,000 lines, %.1f MB for 200,000", ventimila, duecentomila);
    QVERIFY(ventimila > -1000 && duecentomila > -1000);
    QVERIFY(QFile(pdf).size() > 200000); // the pages were written
    // All at once, the template holds every line and the prepared pages every line again (about 70 MB
    // for 200,000 lines); a page at a time, ten times the lines cost about what the shorter list does.
    QVERIFY2(duecentomila < 2 * std::max(ventimila, 0.0) + 16,
             qPrintable(QStringLiteral("%1 MB, %2 MB").arg(ventimila).arg(duecentomila)));
}

QTEST_MAIN(TestSearchStampaPagine)
#include "test_search_stampa_pagine.moc"
