// The exchange window opened from the editor: preview, a column's field changed, import, cards shown.
#include "Record.h"
#include "TestSupport.h"

#include "editor/Cartoline.h"
#include "exchange/Scambio.h"
#include "ui/DialoghiFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

class TestExchangeFinestra : public TestGeodario {
    Q_OBJECT
private slots:
    void importaDallEditor();
    void esportaCsv();
};

void TestExchangeFinestra::importaDallEditor() {
    const QString archivio = percorso("Elba.ima");
    Fixture::scrivi(archivio, {Fixture::conObbligatori("Vecchia")});
    // "Esemplare" is no known header: the user picks the name field for it.
    scriviFile(percorso("lista.csv"), "Esemplare;Gruppo;Localit\xE0;Anno;Colore\r\n"
                                      "Quarzo;Silicati;Elba;1999;incolore\r\n"
                                      "Calcite;Carbonati;Sardegna;2003;bianco\r\n");
    // The editor gets an archive path and name through its labels, which the exchange window is
    // opened with.
    TfrmCartoline editor;
    editor.lblFile->setText(archivio);
    editor.lblNome->setText("Elba");
    editor.show();
    auto* cmd = editor.findChild<QAbstractButton*>("cmdScambio");
    QVERIFY(cmd);
    // The button is found by object name and checked by its accessible name.
    QCOMPARE(cmd->accessibleName(), QString("Importa ed esporta schede"));

    // This queued Yes answers the import confirmation that cmdImporta asks for.
    Messaggi::Test::accoda(Messaggi::Risposta::Si); // the confirmation of the import
    bool visto = false;
    // visto is checked right after the click returns, so these checks must run while the exchange
    // window is open and before the click finishes.
    QTimer::singleShot(0, [&] {
        auto* f = editor.findChild<TfrmScambio*>();
        QVERIFY(f);
        QVERIFY(f->caricaFile(percorso("lista.csv")));
        QCOMPARE(f->grdAnteprima->model()->rowCount(), 2);
        QCOMPARE(f->grdAnteprima->model()->data(f->grdAnteprima->model()->index(1, 0)).toString(),
                 QString("Calcite"));
        // There is one field combo per CSV column (five). "Esemplare" matches no known header and
        // starts as "ignora", while "Località" and "Colore" are matched automatically.
        QCOMPARE(f->cboCampi.size(), std::size_t(5));
        QCOMPARE(f->cboCampi[0]->currentText(), QString("ignora"));
        QCOMPARE(f->cboCampi[2]->currentText(), QString("Località di ritrovamento"));
        QCOMPARE(f->cboCampi[4]->currentText(), QString("Colore"));
        f->cboCampi[0]->setCurrentIndex(f->cboCampi[0]->findText("Nome del minerale"));
        QTest::mouseClick(f->cmdVerifica, Qt::LeftButton);
        // The report counts 2 rows read and 2 cards to import once the name column is assigned.
        QVERIFY(f->txtRapporto->toPlainText().startsWith("Righe nel file: 2\nSchede da importare: 2\n"));
        QTest::mouseClick(f->cmdImporta, Qt::LeftButton);
        visto = true;
    });
    QTest::mouseClick(cmd, Qt::LeftButton);
    QVERIFY(visto);
    const auto m = messaggi();
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].tipo, Messaggi::Tipo::Conferma);
    QVERIFY(m[0].testo.endsWith("Si vogliono aggiungere 2 schede all'archivio?"));
    QCOMPARE(m[1], (Messaggi::Mostrato{Messaggi::Tipo::Informazione, "Sono state importate 2 schede."}));
    // One old card plus two imported cards makes three records.
    QCOMPARE(leggiFile(archivio).size(), 3 * Fixture::Record);
    // The editor shows the first imported card.
    QCOMPARE(editor.lblPosizione->text(), QString("2"));
    QCOMPARE(editor.findChild<QLineEdit*>("txtTitolo")->text(), QString("Quarzo"));
    QCOMPARE(editor.findChild<QLineEdit*>("txtData")->text(), QString("incolore"));
}

void TestExchangeFinestra::esportaCsv() {
    const QString archivio = percorso("Elba.ima");
    // A title starting with "=" checks how the CSV export writes formula-like cells.
    Fixture::scrivi(archivio, {Fixture::conObbligatori("=cmd"), Fixture::conObbligatori("Quarzo")});
    TfrmScambio f(nullptr, archivio, "Elba");
    DialoghiFile::Test::accoda(percorso("Elba.csv"));
    QTest::mouseClick(f.cmdEsportaCsv, Qt::LeftButton);
    QCOMPARE(messaggi(),
             (QList<Messaggi::Mostrato>{{Messaggi::Tipo::Informazione, "Sono state esportate 2 schede."}}));
    const QByteArray csv = leggiFile(percorso("Elba.csv"));
    // The export starts with a UTF-8 byte order mark, uses commas as separators, and its header
    // begins with the card number column.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFN. scheda,"));
    // The first card is exported as number 1, and its title is prefixed with an apostrophe.
    QVERIFY(csv.contains("\r\n1,'=cmd,"));
}

QTEST_MAIN(TestExchangeFinestra)
#include "test_exchange_finestra.moc"
