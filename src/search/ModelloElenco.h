#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QSize>
#include <QStringList>

#include "search/ElencoCompatto.h"

// The lines of a result list, each with the record it was made from, sorted once when set, shown in a
// fixed-pitch font. One row per line and no widget per row, and a line's text is made only when a view
// or a reader asks for it, so a whole catalogue stays quick to show and scroll and small in memory.
class TModelloElenco : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TModelloElenco(QObject* parent = nullptr);

    void impostaRighe(TElencoCompatto righe);
    void svuota();
    const TElencoCompatto& elenco() const { return voci; }
    QString riga(int row) const { return voci.riga(row); }
    QStringList righe() const { return voci.righe(); } // every line at once: for small lists
    // The record of each row, in row order.
    QList<qint64> record() const { return voci.tuttiRecord(); }
    // Every row is this wide, so that long lines scroll sideways.
    void impostaLarghezza(int larghezza);
    QFont carattere() const { return font; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TElencoCompatto voci;
    QFont font;
    QSize dimensioneRiga;
};
