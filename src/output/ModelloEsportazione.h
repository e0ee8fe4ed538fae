#pragma once

#include "output/Esportazione.h"
#include "storage/Scheda.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

// The export grid's cells: 23 text columns, some editable in place. An edit changes only the grid, never
// the archive, and the export writes the grid as it stands.
//
// Over an archive the grid holds no cell text: a row shows its record, read from the file when the view
// asks for it (a block of records at a time), and the cells the user edited are kept apart and shown
// over it. Its memory then does not grow with the cards.
class TModelloEsportazione : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModelloEsportazione(QObject* parent = nullptr);

    // Rows given whole (the ten empty rows the window opens with).
    void impostaRighe(Esportazione::Griglia righe);
    // One row per record of the archive at percorso, numeroSchede of them; row k shows record k.
    void impostaArchivio(const QString& percorso, qint64 numeroSchede);

    QString cella(int riga, int colonna) const;
    // Every row at once, as the grid shows it: for small grids and tests.
    Esportazione::Griglia righe() const;

    // Writes the export file from the grid as it stands, row by row. False on any failure of the file.
    bool esporta(const QString& percorso, const Esportazione::Avanzamento& avanzamento = {}) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static quint64 chiave(qint64 riga, int colonna) { return (quint64(riga) << 5) | quint64(colonna); }
    const QString* modificata(qint64 riga, int colonna) const;
    // The card of a row over the archive, or nullptr when it cannot be read.
    const TScheda* scheda(qint64 riga) const;

    Esportazione::Griglia fisse; // rows given whole
    QString archivio;            // rows over this archive when numero > 0
    qint64 numero = 0;
    QHash<quint64, QString> modifiche; // edited cells, by row and column

    // The records last read for the view: a screenful costs one read of the file.
    mutable std::vector<TScheda> blocco;
    mutable std::vector<bool> letti;
    mutable qint64 primoInBlocco = -1;
};
