#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Where an imported column goes: one of the 28 card fields (its Campo index), a photo, or nowhere.
namespace Destinazione {
inline constexpr int Ignora = -1;
inline constexpr int FotoA = 28;
inline constexpr int FotoB = 29;
inline constexpr int Numero = 30; // destinations 0 .. Numero - 1, plus Ignora

// The name the choice above a column shows ("ignora" for Ignora).
QString etichetta(int destinazione);
// The export's header for a destination (the CSV export's header row).
QString intestazioneCsv(int destinazione);
} // namespace Destinazione

// The destination a header names: the export's headers, the editor's labels, the Darwin Core terms and
// the field names, compared without case, accents, blanks at the ends or a final colon. Ignora if none.
int DestinazionePerIntestazione(const QString& intestazione);
// One destination per column; a destination already taken by an earlier column is not given twice.
std::vector<int> AbbinaIntestazioni(const QStringList& intestazione);
