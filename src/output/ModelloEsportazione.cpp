/*
 * Serves the export grid's cells either from rows held whole or from the records of an archive
 * file, with the user's edits laid over them. impostaRighe and impostaArchivio each reset the
 * model into one of the two modes, clearing the edits and the read cache; numero > 0 marks the
 * archive mode. cella resolves a cell in order: fixed text, the row number in column 0, an edit,
 * then the record read through scheda, which caches one block of records per opening of the file.
 * setData stores edits in fisse or in modifiche, and esporta streams every row to the file through
 * Esportazione::scrivi with the same edits.
 */
#include "output/ModelloEsportazione.h"

#include "storage/Archivio.h"

using Esportazione::NumeroColonne;

namespace {

// Rows are read in aligned blocks of this many records: row 300 falls in the block that starts at
// 256.
constexpr qint64 RecordPerBlocco = 128;

} // namespace

TModelloEsportazione::TModelloEsportazione(QObject* parent)
    : QAbstractTableModel(parent), fisse(Esportazione::grigliaIniziale()) {}

void TModelloEsportazione::impostaRighe(Esportazione::Griglia righe) {
    beginResetModel();
    fisse = std::move(righe);
    archivio.clear();
    numero = 0;
    modifiche.clear();
    // -1 marks the cache as empty, so the next scheda call reads the file again.
    primoInBlocco = -1;
    endResetModel();
}

void TModelloEsportazione::impostaArchivio(const QString& percorso, qint64 numeroSchede) {
    beginResetModel();
    // Over an archive the given rows are dropped; with numeroSchede 0 the model has no rows at
    // all, since rowCount then counts the empty fisse.
    fisse.clear();
    archivio = percorso;
    numero = numeroSchede;
    modifiche.clear();
    primoInBlocco = -1;
    endResetModel();
}

const QString* TModelloEsportazione::modificata(qint64 riga, int colonna) const {
    // The empty check spares building a key and a hash lookup on a grid with no edits.
    if (modifiche.isEmpty())
        return nullptr;
    const auto i = modifiche.constFind(chiave(riga, colonna));
    return i == modifiche.cend() ? nullptr : &i.value();
}

const TScheda* TModelloEsportazione::scheda(qint64 riga) const {
    if (primoInBlocco < 0 || riga < primoInBlocco || riga >= primoInBlocco + qint64(blocco.size())) {
        // The file is opened for this read only, as every action on an archive does. A record that
        // cannot be read (the file cut back or gone meanwhile) shows empty cells.
        primoInBlocco = riga - riga % RecordPerBlocco;
        // Example: with numero 300, row 260 reads the block from 256, min(128, 44) = 44 records;
        // later requests for rows 256 to 299 come from memory.
        const qint64 quanti = std::min(RecordPerBlocco, numero - primoInBlocco);
        blocco.assign(std::size_t(quanti), TScheda());
        letti.assign(std::size_t(quanti), false);
        try {
            TArchivio a;
            a.ApriOCrea(archivio);
            a.Posiziona(primoInBlocco);
            // Reading stops at the end of the file, leaving the remaining slots marked unread, so
            // those rows show empty cells.
            for (qint64 k = 0; k < quanti && !a.FineArchivio(); ++k) {
                a.Leggi(blocco[std::size_t(k)]);
                letti[std::size_t(k)] = true;
            }
            a.Chiudi();
        } catch (const EArchivio&) {
        }
    }
    const std::size_t k = std::size_t(riga - primoInBlocco);
    return letti[k] ? &blocco[k] : nullptr;
}

QString TModelloEsportazione::cella(int riga, int colonna) const {
    if (numero == 0)
        return fisse[std::size_t(riga)][std::size_t(colonna)];
    // Over the archive column 0 only numbers the rows: row 0 shows 1.
    if (colonna == 0)
        return QString::number(qint64(riga) + 1);
    // An edited cell wins over the record, so the grid shows the user's text without touching the
    // file.
    if (const QString* m = modificata(riga, colonna))
        return *m;
    const TScheda* s = scheda(riga);
    return s ? Esportazione::testoCella(*s, colonna) : QString();
}

Esportazione::Griglia TModelloEsportazione::righe() const {
    Esportazione::Griglia tutte(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < NumeroColonne; ++c)
            tutte[std::size_t(r)][std::size_t(c)] = cella(r, c);
    return tutte;
}

bool TModelloEsportazione::esporta(const QString& percorso,
                                   const Esportazione::Avanzamento& avanzamento) const {
    // Rows given whole are written as they stand; over the archive a single opening of the file
    // serves every row, and when it fails each row is still written, with no card.
    if (numero == 0)
        return Esportazione::scrivi(percorso, fisse, avanzamento);
    // The records in file order, each row written from its stored bytes as the grid shows them.
    TArchivio a;
    bool leggibile = true;
    try {
        a.ApriOCrea(archivio);
    } catch (const EArchivio&) {
        leggibile = false;
    }
    // Called by scrivi for each row k; a read error on one record gives that row no card instead
    // of stopping the export.
    const auto riga = [&](QByteArray& out, qsizetype k) {
        const TScheda* s = nullptr;
        if (leggibile) {
            try {
                a.Posiziona(k);
                s = a.FineArchivio() ? nullptr : &a.LeggiVista();
            } catch (const EArchivio&) {
                s = nullptr;
            }
        }
        // Edits reach the file through the same lookup cella uses, so the file matches what the
        // grid shows.
        Esportazione::aggiungiRigaScheda(out, s, [&](int c) { return modificata(k, c); });
    };
    const bool ok = Esportazione::scrivi(percorso, numero, riga, avanzamento);
    // A failure on closing is ignored: the result is scrivi's alone.
    if (leggibile) {
        try {
            a.Chiudi();
        } catch (const EArchivio&) {
        }
    }
    return ok;
}

int TModelloEsportazione::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(numero > 0 ? numero : qint64(fisse.size()));
}

int TModelloEsportazione::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant TModelloEsportazione::data(const QModelIndex& index, int role) const {
    // checkIndex turns away indexes outside the rows and columns, so cella never reads fisse
    // beyond its size.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cella(index.row(), index.column());
    default:
        return {};
    }
}

bool TModelloEsportazione::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        Esportazione::colonna(index.column()).solaLettura)
        return false;
    const QString nuovo = value.toString();
    // Writing the same text again stores and emits nothing, yet still counts as success for the
    // view.
    if (cella(index.row(), index.column()) == nuovo)
        return true;
    // Without an archive the edit goes straight into the rows; over one it joins modifiche under
    // chiave, e.g. row 3, column 4 gives (3 << 5) | 4 = 100, the low five bits holding the 23
    // columns.
    if (numero == 0)
        fisse[std::size_t(index.row())][std::size_t(index.column())] = nuovo;
    else
        modifiche.insert(chiave(index.row(), index.column()), nuovo);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
    return true;
}

Qt::ItemFlags TModelloEsportazione::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // This flag follows the same read-only test as setData, so the view opens editors only where
    // an edit is kept.
    if (!Esportazione::colonna(index.column()).solaLettura)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModelloEsportazione::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= NumeroColonne)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromUtf8(Esportazione::colonna(section).intestazione);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}
