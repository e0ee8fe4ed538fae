#pragma once

#include "Importazione.h"
#include "Tabella.h"

#include "ui/Dialogo.h"

#include <QAbstractTableModel>

#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TBarraStato;

// The first rows of an import file, for the preview grid.
class TModelloAnteprima : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void imposta(const TTabella& t, int righe);
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(dati.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : colonne; }
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

private:
    QStringList intestazione;
    QList<QStringList> dati;
    int colonne = 0;
};

// Bringing cards in from a CSV file (or the program's own spreadsheet export) and taking them out as CSV,
// Darwin Core, GeoJSON and KML. Opened from the record editor with the open catalogue's path and name.
class TfrmScambio : public TDialogo {
    Q_OBJECT
public:
    TfrmScambio(QWidget* owner, const QString& archivio, const QString& nomeCatalogo);

    static constexpr int RighePreview = 20;
    static constexpr int LarghezzaColonna = 170;

    // The import file: its first rows shown with a field chosen for each column; false (with a message)
    // when it cannot be read. The whole file is read again, row by row, by the check and the import.
    bool caricaFile(const QString& percorso);
    qint64 primoImportato() const { return primo; } // 1-based number of the first card imported, 0 if none

    QLabel* lblFile;
    QPushButton* cmdApri;
    QPushButton* cmdCartellaFoto;
    QTableView* grdAnteprima;
    QPlainTextEdit* txtRapporto;
    QPushButton* cmdVerifica;
    QPushButton* cmdSalvaRapporto;
    QPushButton* cmdImporta;
    QPushButton* cmdEsportaCsv;
    QPushButton* cmdEsportaDwc;
    QPushButton* cmdEsportaGeoJson;
    QPushButton* cmdEsportaKml;
    QAbstractButton* cmdGuida;
    QAbstractButton* cmdEsci;
    TBarraStato* shpInfo;
    QLabel* panInfo;
    std::vector<QComboBox*> cboCampi;

private:
    void cmdApriClick();
    void cmdCartellaFotoClick();
    bool cmdVerificaClick(); // false when the check did not read the whole file
    void cmdSalvaRapportoClick();
    void cmdImportaClick();
    void esporta(int formato);
    TRegoleImportazione regole() const;
    void rifaiScelte();
    void allineaScelte();

    QString archivio, nome, cartellaFoto;
    QString fileImportato;
    TTabella anteprima; // the header and the first rows
    TVerifica verifica;
    bool verificata = false;
    qint64 primo = 0;
    TModelloAnteprima* modello;
    QWidget* rigaScelte;   // clips the choices to the grid's width
    QWidget* fasciaScelte; // the choices, as wide as the columns, moved with the grid's scroll bar
};
