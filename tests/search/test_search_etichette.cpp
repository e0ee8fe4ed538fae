// Specimen labels from a result list: the sheets laid out to PDF, the texts of each label fitted into
// their places, the QR code read back by a decoder, one label per line for the line's own record from
// either list window, memory that stays flat for long lists, the progress of a job, and the empty list.

#include "Memoria.h"
#include "SupportoStampa.h"
#include "TestSupport.h"
#include "report/Anteprima.h"
#include "report/Modello.h"
#include "search/EditorElenco.h"
#include "search/Elenco.h"
#include "search/Etichette.h"
#include "search/InVendita.h"
#include "search/ModelloElenco.h"
#include "search/TrovaCartoline.h"
#include "storage/Archivio.h"
#include "ui/Stampa.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace SupportoStampa;

Q_DECLARE_METATYPE(Etichette::Etichetta)
Q_DECLARE_METATYPE(Stampa::Test::Tipo)

namespace {

// A label's parts, in millimetres from its corner: the text column left of the QR code, the code.
constexpr qreal SinistraTesto = 3, ColonnaTesto = 46;
constexpr qreal SinistraQr = 50, AltoQr = 4, LatoQr = 17;

struct Carta {
    QString nome, gruppo, localita, anno;
    QString vendita = QStringLiteral("No"), note = {};
};

TScheda scheda(const Carta& c) {
    TScheda s;
    s.impostaTesto(Campo::Titolo, c.nome);
    s.impostaTesto(Campo::Tipologia, c.gruppo);
    s.impostaTesto(Campo::Editore, c.localita);
    s.impostaTesto(Campo::Anno, c.anno);
    s.impostaTesto(Campo::InVendita, c.vendita);
    s.impostaTesto(Campo::Note, c.note);
    return s;
}

// The list windows' view of the editor: the archive, and nothing done with a chosen card.
class EditorFinto : public IEditorElenco {
public:
    explicit EditorFinto(QString archivio) : percorso(std::move(archivio)) {}
    QString archivioAperto() const override { return percorso; }
    QString nomeCatalogo() const override { return QStringLiteral("Collezione Alpi"); }
    void subMostraScheda(const TScheda&, qint64) override {}

private:
    QString percorso;
};

// The card numbers printed on the labels of a job, in label order.
QList<qint64> numeriStampati(const Stampa::Lavoro& l) {
    QList<qint64> numeri;
    static const QRegularExpression numero(QStringLiteral("N\\. (\\d+)"));
    for (const QString& pagina : testoPdf(Stampa::pdf(l)))
        for (const QString& riga : pagina.split(u'\n'))
            for (auto m = numero.globalMatch(riga); m.hasNext();)
                numeri.append(m.next().captured(1).toLongLong());
    return numeri;
}

Carta numerata(int i) {
    return {QStringLiteral("Minerale%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Gruppo%1").arg(i),
            QStringLiteral("Luogo%1").arg(i), QString::number(1990 + i)};
}

// pdftotext of one label: the area of label k (0-based on its sheet) on page pagina (1-based).
QString testoEtichetta(const QString& pdf, int pagina, int k) {
    const qreal dpi = 72;
    const int x = px((k % Etichette::Colonne) * Etichette::LarghezzaMm, dpi);
    const int y = px(Etichette::MargineVerticaleMm + (k / Etichette::Colonne) * Etichette::AltezzaMm, dpi);
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
             QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"), QString::number(y),
             QStringLiteral("-W"), QString::number(px(Etichette::LarghezzaMm, dpi) - 1), QStringLiteral("-H"),
             QString::number(px(Etichette::AltezzaMm, dpi) - 1), QStringLiteral("-layout"), pdf,
             QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of a PDF page as pdftotext -bbox finds it, its box in millimetres from the paper's corner.
struct Parola {
    QString testo;
    QRectF mm;
};

QList<Parola> parolePdf(const QByteArray& pdf, int pagina) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etichette.pdf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
             QString::number(pagina), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression parola(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const qreal mmPerPunto = 25.4 / 72;
    QList<Parola> r;
    for (auto m = parola.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto w = m.next();
        QString t = w.captured(5);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const auto mm = [&](int i) { return w.captured(i).toDouble() * mmPerPunto; };
        r.append({t, QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4)))});
    }
    return r;
}

} // namespace

class TestSearchEtichette : public TestGeodario {
    Q_OBJECT
public:
    TestSearchEtichette() { Stampa::Test::attiva(); }

private slots:
    void init() {
        TestGeodario::init();
        Stampa::Test::azzera();
    }
    void cleanup() {
        Stampa::Test::azzera();
        TestGeodario::cleanup();
    }

    void venticinqueSchede();
    void nomeELocalitaACapo();
    void codiceQrLeggibile();
    void unaEtichettaPerRiga();
    void etichetteDelleFinestre_data();
    void etichetteDelleFinestre();
    void testiLunghi_data();
    void testiLunghi();
    void memoriaPiatta();
    void anteprimaOStampa_data();
    void anteprimaOStampa();
    void avanzamentoAnnullabile();
    void elencoVuoto();
    void archivioIllegibile();
    void fogliLettiAllaStampa();
    void fogliLettiAllaStampa_data();

private:
    QString archivio(const QList<Carta>& carte);
    QList<Stampa::Test::Richiesta> etichette(const QString& percorso, const QList<qint64>& record);
};

QString TestSearchEtichette::archivio(const QList<Carta>& carte) {
    const QString p = percorso(QStringLiteral("Collezione Alpi.ima"));
    TArchivio a;
    a.ApriOCrea(p);
    for (const Carta& c : carte)
        a.Accoda(scheda(c));
    a.Chiudi();
    return p;
}

QList<Stampa::Test::Richiesta> TestSearchEtichette::etichette(const QString& p, const QList<qint64>& record) {
    Etichette::stampa(nullptr, p, QStringLiteral("Collezione Alpi"), record);
    return Stampa::Test::prendi();
}

void TestSearchEtichette::venticinqueSchede() {
    QList<Carta> carte;
    for (int i = 1; i <= 25; ++i)
        carte.append(numerata(i));
    const QString p = archivio(carte);
    QList<qint64> record;
    for (int i = 24; i >= 0; --i) // the list's order, not the file's
        record.append(i);
    const auto r = etichette(p, record);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].tipo, Stampa::Test::Tipo::Anteprima); // shown in the preview, printed from there
    QCOMPARE(r[0].lavoro.numeroPagine(), 2);
    const QString pdf = percorso(QStringLiteral("etichette.pdf"));
    QVERIFY(Stampa::salvaPdf(pdf, r[0].lavoro));
    const QStringList pagine = testoPdf(leggiFile(pdf));
    QCOMPARE(pagine.size(), 2);
    QCOMPARE(pagine[0].count(QStringLiteral("N. ")), 24);
    QCOMPARE(pagine[1].count(QStringLiteral("N. ")), 1);
    for (int k = 0; k < 25; ++k) {
        const int i = 25 - k; // card number of the k-th line
        const QString t = testoEtichetta(pdf, k / 24 + 1, k % 24).simplified();
        const QString atteso = QStringLiteral("Minerale%1 Luogo%2 %3 - Gruppo%2 Collezione Alpi N. %2")
                                   .arg(i, 2, 10, QChar(u'0'))
                                   .arg(i)
                                   .arg(1990 + i);
        QCOMPARE(t, atteso);
    }
}

void TestSearchEtichette::nomeELocalitaACapo() {
    const Carta c{
        QStringLiteral("Quarzo ialino con inclusioni di rutilo aciculare dorato"), QStringLiteral("Silicati"),
        QStringLiteral("Miniera di Brosso, Valchiusella, Città metropolitana di Torino, Piemonte, Italia"),
        QStringLiteral("1998")};
    const QString p = archivio({c});
    const auto r = etichette(p, {0});
    QCOMPARE(r.size(), 1);
    // Name and locality wrap onto two lines each, at a smaller size where needed, and nothing is left out.
    const auto modello = Etichette::crea(Etichette::daArchivio(p, QStringLiteral("Collezione Alpi"), {0}));
    const auto& nome = modello->trova<Report::Testo>(QStringLiteral("txtNome_1"));
    const auto& localita = modello->trova<Report::Testo>(QStringLiteral("txtLocalita_1"));
    QCOMPARE(nome.righe().size(), 2);
    QCOMPARE(nome.righe().join(u' '), c.nome);
    QVERIFY(nome.carattere.punti >= Etichette::PuntiMinimi);
    QCOMPARE(localita.righe().size(), 2);
    QCOMPARE(localita.righe().join(u' '), c.localita);
    QVERIFY(localita.carattere.punti >= Etichette::PuntiMinimi);
    const QString pdf = percorso(QStringLiteral("etichette.pdf"));
    QVERIFY(Stampa::salvaPdf(pdf, r[0].lavoro));
    const QStringList righeTesto = righePiene(testoEtichetta(pdf, 1, 0));
    QVERIFY2(righeTesto.size() >= 6, qPrintable(righeTesto.join(u'\n')));
    QCOMPARE(righeTesto[0].simplified(), nome.righe()[0]);
    QCOMPARE(righeTesto[1].simplified(), nome.righe()[1]);
    QCOMPARE(righeTesto[2].simplified(), localita.righe()[0]);
    QCOMPARE(righeTesto[3].simplified(), localita.righe()[1]);
    // Nothing between the text column and the QR code.
    const qreal dpi = 200;
    const QImage img = Stampa::immagine(r[0].lavoro, 0, dpi);
    const int alto = px(4.5 + 2, dpi), basso = px(4.5 + 29, dpi);
    QCOMPARE(inchiostro(img, QRect(QPoint(px(49.2, dpi), alto), QPoint(px(49.8, dpi), basso))), 0);
}

void TestSearchEtichette::codiceQrLeggibile() {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    const QString p = archivio({numerata(1), numerata(2), numerata(3)});
    const auto r = etichette(p, {2});
    QCOMPARE(r.size(), 1);
    const qreal dpi = 300;
    const QImage pagina = Stampa::immagine(r[0].lavoro, 0, dpi);
    // The first label's QR area, with some white around it.
    const QImage qr =
        pagina.copy(QRect(QPoint(px(48, dpi), px(4.5 + 2, dpi)), QPoint(px(69, dpi), px(4.5 + 23, dpi))));
    const QString file = percorso(QStringLiteral("qr.png"));
    QVERIFY(qr.save(file));
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    QVERIFY(z.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(z.readAllStandardOutput()).trimmed(), QStringLiteral("Collezione Alpi N. 3"));
}

void TestSearchEtichette::unaEtichettaPerRiga() {
    const Carta uguale{QStringLiteral("Calcite"), QStringLiteral("Carbonati"), QStringLiteral("Trentino"),
                       QStringLiteral("2001")};
    const QString p = archivio({uguale, numerata(2), uguale, uguale});
    // Each line's own record, in the list's order, whatever other records have an equal line.
    const auto e = Etichette::daArchivio(p, QStringLiteral("Collezione Alpi"), {0, 2, 1});
    QList<qint64> numeri;
    for (const auto& x : e)
        numeri.append(x.numero);
    QCOMPARE(numeri, (QList<qint64>{1, 3, 2}));
    QCOMPARE(e[2].nome, QStringLiteral("Minerale02"));
    QCOMPARE(e[0].catalogo, QStringLiteral("Collezione Alpi"));
    // A record the file no longer holds is an archive error.
    QVERIFY_THROWS_EXCEPTION(EArchivio, Etichette::daArchivio(p, QStringLiteral("Collezione Alpi"), {1, 4}));
}

void TestSearchEtichette::etichetteDelleFinestre_data() {
    QTest::addColumn<bool>("inVendita"); // the for-sale list, else the search window
    QTest::addColumn<QString>("nome");   // search filters
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QList<qint64>>("numeri");
    // Cards 13 to 15 are three "Pirite" with equal lines; only 14 is for sale, only 15 has a note.
    QTest::newRow("for sale: one line of three equal")
        << true << QString() << QString() << 2 << QList<qint64>{5, 14};
    QTest::newRow("search: three equal lines")
        << false << QStringLiteral("Pirite") << QString() << 3 << QList<qint64>{13, 14, 15};
    QTest::newRow("search: one of three equal")
        << false << QString() << QStringLiteral("rara") << 1 << QList<qint64>{15};
}

void TestSearchEtichette::etichetteDelleFinestre() {
    QFETCH(bool, inVendita);
    QFETCH(QString, nome);
    QFETCH(QString, note);
    QFETCH(int, righe);
    QFETCH(QList<qint64>, numeri);
    QList<Carta> carte;
    for (int i = 1; i <= 12; ++i)
        carte.append(numerata(i));
    carte[4].vendita = QStringLiteral("Sì");
    const Carta pirite{QStringLiteral("Pirite"), QStringLiteral("Solfuri"), QStringLiteral("Rio Marina"),
                       QStringLiteral("1987")};
    carte << pirite << pirite << pirite;
    carte[13].vendita = QStringLiteral("Sì");
    carte[14].note = QStringLiteral("rara");
    EditorFinto editor(archivio(carte));

    std::unique_ptr<TFinestraElenco> f;
    if (inVendita) {
        f = std::make_unique<TfrmInVendita>(nullptr, &editor);
        f->show();
    } else {
        auto w = std::make_unique<TfrmTrovaCartoline>(nullptr, &editor);
        w->lblMemory->setText(QStringLiteral("cartoline"));
        w->show();
        w->txtTitolo->setText(nome);
        w->txtNote->setText(note);
        w->btnCerca->click();
        f = std::move(w);
    }
    QCOMPARE(f->modello()->rowCount(), righe);
    f->btnEtichette->click();
    const auto r = Stampa::Test::prendi();
    QCOMPARE(r.size(), 1);
    QCOMPARE(numeriStampati(r[0].lavoro), numeri);
}

void TestSearchEtichette::testiLunghi_data() {
    QTest::addColumn<Etichette::Etichetta>("e");
    QTest::addColumn<int>("tagliata"); // the part that cannot fit whole even at the smallest size, or -1
    const auto etichetta = [](QString nome, QString localita, QString gruppo, QString catalogo) {
        return Etichette::Etichetta{std::move(nome),   std::move(localita), QStringLiteral("1998"),
                                    std::move(gruppo), std::move(catalogo), 1};
    };
    // Parts in reading order: 0 name, 1 locality, 2 year and group, 3 catalogue name, 4 card number.
    const QString nome60 = QStringLiteral("Azzurrite con malachite su matrice di limonite e cerussite rara");
    QTest::newRow("name of 60 characters") << etichetta(nome60.left(60), QStringLiteral("Tsumeb"),
                                                        QStringLiteral("Carbonati"), QStringLiteral("Alpi"))
                                           << -1;
    QTest::newRow("locality beyond two lines")
        << etichetta(QStringLiteral("Quarzo"),
                     QStringLiteral("Miniera di Brosso, Valchiusella, Città metropolitana di Torino, "
                                    "Piemonte, Italia"),
                     QStringLiteral("Silicati"), QStringLiteral("Alpi"))
        << -1;
    QTest::newRow("group beyond its line")
        << etichetta(QStringLiteral("Quarzo"), QStringLiteral("Elba"),
                     QStringLiteral("Silicati - tettosilicati del gruppo della silice"),
                     QStringLiteral("Alpi"))
        << -1;
    QTest::newRow("catalogue name beyond its line")
        << etichetta(QStringLiteral("Quarzo"), QStringLiteral("Elba"), QStringLiteral("Silicati"),
                     QStringLiteral("Collezione di minerali delle Alpi occidentali di Aosta"))
        << -1;
    QTest::newRow("name too long even at the smallest size")
        << etichetta(QStringLiteral("Azzurrite con malachite su matrice di limonite ").repeated(3).trimmed(),
                     QStringLiteral("Tsumeb"), QStringLiteral("Carbonati"), QStringLiteral("Alpi"))
        << 0;
    QTest::newRow("catalogue name too long even at the smallest size")
        << etichetta(QStringLiteral("Quarzo"), QStringLiteral("Elba"), QStringLiteral("Silicati"),
                     QStringLiteral("Collezione di minerali delle Alpi occidentali e della Valle d'Aosta, "
                                    "sala due"))
        << 3;
}

void TestSearchEtichette::testiLunghi() {
    QFETCH(Etichette::Etichetta, e);
    QFETCH(int, tagliata);
    const auto r = Etichette::crea({e});
    r->prepara();
    const QList<Parola> parole = parolePdf(Stampa::pdf(Report::lavoro(*r)), 1);
    QVERIFY(!parole.isEmpty());

    // Every word lies inside its part of the first label: the text column left of the QR code, or the
    // footer row; none reaches into the QR code.
    const qreal alto = Etichette::MargineVerticaleMm, tolleranza = 0.3;
    const QRectF colonna(SinistraTesto - tolleranza, alto + 1, ColonnaTesto + 2 * tolleranza, 28);
    const QRectF piede(SinistraTesto - tolleranza, alto + 29,
                       Etichette::LarghezzaMm - 2 * SinistraTesto + 2 * tolleranza, 6);
    const QRectF qr(SinistraQr, alto + AltoQr, LatoQr, LatoQr);
    QStringList testo;
    for (const Parola& p : parole) {
        QVERIFY2(colonna.contains(p.mm) || piede.contains(p.mm),
                 qPrintable(QStringLiteral("%1 at %2,%3-%4,%5 mm")
                                .arg(p.testo)
                                .arg(p.mm.left())
                                .arg(p.mm.top())
                                .arg(p.mm.right())
                                .arg(p.mm.bottom())));
        QVERIFY2(!qr.intersects(p.mm), qPrintable(p.testo));
        testo.append(p.testo);
    }
    for (qsizetype i = 0; i < parole.size(); ++i)
        for (qsizetype j = i + 1; j < parole.size(); ++j)
            QVERIFY2(!parole[i]
                          .mm.adjusted(tolleranza, tolleranza, -tolleranza, -tolleranza)
                          .intersects(parole[j].mm),
                     qPrintable(parole[i].testo + QStringLiteral(" over ") + parole[j].testo));
    const QStringList parti{e.nome, e.localita, e.anno + QStringLiteral(" - ") + e.gruppo, e.catalogo,
                            QStringLiteral("N. 1")};
    const QString letto = testo.join(u' ');
    if (tagliata < 0) {
        QCOMPARE(letto, parti.join(u' ')); // all of it, nothing cut
        return;
    }
    // The part that cannot fit keeps its beginning and ends in an ellipsis; every other part is whole.
    const qsizetype fine = letto.indexOf(u'…');
    QVERIFY(fine > 0);
    QCOMPARE(letto.count(u'…'), 1);
    const QString prima = parti.mid(0, tagliata + 1).join(u' ');
    QVERIFY2(prima.startsWith(letto.left(fine)) && fine > prima.size() / 3, qPrintable(letto));
    QCOMPARE(letto.mid(fine + 1).trimmed(), parti.mid(tagliata + 1).join(u' '));
}

using Memoria::azzeraPicco;
using Memoria::piccoMB;

// How much the peak resident memory grows while the labels of n cards are written to a PDF file
// (-1000 when the file cannot be written).
double crescitaStampa(const QString& pdf, int n) {
    QList<Etichette::Etichetta> e;
    for (int i = 0; i < n; ++i)
        e.append({QStringLiteral("Minerale %1").arg(i), QStringLiteral("Località %1").arg(i),
                  QStringLiteral("1999"), QStringLiteral("Silicati"), QStringLiteral("Collezione Alpi"),
                  i + 1});
    azzeraPicco();
    const double prima = piccoMB();
    if (!Stampa::salvaPdf(pdf, Etichette::lavoro(std::move(e))))
        return -1000;
    return piccoMB() - prima;
}

void TestSearchEtichette::memoriaPiatta() {
    if (!azzeraPicco() || piccoMB() < 0)
        QSKIP("the peak resident memory cannot be reset here");
    const QString pdf = percorso(QStringLiteral("etichette.pdf"));
    QVERIFY(crescitaStampa(pdf, Etichette::PerFoglio) > -1000); // fonts and the PDF writer set up
    const double cento = crescitaStampa(pdf, 200), mille = crescitaStampa(pdf, 2000);
    qInfo("peak growth: %.1f MB for 200 labels, %.1f MB for 2000", cento, mille);
    QVERIFY(cento > -1000 && mille > -1000);
    // Laid out all at once, ten times the labels take ten times the memory (about 140 KB a label);
    // a sheet at a time, about the same as the shorter list.
    QVERIFY2(mille < 2 * std::max(cento, 0.0) + 16,
             qPrintable(QStringLiteral("%1 MB, %2 MB").arg(cento).arg(mille)));
}

void TestSearchEtichette::anteprimaOStampa_data() {
    QTest::addColumn<int>("schede");
    QTest::addColumn<Stampa::Test::Tipo>("tipo");
    const int fogli = Etichette::FogliAnteprima;
    QTest::newRow("last sheet the preview shows")
        << fogli * Etichette::PerFoglio << Stampa::Test::Tipo::Anteprima;
    QTest::newRow("one label more: the print dialog")
        << fogli * Etichette::PerFoglio + 1 << Stampa::Test::Tipo::Stampa;
}

void TestSearchEtichette::anteprimaOStampa() {
    QFETCH(int, schede);
    QFETCH(Stampa::Test::Tipo, tipo);
    QList<Carta> carte;
    QList<qint64> record;
    for (int i = 0; i < schede; ++i) {
        carte.append(numerata(i % 99));
        record.append(i);
    }
    const auto r = etichette(archivio(carte), record);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].tipo, tipo);
    QCOMPARE(r[0].lavoro.numeroPagine(), Etichette::numeroFogli(schede));
    QVERIFY(r[0].lavoro.avanzamento); // printing from the preview shows its progress too
}

// The progress dialog of a job: its texts, and "Annulla" stopping the job before its next sheet, after
// which the job can run again from the start.
void TestSearchEtichette::avanzamentoAnnullabile() {
    QList<Carta> carte;
    QList<qint64> record;
    for (int i = 0; i < 5 * Etichette::PerFoglio; ++i) {
        carte.append(numerata(i % 99));
        record.append(i);
    }
    auto r = etichette(archivio(carte), record);
    QCOMPARE(r.size(), 1);
    Stampa::Lavoro l = r[0].lavoro;
    QCOMPARE(l.numeroPagine(), 5);
    const auto dialogo = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("dlgAvanzamentoEtichette"))
                return qobject_cast<QProgressDialog*>(w);
        return static_cast<QProgressDialog*>(nullptr);
    };
    int dipinte = 0;
    const auto dipingi = l.dipingi;
    l.dipingi = [&](QPainter& p, int i, const QRectF& carta) {
        ++dipinte;
        dipingi(p, i, carta);
    };
    const auto avanzamento = l.avanzamento;
    QString testo;
    l.avanzamento = [&](int fatte, int totale) {
        const bool avanti = avanzamento(fatte, totale);
        if (fatte == 1 && avanti) {
            QProgressDialog* d = dialogo();
            if (!d)
                return avanti;
            testo = d->windowTitle() + u'|' + d->labelText() + u'|' + d->accessibleName();
            if (auto* annulla = d->findChild<QPushButton*>()) {
                testo += u'|' + annulla->text();
                annulla->click();
            }
        }
        return avanti;
    };
    const QString pdf = percorso(QStringLiteral("etichette.pdf"));
    QVERIFY(!Stampa::salvaPdf(pdf, l));
    QCOMPARE(testo, QStringLiteral(" Stampa delle etichette|Stampa delle etichette in corso: foglio 2 di 5.|"
                                   "Avanzamento della stampa delle etichette|Annulla"));
    QCOMPARE(dipinte, 2);
    QVERIFY(!QFile::exists(pdf)); // no half-written document
    QVERIFY(!dialogo());

    // Started again, as from the preview, the job runs to its end and the dialog goes away.
    dipinte = 0;
    l.avanzamento = avanzamento;
    QVERIFY(Stampa::salvaPdf(pdf, l));
    QCOMPARE(dipinte, 5);
    QCOMPARE(testoPdf(leggiFile(pdf)).size(), 5);
    QVERIFY(!dialogo());
}

void TestSearchEtichette::elencoVuoto() {
    const QString p = archivio({numerata(1)});
    QVERIFY(etichette(p, {}).isEmpty());
    QVERIFY(messaggi().isEmpty());
}

void TestSearchEtichette::archivioIllegibile() {
    // A folder where the archive should be: it cannot be opened.
    const QString p = percorso(QStringLiteral("Cartella.ima"));
    QVERIFY(QDir().mkpath(p));
    QVERIFY(etichette(p, {0}).isEmpty());
    const auto m = messaggi();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].tipo, Messaggi::Tipo::Errore);
    QCOMPARE(m[0].testo, MessaggioErroreArchivio());
}

void TestSearchEtichette::fogliLettiAllaStampa_data() {
    QTest::addColumn<int>("schede"); // left in the file once the job is made
    QTest::addColumn<int>("dipinti");
    QTest::addColumn<bool>("scritto");
    QTest::newRow("file unchanged") << 265 << 12 << true;
    QTest::newRow("cut in the fifth sheet") << 100 << 5 << false;
    QTest::newRow("emptied") << 0 << 1 << false;
}

// A long list's labels read each sheet's cards from the archive as it is printed: the sheets are those
// of the labels read all at once, and a card gone by then stops the job at its sheet.
void TestSearchEtichette::fogliLettiAllaStampa() {
    QFETCH(int, schede);
    QFETCH(int, dipinti);
    QFETCH(bool, scritto);
    const int n = (Etichette::FogliAnteprima + 1) * Etichette::PerFoglio + 1;
    QList<Carta> carte;
    QList<qint64> record;
    for (int i = 0; i < n; ++i) {
        carte.append(numerata(i % 99));
        record.append(i);
    }
    std::swap(record[0], record[30]); // not quite the file's order
    const QString p = archivio(carte);
    const auto r = etichette(p, record);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].tipo, Stampa::Test::Tipo::Stampa);
    const Stampa::Lavoro tutte =
        Etichette::lavoro(Etichette::daArchivio(p, QStringLiteral("Collezione Alpi"), record));
    QCOMPARE(r[0].lavoro.numeroPagine(), tutte.numeroPagine());
    for (int foglio : {0, tutte.numeroPagine() - 1})
        QCOMPARE(Stampa::immagine(r[0].lavoro, foglio, 40), Stampa::immagine(tutte, foglio, 40));

    auto fallito = std::make_shared<bool>(false);
    Stampa::Lavoro l = Etichette::lavoro(p, QStringLiteral("Collezione Alpi"), record, fallito);
    QFile f(p);
    QVERIFY(f.resize(qint64(schede) * DimensioneScheda));
    int fogli = 0;
    const auto dipingi = l.dipingi;
    l.dipingi = [&](QPainter& pittore, int i, const QRectF& carta) {
        ++fogli;
        dipingi(pittore, i, carta);
    };
    const QString pdf = percorso(QStringLiteral("etichette.pdf"));
    QCOMPARE(Stampa::salvaPdf(pdf, l), scritto);
    QCOMPARE(fogli, dipinti);
    QCOMPARE(*fallito, !scritto);
    QCOMPARE(QFile::exists(pdf), scritto);
}

QTEST_MAIN(TestSearchEtichette)
#include "test_search_etichette.moc"
