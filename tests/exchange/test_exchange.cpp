// Reading import files, matching their headers, checking them, and the GPS text parser.
#include "TestSupport.h"

#include "exchange/Gps.h"
#include "exchange/Importazione.h"
#include "exchange/Intestazioni.h"
#include "exchange/Tabella.h"

#include "storage/Scheda.h"

using Righe = QList<QStringList>;

namespace {

// The table as the CSV file a user would import, checked; the cards the check built.
std::vector<TScheda> verificaTabella(const TTabella& t, const QString& cartellaFoto, TVerifica& v) {
    // The header and each row become one line each, joined into one text as a spreadsheet would
    // save it. This relies on Csv::riga ending every line it produces.
    QString csv = Csv::riga(t.intestazione);
    for (const QStringList& r : t.righe)
        csv += Csv::riga(r);
    TLettoreTabella l;
    // When the reader cannot open the text, no cards come back and v is left as the caller passed
    // it.
    if (!l.apri(csv.toUtf8()))
        return {};
    std::vector<TScheda> schede;
    // AbbinaIntestazioni matches the header to destinations, and photos are looked up under
    // cartellaFoto. Each accepted card arrives through the callback and is appended in the order
    // reported.
    v = VerificaTabella(l, {AbbinaIntestazioni(l.intestazione()), cartellaFoto}, {},
                        [&](const TSchedaImportata& s) { schede.push_back(s.scheda); });
    return schede;
}

} // namespace

class TestExchange : public TestGeodario {
    Q_OBJECT
private slots:
    void csv_data();
    void csv();
    void separatore_data();
    void separatore();
    void codifica_data();
    void codifica();
    void pezzi_data();
    void pezzi();
    void esportazioneHtml();
    void protezione_data();
    void protezione();
    void intestazioni_data();
    void intestazioni();
    void intestazioniDoppie();
    void verifica();
    void noteTenute();
    void aCapo_data();
    void aCapo();
    void inVendita_data();
    void inVendita();
    void gps_data();
    void gps();
    void scriviCoordinate();
};

void TestExchange::csv_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<Righe>("attese");
    QTest::newRow("plain") << "a,b,c\r\n1,2,3\r\n" << QChar(u',') << Righe{{"a", "b", "c"}, {"1", "2", "3"}};
    QTest::newRow("no final line break") << "a,b\n1,2" << QChar(u',') << Righe{{"a", "b"}, {"1", "2"}};
    QTest::newRow("quoted separator") << "\"a,b\",c\n" << QChar(u',') << Righe{{"a,b", "c"}};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x\n" << QChar(u',') << Righe{{"say \"hi\"", "x"}};
    // Inside quotes the CR LF belongs to the value and does not end the row.
    QTest::newRow("line break inside quotes") << "\"one\r\ntwo\",x\r\ny,z\r\n"
                                              << QChar(u',') << Righe{{"one\r\ntwo", "x"}, {"y", "z"}};
    // Empty lines are dropped, and so is the line holding only a separator, which would be two
    // empty cells.
    QTest::newRow("empty lines skipped") << "a,b\n\n\r\n1,2\n,\n"
                                         << QChar(u',') << Righe{{"a", "b"}, {"1", "2"}};
    QTest::newRow("empty cells kept") << "a,,c\n" << QChar(u',') << Righe{{"a", "", "c"}};
    // A quoted empty cell at the end still counts, so the row has two cells rather than one.
    QTest::newRow("quoted empty cell at the end") << "a,\"\"\n" << QChar(u',') << Righe{{"a", ""}};
    // Only the given separator splits, so with ; as separator the comma stays inside the cell.
    QTest::newRow("semicolon") << "a;b,c\n" << QChar(u';') << Righe{{"a", "b,c"}};
    QTest::newRow("tab") << "a\tb;c\n" << QChar(u'\t') << Righe{{"a", "b;c"}};
    // A lone CR ends a line just as LF or CR LF does.
    QTest::newRow("CR only") << "a,b\r1,2\r" << QChar(u',') << Righe{{"a", "b"}, {"1", "2"}};
    // A quote that does not open the cell is kept as a literal character.
    QTest::newRow("quote inside unquoted cell") << "5\" x 3,b\n" << QChar(u',') << Righe{{"5\" x 3", "b"}};
}

void TestExchange::csv() {
    QFETCH(QString, testo);
    QFETCH(QChar, sep);
    QFETCH(Righe, attese);
    QCOMPARE(Csv::righe(testo, sep), attese);
}

void TestExchange::separatore_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QChar>("atteso");
    QTest::newRow("comma") << "a,b,c\n1,2,3\n" << QChar(u',');
    // Semicolons occur four times here and commas twice, because of the decimal commas, and the
    // semicolon is chosen.
    QTest::newRow("semicolon with decimal commas") << "a;b;c\n1,5;2,5;3\n" << QChar(u';');
    QTest::newRow("tab") << "a\tb\tc\nx, y\tz\tw\n" << QChar(u'\t');
    // Counted naively, ; appears four times and , twice. Counting only outside quotes, ; appears
    // zero times and , once per line, so the comma is chosen.
    QTest::newRow("separators inside quotes do not count") << "\"a;b;c;d\",e\n\"x;y\",z\n" << QChar(u',');
    // With no separator in the text, the comma is returned.
    QTest::newRow("one column") << "nome\ncalcite\n" << QChar(u',');
}

void TestExchange::separatore() {
    QFETCH(QString, testo);
    QFETCH(QChar, atteso);
    QCOMPARE(Csv::separatore(testo), atteso);
}

void TestExchange::codifica_data() {
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFLocalit\xC3\xA0") << QString("Località");
    QTest::newRow("UTF-8 without BOM") << QByteArray("Rarit\xC3\xA0 \xE2\x82\xAC") << QString("Rarità €");
    // This text is not valid UTF-8, and decodifica reads it as Windows-1252 instead.
    QTest::newRow("Windows-1252") << QByteArray("Rarit\xE0 \x80 S\xEC") << QString("Rarità € Sì");
    QTest::newRow("ASCII") << QByteArray("abc") << QString("abc");
}

void TestExchange::codifica() {
    QFETCH(QByteArray, dati);
    QFETCH(QString, atteso);
    QCOMPARE(Csv::decodifica(dati), atteso);
}

// The file read a few bytes at a time: every boundary (inside a UTF-8 sequence, between CR and LF,
// between a doubled quote's halves, inside the byte-order mark's run) falls somewhere, and the rows must
// be the same as when the file is read at once.
void TestExchange::pezzi_data() {
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<Righe>("attese"); // the header first
    QTest::newRow("UTF-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBFNome;Localit\xC3\xA0\r\nQuarzo;Elba \xE2\x82\xAC\r\n")
        << Righe{{"Nome", "Località"}, {"Quarzo", "Elba €"}};
    QTest::newRow("quotes, doubled quotes and line breaks inside them")
        << QByteArray("a,b\r\n\"one\r\ntwo\",\"say \"\"hi\"\"\"\r\n\"\"\"\"\"\",x\r\n")
        << Righe{{"a", "b"}, {"one\r\ntwo", "say \"hi\""}, {"\"\"", "x"}};
    QTest::newRow("Windows-1252, CR only, no final line break")
        << QByteArray("Nome\tRarit\xE0\rPirite\tS\xEC \x80") << Righe{{"Nome", "Rarità"}, {"Pirite", "Sì €"}};
    // The invalid byte sits after 3000 a's, far past the 1, 2, 3 and 7 byte pieces. The ASCII
    // before it reads the same in either encoding, and the lone byte becomes Ã.
    QTest::newRow("invalid UTF-8 only at the end reads as Windows-1252")
        << (QByteArray("Nome,Note\n") + QByteArray(3000, 'a') + ",x\nb,\xC3")
        << Righe{{"Nome", "Note"}, {QString(3000, u'a'), "x"}, {"b", "Ã"}};
    // The leading blank lines and the separator-only line are skipped. The unclosed quote runs to
    // the end of the data and keeps its LF.
    QTest::newRow("blank lines and an unterminated quote")
        << QByteArray("\n\r\nx,y\n,\n1,\"2\n3") << Righe{{"x", "y"}, {"1", "2\n3"}};
}

void TestExchange::pezzi() {
    QFETCH(QByteArray, dati);
    QFETCH(Righe, attese);
    // Pieces of 1, 2, 3 and 7 bytes put boundaries inside every kind of sequence. 1 << 20 is
    // 1,048,576 bytes, larger than every sample, so that pass reads each sample in one piece.
    for (qint64 pezzo : {1, 2, 3, 7, 1 << 20}) {
        TLettoreTabella l;
        l.impostaPezzo(pezzo);
        QVERIFY(l.apri(dati));
        // apri takes the header, so it is put first here in order to compare against attese as one
        // list.
        Righe lette{l.intestazione()};
        QStringList r;
        while (l.prossima(r))
            lette.append(r);
        // errore must stay false even when the last row ends inside an unclosed quote.
        QVERIFY(!l.errore());
        QCOMPARE(lette, attese);
    }
}

// The export's own file, written here from its format: one line, Windows-1252, cells unescaped.
void TestExchange::esportazioneHtml() {
    QByteArray html =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1252\"></head><body><table x:str><tr>";
    html +=
        "<td style=\"text-align: left; font-weight: bold;\" width=300>Nome del minerale</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=400>Localit\xE0 di ritrovamento</td></tr>";
    // The cells hold & and <b> unescaped, and LeggiTabella must return them as plain text instead
    // of treating them as markup.
    html += "<tr><td style=\"text-align: left;\">Quarzo & <b></td><td style=\"text-align: left;\">Rio "
            "Marina</td></tr>";
    // A row whose cells are all empty is not returned, so righe holds just the one row.
    html += "<tr><td style=\"text-align: left;\"></td><td style=\"text-align: left;\"></td></tr>";
    html += "</table></body></html>";
    const TTabella t = LeggiTabella(html);
    QCOMPARE(t.intestazione, (QStringList{"Nome del minerale", "Località di ritrovamento"}));
    QCOMPARE(t.righe, (Righe{{"Quarzo & <b>", "Rio Marina"}}));
    // The exported header labels map back to Titolo and Editore.
    QCOMPARE(AbbinaIntestazioni(t.intestazione), (std::vector<int>{int(Campo::Titolo), int(Campo::Editore)}));
}

void TestExchange::protezione_data() {
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("protetto");
    // A value starting with =, +, - or @ gets one apostrophe in front, and togliProtezione removes
    // exactly one.
    QTest::newRow("formula") << "=SUM(A1)"
                             << "'=SUM(A1)";
    QTest::newRow("plus") << "+39 123"
                          << "'+39 123";
    QTest::newRow("minus") << "-5"
                           << "'-5";
    QTest::newRow("at") << "@cmd"
                        << "'@cmd";
    // '=x gets one more apostrophe, so removing one on the way back restores '=x exactly.
    QTest::newRow("apostrophe already there") << "'=x"
                                              << "''=x";
    // An apostrophe followed by an ordinary character is left alone both ways.
    QTest::newRow("plain apostrophe") << "'ok"
                                      << "'ok";
    QTest::newRow("plain") << "calcite"
                           << "calcite";
    // Only the first character decides, so a sign inside the text changes nothing.
    QTest::newRow("inner sign") << "a=b"
                                << "a=b";
}

void TestExchange::protezione() {
    QFETCH(QString, valore);
    QFETCH(QString, protetto);
    // Each pair is checked in both directions, so protection followed by its removal must give
    // back the original value.
    QCOMPARE(Csv::proteggi(valore), protetto);
    QCOMPARE(Csv::togliProtezione(protetto), valore);
}

void TestExchange::intestazioni_data() {
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<int>("destinazione");
    // These rows show that matching ignores accents, case, surrounding blanks and an editor
    // label's trailing colon or symbol. They also show that it accepts Darwin Core terms and the
    // card's own field names.
    QTest::newRow("export header") << "Località di ritrovamento" << int(Campo::Editore);
    QTest::newRow("without accent, other case") << "LOCALITA DI RITROVAMENTO" << int(Campo::Editore);
    QTest::newRow("editor label with colon") << "Anno ritrovamento:" << int(Campo::Anno);
    QTest::newRow("long editor label")
        << "Paragenesi (altri minerali presenti sullo stesso campione):" << int(Campo::Descrizione);
    QTest::newRow("value label with euro") << "Valore stimato: €" << int(Campo::Valore);
    QTest::newRow("Darwin Core term") << "scientificName" << int(Campo::Titolo);
    QTest::newRow("Darwin Core year") << "year" << int(Campo::Anno);
    QTest::newRow("Darwin Core remarks") << "materialEntityRemarks" << int(Campo::Note);
    QTest::newRow("field name") << "IndirizzoMit" << int(Campo::IndirizzoMit);
    QTest::newRow("field name Francobollo") << "Francobollo" << int(Campo::Francobollo);
    QTest::newRow("blanks around") << "  Gruppo  " << int(Campo::Tipologia);
    QTest::newRow("for sale") << "In vendita" << int(Campo::InVendita);
    QTest::newRow("attachment") << "Allegato 2" << int(Campo::File02);
    QTest::newRow("attachment description") << "Descrizione allegato 3" << int(Campo::Desc03);
    // The Destinazione constants share the int column with the Campo values.
    QTest::newRow("photo A") << "Foto A" << Destinazione::FotoA;
    QTest::newRow("photo B") << "foto b" << Destinazione::FotoB;
    // The card-number header maps to Ignora, the same result as an unknown header.
    QTest::newRow("card number") << "N. scheda" << Destinazione::Ignora;
    QTest::newRow("unknown") << "Prezzo d'acquisto" << Destinazione::Ignora;
    QTest::newRow("empty") << "" << Destinazione::Ignora;
}

void TestExchange::intestazioni() {
    QFETCH(QString, intestazione);
    QFETCH(int, destinazione);
    QCOMPARE(DestinazionePerIntestazione(intestazione), destinazione);
}

void TestExchange::intestazioniDoppie() {
    // Nome takes Titolo, and the later Titolo column, which would claim the same field, is left as
    // Ignora so no field is filled by two columns.
    QCOMPARE(AbbinaIntestazioni({"Nome", "Titolo", "Gruppo", "x"}),
             (std::vector<int>{int(Campo::Titolo), Destinazione::Ignora, int(Campo::Tipologia),
                               Destinazione::Ignora}));
}

void TestExchange::verifica() {
    // 130 characters, beyond the 120 the name is cut to.
    const QString lungo(130, u'x');
    TVerifica v;
    TTabella t;
    t.intestazione = {"Nome", "Gruppo", "Località", "Anno", "Note", "In vendita", "Foto A"};
    t.righe = {
        {"Quarzo", "Silicati", "Elba", "1999", "", "Sì", ""},                   // 1 fine
        {lungo, "Silicati", "Elba", "2001", "", "no", ""},                      // 2 name cut to 120
        {"Calcite", "", "Elba", "2001", "", "", ""},                            // 3 skipped: group
        {"Ematite", "Ossidi", "Elba", "", "", "", ""},                          // 4 skipped: year
        {"Pirite", "Solfuri", "Rio Marina", "1990", "α-ferro ok", "forse", ""}, // 5 alpha, odd flag
        {"Berillo", "Silicati", "Elba", "1980", "'=1+1", "x", "manca.jpg"},     // 6 protection, missing photo
        {"   ", "Silicati", "Elba", "1980"},                                    // 7 blank name, short row
    };
    const std::vector<TScheda> schede = verificaTabella(t, cartella(), v);
    QVERIFY(v.completa);
    QCOMPARE(v.righe, 7);
    // Seven rows are read and rows 3, 4 and 7 are skipped. That leaves four cards, rows 1, 2, 5
    // and 6, which arrive as schede[0] to schede[3] in that order.
    QCOMPARE(v.daImportare(), 4);
    QCOMPARE(v.saltate.size(), std::size_t(3));
    // Row numbers count data rows from 1, so the header is not counted.
    QCOMPARE(v.saltate[0].riga, 3);
    QCOMPARE(v.saltate[0].testo, QString("manca Gruppo"));
    QCOMPARE(v.saltate[1].testo, QString("manca Anno di ritrovamento"));
    QCOMPARE(v.saltate[2].riga, 7);
    QCOMPARE(v.tagliati.size(), std::size_t(1));
    QCOMPARE(v.tagliati[0].riga, 2);
    // Columns are numbered from 1 as well: Nome is column 1, Note column 5 and Foto A column 7.
    QCOMPARE(v.tagliati[0].colonna, 1);
    QCOMPARE(v.caratteri.size(), std::size_t(1));
    QCOMPARE(v.caratteri[0].riga, 5);
    QCOMPARE(v.caratteri[0].colonna, 5);
    QCOMPARE(v.venditaIgnota.size(), std::size_t(1));
    QCOMPARE(v.fotoMancanti.size(), std::size_t(1));
    QCOMPARE(v.fotoMancanti[0].testo, QString("manca.jpg"));

    QCOMPARE(schede[0].testo(Campo::Titolo), QString("Quarzo"));
    // Row 1's Sì reads as for sale.
    QVERIFY(schede[0].inVendita());
    QCOMPARE(schede[1].testo(Campo::Titolo), QString(120, u'x'));
    // schede[2] is row 5, whose unrecognised forse is counted in venditaIgnota and leaves the card
    // not for sale.
    QVERIFY(!schede[2].inVendita());
    // The card stores α as ?, the character that caratteri flagged.
    QCOMPARE(schede[2].testo(Campo::Note), QString("?-ferro ok"));
    // Row 6's note has its protecting apostrophe removed on import.
    QCOMPARE(schede[3].testo(Campo::Note), QString("=1+1"));
    QVERIFY(schede[3].inVendita());
    QVERIFY(v.rapporto().contains("riga 6, colonna 7: manca.jpg"));
    QVERIFY(v.riepilogo().startsWith("Righe nel file: 7\nSchede da importare: 4\n"));
}

// A fault on every row: all of them counted, only the first ones kept, and the saved report says how
// many it leaves out.
void TestExchange::noteTenute() {
    // 50 rows more than NoteTenute, the number of notes a list keeps.
    const int n = int(TVerifica::NoteTenute) + 50;
    TTabella t;
    t.intestazione = {"Nome", "Gruppo", "Località", "Anno"};
    for (int i = 0; i < n; ++i)
        t.righe.append({"Quarzo", "", "Elba", "2001"});
    TVerifica v;
    QVERIFY(verificaTabella(t, cartella(), v).empty());
    // size() counts every fault, while note holds only the first NoteTenute of them.
    QCOMPARE(v.saltate.size(), std::size_t(n));
    QCOMPARE(v.saltate.note.size(), TVerifica::NoteTenute);
    // The last kept note belongs to row NoteTenute, since rows count from 1.
    QCOMPARE(v.saltate[TVerifica::NoteTenute - 1].riga, int(TVerifica::NoteTenute));
    QVERIFY(v.rapporto().contains(QStringLiteral("Righe saltate (mancano dati obbligatori): %1\n").arg(n)));
    // 50 rows fall past the kept notes, and the report states that count.
    QVERIFY(v.rapporto().contains("  … e altre 50 non elencate\n"));
}

// The card keeps line breaks as CR LF; a spreadsheet that saved the file may have turned them into LF
// or CR, and the same card must come back.
void TestExchange::aCapo_data() {
    QTest::addColumn<QString>("nelFile");
    QTest::addColumn<QString>("nellaScheda");
    QTest::addColumn<bool>("tagliato");
    QTest::newRow("LF") << "riga uno\nriga due"
                        << "riga uno\r\nriga due" << false;
    QTest::newRow("CR") << "riga uno\rriga due"
                        << "riga uno\r\nriga due" << false;
    QTest::newRow("CR LF kept") << "riga uno\r\nriga due"
                                << "riga uno\r\nriga due" << false;
    QTest::newRow("mixed") << "a\r\nb\nc\rd"
                           << "a\r\nb\r\nc\r\nd" << false;
    QTest::newRow("empty line between") << "a\n\nb"
                                        << "a\r\n\r\nb" << false;
    // LF followed by CR is two line ends, not one CR LF pair read in reverse.
    QTest::newRow("LF then CR: two breaks") << "a\n\rb"
                                            << "a\r\n\r\nb" << false;
    QTest::newRow("breaks at the ends trimmed") << "\na\nb\n"
                                                << "a\r\nb" << false;
    // 250 characters in the file, 251 bytes with the CR: the width check counts the card's bytes.
    QTest::newRow("the added CR counts toward the width")
        << QString(124, u'x') + "\n" + QString(125, u'y') << QString(124, u'x') + "\r\n" + QString(124, u'y')
        << true;
}

void TestExchange::aCapo() {
    QFETCH(QString, nelFile);
    QFETCH(QString, nellaScheda);
    QFETCH(bool, tagliato);
    TTabella t;
    t.intestazione = {"Nome", "Gruppo", "Località", "Anno", "Note"};
    // Only the note varies, and the four required columns are filled so that the row is not
    // skipped.
    t.righe = {{"Quarzo", "Silicati", "Elba", "1999", nelFile}};
    TVerifica v;
    const std::vector<TScheda> schede = verificaTabella(t, cartella(), v);
    QCOMPARE(schede.size(), std::size_t(1));
    QCOMPARE(schede[0].testo(Campo::Note), nellaScheda);
    // Only the last row expects a cut. 124 x's, CR LF and 125 y's make 251 bytes, one over the
    // limit, so one y goes and 124 + 2 + 124 = 250.
    QCOMPARE(v.tagliati.size(), std::size_t(tagliato ? 1 : 0));
}

void TestExchange::inVendita_data() {
    QTest::addColumn<QString>("valore");
    QTest::addColumn<int>("atteso"); // 1 yes, 0 no, -1 not recognised
    for (const char* s : {"Sì", "SI", "si", "yes", "TRUE", "1", "x", "X"})
        QTest::newRow(s) << QString::fromUtf8(s) << 1;
    // An empty cell counts as no rather than as unrecognised. Its row is named empty because the
    // value itself is blank.
    for (const char* s : {"No", "no", "false", "0", ""})
        QTest::newRow(s[0] ? s : "empty") << QString::fromUtf8(s) << 0;
    // sì sì is rejected, so a recognised word repeated is not accepted.
    for (const char* s : {"forse", "2", "sì sì"})
        QTest::newRow(s) << QString::fromUtf8(s) << -1;
}

void TestExchange::inVendita() {
    QFETCH(QString, valore);
    QFETCH(int, atteso);
    const auto r = LeggiInVendita(valore);
    // An empty result from LeggiInVendita maps to -1 so that it fits the int column.
    QCOMPARE(r ? int(*r) : -1, atteso);
}

void TestExchange::gps_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("decimal with letters") << "44.36471 N, 14.44369 E" << true << 44.36471 << 14.44369;
    // 46°14' is 46 + 14/60, about 46.2333, and 8°15' is exactly 8.25.
    QTest::newRow("degrees minutes") << "46°14'N 8°15'E" << true << 46 + 14 / 60.0 << 8.25;
    // 39°18' is 39.3, and the third value followed by m does not change the position.
    QTest::newRow("with altitude") << "39°18' N, 8°31' E, 200 m" << true << 39.3 << 8 + 31 / 60.0;
    QTest::newRow("seconds") << "45°27'12.5\"N 9°11'24\"E" << true << 45 + 27 / 60.0 + 12.5 / 3600
                             << 9 + 11 / 60.0 + 24 / 3600.0;
    QTest::newRow("plain decimals") << "45.4642, 9.1900" << true << 45.4642 << 9.19;
    // With decimal commas, the blank is what separates the two numbers.
    QTest::newRow("decimal commas") << "45,4642 9,1900" << true << 45.4642 << 9.19;
    QTest::newRow("signs") << "-33.45, -70.66" << true << -33.45 << -70.66;
    QTest::newRow("south west") << "33.45 S, 70.66 W" << true << -33.45 << -70.66;
    // O is accepted for west, giving a negative longitude.
    QTest::newRow("ovest") << "40.1 N 3.5 O" << true << 40.1 << -3.5;
    QTest::newRow("letters first") << "N 45.5 E 9.25" << true << 45.5 << 9.25;
    // The letters decide which number is the latitude, even when the longitude comes first.
    QTest::newRow("longitude first") << "9.19 E, 45.46 N" << true << 45.46 << 9.19;
    QTest::newRow("typographic primes")
        << "45°27′12″N 9°11′24″E" << true << 45 + 27 / 60.0 + 12 / 3600.0 << 9 + 11 / 60.0 + 24 / 3600.0;
    QTest::newRow("filled from a photo") << "45.46420 N, 9.19000 E" << true << 45.4642 << 9.19;
    // A latitude past 90 or a longitude past 180 gives no result.
    QTest::newRow("latitude out of range") << "95.0, 10.0" << false << 0.0 << 0.0;
    QTest::newRow("longitude out of range") << "45.0 N, 190.0 E" << false << 0.0 << 0.0;
    // 75 minutes is rejected even though the degrees are in range.
    QTest::newRow("minutes out of range") << "45°75'N 9°10'E" << false << 0.0 << 0.0;
    QTest::newRow("single number") << "45.4642" << false << 0.0 << 0.0;
    QTest::newRow("free text") << "vicino alla cava" << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    // Two N letters, three bare numbers, or letters on both sides of one number all give no
    // result.
    QTest::newRow("two latitudes") << "45 N, 9 N" << false << 0.0 << 0.0;
    QTest::newRow("three numbers") << "45.1, 9.2, 7.3" << false << 0.0 << 0.0;
    QTest::newRow("letter on both sides") << "N 45 S, 9 E" << false << 0.0 << 0.0;
}

void TestExchange::gps() {
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(double, lat);
    QFETCH(double, lon);
    const auto c = LeggiCoordinate(testo);
    QCOMPARE(c.has_value(), valido);
    if (c) {
        // The tolerance is 1e-6 degrees, and the message prints the value read to seven decimals.
        QVERIFY2(qAbs(c->latitudine - lat) < 1e-6, qPrintable(QString::number(c->latitudine, 'f', 7)));
        QVERIFY2(qAbs(c->longitudine - lon) < 1e-6, qPrintable(QString::number(c->longitudine, 'f', 7)));
    }
}

void TestExchange::scriviCoordinate() {
    // Five decimals, with hemisphere letters instead of signs. The first result is the very text
    // the filled from a photo row reads back.
    QCOMPARE(ScriviCoordinate({45.4642, 9.19}), QString("45.46420 N, 9.19000 E"));
    QCOMPARE(ScriviCoordinate({-33.5, -70.25}), QString("33.50000 S, 70.25000 W"));
}

QTEST_MAIN(TestExchange)
#include "test_exchange.moc"
