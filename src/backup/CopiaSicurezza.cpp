/*
 * Makes, inspects and restores ZIP backups of the program folder. Making one lists the folder with
 * contenutoCartella, streams each file into a hidden temporary ZIP through leggiSorgente, reads
 * the whole ZIP back with verifica, and only then renames it to a free name. Inspecting and
 * restoring both pass through controlla, which checks every entry's name, type, size and password
 * before anything is written. A restore extracts into a private folder, takes an automatic backup
 * of the current contents with the same creaDa, and then renames the extracted files into place. A
 * Stato object carries the byte progress of one operation across all of these steps.
 */
#include "CopiaSicurezza.h"

#include "storage/Scheda.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace CopiaSicurezza {
namespace {

// Top-level folder names of the layout; nomeAmmesso accepts entries under these two folders only,
// and tipoDi classes their files as photos or attachments.
const QByteArray Foto = QByteArrayLiteral("Foto_Minerali");
const QByteArray Documenti = QByteArrayLiteral("Documenti_Allegati");
// The single top-level file name that tipoDi classes as the password store rather than a
// catalogue.
const QByteArray Store = QByteArrayLiteral("unins000.dll");
const QByteArray Commento = QByteArrayLiteral("Geodario backup ");
// Size of the buffer that leggiVoce reads into on each zip_fread call.
constexpr qint64 Blocco = 256 * 1024;
constexpr qint64 PassoAvanzamento = 4 * 1024 * 1024; // the callback is asked at most every 4 MiB

enum class Tipo { Catalogo, Fotografia, Documento, Password };

// One file chosen for a backup, with its length and time taken once, when the list is made; the
// ZIP records exactly these values even if the file changes afterwards.
struct File {
    QByteArray relativo; // the entry's name, '/'-separated
    QByteArray assoluto;
    qint64 lunghezza = 0;
    time_t mtime = 0;
    Tipo tipo = Tipo::Documento;
};

// Classes an entry by its path. Any name that is neither under the two folders nor the store
// counts as a catalogue, so callers pass only names that nomeAmmesso accepts.
Tipo tipoDi(const QByteArray& nome) {
    if (nome.startsWith(Foto + '/'))
        return Tipo::Fotografia;
    if (nome.startsWith(Documenti + '/'))
        return Tipo::Documento;
    return nome == Store ? Tipo::Password : Tipo::Catalogo;
}

// Converts a name to the bytes the file system uses, so that all system calls below work on byte
// paths.
QByteArray locale(const QString& s) {
    return QFile::encodeName(s);
}

// Appends a slash when missing, so that a name can be joined directly to the folder: "a" and "a/"
// both become "a/".
QByteArray conBarra(QByteArray cartella) {
    if (!cartella.endsWith('/'))
        cartella += '/';
    return cartella;
}

// lstat does not follow a link, so a link to a folder counts as no folder here.
bool cartellaVera(const QByteArray& percorso) {
    struct stat st {};
    return ::lstat(percorso.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The regular files below one folder of the program folder, links and other kinds left out; recursive
// only where the layout has subfolders.
void raccogli(const QByteArray& radice, const QByteArray& relativo, bool ricorsivo, QList<File>& out) {
    // The caller passes a relative path without a trailing slash, and radice ends with one, so the
    // join gives a proper path.
    const QByteArray cartella = radice + relativo;
    if (!cartellaVera(cartella))
        return;
    QDir d(QFile::decodeName(cartella));
    // Hidden and system entries are listed too, so that nothing of the layout is silently left
    // out; lstat below sorts out the kind of each entry.
    QStringList nomi = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorting makes the list order, and therefore the order of the entries in the ZIP, the same on
    // every run for the same contents.
    nomi.sort();
    for (const QString& n : nomi) {
        const QByteArray rel = relativo + '/' + locale(n);
        const QByteArray ass = radice + rel;
        struct stat st {};
        if (::lstat(ass.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (ricorsivo)
                raccogli(radice, rel, true, out);
        } else if (S_ISREG(st.st_mode)) {
            // Directories are descended into only when ricorsivo is set; links, devices and
            // sockets fall through both branches and are dropped.
            out.append({rel, ass, qint64(st.st_size), st.st_mtime, tipoDi(rel)});
        }
    }
}

// Everything a backup holds. A catalogue counts its whole records only: a workstation appending a card
// leaves a partial record at the end for a moment.
QList<File> contenutoCartella(const QByteArray& radice) {
    QList<File> out;
    // Only the top level is listed here, and without following links; the two subfolders are added
    // afterwards by raccogli.
    QStringList nomi = QDir(QFile::decodeName(radice)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    nomi.sort();
    for (const QString& n : nomi) {
        const QByteArray nome = locale(n);
        // Top-level files that a restore would refuse are never backed up, so every backup can be
        // restored. The slash test keeps the name a single component.
        if (!nomeAmmesso(nome) || nome.contains('/'))
            continue;
        struct stat st {};
        if (::lstat((radice + nome).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        File f{nome, radice + nome, qint64(st.st_size), st.st_mtime, tipoDi(nome)};
        // Cuts the length down to whole records: a file of ten records plus part of an eleventh is
        // backed up as exactly ten records.
        if (f.tipo == Tipo::Catalogo)
            f.lunghezza -= f.lunghezza % DimensioneScheda;
        out.append(f);
    }
    raccogli(radice, Foto, false, out);
    raccogli(radice, Documenti, true, out);
    return out;
}

// Adds one file to the summary. For a catalogue, the name loses its four-character extension and
// the record count is the size divided by the record size.
void aggiungi(Contenuto& c, const QByteArray& nome, qint64 dimensione) {
    c.byte += dimensione;
    switch (tipoDi(nome)) {
    case Tipo::Catalogo:
        c.cataloghi.append({QFile::decodeName(nome.chopped(4)), dimensione / DimensioneScheda});
        break;
    case Tipo::Fotografia:
        ++c.foto;
        break;
    case Tipo::Documento:
        ++c.documenti;
        break;
    case Tipo::Password:
        c.password = true;
        break;
    }
}

// Progress shared by every entry of one operation; asks the caller at most every few MiB.
struct Stato {
    const Avanzamento* cb = nullptr;
    qint64 fatti = 0;
    qint64 totale = 0;
    // Starting one step below zero makes the first call always reach the callback: after
    // avanza(1000), fatti minus ultimo is 1000 + 4 MiB, which meets the step.
    qint64 ultimo = -PassoAvanzamento;
    bool annullato = false;

    bool avanza(qint64 n) {
        fatti += n;
        // The callback runs again when at least 4 MiB more have passed, or exactly at the total,
        // so that the last report shows completion. Once it returns false, annullato stays set and
        // every later call fails.
        if (cb && *cb && (fatti - ultimo >= PassoAvanzamento || fatti == totale)) {
            ultimo = fatti;
            if (!(*cb)(fatti, totale))
                annullato = true;
        }
        return !annullato;
    }
};

// A file of the program folder as the data of one entry: opened only while libzip reads it (a backup of
// thousands of photos must not hold thousands of descriptors), never through a link, and cut to the
// length decided when the list was made.
struct Sorgente {
    QByteArray percorso;
    qint64 lunghezza;
    time_t mtime;
    Stato* stato;
    // The descriptor stays at -1 except between OPEN and CLOSE, so FREE can close it only if it is
    // still open.
    int fd = -1;
    qint64 letti = 0;
    zip_error_t errore{};
};

// Stores the code for libzip's ZIP_SOURCE_ERROR query and returns the -1 that marks a failed
// command.
zip_int64_t fallisci(Sorgente* s, int codice, int sistema) {
    zip_error_set(&s->errore, codice, sistema);
    return -1;
}

// The callback through which libzip reads one file. The Sorgente is owned by the zip source from
// creation onwards and is deleted on ZIP_SOURCE_FREE.
zip_int64_t leggiSorgente(void* dati, void* buffer, zip_uint64_t n, zip_source_cmd_t cmd) {
    auto* s = static_cast<Sorgente*>(dati);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: {
        // O_NOFOLLOW refuses a link put in the file's place, and O_NONBLOCK keeps a FIFO swapped
        // in from blocking the open; the fstat below then refuses anything but a regular file, and
        // the non-blocking flag is cleared again.
        s->fd = ::open(s->percorso.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (s->fd < 0)
            return fallisci(s, ZIP_ER_OPEN, errno);
        struct stat st {};
        if (::fstat(s->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(s->fd);
            s->fd = -1;
            return fallisci(s, ZIP_ER_OPEN, EINVAL);
        }
        ::fcntl(s->fd, F_SETFL, ::fcntl(s->fd, F_GETFL) & ~O_NONBLOCK);
        // The count restarts at each OPEN, so a source that libzip reopens is read again from its
        // start.
        s->letti = 0;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        // Reads stop at the listed length, so a file that grew since listing is cut there, and a
        // read of zero tells libzip the entry is complete.
        const qint64 resto = std::min<qint64>(qint64(n), s->lunghezza - s->letti);
        if (resto <= 0)
            return 0;
        ssize_t r;
        do
            r = ::read(s->fd, buffer, size_t(resto));
        while (r < 0 && errno == EINTR);
        if (r < 0)
            return fallisci(s, ZIP_ER_READ, errno);
        if (r == 0) // the file shrank since it was listed
            return fallisci(s, ZIP_ER_READ, EIO);
        s->letti += r;
        // Written bytes count towards progress as they are read; a cancellation becomes a libzip
        // error, which makes zip_close fail and creaDa remove the temporary file.
        if (!s->stato->avanza(r))
            return fallisci(s, ZIP_ER_CANCELLED, 0);
        return r;
    }
    case ZIP_SOURCE_CLOSE:
        if (s->fd >= 0)
            ::close(s->fd);
        s->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(buffer);
        zip_stat_init(st);
        // Announces the listed length and time, so that the ZIP's size fields match what verifica
        // expects later.
        st->size = zip_uint64_t(s->lunghezza);
        st->mtime = s->mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->errore, buffer, n);
    // Ownership ends here: the error is released and the Sorgente is deleted, closing any
    // descriptor still open.
    case ZIP_SOURCE_FREE:
        if (s->fd >= 0)
            ::close(s->fd);
        zip_error_fini(&s->errore);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Tells libzip that the source cannot seek or write, so it reads each file once from the
        // start.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        return fallisci(s, ZIP_ER_OPNOTSUPP, 0);
    }
}

// Pictures and archives gain nothing from deflate; storing them keeps a large backup fast.
bool giaCompresso(const QByteArray& nome) {
    static const QList<QByteArray> estensioni{".jpg", ".jpeg", ".png", ".gif", ".zip",  ".7z",   ".rar",
                                              ".gz",  ".mp3",  ".mp4", ".mov", ".docx", ".xlsx", ".odt"};
    // The test ignores case: "FOTO.JPG" lowers to "foto.jpg", ends with ".jpg", and is stored
    // without compression.
    const QByteArray basso = nome.toLower();
    return std::any_of(estensioni.begin(), estensioni.end(),
                       [&](const QByteArray& e) { return basso.endsWith(e); });
}

// Turns an errno into the Italian reason shown to the user; unknown codes show their number.
QString motivoSistema(int e) {
    switch (e) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("spazio su disco esaurito");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("accesso negato");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    default:
        return QStringLiteral("errore di sistema %1").arg(e);
    }
}

// A system error carried by libzip is reported by its errno; otherwise the libzip code picks a
// message, with libzip's own text as the fallback.
QString motivoZip(zip_error_t* e) {
    const int sistema = zip_error_code_system(e);
    if (zip_error_system_type(e) == ZIP_ET_SYS && sistema != 0)
        return motivoSistema(sistema);
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_CRC:
        return QStringLiteral("dati danneggiati (controllo CRC fallito)");
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return QStringLiteral("archivio ZIP danneggiato o incompleto");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria insufficiente");
    default:
        return QString::fromUtf8(zip_error_strerror(e));
    }
}

// Owns an open archive: any return before a successful zip_close discards it, so no partial
// archive is written by libzip.
struct Archivio {
    zip_t* za = nullptr;
    ~Archivio() {
        if (za)
            zip_discard(za);
    }
};

// Closes an entry opened for reading on every return path of its scope.
struct LetturaVoce {
    zip_file_t* f = nullptr;
    ~LetturaVoce() {
        if (f)
            zip_fclose(f);
    }
};

// How the reading of one entry ended; ripristina turns each outcome into its own message.
enum class Lettura { Ok, Password, Danneggiato, Troppo, Scrittura, Annullato };

// Reads one entry to its end, handing each block to scrivi; libzip checks the CRC (and, for AES, the
// authentication code) at the end. An entry that gives more than it announced is cut off as a bomb.
Lettura leggiVoce(zip_t* za, zip_uint64_t i, const char* password, qint64 annunciata, Stato& stato,
                  const std::function<bool(const char*, qint64)>& scrivi, QString* motivo) {
    // password is null for an entry without encryption; a wrong or missing password shows as a
    // failed open.
    LetturaVoce v;
    v.f = zip_fopen_index_encrypted(za, i, 0, password);
    if (!v.f) {
        zip_error_t* e = zip_get_error(za);
        const int c = zip_error_code_zip(e);
        *motivo = motivoZip(e);
        // Only the two password codes mean that a password should be asked for; every other
        // failure is reported as damage.
        return c == ZIP_ER_WRONGPASSWD || c == ZIP_ER_NOPASSWD ? Lettura::Password : Lettura::Danneggiato;
    }
    std::unique_ptr<char[]> buffer(new char[Blocco]);
    qint64 totale = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(v.f, buffer.get(), Blocco);
        if (n < 0) {
            zip_error_t* e = zip_file_get_error(v.f);
            *motivo = motivoZip(e);
            return Lettura::Danneggiato;
        }
        if (n == 0)
            break;
        totale += n;
        // The check comes before scrivi, so the bytes beyond the announced size never reach the
        // file being written.
        if (totale > annunciata)
            return Lettura::Troppo;
        // An empty scrivi, as verifica passes, makes this a read that checks without writing.
        if (scrivi && !scrivi(buffer.get(), n))
            return Lettura::Scrittura;
        if (!stato.avanza(n))
            return Lettura::Annullato;
    }
    // A stream that ends early is damage too, so an entry yields exactly its announced size or
    // fails.
    if (totale != annunciata) {
        *motivo = QStringLiteral("archivio ZIP danneggiato o incompleto");
        return Lettura::Danneggiato;
    }
    return Lettura::Ok;
}

// write may write only part of the data or be interrupted by a signal; the loop repeats until
// every byte is written, and a zero return counts as failure.
bool scriviTutto(int fd, const char* dati, qint64 n) {
    while (n > 0) {
        const ssize_t r = ::write(fd, dati, size_t(n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        dati += r;
        n -= r;
    }
    return true;
}

// The end record alone: a valid ZIP with no entries.
bool zipVuoto(const QByteArray& percorso, const QByteArray& commento) {
    // The 22-byte end-of-central-directory record with all counts, sizes and offsets at zero,
    // followed by the comment length, low byte first, and the comment itself.
    QByteArray fine("PK\x05\x06", 4);
    fine += QByteArray(16, '\0');
    fine += char(commento.size() & 0xFF);
    fine += char(commento.size() >> 8);
    fine += commento;
    // O_EXCL creates the file only if no entry of that name exists, and the fsync gets the data to
    // disk before the rename makes it the backup.
    const int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = scriviTutto(fd, fine.constData(), fine.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Finds a name in the folder that nothing occupies: "X.zip", then "X-2.zip", "X-3.zip" and so on,
// until lstat reports that no entry exists.
QString nomeLibero(const QByteArray& cartella, const QString& nome) {
    const QString base = nome.chopped(4);
    QString scelto = nome;
    for (int n = 2;; ++n) {
        struct stat st {};
        if (::lstat((cartella + locale(scelto)).constData(), &st) != 0 && errno == ENOENT)
            return scelto;
        scelto = QStringLiteral("%1-%2.zip").arg(base).arg(n);
    }
}

// Reads back every entry of a written ZIP against the list it was written from.
QString verifica(const QByteArray& zip, const QList<File>& file, const QByteArray& password, Stato& stato) {
    // The ZIP is reopened from disk with the consistency check, so verification reads what was
    // actually written rather than libzip's memory.
    int errore = 0;
    Archivio a;
    a.za = zip_open(zip.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
    if (!a.za)
        return QStringLiteral("il backup scritto non si riapre");
    // Entries are compared by position, because libzip adds them in the order of the list.
    if (zip_get_num_entries(a.za, 0) != file.size())
        return QStringLiteral("il backup scritto non contiene tutti i file");
    for (zip_uint64_t i = 0; i < zip_uint64_t(file.size()); ++i) {
        zip_stat_t st;
        if (zip_stat_index(a.za, i, 0, &st) != 0 || file[int(i)].relativo != st.name ||
            qint64(st.size) != file[int(i)].lunghezza)
            return QStringLiteral("il backup scritto non corrisponde ai file");
        QString motivo;
        // Every entry is decompressed in full, so its CRC and, when encrypted, its authentication
        // code are checked; its bytes also count towards progress.
        const Lettura r = leggiVoce(a.za, i, password.isEmpty() ? nullptr : password.constData(),
                                    file[int(i)].lunghezza, stato, {}, &motivo);
        if (r == Lettura::Annullato)
            return QStringLiteral("annullato");
        if (r != Lettura::Ok)
            return QStringLiteral("la rilettura del backup è fallita (%1)").arg(motivo);
    }
    return {};
}

// Writes a verified backup of radice into destinazione. giaFatti and totaleEsterno let a caller
// continue its own progress count, as ripristina does for its automatic backup.
Esito creaDa(const QByteArray& radice, const QString& destinazione, const QString& password,
             const Avanzamento& avanzamento, const QDateTime& quando, qint64 giaFatti, qint64 totaleEsterno) {
    Esito esito;
    const QByteArray cartella = conBarra(locale(destinazione));
    if (!cartellaVera(cartella)) {
        esito.errore =
            QStringLiteral("La cartella \"%1\" non esiste o non è una cartella.").arg(destinazione);
        return esito;
    }
    // The list is fixed here; later changes to the folder cannot change what the ZIP holds, only
    // make a read fail.
    const QList<File> file = contenutoCartella(radice);
    Stato stato;
    stato.cb = &avanzamento;
    stato.fatti = giaFatti;
    for (const File& f : file) {
        // Each byte is counted twice because it is read once to write the ZIP and once more by
        // verifica. For two files of 10 and 30 bytes the total is 80.
        stato.totale += 2 * f.lunghezza; // written, then read back
        aggiungi(esito.contenuto, f.relativo, f.lunghezza);
    }
    // A caller's total replaces the computed one, so that a single progress bar covers the whole
    // restore.
    if (totaleEsterno > 0)
        stato.totale = totaleEsterno;
    esito.contenuto.data = quando;
    esito.contenuto.cifrato = !password.isEmpty();

    const QString nome = nomeFile(quando);
    // A hidden name in the destination with a random base-36 suffix, so that two backups in the
    // same minute do not meet and a half-written file never carries a backup's name.
    const QByteArray temporaneo = cartella + '.' + locale(nome) + '.' +
                                  QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray pw = password.toUtf8();
    // Every failure removes the temporary file; a cancellation is reported as annullato rather
    // than as an error message.
    auto fallito = [&](const QString& motivo) {
        ::unlink(temporaneo.constData());
        if (stato.annullato) {
            esito.annullato = true;
        } else {
            esito.errore =
                QStringLiteral("Il backup non è stato scritto in \"%1\": %2.\nNessun file di backup "
                               "è stato lasciato a metà.")
                    .arg(destinazione, motivo);
        }
        return esito;
    };

    int codice = 0;
    Archivio a;
    // ZIP_EXCL refuses a file already at the temporary name instead of overwriting it.
    a.za = zip_open(temporaneo.constData(), ZIP_CREATE | ZIP_EXCL, &codice);
    if (!a.za) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        const QString motivo = motivoZip(&e);
        zip_error_fini(&e);
        return fallito(motivo);
    }
    // The comment records the time of the backup; controlla reads the date back from it after this
    // same prefix.
    const QByteArray commento = Commento + quando.toString(Qt::ISODate).toUtf8();
    zip_set_archive_comment(a.za, commento.constData(), zip_uint16_t(commento.size()));
    for (const File& f : file) {
        // Each entry gets its own source state but shares the one Stato, so progress runs across
        // all files.
        auto* s = new Sorgente{f.assoluto, f.lunghezza, f.mtime, &stato};
        zip_error_init(&s->errore);
        // Until the source exists the Sorgente still belongs to this code and is deleted here;
        // after that, freeing the source deletes it.
        zip_source_t* src = zip_source_function_create(leggiSorgente, s, nullptr);
        if (!src) {
            delete s;
            return fallito(QStringLiteral("memoria insufficiente"));
        }
        // Names are stored as UTF-8, the byte form that controlla checks again on restore.
        const zip_int64_t i = zip_file_add(a.za, f.relativo.constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            return fallito(motivoZip(zip_get_error(a.za)));
        }
        // Deflate level 1 favours speed over size for files that can still shrink.
        if (giaCompresso(f.relativo))
            zip_set_file_compression(a.za, zip_uint64_t(i), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(a.za, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
        zip_file_set_mtime(a.za, zip_uint64_t(i), f.mtime, 0);
        // Each entry is encrypted separately with the same password; an empty password leaves the
        // backup unencrypted.
        if (!pw.isEmpty() &&
            zip_file_set_encryption(a.za, zip_uint64_t(i), ZIP_EM_AES_256, pw.constData()) != 0)
            return fallito(QStringLiteral("cifratura AES-256 non disponibile"));
    }
    // libzip writes to a temporary file of its own beside ours and removes it when the close fails.
    if (zip_close(a.za) != 0)
        return fallito(motivoZip(zip_get_error(a.za)));
    a.za = nullptr;
    // libzip writes no file for an archive without entries; an empty program folder still gets its ZIP.
    if (file.isEmpty() && !zipVuoto(temporaneo, commento))
        return fallito(motivoSistema(errno));

    // The same Stato continues, so the read-back makes up the second half of the total.
    const QString motivo = verifica(temporaneo, file, pw, stato);
    if (!motivo.isEmpty())
        return fallito(motivo);
    // The free name is chosen only after verification, just before the rename, which keeps the
    // moment between test and use short.
    const QString finale = nomeLibero(cartella, nome);
    // rename() replaces an entry of that name without following it; nomeLibero found none anyway.
    if (::rename(temporaneo.constData(), (cartella + locale(finale)).constData()) != 0)
        return fallito(motivoSistema(errno));
    struct stat st {};
    // The recorded size becomes the size of the ZIP on disk rather than the sum of its files.
    if (::stat((cartella + locale(finale)).constData(), &st) == 0)
        esito.contenuto.byte = st.st_size;
    esito.ok = true;
    esito.percorso = QFile::decodeName(cartella + locale(finale));
    return esito;
}

// Message for a backup refused before any file was written.
QString rifiutato(const QString& nome, const QString& perche) {
    return QStringLiteral("Il backup contiene un elemento non ammesso (\"%1\": %2).\nIl ripristino è stato "
                          "rifiutato e nessun file è stato modificato.")
        .arg(nome, perche);
}

QString danneggiato(const QString& zip, const QString& motivo) {
    return QStringLiteral("Il file \"%1\" non è un backup leggibile: %2.\nNessun file è stato modificato.")
        .arg(QDir::toNativeSeparators(zip), motivo);
}

// One checked entry of a ZIP being restored, kept in the archive's own order, with its libzip
// index for the extraction.
struct Voce {
    zip_uint64_t indice;
    QByteArray nome;
    qint64 dimensione;
    time_t mtime;
    bool cartella;
    bool cifrata;
};

// Opens a ZIP to restore and checks its whole list; the archive stays open in a for the extraction.
Esito controlla(const QString& zip, const QString& password, Archivio& a, QList<Voce>& voci) {
    Esito esito;
    int codice = 0;
    // The ZIP may lie anywhere the user picks; only a regular file is read.
    struct stat st0 {};
    if (::stat(locale(zip).constData(), &st0) != 0 || !S_ISREG(st0.st_mode)) {
        esito.errore = danneggiato(zip, QStringLiteral("non è un file"));
        return esito;
    }
    a.za = zip_open(locale(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    if (!a.za) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        esito.errore = danneggiato(zip, motivoZip(&e));
        zip_error_fini(&e);
        return esito;
    }
    // Limits on entry count, entry size and compression ratio, applied to every entry below.
    const Limiti lim = limiti();
    const zip_int64_t n = zip_get_num_entries(a.za, 0);
    // A negative count means libzip failed to read the list.
    if (n < 0 || n > lim.voci) {
        esito.errore = danneggiato(zip, QStringLiteral("troppi elementi"));
        return esito;
    }
    // Names already seen; a repeated name would make two entries write the same file.
    QSet<QByteArray> visti;
    const QByteArray commento = [&] {
        int l = 0;
        const char* c = zip_get_archive_comment(a.za, &l, ZIP_FL_ENC_RAW);
        return c ? QByteArray(c, l) : QByteArray();
    }();
    QDateTime ultima;
    for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
        zip_stat_t st;
        // ZIP_FL_ENC_RAW gives the name bytes as stored, so the checks see exactly what would be
        // joined to the program folder.
        if (zip_stat_index(a.za, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            esito.errore = danneggiato(zip, QStringLiteral("elenco illeggibile"));
            return esito;
        }
        const QByteArray nome(st.name);
        const QString mostrato = QString::fromUtf8(nome);
        if (!nomeAmmesso(nome)) {
            esito.errore = rifiutato(mostrato, QStringLiteral("nome fuori dalla struttura del programma"));
            return esito;
        }
        if (visti.contains(nome)) {
            esito.errore = rifiutato(mostrato, QStringLiteral("nome ripetuto"));
            return esito;
        }
        visti.insert(nome);
        const bool cartella = nome.endsWith('/');
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        // Only attributes written on Unix carry a file type, held in the upper 16 bits; a type of
        // zero means none was recorded and is let through.
        if (zip_file_get_external_attributes(a.za, i, 0, &sistema, &attributi) == 0 &&
            sistema == ZIP_OPSYS_UNIX) {
            const mode_t tipo = (attributi >> 16) & S_IFMT;
            if (tipo != 0 && tipo != (cartella ? S_IFDIR : S_IFREG)) {
                esito.errore = rifiutato(mostrato, tipo == S_IFLNK ? QStringLiteral("collegamento simbolico")
                                                                   : QStringLiteral("non è un file normale"));
                return esito;
            }
        }
        const qint64 dim = qint64(st.size), compressa = qint64(st.comp_size);
        const bool cifrata = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        if (cartella && dim != 0) {
            esito.errore = rifiutato(mostrato, QStringLiteral("cartella con contenuto"));
            return esito;
        }
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
            esito.errore = rifiutato(mostrato, QStringLiteral("metodo di compressione non ammesso"));
            return esito;
        }
        if (cifrata && !zip_encryption_method_supported(st.encryption_method, 0)) {
            esito.errore = rifiutato(mostrato, QStringLiteral("cifratura non supportata"));
            return esito;
        }
        // A stored entry cannot grow; a deflated one cannot grow beyond deflate's ceiling.
        const bool bomba = dim < 0 || dim > lim.voce || (st.comp_method == ZIP_CM_STORE && dim > compressa) ||
                           (dim > lim.sogliaRapporto && dim / std::max<qint64>(compressa, 1) > lim.rapporto);
        // A stored entry with a size of 100 and a compressed size of 50 is refused, and so is a
        // deflated entry above sogliaRapporto whose size divided by its compressed size (or by 1,
        // when that is zero) exceeds the ratio limit.
        if (bomba) {
            esito.errore = rifiutato(mostrato, QStringLiteral("dimensione eccessiva o sospetta"));
            return esito;
        }
        // Entries without a time get zero, which the extraction takes as no time to set.
        const time_t mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        voci.append({i, nome, dim, mtime, cartella, cifrata});
        if (!cartella) {
            aggiungi(esito.contenuto, nome, dim);
            // The latest file time becomes the backup's date when the comment gives none.
            const QDateTime t = QDateTime::fromSecsSinceEpoch(mtime);
            if (!ultima.isValid() || t > ultima)
                ultima = t;
        }
        esito.contenuto.cifrato = esito.contenuto.cifrato || cifrata;
    }
    // The date comes from the comment when it carries the backup prefix; a missing or unreadable
    // date falls back to the latest file time.
    esito.contenuto.data =
        commento.startsWith(Commento)
            ? QDateTime::fromString(QString::fromUtf8(commento.mid(Commento.size())), Qt::ISODate)
            : ultima;
    if (!esito.contenuto.data.isValid())
        esito.contenuto.data = ultima;

    // The password is tried on the first encrypted entry: its verifier rejects nearly every wrong one at
    // once; the rare wrong one that passes fails the authentication code during the extraction.
    if (esito.contenuto.cifrato) {
        if (password.isEmpty()) {
            esito.serve_password = true;
            esito.errore = QStringLiteral("Il backup è protetto da una password.");
            return esito;
        }
        // An encrypted entry surely exists, because cifrato is set only from the entries' own
        // flags.
        const auto cifrata = std::find_if(voci.begin(), voci.end(), [](const Voce& v) { return v.cifrata; });
        LetturaVoce v;
        // Opening the entry is enough to test the password; nothing is read, and the open entry is
        // closed when v goes out of scope.
        v.f = zip_fopen_index_encrypted(a.za, cifrata->indice, 0, password.toUtf8().constData());
        if (!v.f) {
            const int c = zip_error_code_zip(zip_get_error(a.za));
            esito.serve_password = c == ZIP_ER_WRONGPASSWD || c == ZIP_ER_NOPASSWD;
            esito.errore = esito.serve_password ? QStringLiteral("La password non è corretta.")
                                                : danneggiato(zip, motivoZip(zip_get_error(a.za)));
            return esito;
        }
    }
    esito.ok = true;
    return esito;
}

// A folder of the destination's path inside the program folder: made when missing, refused when it is a
// link or a file (a planted link would lead the restore outside the program folder).
bool preparaCartelle(const QByteArray& radice, const QByteArray& nome, bool crea) {
    // Every path component except the last is a folder to check, in order from the program folder
    // downwards.
    const QList<QByteArray> parti = nome.split('/');
    QByteArray percorso = radice;
    for (int i = 0; i + 1 < parti.size(); ++i) {
        // A folder entry's trailing slash leaves an empty part; the walk stops there.
        if (parti[i].isEmpty())
            break;
        percorso += parti[i];
        struct stat st {};
        // A missing folder is created only when crea is set; otherwise it passes, because the
        // restore will create it later.
        if (::lstat(percorso.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
        } else if (errno != ENOENT || (crea && ::mkdir(percorso.constData(), 0777) != 0)) {
            return false;
        }
        percorso += '/';
    }
    return true;
}

// Removes the staging folder and everything left in it.
void rimuoviCartella(const QByteArray& cartella) {
    QDir(QFile::decodeName(cartella)).removeRecursively();
}

} // namespace

// Builds the multi-line summary shown before a backup or restore, one catalogue per line with its
// record count.
QString descrivi(const Contenuto& c) {
    QStringList righe;
    if (c.cataloghi.isEmpty())
        righe << QStringLiteral("Archivi: nessuno");
    for (const Catalogo& k : c.cataloghi)
        righe << QStringLiteral("Archivio %1: %2 %3")
                     .arg(k.nome)
                     .arg(k.schede)
                     .arg(k.schede == 1 ? QStringLiteral("scheda") : QStringLiteral("schede"));
    righe << QStringLiteral("Foto: %1").arg(c.foto)
          << QStringLiteral("Documenti allegati: %1").arg(c.documenti)
          << (c.password ? QStringLiteral("Password: inclusa") : QStringLiteral("Password: non inclusa"));
    // Megabytes with one decimal and a decimal comma: 1,572,864 bytes gives 1.5, shown as "1,5".
    const double mb = double(c.byte) / (1024.0 * 1024.0);
    righe << QStringLiteral("Dimensione: %1 MB").arg(QString::number(mb, 'f', 1).replace(u'.', u','));
    if (c.cifrato)
        righe << QStringLiteral("Cifrato con password (AES-256)");
    return righe.join(u'\n');
}

// The minute of the backup is part of the name; nomeLibero adds a number when that name is taken.
QString nomeFile(const QDateTime& quando) {
    return QStringLiteral("Geodario-backup-%1.zip").arg(quando.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

// Decides which entry names belong to the program folder's layout; creation and restore apply the
// same rule.
bool nomeAmmesso(const QByteArray& nome) {
    if (nome.isEmpty() || nome.startsWith('/') || nome.contains('\\') || nome.contains('\0'))
        return false;
    const bool cartella = nome.endsWith('/');
    // A folder name loses its trailing slash first, so "Foto_Minerali/" is checked as the single
    // part "Foto_Minerali".
    const QList<QByteArray> parti = (cartella ? nome.chopped(1) : nome).split('/');
    for (const QByteArray& p : parti) {
        if (p.isEmpty() || p == "." || p == "..")
            return false;
        if (std::any_of(p.begin(), p.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F; }))
            return false;
    }
    // At the top level only the two folders, the store file and catalogues ending ".ima" with at
    // least one character before the extension are accepted.
    if (parti.size() == 1) {
        if (cartella)
            return parti[0] == Foto || parti[0] == Documenti;
        return parti[0] == Store || (parti[0].size() > 4 && parti[0].endsWith(".ima"));
    }
    // Photos lie one level deep only: "Foto_Minerali/a.jpg" passes and "Foto_Minerali/a/b.jpg" is
    // refused.
    if (parti[0] == Foto)
        return parti.size() == 2 && !cartella;
    // Attachments may lie at any depth, folders included, such as "Documenti_Allegati/a/b.pdf".
    return parti[0] == Documenti;
}

// The limits are the defaults of the Limiti type.
Limiti limiti() {
    return {};
}

// The program folder gets its trailing slash here, since every path inside creaDa is formed by
// joining to it.
Esito crea(const QString& cartellaProgramma, const QString& cartellaDestinazione, const QString& password,
           const Avanzamento& avanzamento, const QDateTime& quando) {
    return creaDa(conBarra(locale(cartellaProgramma)), cartellaDestinazione, password, avanzamento, quando, 0,
                  0);
}

// Checks a backup and its password and fills in the summary without extracting anything; the
// archive closes on return.
Esito esamina(const QString& zip, const QString& password) {
    Archivio a;
    QList<Voce> voci;
    return controlla(zip, password, a, voci);
}

// Restores a backup over the program folder. The order is: check everything, extract to a staging
// folder, back up the current contents, then replace. The files are touched only in the last step.
Esito ripristina(const QString& zip, const QString& password, const QString& cartellaProgramma,
                 const Avanzamento& avanzamento) {
    Archivio a;
    QList<Voce> voci;
    Esito esito = controlla(zip, password, a, voci);
    if (!esito.ok)
        return esito;
    // ok returns to true only at the very end, so every early return reports failure.
    esito.ok = false;
    const QByteArray radice = conBarra(locale(cartellaProgramma));
    auto errore = [&](const QString& testo) {
        esito.errore = testo;
        return esito;
    };

    // A first pass with crea off refuses any path that would pass through a link or a file, before
    // anything is written.
    for (const Voce& v : voci) {
        struct stat st {};
        const bool occupato =
            !v.cartella && ::lstat((radice + v.nome).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        // With a character appended, a folder entry's own path counts among the folders to check:
        // "Foto_Minerali/" becomes "Foto_Minerali/x", whose one folder is Foto_Minerali.
        if (!preparaCartelle(radice, v.nome + (v.cartella ? "x" : ""), false) || occupato)
            return errore(QStringLiteral("Nella cartella del programma \"%1\" è un collegamento o non è del "
                                         "tipo atteso: il ripristino è stato annullato e nessun file è stato "
                                         "modificato.")
                              .arg(QString::fromUtf8(v.nome)));
    }
    struct statvfs fs {};
    const QList<File> attuali = contenutoCartella(radice);
    qint64 attuale = 0;
    for (const File& f : attuali)
        attuale += f.lunghezza;
    // Room is needed for the extracted entries plus the current contents, which the automatic
    // backup copies; when statvfs fails, the check is skipped.
    if (::statvfs(radice.constData(), &fs) == 0 &&
        qint64(fs.f_bavail) * qint64(fs.f_frsize) < esito.contenuto.byte + attuale)
        return errore(QStringLiteral("Spazio su disco insufficiente per il ripristino: nessun file è stato "
                                     "modificato."));

    // Everything is extracted first, into a private folder of the program folder (the same file system,
    // so that the final renames cannot fail for lack of space or cross a device).
    QByteArray modello = radice + ".ripristino-XXXXXX";
    // mkdtemp replaces the X characters and creates a folder that only this process uses.
    if (!::mkdtemp(modello.data()))
        return errore(QStringLiteral("Impossibile preparare il ripristino nella cartella del programma (%1): "
                                     "nessun file è stato modificato.")
                          .arg(motivoSistema(errno)));
    const QByteArray appoggio = modello + '/';
    // The staging folder is removed on every return, success included; by then the renames have
    // taken the extracted files out of it.
    struct Pulizia {
        QByteArray c;
        ~Pulizia() { rimuoviCartella(c); }
    } pulizia{appoggio};

    Stato stato;
    stato.cb = &avanzamento;
    // The extraction counts the restored bytes, and the automatic backup counts twice the current
    // contents, once written and once read back.
    stato.totale = esito.contenuto.byte + 2 * attuale;
    const QByteArray pw = password.toUtf8();
    for (int k = 0; k < voci.size(); ++k) {
        const Voce& v = voci[k];
        if (v.cartella)
            continue;
        // Each file is staged under its index in the list, which the rename loop uses to find it
        // again.
        const QByteArray temporaneo = appoggio + QByteArray::number(k);
        const int fd =
            ::open(temporaneo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return errore(
                QStringLiteral("Impossibile scrivere nella cartella del programma (%1): nessun file è "
                               "stato modificato.")
                    .arg(motivoSistema(errno)));
        int erroreScrittura = 0;
        QString motivo;
        // The password is passed only for encrypted entries; a write error's errno is kept for the
        // message.
        const Lettura r = leggiVoce(
            a.za, v.indice, v.cifrata ? pw.constData() : nullptr, v.dimensione, stato,
            [&](const char* dati, qint64 n) {
                if (scriviTutto(fd, dati, n))
                    return true;
                erroreScrittura = errno;
                return false;
            },
            &motivo);
        // fsync runs only after a complete read, so a file renamed into place is already on disk.
        bool chiuso = r == Lettura::Ok && ::fsync(fd) == 0;
        if (chiuso && v.mtime > 0) {
            // The access time is left unchanged, and the modification time is set to the entry's
            // time.
            const struct timespec tempi[2] = {{0, UTIME_OMIT}, {v.mtime, 0}};
            ::futimens(fd, tempi);
        }
        chiuso = ::close(fd) == 0 && chiuso;
        const QString nome = QString::fromUtf8(v.nome);
        switch (r) {
        case Lettura::Ok:
            if (!chiuso)
                return errore(
                    QStringLiteral("Impossibile scrivere nella cartella del programma: nessun file è "
                                   "stato modificato."));
            break;
        case Lettura::Annullato:
            esito.annullato = true;
            return esito;
        case Lettura::Password:
            esito.serve_password = true;
            return errore(QStringLiteral("La password non è corretta."));
        case Lettura::Troppo:
            return errore(rifiutato(nome, QStringLiteral("più grande di quanto dichiarato")));
        case Lettura::Scrittura:
            return errore(
                QStringLiteral("Impossibile scrivere nella cartella del programma (%1): nessun file è "
                               "stato modificato.")
                    .arg(motivoSistema(erroreScrittura)));
        case Lettura::Danneggiato:
            return errore(danneggiato(zip, QStringLiteral("\"%1\": %2").arg(nome, motivo)));
        }
    }

    // The current contents, so that the restore can be undone.
    const QByteArray automatici = radice + CartellaAutomatici;
    struct stat st {};
    // A failed mkdir is caught by the check that follows, since no folder then exists.
    if (::lstat(automatici.constData(), &st) != 0 && errno == ENOENT)
        ::mkdir(automatici.constData(), 0777);
    if (!cartellaVera(automatici))
        return errore(QStringLiteral("La cartella \"%1\" del programma non è una cartella: il ripristino è "
                                     "stato annullato e nessun file è stato modificato.")
                          .arg(QString::fromLatin1(CartellaAutomatici)));
    // The automatic backup is unencrypted and continues the restore's progress from where the
    // extraction left it.
    Esito prima = creaDa(radice, QFile::decodeName(automatici), {}, avanzamento, QDateTime::currentDateTime(),
                         stato.fatti, stato.totale);
    if (!prima.ok) {
        esito.annullato = prima.annullato;
        return errore(QStringLiteral("Il backup automatico del contenuto attuale non è riuscito, quindi il "
                                     "ripristino è stato annullato e nessun file è stato modificato.\n%1")
                          .arg(prima.errore));
    }
    // On success, and in a failure after this point, percorso names the automatic backup, not the
    // restored ZIP.
    esito.percorso = prima.percorso;

    // From here on files are replaced; each rename is whole, and the automatic backup undoes the lot.
    for (int k = 0; k < voci.size(); ++k) {
        const Voce& v = voci[k];
        // A folder entry names the folder without its trailing slash.
        const QByteArray destinazione = radice + (v.cartella ? v.nome.chopped(1) : v.nome);
        // This time missing folders are created. Each rename replaces one file whole, and the list
        // order decides which files are already replaced when one fails.
        bool ok = preparaCartelle(radice, v.nome + (v.cartella ? "x" : ""), true);
        if (ok && !v.cartella)
            ok = ::rename((appoggio + QByteArray::number(k)).constData(), destinazione.constData()) == 0;
        if (!ok)
            return errore(
                QStringLiteral("Il ripristino si è interrotto su \"%1\" (%2). Lo stato precedente è "
                               "salvato nel backup automatico \"%3\".")
                    .arg(QString::fromUtf8(v.nome), motivoSistema(errno),
                         QDir::toNativeSeparators(esito.percorso)));
    }
    // Success is reported only after every entry is in place.
    esito.ok = true;
    return esito;
}

} // namespace CopiaSicurezza
