/*
 * Maps a table's header names to destinations: the 28 card fields, the two photos, or Ignora. In
 * TabellaNomi each destination has a label and up to four other names. indice builds, once, a hash
 * from the chiave of every name, plus each field's own name from definizione, so
 * DestinazionePerIntestazione is one lookup. AbbinaIntestazioni applies it to a header row and
 * gives each destination to one column only. The same label serves the choice lists and the CSV
 * header.
 */
#include "Intestazioni.h"

#include "storage/Scheda.h"
#include "storage/Testo.h"

#include <QHash>

#include <array>

namespace {

struct Nomi {
    const char* etichetta;            // as the choice shows it, and the CSV export's header
    // Null entries fill the unused slots, and indice skips them.
    std::array<const char*, 4> altri; // editor label, Darwin Core term, other common names
};

// In destination order: the 28 fields of the card, then the two photos.
const std::array<Nomi, Destinazione::Numero> TabellaNomi = {{
    {"Nome del minerale", {"scientificName", "nome", "minerale", "specie"}},
    {"Gruppo", {"higherClassification", "gruppo di appartenenza", "group", nullptr}},
    {"Località di ritrovamento", {"locality", "località", "localita", "location"}},
    {"Coordinate GPS", {"verbatimCoordinates", "coordinate", "gps", "coordinates"}},
    {"Paragenesi",
     {"Paragenesi (altri minerali presenti sullo stesso campione)", "associatedMinerals", "paragenesis",
      nullptr}},
    {"Anno di ritrovamento", {"Anno ritrovamento", "year", "anno", nullptr}},
    {"Valore stimato", {"Valore stimato: €", "valore", "value", nullptr}},
    {"Dimensioni", {"verbatimSize", "dimensions", "size", nullptr}},
    {"Classificazione Strunz o Dana", {"classificationCode", "classificazione", "strunz", nullptr}},
    {"Rarità", {"rarita", "rarity", nullptr, nullptr}},
    {"Formula chimica", {"formula", "chemicalFormula", "chemical formula", nullptr}},
    {"Forma esterna", {"crystalHabit", "habit", "abito", nullptr}},
    {"Roccia Madre", {"matrice", "matrix", "host rock", nullptr}},
    {"Sistema cristallino", {"crystalSystem", "crystal system", nullptr, nullptr}},
    {"Trattamenti", {"treatments", "trattamento", nullptr, nullptr}},
    {"Colore", {"color", "colour", nullptr, nullptr}},
    {"Peso", {"verbatimMass", "weight", "mass", nullptr}},
    {"Durezza", {"hardness", "mohs", nullptr, nullptr}},
    {"Stato conservazione", {"stato di conservazione", "condition", nullptr, nullptr}},
    {"Luogo conservazione", {"luogo di conservazione", "storage location", nullptr, nullptr}},
    {"Note", {"materialEntityRemarks", "notes", "remarks", nullptr}},
    {"In vendita", {"vendita", "for sale", "in vendita?", nullptr}},
    {"Allegato 1", {"documento allegato 1", nullptr, nullptr, nullptr}},
    {"Allegato 2", {"documento allegato 2", nullptr, nullptr, nullptr}},
    {"Allegato 3", {"documento allegato 3", nullptr, nullptr, nullptr}},
    {"Descrizione allegato 1", {nullptr, nullptr, nullptr, nullptr}},
    {"Descrizione allegato 2", {nullptr, nullptr, nullptr, nullptr}},
    {"Descrizione allegato 3", {nullptr, nullptr, nullptr, nullptr}},
    {"Foto A", {"foto", "photo", "photo A", "associatedMedia"}},
    {"Foto B", {"photo B", "foto 2", nullptr, nullptr}},
}};

// Case, accents, blanks at the ends, inner runs of blanks and a final colon make no difference.
QString chiave(const QString& s) {
    // Decomposition splits an accented letter into the letter and a non-spacing mark, and the mark
    // is dropped below.
    QString d = s.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    bool spazio = false;
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Blanks and underscores only mark a gap. A gap is written as one space when a later
        // character follows and r is not empty, so leading and trailing blanks vanish and inner
        // runs shrink to one.
        if (Testo::eSpazio(c) || c == u'_') {
            spazio = !r.isEmpty();
            continue;
        }
        if (spazio)
            r.append(u' ');
        spazio = false;
        r.append(c.toLower());
    }
    // Trailing colons go too, even mixed with blanks: "  Località_di  ritrovamento: " gives
    // "localita di ritrovamento".
    while (r.endsWith(u':') || r.endsWith(u' '))
        r.chop(1);
    return r;
}

const QHash<QString, int>& indice() {
    // Built on the first call; a function-local static is initialised only once, even across
    // threads.
    static const QHash<QString, int> h = [] {
        QHash<QString, int> m;
        for (int d = 0; d < Destinazione::Numero; ++d) {
            // QHash::insert replaces an existing key, so if two names reduce to the same key, the
            // destination inserted later keeps it.
            m.insert(chiave(QString::fromUtf8(TabellaNomi[std::size_t(d)].etichetta)), d);
            for (const char* a : TabellaNomi[std::size_t(d)].altri)
                if (a)
                    m.insert(chiave(QString::fromUtf8(a)), d);
            // Field destinations also match the field's own name from definizione, read as
            // Latin-1.
            if (d < NumeroCampi)
                m.insert(chiave(QString::fromLatin1(definizione(campo(d)).nome)), d);
        }
        return m;
    }();
    return h;
}

} // namespace

namespace Destinazione {

QString etichetta(int destinazione) {
    // Any value outside 0 .. Numero - 1, Ignora included, gives "ignora".
    if (destinazione < 0 || destinazione >= Numero)
        return QStringLiteral("ignora");
    return QString::fromUtf8(TabellaNomi[std::size_t(destinazione)].etichetta);
}

QString intestazioneCsv(int destinazione) {
    return etichetta(destinazione);
}

} // namespace Destinazione

int DestinazionePerIntestazione(const QString& intestazione) {
    // A header that matches no key gives Ignora.
    return indice().value(chiave(intestazione), Destinazione::Ignora);
}

std::vector<int> AbbinaIntestazioni(const QStringList& intestazione) {
    std::vector<int> r;
    std::vector<bool> preso(Destinazione::Numero, false);
    for (const QString& h : intestazione) {
        int d = DestinazionePerIntestazione(h);
        // The first column that names a destination keeps it: headers "Foto" and "Photo A" both
        // name Foto A, so the second column gets Ignora. There is one entry per header, Ignora
        // included.
        if (d != Destinazione::Ignora && preso[std::size_t(d)])
            d = Destinazione::Ignora;
        if (d != Destinazione::Ignora)
            preso[std::size_t(d)] = true;
        r.push_back(d);
    }
    return r;
}
