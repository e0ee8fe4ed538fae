#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Backup and restore of a collection: one ZIP file holding every catalogue (*.ima), the photo folder, the
// attachment folder and the password store of a program folder, optionally encrypted with AES-256.
//
// A ZIP to restore is untrusted: only names of that layout are accepted, no links, no absolute paths or
// "..", sizes bounded; everything is extracted and checked before the first file of the program folder is
// replaced, so a refused or damaged ZIP changes nothing.
namespace CopiaSicurezza {

struct Catalogo {
    QString nome; // file name without ".ima"
    qint64 schede = 0;
    bool operator==(const Catalogo&) const = default;
};

// What a backup holds.
struct Contenuto {
    QList<Catalogo> cataloghi;
    int foto = 0;
    int documenti = 0;
    bool password = false; // the password store is included
    qint64 byte = 0;       // the files' total size
    QDateTime data;        // when the backup was made
    bool cifrato = false;
};

// Called as the work goes on; returning false cancels it.
using Avanzamento = std::function<bool(qint64 fatti, qint64 totale)>;

struct Esito {
    bool ok = false;
    bool annullato = false;
    bool serve_password = false; // the ZIP is encrypted and no password, or a wrong one, was given
    QString errore;              // the message for the user when !ok and not cancelled
    QString percorso;            // the ZIP written (backup), or the automatic backup made (restore)
    Contenuto contenuto;
};

// The summary shown to the user: catalogues with their cards, photos, documents, store, size.
QString descrivi(const Contenuto& c);

// "Geodario-backup-yyyy-mm-dd-hhmm.zip"
QString nomeFile(const QDateTime& quando);

// Backs up the program folder into a new ZIP in cartellaDestinazione; an empty password writes a plain ZIP.
// The ZIP appears only when complete and read back; a failure or a cancel leaves nothing behind.
Esito crea(const QString& cartellaProgramma, const QString& cartellaDestinazione, const QString& password,
           const Avanzamento& avanzamento = {}, const QDateTime& quando = QDateTime::currentDateTime());

// Reads the list of a ZIP and checks every entry's name, kind and size without extracting anything.
Esito esamina(const QString& zip, const QString& password);

// Restores a ZIP into the program folder: checks it, extracts every entry under temporary names, backs up
// the current contents into the program folder's "Backup" subfolder, then puts the files in place.
Esito ripristina(const QString& zip, const QString& password, const QString& cartellaProgramma,
                 const Avanzamento& avanzamento = {});

// The subfolder of the automatic backups made before a restore.
inline constexpr const char* CartellaAutomatici = "Backup";

// True for a name of the layout: "<name>.ima" or "unins000.dll" at the top, a file below "Foto_Minerali/"
// or "Documenti_Allegati/", or one of these two folders.
bool nomeAmmesso(const QByteArray& nome);

struct Limiti {
    qint64 voce = qint64(8) << 30;           // largest entry once extracted
    qint64 rapporto = 1100;                  // above deflate's own ceiling (about 1032 to 1)
    qint64 sogliaRapporto = qint64(1) << 20; // entries smaller than this are not checked for their ratio
    qint64 voci = 1000000;
};
Limiti limiti();

} // namespace CopiaSicurezza
