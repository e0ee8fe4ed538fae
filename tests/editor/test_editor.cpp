/*
 * Exercises the card editor window TfrmCartoline against a real archive file in the test folder.
 * It covers moving between cards, required fields, saving new or changed cards, formatting and
 * limiting typed values, focus and highlight rules, status-line hints, and loading, saving and
 * zooming photos. init builds and shows a fresh editor for every test, with its file and name
 * labels set to Quarzi.ima and Quarzi, and cleanup destroys it before the base cleanup.
 * scriviArchivio fills the file with cards titled "Scheda 1", "Scheda 2" and so on, which the
 * navigation checks read back. Message boxes and file dialogs are scripted through queues, and
 * each test checks both the messages shown and the bytes left on disk.
 */
#include "Immagini.h"
#include "Record.h"
#include "TestSupport.h"

#include "editor/Cartoline.h"
#include "editor/Zoom.h"
#include "storage/Archivio.h"
#include "storage/CartellaProgramma.h"
#include "ui/DialoghiFile.h"
#include "ui/LunghezzaMassima.h"
#include "ui/PulsanteImmagine.h"
#include "ui/RiquadroFoto.h"

#include <QAccessible>
#include <QBuffer>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using Messaggi::Mostrato;
using Messaggi::Tipo;

namespace {

using Fixture::immagine;

const QString Vuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString Inserita = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString Modificata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

} // namespace

class TestEditor : public TestGeodario {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void apreConSchedaNuova();
    void mostraScheda();
    void navigazione_data();
    void navigazione();
    void archivioSvuotatoAltrove();
    void archivioCancellato();

    void obbligatori_data();
    void obbligatori();
    void aggiungiPoiSovrascrivi();
    void valoreSalvatoSenzaUscire();
    void schedaScomparsaDalFile();

    void valoreDigitato_data();
    void valoreDigitato();
    void lunghezzeMassime();
    void anelloInvio();
    void evidenziazione();
    void suggerimenti();

    void fotoGrandeIntera();
    void fotoPiccolaMaiIngrandita();
    void caricaFotoNonImmagine();
    void caricaAnnullato();
    void cancellaSenzaSalvare();
    void copiaPropostaFotoJpg();
    void bmpSalvataComeJpeg();
    void zoom();
    void fotoGrandeMostrataNitida_data();
    void fotoGrandeMostrataNitida();

    void nessunCampoDopoSalvataggio();
    void testoInizialeSottoIlPuntatore();
    void etichetteLette_data();
    void etichetteLette();
    void zoomOccupaLoSchermo();
    void comandiNelPannello();

private:
    void scriviArchivio(int schede);
    QByteArray archivio() const { return leggiFile(percorsoArchivio); }
    void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Builds the expected list of exactly one message of the given type and text.
    QList<Mostrato> un(Tipo t, const QString& testo) { return {{t, testo}}; }

    std::unique_ptr<TfrmCartoline> ed;
    QString percorsoArchivio;
};

void TestEditor::init() {
    TestGeodario::init();
    percorsoArchivio = percorso(QStringLiteral("Quarzi.ima"));
    ed = std::make_unique<TfrmCartoline>();
    ed->lblFile->setText(QStringLiteral(" ") + percorsoArchivio + QStringLiteral(" "));
    ed->lblNome->setText(QStringLiteral("Quarzi"));
    ed->mostra();
    // The tests that read the focus or the highlight need the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(ed.get()));
}

void TestEditor::cleanup() {
    // The editor is destroyed before the base cleanup runs, so its window is gone before the base
    // class tidies up.
    ed.reset();
    TestGeodario::cleanup();
}

// scriviArchivio(0) still writes the file, empty, which is not the same as having no file:
// obbligatori checks that a refused save never creates it.
void TestEditor::scriviArchivio(int schede) {
    QByteArray dati;
    for (int i = 1; i <= schede; ++i)
        dati += Fixture::conObbligatori("Scheda " + QByteArray::number(i));
    scriviFile(percorsoArchivio, dati);
}

// Every command and the card number lie within the width of the panel under them, none over another,
// and a seven-digit card number fits its place.
void TestEditor::comandiNelPannello() {
    const QWidget* pannello = ed->findChild<QWidget*>(QStringLiteral("shpSezione01"));
    QVERIFY(pannello);
    // The panel's rectangle is taken in editor coordinates, so widgets with different parents can
    // be compared with it.
    const QRect area(pannello->mapTo(ed.get(), QPoint()), pannello->size());
    QList<QRect> occupati;
    QList<QWidget*> pezzi;
    for (auto* b : ed->findChildren<TPulsanteImmagine*>())
        if (b->y() < pannello->y()) // the command bar above the panel
            pezzi << b;
    pezzi << ed->lblPosizione;
    // More than ten pieces shows that the y filter found the command bar; an empty list would let
    // the loops below pass without checking anything.
    QVERIFY(pezzi.size() > 10);
    for (QWidget* w : pezzi) {
        const QRect r(w->mapTo(ed.get(), QPoint()), w->size());
        QVERIFY2(r.left() >= area.left() && r.right() <= area.right(), qPrintable(w->objectName()));
        // Each piece is compared with every earlier one, so every pair is checked once.
        for (const QRect& altro : occupati)
            QVERIFY2(!r.intersects(altro), qPrintable(w->objectName()));
        occupati << r;
    }
    // A seven-digit number must fit in the label's own width in its font.
    ed->lblPosizione->setText(QStringLiteral("1000000"));
    QVERIFY(ed->lblPosizione->fontMetrics().horizontalAdvance(ed->lblPosizione->text()) <=
            ed->lblPosizione->width());
}

void TestEditor::apreConSchedaNuova() {
    ed->txtTitolo->setText(QStringLiteral("resto"));
    // Text typed before hiding must not survive: each call to mostra() starts a new card, with an
    // empty title, a value of 0,00, no number and the focus on the title.
    ed->hide();
    ed->mostra();
    QVERIFY(ed->txtTitolo->text().isEmpty());
    QCOMPARE(ed->txtValore->text(), QStringLiteral("0,00"));
    QVERIFY(ed->lblPosizione->text().isEmpty());
    QCOMPARE(ed->focusWidget(), ed->txtTitolo);
    // A newly built window is used for the status text, so hints left by events that ed has
    // already received cannot change the result.
    QCOMPARE(TfrmCartoline().panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    QCOMPARE(ed->windowTitle(), QStringLiteral(" Geodario - Gestione Archivio Minerali"));
}

void TestEditor::mostraScheda() {
    // The title has spaces around it and the note ends in a tab and a space; both are shown
    // trimmed. The flag given here ticks chkInVendita, while the second card's empty flag leaves
    // the tick as it was.
    QByteArray r = Fixture::conObbligatori("  Ametista  ", "S\xec");
    Fixture::campo(r, Fixture::Note, "nota\t ");
    Fixture::campo(r, Fixture::File01, "doc.pdf");
    scriviFile(percorsoArchivio, r + Fixture::conObbligatori("Senza flag", ""));
    clic(ed->cmdAvanti);
    QCOMPARE(ed->txtTitolo->text(), QStringLiteral("Ametista"));
    QCOMPARE(ed->txtNote->text(), QStringLiteral("nota"));
    // The 12,50 comes from the record that Fixture::conObbligatori builds.
    QCOMPARE(ed->txtValore->text(), QStringLiteral("12,50"));
    QCOMPARE(ed->lblFile01->text(), QStringLiteral("doc.pdf"));
    QVERIFY(ed->chkInVendita->isChecked());
    clic(ed->cmdAvanti); // neither "Sì" nor "No": the tick stays as it was
    QCOMPARE(ed->txtTitolo->text(), QStringLiteral("Senza flag"));
    QVERIFY(ed->chkInVendita->isChecked());
    QCOMPARE(ed->lblPosizione->text(), QStringLiteral("2"));
}

void TestEditor::navigazione_data() {
    QTest::addColumn<int>("schede");
    QTest::addColumn<QString>("partenza"); // "" = a new card
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("posizione"); // lblPosizione afterwards
    QTest::addColumn<bool>("messaggioVuoto");

    // With no cards, first, previous and last leave the number empty and show the empty-archive
    // message.
    for (const char* c : {"cmdPrimo", "cmdIndietro", "cmdUltimo"})
        QTest::addRow("0 cards, new, %s", c) << 0 << "" << c << "" << true;
    QTest::newRow("0 cards, new, next empties the number") << 0 << ""
                                                           << "cmdAvanti"
                                                           << "" << true;
    QTest::newRow("1 card, new, next") << 1 << ""
                                       << "cmdAvanti"
                                       << "1" << false;
    QTest::newRow("1 card, new, previous") << 1 << ""
                                           << "cmdIndietro"
                                           << "1" << false;
    // Rows that start on a card use the same file. At either end, next or previous keeps the
    // number and shows no message.
    QTest::newRow("1 card, at 1, next does nothing") << 1 << "1"
                                                     << "cmdAvanti"
                                                     << "1" << false;
    QTest::newRow("3 cards, new, next") << 3 << ""
                                        << "cmdAvanti"
                                        << "1" << false;
    QTest::newRow("3 cards, new, previous") << 3 << ""
                                            << "cmdIndietro"
                                            << "1" << false;
    QTest::newRow("3 cards, new, last") << 3 << ""
                                        << "cmdUltimo"
                                        << "3" << false;
    QTest::newRow("3 cards, new, first") << 3 << ""
                                         << "cmdPrimo"
                                         << "1" << false;
    QTest::newRow("3 cards, at 3, next does nothing") << 3 << "3"
                                                      << "cmdAvanti"
                                                      << "3" << false;
    QTest::newRow("3 cards, at 3, last again") << 3 << "3"
                                               << "cmdUltimo"
                                               << "3" << false;
    QTest::newRow("3 cards, at 3, previous") << 3 << "3"
                                             << "cmdIndietro"
                                             << "2" << false;
    QTest::newRow("3 cards, at 2, previous") << 3 << "2"
                                             << "cmdIndietro"
                                             << "1" << false;
    QTest::newRow("3 cards, at 1, previous does nothing") << 3 << "1"
                                                          << "cmdIndietro"
                                                          << "1" << false;
    QTest::newRow("3 cards, at 1, next") << 3 << "1"
                                         << "cmdAvanti"
                                         << "2" << false;
}

void TestEditor::navigazione() {
    QFETCH(int, schede);
    QFETCH(QString, partenza);
    QFETCH(QString, comando);
    QFETCH(QString, posizione);
    QFETCH(bool, messaggioVuoto);
    scriviArchivio(schede);
    if (!partenza.isEmpty()) {
        const int n = partenza.toInt();
        TScheda s;
        // Copies record n straight from the file into a TScheda (card 3 starts at byte 2 *
        // Fixture::Record), and subMostraScheda shows it as card n without a click.
        std::copy_n(archivio().constData() + (n - 1) * Fixture::Record, Fixture::Record, s.byte.begin());
        ed->subMostraScheda(s, n);
    }
    // An unsaved edit is made before moving. The size check at the end shows that navigation drops
    // the edit and writes nothing.
    ed->txtNote->setText(QStringLiteral("modifica non salvata"));
    clic(ed->findChild<QWidget*>(comando));
    QCOMPARE(ed->lblPosizione->text(), posizione);
    QCOMPARE(messaggi(), messaggioVuoto ? un(Tipo::Informazione, Vuoto) : QList<Mostrato>{});
    // The title is checked only when the number changed, because only then must the shown card be
    // the one read at the new position.
    if (!posizione.isEmpty() && posizione != partenza)
        QCOMPARE(ed->txtTitolo->text(), QStringLiteral("Scheda ") + posizione);
    QCOMPARE(QFileInfo(percorsoArchivio).size(), qint64(schede) * Fixture::Record); // nothing written
}

void TestEditor::archivioSvuotatoAltrove() {
    scriviArchivio(3);
    clic(ed->cmdUltimo);
    clic(ed->cmdIndietro);
    QCOMPARE(ed->lblPosizione->text(), QStringLiteral("2"));
    // The archive is emptied while the editor still shows card 2.
    scriviFile(percorsoArchivio, {});
    // Each click must produce exactly one message, so each call to messaggi() returns only what
    // was shown since the previous call.
    for (QWidget* c : std::initializer_list<QWidget*>{ed->cmdIndietro, ed->cmdPrimo, ed->cmdUltimo}) {
        clic(c);
        QCOMPARE(ed->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(messaggi(), un(Tipo::Informazione, Vuoto));
    }
    // Next on the emptied file clears the number instead of keeping it, and still shows the
    // message.
    clic(ed->cmdAvanti);
    QVERIFY(ed->lblPosizione->text().isEmpty());
    QCOMPARE(messaggi(), un(Tipo::Informazione, Vuoto));
    // At card 1, previous does nothing even on an emptied archive.
    ed->lblPosizione->setText(QStringLiteral("1"));
    clic(ed->cmdIndietro);
    // Previous at card 1 does not report the empty archive.
    QVERIFY(messaggi().isEmpty());
}

void TestEditor::archivioCancellato() {
    scriviArchivio(2);
    clic(ed->cmdAvanti);
    QFile::remove(percorsoArchivio);
    // Next on a deleted file recreates it empty and reports the empty archive.
    clic(ed->cmdAvanti);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Vuoto));
    QVERIFY(QFile::exists(percorsoArchivio));
    QCOMPARE(QFileInfo(percorsoArchivio).size(), 0);
}

void TestEditor::obbligatori_data() {
    QTest::addColumn<QStringList>("valori"); // name, group, locality, year
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco");
    // The rows show the order of the checks: a name made only of spaces counts as missing, group
    // is reported before locality when both are empty, and locality before year.
    QTest::newRow("name blank")
        << QStringList{"   ", "g", "l", "1999"}
        << "Attenzione: per salvare la scheda è necessario indicare il nome del minerale."
        << "txtTitolo";
    QTest::newRow("group and locality empty")
        << QStringList{"n", "", "", "1999"}
        << "Attenzione: per salvare la scheda è necessario indicare il gruppo di appartenenza del minerale."
        << "txtTipologia";
    QTest::newRow("locality")
        << QStringList{"n", "g", "", ""}
        << "Attenzione: per salvare la scheda è necessario indicare la località di ritrovamento del minerale."
        << "txtEditore";
    QTest::newRow("year")
        << QStringList{"n", "g", "l", ""}
        << "Attenzione: per salvare la scheda è necessario indicare l'anno di ritrovamento del minerale."
        << "txtAnno";
}

void TestEditor::obbligatori() {
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    ed->txtTitolo->setText(valori[0]);
    ed->txtTipologia->setText(valori[1]);
    ed->txtEditore->setText(valori[2]);
    ed->txtAnno->setText(valori[3]);
    // The focus starts on the note field, so the focus seen afterwards is the one the failed save
    // moved to the missing field.
    ed->txtNote->setFocus();
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Avviso, messaggio));
    QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
    // A refused save must not even create the archive file.
    QVERIFY(!QFile::exists(percorsoArchivio));
}

void TestEditor::aggiungiPoiSovrascrivi() {
    // The file exists but is empty, so the first save appends card 1.
    scriviArchivio(0);
    digita(ed->txtTitolo, QStringLiteral("  calcite  "));
    ed->txtTipologia->setText(QStringLiteral("Carbonati"));
    ed->txtEditore->setText(QStringLiteral("Località Àlpe"));
    ed->txtAnno->setText(QStringLiteral("87"));
    ed->chkInVendita->setChecked(true);
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(),
             un(Tipo::Informazione, QStringLiteral("La scheda corrente è stata inserita in archivio.")));
    QCOMPARE(ed->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QByteArray a = archivio();
    QCOMPARE(a.size(), Fixture::Record);
    // Each text field is stored with a length byte first: 7 for the trimmed "calcite", 13 for the
    // locality written one byte per character, and 2 for the flag.
    QCOMPARE(a.mid(0, 8), QByteArray("\x07"
                                     "calcite"));
    QCOMPARE(a.mid(Fixture::Editore, 14), QByteArray("\x0dLocalit\xe0 \xc0lpe"));
    QCOMPARE(a.mid(Fixture::InVendita, 3), QByteArray("\x02\x53\xec"));
    QCOMPARE(ed->txtTitolo->text(), QStringLiteral("  calcite  ")); // the controls are not refreshed
    // The save writes both photo files of card 1 even though no photo was loaded.
    QVERIFY(QFile::exists(PercorsoFoto("Quarzi", "1", SlotFoto::A)));
    QVERIFY(QFile::exists(PercorsoFoto("Quarzi", "1", SlotFoto::B)));

    ed->chkInVendita->setChecked(false);
    // Saving again with the number at 1 overwrites that record: the file stays one record long and
    // the flag becomes No.
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(),
             un(Tipo::Informazione, QStringLiteral("Le modifiche apportate alla scheda corrente sono "
                                                   "state salvate in archivio.")));
    a = archivio();
    QCOMPARE(a.size(), Fixture::Record);
    QCOMPARE(a.mid(Fixture::InVendita, 3), QByteArray("\x02No"));

    // Card 2 of 3 edited: only its record changes.
    scriviArchivio(3);
    const QByteArray prima = archivio();
    // With the number set to 2, the save overwrites the second record in place, and the first and
    // third must stay byte-for-byte the same.
    ed->lblPosizione->setText(QStringLiteral("2"));
    ed->txtTitolo->setText(QStringLiteral("Nuovo nome"));
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Modificata));
    a = archivio();
    QCOMPARE(a.size(), 3 * Fixture::Record);
    QCOMPARE(Fixture::titoloDi(a, 1), QByteArray("Nuovo nome"));
    QCOMPARE(a.left(Fixture::Record), prima.left(Fixture::Record));
    QCOMPARE(a.mid(2 * Fixture::Record), prima.mid(2 * Fixture::Record));
}

void TestEditor::valoreSalvatoSenzaUscire() {
    ed->txtTitolo->setText(QStringLiteral("n"));
    ed->txtTipologia->setText(QStringLiteral("g"));
    ed->txtEditore->setText(QStringLiteral("l"));
    ed->txtAnno->setText(QStringLiteral("2001"));
    ed->txtValore->setFocus();
    ed->txtValore->selectAll();
    // The value is typed but the field keeps the focus, so the save itself must round it: 12,345
    // becomes 12,35 on screen and in the record, with length byte 5.
    QTest::keyClicks(ed->txtValore, QStringLiteral("12,345"));
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Inserita));
    QCOMPARE(ed->txtValore->text(), QStringLiteral("12,35"));
    QCOMPARE(archivio().mid(Fixture::Valore, 6), QByteArray("\x05"
                                                            "12,35"));
}

void TestEditor::schedaScomparsaDalFile() {
    scriviArchivio(1);
    ed->lblPosizione->setText(QStringLiteral("3")); // the file was shortened by another program
    for (QLineEdit* e : {ed->txtTitolo, ed->txtTipologia, ed->txtEditore, ed->txtAnno})
        e->setText(QStringLiteral("x"));
    // The number points past the end of the one-card file, so the save reports the archive error,
    // writes no record and no photo, and keeps the number.
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Errore, MessaggioErroreArchivio()));
    QCOMPARE(QFileInfo(percorsoArchivio).size(), Fixture::Record);
    QCOMPARE(ed->lblPosizione->text(), QStringLiteral("3"));
    QVERIFY(!QFile::exists(PercorsoFoto("Quarzi", "3", SlotFoto::A)));
}

void TestEditor::valoreDigitato_data() {
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("mostrato");
    // Only digits and a comma count: letters, dots, minus signs and spaces are dropped, leading
    // zeros go, "1,2,3" gives 0,00, and twelve digits are kept whole. Rounding to two decimals is
    // not plain half-up on the typed digits: 0,125 gives 0,13, yet 0,285 gives 0,28 and 2,675
    // gives 2,67.
    const char* casi[][2] = {
        {"12", "12,00"},      {"12,5", "12,50"},
        {"12,345", "12,35"},  {"12,344", "12,34"},
        {"0012,10", "12,10"}, {"", "0,00"},
        {"007", "7,00"},      {",5", "0,50"},
        {"5,", "5,00"},       {",", "0,00"},
        {"1,2,3", "0,00"},    {"0,004", "0,00"},
        {"0,005", "0,01"},    {"0,125", "0,13"},
        {"0,285", "0,28"},    {"1,005", "1,00"},
        {"2,675", "2,67"},    {"1a2", "12,00"},
        {"1.5", "15,00"},     {"-5", "5,00"},
        {"3 4", "34,00"},     {"123456789012", "123456789012,00"},
    };
    for (const auto& c : casi)
        QTest::newRow(*c[0] ? c[0] : "(empty)") << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
}

void TestEditor::valoreDigitato() {
    QFETCH(QString, digitato);
    QFETCH(QString, mostrato);
    ed->txtValore->setFocus();
    ed->txtValore->clear();
    QTest::keyClicks(ed->txtValore, digitato);
    // Leaving the field with Tab formats the value and moves the focus to txtDimensioni.
    QTest::keyClick(ed->txtValore, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ed->txtDimensioni);
    QCOMPARE(ed->txtValore->text(), mostrato);
}

void TestEditor::lunghezzeMassime() {
    ed->txtAnno->setFocus();
    // The year takes four characters, so the fifth key typed is refused.
    QTest::keyClicks(ed->txtAnno, QStringLiteral("19871"));
    QCOMPARE(ed->txtAnno->text(), QStringLiteral("1987"));
    const std::pair<Campo, int> larghezze[] = {{Campo::Titolo, 120},
                                               {Campo::Editore, 250},
                                               {Campo::Valore, 12},
                                               {Campo::Data, 50},
                                               {Campo::Note, 250}};
    // Each field's limit is held in its TLunghezzaMassima validator, reached through ed->campo.
    for (auto [c, w] : larghezze)
        QCOMPARE(qobject_cast<const TLunghezzaMassima*>(ed->campo(c)->validator())->massimo(), w);
    // Pasting beyond the limit keeps what fits.
    ed->txtAnno->clear();
    QTest::keyClicks(ed->txtAnno, QStringLiteral("19"));
    // After "19", inserting "8765" keeps only the first two inserted characters, "87", which
    // brings the text to the limit of four.
    ed->txtAnno->insert(QStringLiteral("8765"));
    QCOMPARE(ed->txtAnno->text(), QStringLiteral("1987"));
    // Text put in by the program is not cut by the limit.
    TLunghezzaMassima::impostaTesto(ed->txtTitolo, QString(130, u'x'));
    // impostaTesto puts 130 characters into the title even though its validator's limit is 120.
    QCOMPARE(ed->txtTitolo->text().size(), 130);
}

void TestEditor::anelloInvio() {
    ed->txtNote->setFocus();
    // Return on the last field wraps round to the title, and keypad Enter moves on the same way.
    QTest::keyClick(ed->txtNote, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), ed->txtTitolo);
    QTest::keyClick(ed->txtTitolo, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), ed->txtTipologia);
    ed->txtValore->setFocus();
    // From the value field, Return goes to txtDimensioni, the same field Tab reaches in
    // valoreDigitato.
    QTest::keyClick(ed->txtValore, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), ed->txtDimensioni);
    ed->txtNote->setFocus();
    QTest::keyClick(ed->txtNote, Qt::Key_Tab); // the check box is in the tab order only
    QCOMPARE(QApplication::focusWidget(), ed->chkInVendita);
    QVERIFY(!QFile::exists(percorsoArchivio)); // Enter never saves
}

void TestEditor::evidenziazione() {
    auto evidenziato = [](QLineEdit* e) { return e->property("evidenziato").toBool(); };
    ed->txtSerie->setFocus();
    QVERIFY(evidenziato(ed->txtSerie));
    QVERIFY(!evidenziato(ed->txtTitolo));
    // A pixel near the top middle of the focused field must be pure yellow, while an unfocused
    // field is painted 0xF0F8FF near its right edge.
    const QColor giallo = ed->txtSerie->grab().toImage().pixelColor(ed->txtSerie->width() / 2, 3);
    QCOMPARE(giallo, QColor(255, 255, 0));
    QCOMPARE(ed->txtTitolo->grab().toImage().pixelColor(ed->txtTitolo->width() - 3, 3),
             QColor(0xF0, 0xF8, 0xFF));
    clic(ed->cmdNuovo); // commands leave focus and highlight where they were... except that a new card
    QCOMPARE(QApplication::focusWidget(), ed->txtTitolo);
    ed->txtSerie->setFocus();
    // No archive file exists, so next reports the empty archive; neither next nor clearing a photo
    // takes the focus away from txtSerie.
    clic(ed->cmdAvanti);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Vuoto));
    clic(ed->btnCancFoto);
    QCOMPARE(QApplication::focusWidget(), ed->txtSerie);
    QVERIFY(evidenziato(ed->txtSerie));
    // The failed save moves the focus to the title, so txtSerie loses the highlight.
    clic(ed->cmdSalva);
    QCOMPARE(
        messaggi(),
        un(Tipo::Avviso,
           QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del minerale.")));
    QVERIFY(!evidenziato(ed->txtSerie));
}

void TestEditor::suggerimenti() {
    // Sending an Enter event makes the widget react as if the pointer had moved over it.
    auto sopra = [](QObject* o) {
        QEvent e(QEvent::Enter);
        QCoreApplication::sendEvent(o, &e);
    };
    const std::pair<QWidget*, const char*> casi[] = {
        {ed->cmdSalva, "Salva la scheda in archivio."},
        {ed->cmdCercaDisponibili, "Visualizza il riepilogo dei campioni mineralogici in vendita."},
        {ed->cmdEsci, "Esci da questa schermata."},
        {ed->btnZoomFoto02, "Visualizza la foto nelle sue dimensioni reali."},
        {ed->btnAcquisisciFoto, "Acquisisci la foto da WebCam."},
    };
    for (auto [w, testo] : casi) {
        sopra(w);
        QCOMPARE(ed->panInfo->text(), QString::fromUtf8(testo));
    }
    sopra(ed->txtTitolo); // edits have no hint and leave it
    QCOMPARE(ed->panInfo->text(), QStringLiteral("Acquisisci la foto da WebCam."));
    // The panel background has no hint, and moving over it clears the status line.
    sopra(ed->findChild<QWidget*>(QStringLiteral("shpSezione01")));
    QVERIFY(ed->panInfo->text().isEmpty());
    // No image button takes the focus, so clicking a command does not take the focus away from the
    // field being edited.
    for (auto* b : ed->findChildren<TPulsanteImmagine*>())
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void TestEditor::fotoGrandeIntera() {
    const QString file = percorso(QStringLiteral("grande.jpg"));
    const QByteArray dati = immagine({4000, 3000}, "jpeg");
    scriviFile(file, dati);
    DialoghiFile::Test::accoda(file);
    clic(ed->btnCaricaFoto);
    // The slot keeps the full 4000 x 3000 picture but paints it fitted: a height of 260 gives a
    // width of 4000 * 260 / 3000 = 346, centred in 366 with 10 pixels on each side.
    QCOMPARE(ed->imgFoto->foto().immagine().size(), QSize(4000, 3000));
    QCOMPARE(ed->imgFoto->areaImmagine(), QRect(10, 0, 346, 260)); // reduced to fit, centred
    for (QLineEdit* e : {ed->txtTitolo, ed->txtTipologia, ed->txtEditore, ed->txtAnno})
        e->setText(QStringLiteral("x"));
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Inserita));
    QCOMPARE(leggiFile(PercorsoFoto("Quarzi", "1", SlotFoto::A)), dati); // written whole, unchanged
    // The dialog's title is checked through the request the dialog recorded.
    QCOMPARE(DialoghiFile::Test::richieste().constFirst().titolo,
             QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
}

void TestEditor::fotoPiccolaMaiIngrandita() {
    const QString file = percorso(QStringLiteral("piccola.jpg"));
    scriviFile(file, immagine({300, 200}, "jpeg"));
    DialoghiFile::Test::accoda(file);
    clic(ed->btnCaricaFoto02);
    // A 300 x 200 photo is smaller than the 366 x 260 slot, so it keeps its size and is centred: x
    // = (366 - 300) / 2 = 33 and y = (260 - 200) / 2 = 30. adatta does the same in a 1220 x 934
    // area, giving 460 and 367.
    QCOMPARE(ed->imgFoto02->areaImmagine(), QRect(33, 30, 300, 200));
    QCOMPARE(TRiquadroFoto::adatta({300, 200}, QRect(0, 0, 1220, 934)), QRect(460, 367, 300, 200));
}

void TestEditor::caricaFotoNonImmagine() {
    const QString file = percorso(QStringLiteral("testo.jpg"));
    scriviFile(file, "solo testo");
    // A valid small picture is loaded first, so the check below shows that the unreadable file
    // replaces it with the placeholder instead of leaving the old photo.
    DialoghiFile::Test::accoda(percorso(QStringLiteral("piccola.jpg")));
    scriviFile(percorso(QStringLiteral("piccola.jpg")), immagine({30, 20}, "jpeg"));
    clic(ed->btnCaricaFoto);
    DialoghiFile::Test::accoda(file);
    clic(ed->btnCaricaFoto);
    QCOMPARE(ed->imgFoto->foto().immagine(), TfrmCartoline::segnaposto(SlotFoto::A).immagine());
    DialoghiFile::Test::richieste();
}

void TestEditor::caricaAnnullato() {
    scriviFile(percorso(QStringLiteral("p.jpg")), immagine({30, 20}, "jpeg"));
    DialoghiFile::Test::accoda(percorso(QStringLiteral("p.jpg")));
    clic(ed->btnCaricaFoto);
    // The empty answer cancels the second load, and the 30 x 20 photo from the first load stays.
    DialoghiFile::Test::accoda(QString());
    clic(ed->btnCaricaFoto);
    QCOMPARE(ed->imgFoto->foto().immagine().size(), QSize(30, 20));
    DialoghiFile::Test::richieste();
}

void TestEditor::cancellaSenzaSalvare() {
    scriviArchivio(2);
    QDir().mkpath(CartellaFoto());
    const QByteArray a = immagine({40, 30}, "jpeg", Qt::red), b = immagine({20, 10}, "jpeg", Qt::blue);
    scriviFile(PercorsoFoto("Quarzi", "1", SlotFoto::A), a);
    scriviFile(PercorsoFoto("Quarzi", "1", SlotFoto::B), b);
    // Card 1's photos come from the files written before moving to it.
    clic(ed->cmdAvanti);
    QCOMPARE(ed->imgFoto02->foto().immagine().size(), QSize(20, 10));
    // Clearing slot B shows the placeholder but deletes nothing on disk: after leaving card 1 and
    // coming back, both the file and the 20 x 10 photo are still there.
    clic(ed->btnCancFoto02);
    QCOMPARE(ed->imgFoto02->foto().immagine(), TfrmCartoline::segnaposto(SlotFoto::B).immagine());
    clic(ed->cmdAvanti);
    clic(ed->cmdIndietro);
    QCOMPARE(leggiFile(PercorsoFoto("Quarzi", "1", SlotFoto::B)), b);
    QCOMPARE(ed->imgFoto02->foto().immagine().size(), QSize(20, 10));
}

void TestEditor::copiaPropostaFotoJpg() {
    const QString dest = percorso(QStringLiteral("copia"));
    // The first save gets a path with no extension, and the file appears with .jpg added; the
    // second save is cancelled. Both requests propose Foto.jpg.
    DialoghiFile::Test::accoda(dest);
    clic(ed->btnSalvaFoto);
    DialoghiFile::Test::accoda(QString());
    clic(ed->btnSalvaFoto02);
    const auto richieste = DialoghiFile::Test::richieste();
    QCOMPARE(richieste.size(), 2);
    for (const auto& r : richieste) {
        QCOMPARE(r.nomeProposto, QStringLiteral("Foto.jpg"));
        QCOMPARE(r.estensione, QStringLiteral("jpg"));
        QCOMPARE(r.titolo,
                 QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    }
    const Foto copia = Foto::daFile(dest + QStringLiteral(".jpg"));
    // With no photo loaded, the copy has the slot's size of 366 x 260.
    QCOMPARE(copia.immagine().size(), QSize(366, 260));
}

void TestEditor::bmpSalvataComeJpeg() {
    const QString bmp = percorso(QStringLiteral("foto.bmp"));
    scriviFile(bmp, immagine({64, 48}, "bmp"));
    DialoghiFile::Test::accoda(bmp);
    clic(ed->btnCaricaFoto);
    DialoghiFile::Test::richieste();
    for (QLineEdit* e : {ed->txtTitolo, ed->txtTipologia, ed->txtEditore, ed->txtAnno})
        e->setText(QStringLiteral("x"));
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Inserita));
    const QByteArray scritto = leggiFile(PercorsoFoto("Quarzi", "1", SlotFoto::A));
    // The bytes begin with the JPEG start-of-image marker, so the loaded BMP is re-encoded when
    // saved and keeps its 64 x 48 size.
    QVERIFY(scritto.startsWith("\xFF\xD8\xFF"));
    QCOMPARE(Foto::daDati(scritto).immagine().size(), QSize(64, 48));
}

void TestEditor::zoom() {
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::green);
    TfrmZoom z(ed.get(), Foto(img));
    QCOMPARE(z.windowTitle(), QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    z.show();
    const QSize schermo = z.screen()->size();
    // The photo area is the screen size less 60 pixels across and 90 down, and the 300 x 200 photo
    // keeps its size, centred in it.
    QCOMPARE(z.imgFoto->size(), QSize(schermo.width() - 60, schermo.height() - 90));
    QCOMPARE(z.imgFoto->areaImmagine().size(), QSize(300, 200)); // never enlarged
    QCOMPARE(z.imgFoto->areaImmagine().center(), z.imgFoto->rect().center());
    // A click on the photo closes the window as accepted.
    QTest::mouseClick(z.imgFoto, Qt::LeftButton, {}, z.imgFoto->rect().center());
    QVERIFY(!z.isVisible());
    QCOMPARE(z.result(), int(QDialog::Accepted));
}

// A 4000 x 3000 photo is decoded reduced for the screen: what the slot and the zoom window paint must
// be the whole photo as sharp as a reduction of the full picture, not a smaller copy stretched.
void TestEditor::fotoGrandeMostrataNitida_data() {
    QTest::addColumn<bool>("nelloZoom");
    QTest::newRow("slot") << false;
    QTest::newRow("zoom window") << true;
}

void TestEditor::fotoGrandeMostrataNitida() {
    QFETCH(bool, nelloZoom);
    QImage scacchi(4000, 3000, QImage::Format_RGB32); // squares of 40 pixels: sharp edges at any size
    for (int y = 0; y < scacchi.height(); ++y)
        for (int x = 0; x < scacchi.width(); ++x)
            scacchi.setPixel(x, y, (x / 40 + y / 40) % 2 ? qRgb(230, 225, 210) : qRgb(40, 30, 60));
    const QString file = percorso(QStringLiteral("scacchi.jpg"));
    QVERIFY(scacchi.save(file, "JPEG", 90));
    DialoghiFile::Test::accoda(file);
    clic(ed->btnCaricaFoto);
    DialoghiFile::Test::richieste();

    std::unique_ptr<TfrmZoom> z;
    TRiquadroFoto* r = ed->imgFoto;
    if (nelloZoom) {
        // In the zoom case the window gets the same Foto that the slot holds, so both cases paint
        // from what the editor loaded.
        z = std::make_unique<TfrmZoom>(ed.get(), ed->imgFoto->foto());
        z->show();
        r = z->imgFoto;
    }
    const QRect area = r->areaImmagine();
    // The painted area must be the fit of the full 4000 x 3000 size.
    QCOMPARE(area, TRiquadroFoto::adatta({4000, 3000}, r->rect()));
    QImage dipinto(r->size(), QImage::Format_RGB32);
    r->render(&dipinto);
    const QImage mostrato = dipinto.copy(area);
    // The reference is the full file scaled smoothly to the area, and the mean grey-level
    // difference per pixel between it and what was painted must stay under 6.
    const QImage atteso = QImage(file).scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 scarto = 0;
    for (int y = 0; y < atteso.height(); ++y)
        for (int x = 0; x < atteso.width(); ++x)
            scarto += std::abs(qGray(mostrato.pixel(x, y)) - qGray(atteso.pixel(x, y)));
    const double medio = double(scarto) / (atteso.width() * atteso.height());
    QVERIFY2(medio < 6, qPrintable(QString::number(medio)));
}

// After a save and the window active again, no field has the focus or the highlight, and a typed key
// changes nothing.
void TestEditor::nessunCampoDopoSalvataggio() {
    for (QLineEdit* e : {ed->txtTitolo, ed->txtTipologia, ed->txtEditore, ed->txtAnno})
        e->setText(QStringLiteral("x"));
    ed->txtSerie->setFocus();
    clic(ed->cmdSalva);
    QCOMPARE(messaggi(), un(Tipo::Informazione, Inserita));
    // Deactivating and then reactivating the window checks that activation does not give the focus
    // back to a field.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(ed.get());
    QVERIFY(QTest::qWaitForWindowActive(ed.get()));
    const auto campi = ed->findChildren<QLineEdit*>();
    for (QLineEdit* e : campi) {
        QVERIFY2(!e->hasFocus(), qPrintable(e->objectName()));
        QVERIFY2(!e->property("evidenziato").toBool(), qPrintable(e->objectName()));
    }
    QStringList prima;
    for (QLineEdit* e : campi)
        prima << e->text();
    // The key goes to whatever has the focus, which may be no field at all, and every field's text
    // must be the same before and after.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
    QStringList dopo;
    for (QLineEdit* e : campi)
        dopo << e->text();
    QCOMPARE(dopo, prima);
}

// The window appearing under a resting pointer is not a move over the background.
void TestEditor::testoInizialeSottoIlPuntatore() {
    // The shared editor is destroyed so that only this window is on screen.
    ed.reset();
    TfrmCartoline finestra;
    finestra.mostra();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    // Pending events, such as an enter from a pointer already resting there, are handled before
    // the status text is read.
    QCoreApplication::processEvents();
    QCOMPARE(finestra.panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    // Shown again with the pointer resting over a field.
    const QPoint sopraCampo = finestra.txtTitolo->mapTo(&finestra, QPoint(5, 5));
    finestra.hide();
    // The pointer is moved over the title field while the window is hidden, so when the window is
    // shown again the field appears under a pointer that has not moved.
    QCursor::setPos(finestra.mapToGlobal(sopraCampo));
    finestra.mostra();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QCoreApplication::processEvents();
    QCOMPARE(finestra.panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

// Labels whose text the program changes expose that text to screen readers.
void TestEditor::etichetteLette_data() {
    QTest::addColumn<QString>("nome");
    QTest::newRow("card number") << "lblPosizione";
    QTest::newRow("catalogue name") << "lblNome";
    QTest::newRow("status line") << "panInfo";
}

void TestEditor::etichetteLette() {
    QFETCH(QString, nome);
    scriviArchivio(2);
    // Moving to the last card fills lblPosizione, and the enter on cmdSalva fills panInfo, so
    // every label checked has text.
    clic(ed->cmdUltimo);
    // A hint in the status line.
    QEvent sopra(QEvent::Enter);
    QCoreApplication::sendEvent(ed->cmdSalva, &sopra);
    auto* l = ed->findChild<QLabel*>(nome);
    QVERIFY(l);
    QVERIFY(!l->text().isEmpty());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
    QVERIFY(a);
    // The accessible name must match the label's current text.
    QCOMPARE(a->text(QAccessible::Name), l->text());
}

void TestEditor::zoomOccupaLoSchermo() {
    TfrmZoom z(ed.get(), TfrmCartoline::segnaposto(SlotFoto::A));
    QRect mostrata;
    // The timer runs inside exec(): it records the frame while the window is shown, then accepts
    // so that exec() returns.
    QTimer::singleShot(0, &z, [&] {
        mostrata = z.frameGeometry();
        z.accept();
    });
    z.exec();
    QVERIFY(z.isMaximized());
    // The maximized frame must cover the screen's available area, and on failure the message
    // prints the recorded frame.
    QVERIFY2(mostrata.contains(z.screen()->availableGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                .arg(mostrata.x())
                                                                                .arg(mostrata.y())
                                                                                .arg(mostrata.width())
                                                                                .arg(mostrata.height())));
}

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
