// The report engine: typed access by name, literal text, pagination of a splitting band, text cut at
// a box's edge, pictures fitted, fonts, painting onto pictures and PDF, the preview window and the
// printing seam.

#include "SupportoStampa.h"
#include "TestSupport.h"
#include "report/Anteprima.h"
#include "report/Caratteri.h"
#include "report/Modello.h"
#include "report/Pagine.h"
#include "ui/DialoghiFile.h"
#include "ui/Stampa.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

using namespace Report;
using namespace SupportoStampa;

namespace {

// A small list report: a title band, a master band of lines that may split, a footer band.
struct Elenco {
    // r owns the report, and the raw pointers below point into it, so they are valid only while r
    // lives.
    std::unique_ptr<TReport> r = std::make_unique<TReport>(QStringLiteral("Prova"));
    Testo* titolo;
    Testo* righe;
    Testo* piede;
    Banda* dati;

    // A4 with 10 mm margins, landscape by default: a title band of 8 mm, a data band of 28 mm that
    // can split, and a footer.
    explicit Elenco(QPageLayout::Orientation o = QPageLayout::Landscape) {
        auto& p = r->aggiungiPagina(std::make_unique<Pagina>(QStringLiteral("Page"), QPageSize(QPageSize::A4),
                                                             o, QMarginsF(10, 10, 10, 10)));
        auto& t = p.aggiungiBanda(QStringLiteral("ReportTitle"), TipoBanda::TitoloReport, mm(8));
        titolo = &t.aggiungi(
            std::make_unique<Testo>(QStringLiteral("txtTitolo"), QRectF(mm(2), mm(1), mm(200), mm(5))));
        titolo->impostaTesto(QStringLiteral("TITOLO DI PROVA"));
        dati = &p.aggiungiBanda(QStringLiteral("MasterData"), TipoBanda::Dati, mm(28));
        // Lets pagination break the band between lines across pages;
        // bandaNonDivisibileVaAPaginaNuova turns this off.
        dati->divisibile = true;
        righe = &dati->aggiungi(
            std::make_unique<Testo>(QStringLiteral("txtRighe"), QRectF(mm(3), 0, mm(250), mm(27))));
        righe->carattere = {QStringLiteral("Courier New"), 8, false, Qt::black};
        auto& f = p.aggiungiBanda(QStringLiteral("Footer"), TipoBanda::PiedeDati, mm(8));
        piede = &f.aggiungi(
            std::make_unique<Testo>(QStringLiteral("txtPiede"), QRectF(mm(3), mm(2), mm(200), mm(5))));
        piede->impostaTesto(QStringLiteral("FINE DEL DOCUMENTO"));
    }
    // Replaces the lines with "Riga 001" to "Riga n" and sizes the box at 12.822 per line, with
    // the band 10 taller. For example, 100 lines give a box of 1282.2 and a band of 1292.2.
    void linee(int n) {
        righe->svuotaRighe();
        for (int i = 1; i <= n; ++i)
            righe->aggiungiRiga(QStringLiteral("Riga %1").arg(i, 3, 10, QChar(u'0')));
        righe->impostaAltezza(n * 12.822);
        dati->impostaAltezza(righe->altezza() + 10);
    }
};

// One page with one text box and one picture box at known places, for looking at pixels.
struct Foglio {
    // Portrait A4 with 10 mm margins. The text box is at 10, 10 mm and the picture at 10, 30 mm
    // within the margins, so they sit 20 mm from the paper's left edge and at 20 and 40 mm from
    // its top.
    std::unique_ptr<TReport> r = std::make_unique<TReport>(QStringLiteral("Foglio"));
    Testo* testo;
    Immagine* foto;
    Foglio() {
        auto& p =
            r->aggiungiPagina(std::make_unique<Pagina>(QStringLiteral("Page1"), QPageSize(QPageSize::A4),
                                                       QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
        testo = &p.aggiungi(
            std::make_unique<Testo>(QStringLiteral("txtValore"), QRectF(mm(10), mm(10), mm(60), mm(5))));
        testo->carattere = {QStringLiteral("Arial"), 8, false, Qt::black};
        testo->allineamento = Qt::AlignLeft | Qt::AlignVCenter;
        foto = &p.aggiungi(
            std::make_unique<Immagine>(QStringLiteral("imgFoto"), QRectF(mm(10), mm(30), mm(100), mm(60))));
    }
};

// Collects the line texts of every element with that name, in element order; returns empty when
// none match.
QStringList righeDi(const PaginaPreparata& p, const QString& nome) {
    QStringList r;
    for (const Elemento& e : p.elementi)
        if (e.nome == nome)
            for (const RigaPreparata& l : e.righe)
                r.append(l.testo);
    return r;
}

QImage immagineUnita(QSize s, QColor c) {
    QImage img(s, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestReport : public TestGeodario {
    Q_OBJECT
public:
    // Puts printing into test mode before any slot runs, so print and preview calls are recorded
    // and read back with Stampa::Test::prendi.
    TestReport() { Stampa::Test::attiva(); }

private slots:
    void init() {
        TestGeodario::init();
        Stampa::Test::azzera();
        // Reset for each test, because fotoTroppoGrande lowers the limit.
        TReport::impostaLimitePixel(qint64(200) * 1000 * 1000);
    }
    void cleanup() {
        // Read before azzera clears the queue. Failing only after the base cleanup lets that
        // cleanup still run.
        const int risposte = Stampa::Test::risposteNonUsate();
        Stampa::Test::azzera();
        TestGeodario::cleanup();
        QVERIFY2(risposte == 0, "scripted print-dialog answers were not used");
    }

    void accessoPerNome_data();
    void accessoPerNome();
    void testoInRighe_data();
    void testoInRighe();
    void bandaDivisaRigaPerRiga_data();
    void bandaDivisaRigaPerRiga();
    void bandaNonDivisibileVaAPaginaNuova();
    void testoStampatoComeScritto();
    void testoTagliatoAlBordo();
    void fotoAdattataEcentrata_data();
    void fotoAdattataEcentrata();
    void fotoTroppoGrande();
    void prepararePagineSostituisceLePrecedenti();
    void caratteri_data();
    void caratteri();
    void rigaDiElencoNelRiquadro();
    void sequenzaStampa();
    void anteprimaSimulata();
    void finestraAnteprima();
    void anteprimaLunga();
    void anteprimaSalvaPdf_data();
    void anteprimaSalvaPdf();
};

// Lookups must match the name exactly, including case, and the kind asked for.
void TestReport::accessoPerNome_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo"); // the kind asked for
    QTest::addColumn<bool>("riesce");
    QTest::newRow("text box") << "txtTitolo"
                              << "testo" << true;
    QTest::newRow("band") << "MasterData"
                          << "banda" << true;
    QTest::newRow("page") << "Page"
                          << "pagina" << true;
    QTest::newRow("missing name") << "txtMancante"
                                  << "testo" << false;
    QTest::newRow("name differs in case") << "TXTTITOLO"
                                          << "testo" << false;
    QTest::newRow("text box asked as picture") << "txtTitolo"
                                               << "immagine" << false;
    QTest::newRow("band asked as text box") << "MasterData"
                                            << "testo" << false;
}

void TestReport::accessoPerNome() {
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(bool, riesce);
    Elenco e;
    bool trovato = false;
    QString messaggio;
    // A failed lookup throws Errore, leaving trovato false; the error's text must name what was
    // asked for.
    try {
        if (tipo == u"testo")
            trovato = &e.r->trova<Testo>(nome) != nullptr;
        else if (tipo == u"banda")
            trovato = &e.r->trova<Banda>(nome) != nullptr;
        else if (tipo == u"pagina")
            trovato = &e.r->trova<Pagina>(nome) != nullptr;
        else
            trovato = &e.r->trova<Immagine>(nome) != nullptr;
    } catch (const Errore& x) {
        messaggio = QString::fromStdString(x.what());
    }
    QCOMPARE(trovato, riesce);
    if (!riesce)
        QVERIFY2(messaggio.contains(nome), qPrintable(messaggio));
}

void TestReport::testoInRighe_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line") << "Quarzo" << QStringList{"Quarzo"};
    QTest::newRow("CR LF, LF and CR") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("blanks kept") << "  a  " << QStringList{"  a  "};
    QTest::newRow("empty line inside") << "a\n\nb" << QStringList{"a", "", "b"};
}

// impostaTesto replaces any earlier lines (here "vecchia") and splits on CR LF, LF and CR alike.
// svuotaRighe then aggiungiRiga builds lines one by one.
void TestReport::testoInRighe() {
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);
    Testo t(QStringLiteral("t"), {});
    t.aggiungiRiga(QStringLiteral("vecchia"));
    t.impostaTesto(testo);
    QCOMPARE(t.righe(), righe);
    t.svuotaRighe();
    t.aggiungiRiga(QStringLiteral("x"));
    t.aggiungiRiga(QStringLiteral("y"));
    QCOMPARE(t.righe(), (QStringList{"x", "y"}));
}

// Expected page counts: with about 56 lines to a landscape page, 100 lines need 2 pages and 300
// need 6.
void TestReport::bandaDivisaRigaPerRiga_data() {
    QTest::addColumn<int>("linee");
    QTest::addColumn<int>("pagine");
    QTest::newRow("no line") << 0 << 1;
    QTest::newRow("one line") << 1 << 1;
    QTest::newRow("100 lines") << 100 << 2;
    QTest::newRow("300 lines") << 300 << 6;
}

void TestReport::bandaDivisaRigaPerRiga() {
    QFETCH(int, linee);
    QFETCH(int, pagine);
    Elenco e;
    e.linee(linee);
    e.r->prepara();
    const auto pronte = e.r->preparate();
    QCOMPARE(pronte->size(), pagine);

    QStringList tutte;
    // The lowest a line may reach: the page height less the 10 mm bottom margin.
    const qreal fondo = pronte->first().dimensione.height() - mm(10);
    for (int i = 0; i < pagine; ++i) {
        const PaginaPreparata& p = pronte->at(i);
        QCOMPARE(p.trova(QStringLiteral("txtTitolo")) != nullptr, i == 0); // the title on page 1 only
        QCOMPARE(p.trova(QStringLiteral("txtPiede")) != nullptr, i == pagine - 1);
        for (const Elemento& el : p.elementi)
            for (const RigaPreparata& r : el.righe) {
                // The 0.01 allows for rounding at the margin.
                QVERIFY2(r.area.bottom() <= fondo + 0.01, "a line runs into the bottom margin");
                // Shrinking the line's area by 0.01 on each side lets a line flush with the
                // visible area still count as whole.
                QVERIFY2(el.visibile.contains(r.area.adjusted(0.01, 0.01, -0.01, -0.01)), "a line is cut");
            }
        const QStringList qui = righeDi(p, QStringLiteral("txtRighe"));
        // Every page but the last must carry lines; the last may carry only the footer.
        if (i < pagine - 1)
            QVERIFY(!qui.isEmpty());
        tutte += qui;
    }
    // Every line once, in order, and the footer after the last one.
    QStringList attese;
    for (int i = 1; i <= linee; ++i)
        attese.append(QStringLiteral("Riga %1").arg(i, 3, 10, QChar(u'0')));
    QCOMPARE(tutte, attese);
    const PaginaPreparata& ultima = pronte->last();
    const Elemento* piede = ultima.trova(QStringLiteral("txtPiede"));
    // On the last page, the footer comes below every line of the list.
    for (const Elemento& el : ultima.elementi)
        for (const RigaPreparata& r : el.righe)
            if (el.nome == u"txtRighe")
                QVERIFY(r.area.bottom() <= piede->area.top());
}

// At 96 units to the inch, the page leaves 190 mm, about 718 units, and the 8 mm title about 30 of
// them, so about 688 remain for the band; 53 lines make 53 * 12.822 + 10, about 689.6.
void TestReport::bandaNonDivisibileVaAPaginaNuova() {
    Elenco e;
    e.linee(53); // a little taller than what the title leaves of the first page
    e.dati->divisibile = false;
    e.r->prepara();
    // Title alone on the first page; the whole band on the second, from its top.
    const auto pronte = e.r->preparate();
    QVERIFY(pronte->size() >= 2);
    QVERIFY(righeDi(pronte->at(0), QStringLiteral("txtRighe")).isEmpty());
    QCOMPARE(righeDi(pronte->at(1), QStringLiteral("txtRighe")).size(), 53);
    // The band starts at the top margin of page 2, with no title above it.
    QCOMPARE(pronte->at(1).trova(QStringLiteral("txtRighe"))->area.top(), mm(10));
}

// Brackets, braces, tags, ampersands and percent signs are printed as written, with no field or
// markup handling.
void TestReport::testoStampatoComeScritto() {
    Elenco e;
    e.titolo->impostaTesto(QStringLiteral("Totale [SUM(Valore)] <b>grassetto</b> & 100%"));
    e.righe->svuotaRighe();
    e.righe->aggiungiRiga(QStringLiteral("[Date] [Page#] {x}"));
    e.righe->impostaAltezza(20);
    e.r->prepara();
    const QStringList pagine = testoPdf(Stampa::pdf(lavoro(*e.r)));
    QCOMPARE(pagine.size(), 1);
    QVERIFY2(pagine[0].contains(QStringLiteral("Totale [SUM(Valore)] <b>grassetto</b> & 100%")),
             qPrintable(pagine[0]));
    QVERIFY(pagine[0].contains(QStringLiteral("[Date] [Page#] {x}")));
}

// Two hundred W characters are far wider than the 60 mm box.
void TestReport::testoTagliatoAlBordo() {
    Foglio f;
    f.testo->impostaTesto(QString(200, u'W'));
    f.r->prepara();
    const qreal dpi = 150;
    const QImage img = Stampa::immagine(lavoro(*f.r), 0, dpi);
    // The box: 20 mm from the paper's left edge (margin 10 + 10), 60 mm wide, at 20..25 mm from the top.
    const int sinistra = px(20, dpi), destra = px(80, dpi), alto = px(20, dpi), basso = px(25, dpi);
    // Ink inside the box; the 2-pixel gap at the right keeps a line drawn on the edge from
    // counting.
    QVERIFY(inchiostro(img, QRect(QPoint(sinistra, alto), QPoint(destra - 2, basso))) > 0);
    // The region right of the box, widened 5 pixels up and down, must be blank.
    QVERIFY2(inchiostro(img, QRect(QPoint(destra + 2, alto - 5), QPoint(img.width() - 1, basso + 5))) == 0,
             "the text passes the right edge of its box");
    // The band just below the box down to 29 mm stays blank, so the text was not wrapped onto a
    // second line.
    QCOMPARE(inchiostro(img, QRect(QPoint(0, basso + 3), QPoint(img.width() - 1, px(29, dpi)))),
             0); // no wrap
}

void TestReport::fotoAdattataEcentrata_data() {
    QTest::addColumn<QSize>("dimensione");
    QTest::addColumn<QRectF>("atteso"); // millimetres on the paper
    // The box: 20 mm from the left, 40 mm from the top, 100 x 60 mm.
    QTest::newRow("wide") << QSize(400, 100) << QRectF(20, 57.5, 100, 25);
    // A 1:2 picture fills the 60 mm height and is 30 mm wide, centred at 20 + (100 - 30) / 2 = 55.
    QTest::newRow("tall") << QSize(300, 600) << QRectF(55, 40, 30, 60);
    // 50 x 30 has the box's own 5:3 ratio, so it is scaled up to the whole box.
    QTest::newRow("small, enlarged to fit") << QSize(50, 30) << QRectF(20, 40, 100, 60);
    // A 4:3 picture fills the height, so it is 80 mm wide at 20 + 10 = 30.
    QTest::newRow("large photo") << QSize(4000, 3000) << QRectF(30, 40, 80, 60);
}

void TestReport::fotoAdattataEcentrata() {
    QFETCH(QSize, dimensione);
    QFETCH(QRectF, atteso);
    Foglio f;
    f.foto->impostaImmagine(immagineUnita(dimensione, Qt::red));
    f.r->prepara();
    const qreal dpi = 100;
    const QImage img = Stampa::immagine(lavoro(*f.r), 0, dpi);
    const QRect rosso = areaColore(img, Qt::red);
    // Turns the expected millimetres into an inclusive pixel rectangle, hence the minus 1 on the
    // right and bottom.
    const QRect voluto(QPoint(px(atteso.left(), dpi), px(atteso.top(), dpi)),
                       QPoint(px(atteso.right(), dpi) - 1, px(atteso.bottom(), dpi) - 1));
    // Each of the four edges may be off by at most 2 pixels.
    for (int i = 0; i < 4; ++i) {
        const int a[] = {rosso.left(), rosso.top(), rosso.right(), rosso.bottom()};
        const int b[] = {voluto.left(), voluto.top(), voluto.right(), voluto.bottom()};
        QVERIFY2(std::abs(a[i] - b[i]) <= 2,
                 qPrintable(QStringLiteral("picture at %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(rosso.x())
                                .arg(rosso.y())
                                .arg(rosso.width())
                                .arg(rosso.height())
                                .arg(voluto.x())
                                .arg(voluto.y())
                                .arg(voluto.width())
                                .arg(voluto.height())));
    }
    // The picture kept for printing is never larger than print resolution needs.
    const Elemento* e = f.r->preparate()->first().trova(QStringLiteral("imgFoto"));
    // The destination width is in 96-per-inch units, so it is scaled to PuntiPerPolliceImmagini. A
    // picture already small enough may stay at its source size.
    QVERIFY(e->immagine.width() <= qCeil(e->destinazione.width() * PuntiPerPolliceImmagini / 96) ||
            e->immagine.size() == dimensione);
}

// The picture has 200 * 100 = 20000 pixels, so a limit of 10000 makes prepara throw and a limit of
// exactly 20000 lets it through.
void TestReport::fotoTroppoGrande() {
    Foglio f;
    f.foto->impostaImmagine(immagineUnita(QSize(200, 100), Qt::blue));
    TReport::impostaLimitePixel(10000);
    QVERIFY_THROWS_EXCEPTION(Errore, f.r->prepara());
    TReport::impostaLimitePixel(20000);
    f.r->prepara();
    QCOMPARE(f.r->preparate()->size(), 1);
}

// A new prepara replaces the pages, yet the shared pointer taken earlier still sees its two pages.
void TestReport::prepararePagineSostituisceLePrecedenti() {
    Elenco e;
    e.linee(100);
    e.r->prepara();
    const auto prima = e.r->preparate();
    e.linee(3);
    e.r->prepara();
    QCOMPARE(e.r->preparate()->size(), 1);
    QCOMPARE(righeDi(e.r->preparate()->first(), QStringLiteral("txtRighe")).size(), 3);
    QCOMPARE(prima->size(), 2); // a job handed out before keeps its pages
}

// Each requested family resolves to the installed substitute shown.
void TestReport::caratteri_data() {
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<QString>("installata");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    QTest::newRow("Verdana") << "Verdana"
                             << "DejaVu Sans";
}

void TestReport::caratteri() {
    QFETCH(QString, famiglia);
    QFETCH(QString, installata);
    QCOMPARE(famigliaEffettiva(famiglia), installata);
}

void TestReport::rigaDiElencoNelRiquadro() {
    const Carattere courier{QStringLiteral("Courier New"), 8, false, Qt::black};
    // At 8 pt and 0.6 em a character, each W is 4.8 pt, about 1.69 mm, so 157 of them make about
    // 266 mm.
    const qreal larghezza = larghezzaTesto(courier, QString(157, u'W'));
    QVERIFY2(larghezza < mm(273), qPrintable(QString::number(larghezza / UnitaPerMm) + " mm"));
    QVERIFY(larghezza > mm(260)); // 0.6 em a character: a real Courier-metric font
    // Must fit the 12.822 line step that Elenco::linee uses.
    QVERIFY(interlinea(courier) <= 12.822);
}

void TestReport::sequenzaStampa() {
    Elenco e;
    e.linee(100);
    e.r->prepara();
    // The queued false refuses the first print dialog; the second call finds nothing queued and is
    // accepted.
    Stampa::Test::accoda(false);
    QVERIFY(!stampa(nullptr, *e.r));
    QVERIFY(stampa(nullptr, *e.r)); // accepted when nothing is queued
    const auto richieste = Stampa::Test::prendi();
    QCOMPARE(richieste.size(), 2);
    QCOMPARE(richieste[0].tipo, Stampa::Test::Tipo::Stampa);
    QVERIFY(!richieste[0].accettata);
    QVERIFY(richieste[1].accettata);
    QCOMPARE(richieste[1].lavoro.titolo, QStringLiteral("Prova"));
    QCOMPARE(richieste[1].lavoro.numeroPagine(), 2);
    QCOMPARE(richieste[1].lavoro.pagine[0].orientation(), QPageLayout::Landscape);
    QCOMPARE(richieste[1].lavoro.pagine[0].pageSize().id(), QPageSize::A4);
    // The job paints what was prepared, also after the template is gone.
    const Stampa::Lavoro l = richieste[1].lavoro;
    // The template is destroyed; page index 1 (the second page) must still paint from the job
    // alone, at landscape size 297 x 210 mm.
    e.r.reset();
    const QImage img = Stampa::immagine(l, 1, 50);
    QCOMPARE(img.size(), QSize(px(297, 50), px(210, 50)));
    QVERIFY(inchiostro(img, img.rect()) > 0);
}

void TestReport::anteprimaSimulata() {
    Elenco e;
    e.linee(5);
    e.r->prepara();
    mostraAnteprima(nullptr, *e.r, QStringLiteral("prova.pdf")); // does not block in test mode
    const auto richieste = Stampa::Test::prendi();
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste[0].tipo, Stampa::Test::Tipo::Anteprima);
    const QStringList testo = testoPdf(Stampa::pdf(richieste[0].lavoro));
    QCOMPARE(testo.size(), 1);
    QVERIFY(testo[0].contains(QStringLiteral("Riga 005")));
}

// Portrait, so the width check below is against 210 mm.
void TestReport::finestraAnteprima() {
    Elenco e(QPageLayout::Portrait);
    e.linee(100);
    e.r->prepara();
    TfrmAnteprimaReport w(nullptr, lavoro(*e.r), QStringLiteral("prova.pdf"));
    QCOMPARE(w.zoom(), 100);
    QCOMPARE(w.pagine().size(), 2);
    // At 100 % an A4 page is 210 mm at 96 pixels an inch.
    QVERIFY(qAbs(w.pagine()[0]->width() - mm(210)) <= 1);
    QCOMPARE(w.cmbZoom->currentText(), QStringLiteral("100 %"));
    w.btnIngrandisci->click();
    QVERIFY(w.zoom() > 100);
    QVERIFY(qAbs(w.pagine()[0]->width() - mm(210) * w.zoom() / 100) <= 1);
    // 25 % is the smallest zoom: reduce is disabled there, and a click leaves the zoom at 25.
    w.impostaZoom(25);
    QVERIFY(!w.btnRiduci->isEnabled());
    w.btnRiduci->click();
    QCOMPARE(w.zoom(), 25);
    // Nothing on the pages takes input.
    for (QLabel* p : w.pagine())
        QCOMPARE(p->textInteractionFlags(), Qt::NoTextInteraction);
    for (QPushButton* b : {w.btnStampa, w.btnSalvaPdf, w.btnSchermoIntero, w.btnChiudi})
        QVERIFY(!b->accessibleName().isEmpty());
    // The refused print dialog is still recorded, with the whole two-page job.
    Stampa::Test::accoda(false);
    w.btnStampa->click();
    const auto richieste = Stampa::Test::prendi();
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste[0].lavoro.numeroPagine(), 2);
    w.show();
    w.btnSchermoIntero->click();
    QVERIFY(w.isFullScreen());
    w.btnSchermoIntero->click();
    QVERIFY(!w.isFullScreen());
    w.btnChiudi->click();
    // Closing ends the dialog as accepted.
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// A preview of thousands of pages makes only the pages near the view, and their lines only.
void TestReport::anteprimaLunga() {
    Elenco e;
    const int n = 100000;
    QSet<qsizetype> chieste;
    // Lines come from a callback rather than being stored; every index asked for is recorded,
    // which shows how many lines the preview made.
    e.righe->impostaFonte(n, [&](qsizetype i) {
        chieste.insert(i);
        return QStringLiteral("Riga %1").arg(i + 1, 6, 10, QChar(u'0'));
    });
    e.righe->passoRiga = 12.822;
    e.righe->impostaAltezza(n * 12.822);
    e.dati->impostaAltezza(e.righe->altezza() + 10);
    // Moved into a shared pointer handed to lavoroPerPagine, which makes the job's pages from the
    // model when they are needed.
    std::shared_ptr<TReport> modello = std::move(e.r);
    TfrmAnteprimaReport w(nullptr, lavoroPerPagine(modello), QStringLiteral("prova.pdf"));
    w.resize(1000, 760);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The second space-separated word of lblPagine is read as the page count. About 56 lines a
    // page gives some 1786 pages for 100000 lines.
    const int pagine = w.lblPagine->text().section(u' ', 1).toInt();
    QVERIFY2(pagine > 1700, qPrintable(w.lblPagine->text()));
    const auto numeri = [&w] {
        QStringList r;
        for (QLabel* p : w.pagine())
            r.append(p->objectName());
        return r;
    };
    QCOMPARE(numeri(), (QStringList{"imgPagina1", "imgPagina2"}));
    // Two pages hold about 112 lines.
    QVERIFY(chieste.size() < 200); // the lines of two pages

    // Scrolled to the end: the last pages, in order, and the first one gone.
    w.scrPagine->verticalScrollBar()->setValue(w.scrPagine->verticalScrollBar()->maximum());
    QCOMPARE(numeri().last(), QStringLiteral("imgPagina%1").arg(pagine));
    QVERIFY(w.pagine().size() <= 4);
    QVERIFY(!numeri().contains(QStringLiteral("imgPagina1")));
    QCOMPARE(w.pagine().last()->accessibleName(), QStringLiteral("Pagina %1 di %1").arg(pagine));
    QVERIFY(chieste.contains(n - 1));
    QVERIFY(chieste.size() < 400);

    // Another zoom keeps the place in the document and the pages made few.
    w.impostaZoom(50);
    QCOMPARE(numeri().last(), QStringLiteral("imgPagina%1").arg(pagine));
    QVERIFY(w.pagine().size() <= 6);
    QVERIFY(qAbs(w.pagine().last()->width() - mm(297) / 2) <= 1);
}

void TestReport::anteprimaSalvaPdf_data() {
    QTest::addColumn<QString>("scelto"); // "" = the user cancels; "?" = a folder that does not exist
    QTest::newRow("saved") << "copia.pdf";
    QTest::newRow("cancelled") << "";
    QTest::newRow("folder missing") << "?";
}

void TestReport::anteprimaSalvaPdf() {
    QFETCH(QString, scelto);
    Elenco e;
    e.linee(3);
    e.r->prepara();
    TfrmAnteprimaReport w(nullptr, lavoro(*e.r), QStringLiteral("Scheda Minerale - Quarzo.pdf"));
    // "?" gives a path in a subfolder "manca" that is never created.
    const QString file = scelto == u"?"     ? percorso(QStringLiteral("manca/copia.pdf"))
                         : scelto.isEmpty() ? QString()
                                            : percorso(scelto);
    DialoghiFile::Test::accoda(file);
    w.btnSalvaPdf->click();
    const auto richieste = DialoghiFile::Test::richieste();
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste[0].nomeProposto, QStringLiteral("Scheda Minerale - Quarzo.pdf"));
    QCOMPARE(richieste[0].estensione, QStringLiteral("pdf"));
    // The save dialog is set to ask before overwriting an existing file.
    QVERIFY(richieste[0].chiediSovrascrittura);
    // A failed write shows a single warning that mentions PDF, and the test stops there.
    if (scelto == u"?") {
        const auto m = messaggi();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].tipo, Messaggi::Tipo::Avviso);
        QVERIFY(m[0].testo.contains(QStringLiteral("PDF")));
        return;
    }
    if (scelto.isEmpty()) {
        // Cancelling writes nothing into the folder.
        QVERIFY(QDir(cartella()).entryList(QDir::Files).isEmpty());
        return;
    }
    const QStringList testo = testoPdf(leggiFile(file));
    QCOMPARE(testo.size(), 1);
    QVERIFY(testo[0].contains(QStringLiteral("TITOLO DI PROVA")));
    QVERIFY(testo[0].contains(QStringLiteral("Riga 003")));
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
