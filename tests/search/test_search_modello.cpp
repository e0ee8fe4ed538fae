// The list model that makes its lines when asked, against the list of strings it replaces: the same
// lines in the same order with the same records, and the same find step.
#include "Record.h"
#include "TestSupport.h"

#include "search/Elenco.h"
#include "search/ElencoCompatto.h"
#include "search/ModelloElenco.h"
#include "storage/Archivio.h"
#include "storage/Testo.h"

#include <QAbstractItemModelTester>

#include <random>

using namespace Fixture;

namespace {

// The present list: lines as strings, sorted as strings.
RigheElenco righePresenti(const QString& percorso, const std::function<bool(const TScheda&)>& accetta) {
    // The archive is opened, every card the filter accepts is gathered as a string line, and it is
    // closed again before the strings are sorted, so the expected list is fixed before the compact
    // list reads the same file.
    RigheElenco elenco;
    TArchivio a;
    a.ApriOCrea(percorso);
    raccogliRighe(a, accetta, elenco);
    a.Chiudi();
    ordinaElenco(elenco);
    return elenco;
}

// Same file, same filter, but the result comes back in file order: righeCasuali and
// trovaComeIlPresente call ordina themselves, while righeComeLePresenti passes it straight to
// impostaRighe and still expects the sorted lines from the model.
TElencoCompatto elencoCompatto(const QString& percorso, const std::function<bool(const TScheda&)>& accetta) {
    TElencoCompatto elenco;
    TArchivio a;
    a.ApriOCrea(percorso);
    raccogliElenco(a, accetta, elenco);
    a.Chiudi();
    return elenco;
}

// Bytes where the line, its order or the find step are easy to get wrong: blanks and controls at the
// ends and inside, both cases of letters, '_' and '`' around the folding, the euro sign and the other
// characters from 0x80 to 0x9F (which sort above 0xFF as text), an unassigned byte, à, ÿ.
const QByteArray byteDifficili("aAzZbB _`[{0\t\x01\x80\x8a\x9a\x81\xe0\xc0\xff", 22);

// The length is caso() modulo massimo+1, so casuali(caso, 2) gives 0, 1 or 2 bytes and an empty
// result is possible; each byte is drawn from byteDifficili.
QByteArray casuali(std::mt19937& caso, int massimo) {
    const int n = int(caso() % unsigned(massimo + 1));
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += byteDifficili.at(int(caso() % unsigned(byteDifficili.size())));
    return b;
}

// A record whose length byte claims more than the field holds: the field's width counts.
QByteArray lunghezzaEccessiva() {
    QByteArray r = card("Pirite", "Solfuri");
    // Byte 0 of the card record becomes 255; both lists read this one file, so the test asks only
    // that they agree on the line and record it gives.
    r[0] = char(0xFF);
    return r;
}

} // namespace

// Each slot writes an archive file and checks the compact list or the model against what the
// string list gives for that same file.
class TestSearchModello : public TestGeodario {
    Q_OBJECT
private slots:
    void righeComeLePresenti_data();
    void righeComeLePresenti();
    void righeCasuali();
    void trovaComeIlPresente_data();
    void trovaComeIlPresente();
    void modelloCoerente();
};

// Each row is the list of card records written to the archive, and whether only cards accepted by
// eInVendita are kept.
void TestSearchModello::righeComeLePresenti_data() {
    QTest::addColumn<QList<QByteArray>>("schede");
    QTest::addColumn<bool>("soloInVendita");
    QTest::newRow("empty archive") << QList<QByteArray>{} << false;
    QTest::newRow("equal lines stay in file order")
        << QList<QByteArray>{card("Quarzo", "Silicati", "Elba", "1990", "1", "Sì"),
                             card("Calcite", "Carbonati"),
                             card("Quarzo", "Silicati", "Elba", "1990", "1", "No"),
                             card("Quarzo", "Silicati", "Elba", "1990", "1", "")}
        << false;
    QTest::newRow("lines equal but for case, then by file order")
        << QList<QByteArray>{card("CALCITE", "x"), card("calcite", "X"), card("Calcite", "x")} << false;
    QTest::newRow("names cut at 40, blanks and controls around and inside")
        << QList<QByteArray>{card(QByteArray(45, 'q'), "Ossidi"),
                             card(QByteArray(40, 'q') + "a", "Ossidi"),
                             card("  \t Ematite \x01", "Ossidi"),
                             card("Ema\x01tite", "Ossidi"),
                             card("Ema tite", "Ossidi"),
                             card("Ema", "Ossidi"),
                             card("", ""),
                             card("   ", "")}
        << false;
    QTest::newRow("characters from 0x80 to 0x9F sort above the letters")
        << QList<QByteArray>{card("\x8aolfo", "a"), card("Solfo", "a"), card("\x80uro", "a"),
                             card("\xffz", "a"),    card("\x81", "a"),  card("\xe0", "a"),
                             card("_", "a"),        card("`", "a"),     card("[", "a")}
        << false;
    // Each card differs from the first in one column or in the value's length, so the order shows
    // which column decides and where a shorter value goes.
    QTest::newRow("columns after the name decide, value last, shorter value first")
        << QList<QByteArray>{card("Opale", "Silicati", "Elba", "1990", "10,00"),
                             card("Opale", "Silicati", "Elba", "1990", "10"),
                             card("Opale", "Silicati", "Elba", "199", "10"),
                             card("Opale", "Silicati", "Elb", "1990", "10"),
                             card("Opale", "Silicat", "Elba", "1990", "10"),
                             card("Opale", "Silicati", "Elba", "1990", "123456789012"),
                             card("Opale", "Silicati", "Elba", "1990", "")}
        << false;
    QTest::newRow("names alike in their first and last eight bytes")
        << QList<QByteArray>{card("Quarzo ialino del Brosso", "a"), card("Quarzo ialino di Brosso", "a"),
                             card("Quarzo ialinO del Brosso", "a"), card("Quarzo ialino xel Brosso", "a"),
                             card("Quarzo ialino del Brosso", "a"), card("Quarzo i Brosso", "a")}
        << false;
    // The damaged card and a normal card with the same fields, so any difference in how the width
    // is counted shows up between the two.
    QTest::newRow("a length byte above the width")
        << QList<QByteArray>{lunghezzaEccessiva(), card("Pirite", "Solfuri")} << false;
    // Cards differ only in the last field: "Sì", "No", " No " with blanks, and empty, so the
    // filter is exercised on each.
    QTest::newRow("for-sale list: only the cards it accepts")
        << QList<QByteArray>{card("Berillo", "a", "b", "1", "2", "Sì"),
                             card("Berillo", "a", "b", "1", "2", "No"),
                             card("Agata", "a", "b", "1", "2", " No "),
                             card("Zircone", "a", "b", "1", "2", "")}
        << true;
}

void TestSearchModello::righeComeLePresenti() {
    QFETCH(QList<QByteArray>, schede);
    QFETCH(bool, soloInVendita);
    const QString archivio = percorso(QStringLiteral("Lista.ima"));
    QVERIFY(scrivi(archivio, schede));
    const std::function<bool(const TScheda&)> accetta =
        soloInVendita ? std::function<bool(const TScheda&)>(eInVendita) : [](const TScheda&) { return true; };
    const RigheElenco attese = righePresenti(archivio, accetta);

    TModelloElenco modello;
    modello.impostaRighe(elencoCompatto(archivio, accetta));
    // Rows are checked through DisplayRole and riga(i), then the record numbers and all the lines
    // are compared at once.
    QCOMPARE(modello.rowCount(), int(attese.size()));
    for (int i = 0; i < modello.rowCount(); ++i) {
        QCOMPARE(modello.index(i).data(Qt::DisplayRole).toString(), attese.righe.at(i));
        QCOMPARE(modello.riga(i), attese.righe.at(i));
    }
    QCOMPARE(modello.record(), attese.record);
    QCOMPARE(modello.righe(), attese.righe);
}

void TestSearchModello::righeCasuali() {
    // A fixed seed keeps the 3000 cards the same on every run.
    std::mt19937 caso(5);
    QList<QByteArray> schede;
    for (int i = 0; i < 3000; ++i) {
        // Few distinct beginnings, so that many lines share long stretches and some are equal.
        const QByteArray nome = i % 3 ? QByteArray("Quarzo") + casuali(caso, 2) : casuali(caso, 44);
        schede << card(nome, casuali(caso, 3), casuali(caso, 2), casuali(caso, 5), casuali(caso, 12));
    }
    const QString archivio = percorso(QStringLiteral("Casuale.ima"));
    QVERIFY(scrivi(archivio, schede));
    const auto tutte = [](const TScheda&) { return true; };
    const RigheElenco attese = righePresenti(archivio, tutte);
    TElencoCompatto elenco = elencoCompatto(archivio, tutte);
    // Sorting is needed here because elencoCompatto leaves the lines in file order.
    elenco.ordina();
    QCOMPARE(elenco.size(), attese.size());
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        // The line number goes into the message so a failing line among the 3000 can be found.
        QVERIFY2(elenco.riga(i) == attese.righe.at(i), qPrintable(QStringLiteral("line %1").arg(i)));
        // Equal lines must also carry their records in the same order, so ties keep file order in
        // both lists.
        QCOMPARE(elenco.record(i), attese.record.at(i));
    }
}

// Terms cross column boundaries, literals, padding, the bytes 0x80 to 0x9F, case and empty input.
void TestSearchModello::trovaComeIlPresente_data() {
    QTest::addColumn<QString>("termine");
    QTest::newRow("a name, any case") << QStringLiteral("QUARZO");
    QTest::newRow("across a column and its literal") << QStringLiteral("zo ");
    QTest::newRow("the literal of every line") << QStringLiteral("gruppo: ");
    QTest::newRow("the euro sign") << QStringLiteral("€ 1");
    QTest::newRow("Š, not folded") << QStringLiteral("Š");
    QTest::newRow("an unassigned byte's control") << QString(QChar(0x81));
    QTest::newRow("a character no byte reads as") << QStringLiteral("a\u0101");
    QTest::newRow("a blank only") << QStringLiteral(" ");
    QTest::newRow("empty: never found") << QString();
    QTest::newRow("found nowhere") << QStringLiteral("zzzzzzzzz");
    QTest::newRow("found nowhere, with blanks") << QStringLiteral("nessuna riga lo contiene");
    QTest::newRow("a name's padding") << QStringLiteral("olfo      ");
    QTest::newRow("a name cut at 40 and the literal") << QStringLiteral("qqqq  gruppo");
    QTest::newRow("literal, year, literal, value") << QStringLiteral("  anno: 1990  € 1");
    QTest::newRow("year into the value") << QStringLiteral("1990  € 1");
    QTest::newRow("past the end of the value") << QStringLiteral("€ 1 ");
    QTest::newRow("past the end of an empty value") << QStringLiteral("€  ");
    QTest::newRow("two blanks") << QStringLiteral("  ");
    QTest::newRow("a group's end into the locality") << QStringLiteral("  luogo: elba ");
}

void TestSearchModello::trovaComeIlPresente() {
    QFETCH(QString, termine);
    // Every seventh card has a 45-byte name, the rest are "Quarzo" plus up to three bytes or the
    // 0x8A name; the locality is empty when i is a multiple of 3 and the value when i is a
    // multiple of 5.
    std::mt19937 caso(9);
    QList<QByteArray> schede;
    for (int i = 0; i < 60; ++i)
        schede << card(i % 7 == 0 ? QByteArray(45, 'q')
                       : i % 4    ? QByteArray("Quarzo") + casuali(caso, 3)
                                  : QByteArray("\x8aolfo"),
                       casuali(caso, 3), i % 3 ? "Elba" : "", "1990", i % 5 ? "1" : "");
    const QString archivio = percorso(QStringLiteral("Trova.ima"));
    QVERIFY(scrivi(archivio, schede));
    const auto tutte = [](const TScheda&) { return true; };
    const RigheElenco presenti = righePresenti(archivio, tutte);
    TElencoCompatto elenco = elencoCompatto(archivio, tutte);
    elenco.ordina();
    // From every selection, a new term and the same term again, as the button is pressed in turn.
    for (int selezione = -1; selezione < int(presenti.size()); ++selezione) {
        // The last term starts empty, as for a new search, or as the folded term, as when the same
        // term is searched again; both find steps update it through the reference.
        for (const QString& ultimo : {QString(), Testo::minuscoleAZ(termine)}) {
            QString ultimoAtteso = ultimo, ultimoTrovato = ultimo;
            // subTrovaInElenco is the find step over the string list; its row and its updated last
            // term are the expected results.
            const int attesa = subTrovaInElenco(presenti.righe, selezione, termine, ultimoAtteso);
            const int trovata = elenco.trova(selezione, termine, ultimoTrovato);
            QCOMPARE(trovata, attesa);
            QCOMPARE(ultimoTrovato, ultimoAtteso);
        }
    }
    QString ultimo;
    // An empty compact list finds nothing, whatever the term.
    QCOMPARE(TElencoCompatto().trova(-1, termine, ultimo), -1);
}

// The tester stays attached to the model for the whole slot and checks its signals and data on
// every change below.
void TestSearchModello::modelloCoerente() {
    TModelloElenco modello;
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString archivio = percorso(QStringLiteral("Modello.ima"));
    QVERIFY(
        scrivi(archivio, {card("Quarzo", "Silicati"), card("Calcite", "Carbonati"), card("Quarzo", "x")}));
    // The width is set before the rows arrive; SizeHintRole must report it as the row width, 1600
    // here.
    modello.impostaLarghezza(1600);
    modello.impostaRighe(elencoCompatto(archivio, [](const TScheda&) { return true; }));
    QCOMPARE(modello.rowCount(), 3);
    QCOMPARE(modello.index(0).data(Qt::SizeHintRole).toSize().width(), 1600);
    QCOMPARE(modello.index(2).data(Qt::AccessibleTextRole), modello.index(2).data(Qt::DisplayRole));
    // Row 3 is one past the end of three rows, so it yields an invalid QVariant.
    QVERIFY(!modello.index(3).data().isValid());
    // The width change and svuota run with the tester still attached, so their notifications are
    // checked too.
    modello.impostaLarghezza(800);
    modello.svuota();
    QCOMPARE(modello.rowCount(), 0);
}

QTEST_MAIN(TestSearchModello)
#include "test_search_modello.moc"
