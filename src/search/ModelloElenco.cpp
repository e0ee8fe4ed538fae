/*
 * Serves sorted list lines to a view as a list model, using a fixed-pitch font and one row size
 * for all rows, whose width is set by impostaLarghezza.
 */
#include "search/ModelloElenco.h"

#include <QBrush>
#include <QFontMetrics>

TModelloElenco::TModelloElenco(QObject* parent)
    : QAbstractListModel(parent), font(QStringLiteral("Courier New"), 12) {
    font.setStyleHint(QFont::TypeWriter);
    // Row height is the font's line height plus two pixels; the width stays 0 until
    // impostaLarghezza sets it.
    dimensioneRiga = QSize(0, QFontMetrics(font).height() + 2);
}

void TModelloElenco::impostaRighe(TElencoCompatto righe) {
    // The lines are sorted before the reset, so views only ever see them in sorted order.
    righe.ordina();
    beginResetModel();
    voci = std::move(righe);
    endResetModel();
}

void TModelloElenco::svuota() {
    impostaRighe({});
}

void TModelloElenco::impostaLarghezza(int larghezza) {
    // When the width is unchanged nothing is announced, so repeated calls cost no relayout.
    if (dimensioneRiga.width() == larghezza)
        return;
    // A view lays its rows out again only after a layout change, which must be announced first.
    emit layoutAboutToBeChanged();
    dimensioneRiga.setWidth(larghezza);
    emit layoutChanged();
    if (!voci.isEmpty())
        emit dataChanged(index(0), index(int(voci.size()) - 1), {Qt::SizeHintRole});
}

int TModelloElenco::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(voci.size());
}

QVariant TModelloElenco::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= voci.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return voci.riga(index.row());
    case Qt::FontRole:
        return font;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::SizeHintRole:
        // With a width of 0 no hint is given, and the view measures the rows itself.
        if (dimensioneRiga.width() > 0)
            return dimensioneRiga;
        return {};
    default:
        return {};
    }
}
