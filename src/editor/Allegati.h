#pragma once

#include <QString>

#include <functional>

// The attachments folder: one flat folder of documents shared by every card of every catalogue.
namespace Allegati {

// <program folder>Documenti_Allegati/
QString Cartella();
// What the desktop is handed to open a document: the quoted path in the attachments folder.
QString ComandoApri(const QString& nomeFile);

// The longest name a card keeps of a document.
inline constexpr int LunghezzaNome = 250;
// The name a document is kept under in the folder: exactly what a card stores of it, so that the card finds
// its copy again. Characters Windows-1252 lacks become their base letter where there is one, else "_";
// blanks at the ends go; a name too long for the card (or the file system) is shortened, its extension
// kept. Converting a converted name changes nothing.
QString NomeInCartella(const QString& nomeFile);

// A copy of a source larger than this is worth showing its progress.
inline constexpr qint64 SogliaAvanzamento = 20LL * 1024 * 1024;

enum class Esito {
    Copiato,   // the folder holds a faithful copy of the source under the name
    Tenuto,    // the folder's existing document of that name stays (the answer was No, or it is the source)
    Annullato, // the progress callback cancelled: nothing was copied or replaced
    Fallito,   // the folder, the source or the copy failed: nothing was replaced
};

// Called after every block copied with the bytes copied so far and the source's size when it was opened;
// returning false cancels the copy.
using Avanzamento = std::function<bool(qint64 copiati, qint64 totale)>;

// Copies sorgente into the folder under NomeInCartella(nomeFile). sovrascrivi is asked only when another
// document of that name is already there; false keeps it. The copy goes to a temporary file in the folder
// and replaces the old entry only when complete, never writing through a symbolic link there; a
// Documenti_Allegati that is itself a link is refused. Only a regular file is copied, and only when the
// bytes read match its size after the copy and the bytes written.
Esito Copia(const QString& sorgente, const QString& nomeFile, const std::function<bool()>& sovrascrivi,
            const Avanzamento& avanzamento = {});

} // namespace Allegati
