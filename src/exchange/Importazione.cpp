/*
 * Turns the rows of a table read through TLettoreTabella into cards and appends them to the
 * archive, in two passes over the file. VerificaTabella runs converti on every row to count cards
 * and photos and to collect capped notes for the report. ImportaSchede reads the file again, runs
 * converti without notes, appends exactly the number of cards the check counted, then copies the
 * photos once the card numbers are known. converti trims each cell, turns its line breaks into CR
 * LF and writes it into the fixed-width record through memorizza. If the two passes disagree, the
 * run is cancelled or the archive fails, the photo files written so far are removed.
 */
#include "Importazione.h"

#include "Intestazioni.h"

#include "storage/Archivio.h"
#include "storage/CartellaProgramma.h"
#include "storage/FileSicuro.h"
#include "storage/Foto.h"
#include "storage/Testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The fields a row must fill to become a card; the skip note names the missing ones in this order.
const Campo Richiesti[] = {Campo::Titolo, Campo::Tipologia, Campo::Editore, Campo::Anno};

QString nomeCampo(Campo c) {
    return Destinazione::etichetta(int(c));
}

// Stores text that is already trimmed; returns the number of Windows-1252 bytes before the cut. Text
// whose every character has a byte of its own is written straight into the record: the common case, and
// an import converts millions of cells.
qsizetype memorizza(TScheda& s, Campo c, QStringView valore) {
    const auto& d = definizione(c);
    // The record keeps the stored length in the byte at the field's offset and the text in the
    // larghezza bytes that follow it.
    char* out = s.byte.data() + d.offset + 1;
    qsizetype n = 0;
    for (const QChar ch : valore) {
        const int b = Testo::byteCp1252(ch.unicode());
        // A character with no byte of its own (a negative result) or a surrogate switches to
        // converting the whole value with aCp1252, whose copy overwrites from the start any bytes
        // the loop had already stored.
        if (b < 0 || ch.isSurrogate()) {
            const QByteArray lento = Testo::aCp1252(valore.toString());
            n = lento.size();
            std::copy_n(lento.constData(), std::min<qsizetype>(n, d.larghezza), out);
            break;
        }
        // Bytes past the width are counted but not stored, so the result can exceed larghezza: a
        // 12-character ASCII value in a 10-byte field stores 10 bytes, returns 12, and converti
        // reports the cut.
        if (n < d.larghezza)
            out[n] = char(b);
        ++n;
    }
    s.byte[std::size_t(d.offset)] = char(std::min<qsizetype>(n, d.larghezza));
    return n;
}

// Trims by Testo::eSpazio at both ends without copying; a value of blanks only gives an empty
// view.
QStringView senzaSpaziEsterni(QStringView v) {
    qsizetype inizio = 0, fine = v.size();
    while (inizio < fine && Testo::eSpazio(v[inizio]))
        ++inizio;
    while (fine > inizio && Testo::eSpazio(v[fine - 1]))
        --fine;
    return v.sliced(inizio, fine - inizio);
}

// Line breaks as the card keeps them, CR LF: a spreadsheet that saved the file may have rewritten them
// as LF (or CR). Null when v has no lone CR or LF, so the common case costs no copy.
QString aCapoCrLf(QStringView v) {
    qsizetype i = 0;
    // The scan stops at the first CR not followed by LF, or the first LF not preceded by CR; text
    // whose breaks are all CR LF passes through untouched.
    for (; i < v.size(); ++i)
        if ((v[i] == u'\r' && (i + 1 == v.size() || v[i + 1] != u'\n')) ||
            (v[i] == u'\n' && (i == 0 || v[i - 1] != u'\r')))
            break;
    if (i == v.size())
        return {};
    QString out;
    out.reserve(v.size() + 8);
    // Worked case: "a\nb" stops at 1, copies "a", writes CR LF for the LF, then "b", giving
    // "a\r\nb". A lone CR gets its LF the same way, and an existing CR LF stays one pair because
    // its LF is skipped.
    out += v.first(i);
    for (; i < v.size(); ++i) {
        if (v[i] == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
        } else if (v[i] == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += v[i];
        }
    }
    return out;
}

// Characters of v with no byte of their own in Windows-1252, as text for the report.
QString mancanti(QStringView v) {
    QString r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // ASCII characters are skipped without a table lookup.
        if (c.unicode() < 0x80 || Testo::byteCp1252(c.unicode()) >= 0)
            continue;
        QString car(c);
        // A high surrogate is joined to the character after it, so the report shows the whole
        // character; each character is listed only once.
        if (c.isHighSurrogate() && i + 1 < v.size())
            car.append(v[++i]);
        if (!r.contains(car))
            r.append(car);
    }
    return r;
}

bool immagineAccettata(const QString& percorso) {
    QFile f(percorso);
    if (!ApriFileRegolare(f, percorso))
        return false;
    const QByteArray testa = f.read(2);
    // Only the two leading bytes are checked, those a JPEG starts with or "BM" for a BMP; the file
    // must first open through ApriFileRegolare.
    return testa == QByteArray("\xFF\xD8", 2) || testa == "BM";
}

QString fotoTrovata(const QString& valore, const QString& cartella) {
    if (valore.isEmpty())
        return {};
    // A relative name is resolved against the photo folder; when no folder is set it is used as
    // written.
    const QString p =
        QFileInfo(valore).isAbsolute() || cartella.isEmpty() ? valore : QDir(cartella).filePath(valore);
    return immagineAccettata(p) ? p : QString();
}

QString elencoNote(const char* titolo, const TVerifica::Elenco& elenco, int primi) {
    QString r = QStringLiteral("%1: %2\n").arg(QString::fromUtf8(titolo)).arg(elenco.totale);
    // A negative primi shows every kept note; otherwise at most primi of them.
    const std::size_t mostrate =
        primi < 0 ? elenco.note.size() : std::min(elenco.note.size(), std::size_t(primi));
    for (std::size_t i = 0; i < mostrate; ++i) {
        const auto& n = elenco.note[i];
        r += n.colonna > 0
                 ? QStringLiteral("  riga %1, colonna %2: %3\n").arg(n.riga).arg(n.colonna).arg(n.testo)
                 : QStringLiteral("  riga %1: %2\n").arg(n.riga).arg(n.testo);
    }
    // When all kept notes are shown, the ones beyond the NoteTenute cap are counted: a totale of
    // 10005 with 10000 kept ends with "e altre 5". With a limit, a bare ellipsis only says that
    // more exist.
    if (primi < 0 && elenco.totale > qint64(mostrate))
        r += QStringLiteral("  … e altre %1 non elencate\n").arg(elenco.totale - qint64(mostrate));
    else if (elenco.totale > qint64(mostrate))
        r += QStringLiteral("  …\n");
    return r;
}

} // namespace

std::optional<bool> LeggiInVendita(const QString& valore) {
    // Trimmed and lower-cased before comparing. Empty counts as No; anything unrecognised gives
    // nullopt, which converti stores as No and notes.
    const QString v = Testo::minuscoleAZ(Testo::taglia(valore));
    if (v == u"sì" || v == u"si" || v == u"yes" || v == u"true" || v == u"1" || v == u"x" || v == u"sÌ")
        return true;
    if (v.isEmpty() || v == u"no" || v == u"false" || v == u"0")
        return false;
    return std::nullopt;
}

namespace {

// Builds the card of row r (1-based) from its cells; the notes go to v when given. False when the row
// lacks a required field and is skipped (its other notes are then left out).
bool converti(const QStringList& riga, int r, const TRegoleImportazione& regole, TSchedaImportata& si,
              TVerifica* v) {
    // si is reused for every row, so each field and photo is reset here; In vendita starts false
    // for files without that column.
    si.scheda = TScheda();
    si.scheda.impostaInVendita(false);
    si.fotoA.clear();
    si.fotoB.clear();
    // Notes are gathered locally and merged into v only if the row is kept, so a skipped row adds
    // just its skip note.
    std::vector<TVerifica::Nota> tagli, car, foto, vendita;
    // Cells beyond the destinations are ignored; destinations beyond a short row leave their
    // fields empty.
    const int colonne = std::min(int(regole.destinazioni.size()), int(riga.size()));
    for (int c = 0; c < colonne; ++c) {
        const int d = regole.destinazioni[std::size_t(c)];
        if (d == Destinazione::Ignora)
            continue;
        QStringView valore = Csv::togliProtezione(senzaSpaziEsterni(riga[c]));
        if (d == Destinazione::FotoA || d == Destinazione::FotoB) {
            // A photo cell stores the path found, or nothing, never the cell's text; a name given
            // but not found becomes a note.
            const QString p = fotoTrovata(valore.toString(), regole.cartellaFoto);
            if (v && !valore.isEmpty() && p.isEmpty())
                foto.push_back({r, c + 1, valore.toString()});
            (d == Destinazione::FotoA ? si.fotoA : si.fotoB) = p;
            continue;
        }
        const Campo campoScheda = campo(d);
        if (campoScheda == Campo::InVendita) {
            const auto sn = LeggiInVendita(valore.toString());
            if (v && !sn)
                vendita.push_back({r, c + 1, valore.toString()});
            si.scheda.impostaInVendita(sn.value_or(false));
            continue;
        }
        // The CR LF copy is used only when aCapoCrLf made one; the view then points into crLf,
        // which lives until the end of this iteration.
        const QString crLf = aCapoCrLf(valore);
        if (!crLf.isNull())
            valore = crLf;
        // memorizza runs even without v; the character and width notes are worked out only when v
        // collects them.
        const qsizetype byte = memorizza(si.scheda, campoScheda, valore);
        if (!v)
            continue;
        const QString senza = mancanti(valore);
        // The note shows the missing characters and the text they turn into after the round trip
        // through Windows-1252.
        if (!senza.isEmpty())
            car.push_back({r, c + 1,
                           QStringLiteral("%1: \"%2\" diventa \"%3\"")
                               .arg(nomeCampo(campoScheda), senza, Testo::daCp1252(Testo::aCp1252(senza)))});
        if (byte > definizione(campoScheda).larghezza)
            tagli.push_back({r, c + 1,
                             QStringLiteral("%1: %2 caratteri, ne restano %3")
                                 .arg(nomeCampo(campoScheda))
                                 .arg(byte)
                                 .arg(definizione(campoScheda).larghezza)});
    }
    QStringList vuoti;
    // A required field counts as missing when its stored length is zero or byteTagliati reports no
    // bytes for it.
    for (Campo c : Richiesti)
        if (si.scheda.lunghezza(c) == 0 || si.scheda.byteTagliati(c).n == 0)
            vuoti << nomeCampo(c);
    if (!vuoti.isEmpty()) {
        if (v)
            v->saltate.aggiungi({r, 0, QStringLiteral("manca %1").arg(vuoti.join(QStringLiteral(", ")))});
        return false;
    }
    if (v) {
        // Moves each kind of note into its capped list in v.
        for (auto& [note, elenco] :
             {std::pair{&tagli, &v->tagliati}, std::pair{&car, &v->caratteri},
              std::pair{&foto, &v->fotoMancanti}, std::pair{&vendita, &v->venditaIgnota}})
            for (auto& n : *note)
                elenco->aggiungi(std::move(n));
    }
    return true;
}

} // namespace

TVerifica VerificaTabella(TLettoreTabella& righe, const TRegoleImportazione& regole,
                          const std::function<bool(qint64, qint64)>& continua,
                          const std::function<void(const TSchedaImportata&)>& ogniScheda) {
    TVerifica v;
    QStringList riga;
    TSchedaImportata si;
    while (righe.prossima(riga)) {
        // righe counts every row read, including the skipped ones.
        ++v.righe;
        // The callback runs on every 1024th row, with the bytes read and the file's size;
        // returning false leaves with completa still false.
        if (continua && (v.righe & 1023) == 0 && !continua(righe.letti(), righe.dimensione()))
            return v;
        if (!converti(riga, int(v.righe), regole, si, &v))
            continue;
        ++v.schede;
        v.foto += (si.fotoA.isEmpty() ? 0 : 1) + (si.fotoB.isEmpty() ? 0 : 1);
        // si is reused by the next row, so ogniScheda can rely on the card only during the call.
        if (ogniScheda)
            ogniScheda(si);
    }
    v.erroreLettura = righe.errore();
    // completa is set only here, after the last row has been read.
    v.completa = !v.erroreLettura;
    return v;
}

QString TVerifica::riepilogo(int primi) const {
    QString r = QStringLiteral("Righe nel file: %1\nSchede da importare: %2\n").arg(righe).arg(schede);
    r += elencoNote("Righe saltate (mancano dati obbligatori)", saltate, primi);
    r += elencoNote("Valori tagliati alla larghezza del campo", tagliati, primi);
    r += elencoNote("Caratteri non disponibili in Windows-1252", caratteri, primi);
    r += elencoNote("Foto non trovate", fotoMancanti, primi);
    r += elencoNote("Valori di \"In vendita\" non riconosciuti (salvati come No)", venditaIgnota, primi);
    return r;
}

QString TVerifica::rapporto() const {
    return riepilogo(-1);
}

TEsitoImportazione ImportaSchede(const QString& percorsoArchivio, const QString& nomeCatalogo,
                                 TLettoreTabella& righe, const TRegoleImportazione& regole,
                                 const TVerifica& verifica,
                                 const std::function<bool(qint64, qint64)>& continua) {
    // Local types, so only this function's callbacks can throw them; they are caught below along
    // with EArchivio.
    struct Annullata {};
    struct FileCambiato {};
    TEsitoImportazione esito;
    // The number of cards the check found; AccodaTutte is asked for exactly this many.
    const qint64 totale = verifica.daImportare();
    // Progress counts the records and the photos alike.
    const qint64 passi = totale + verifica.foto;
    // The photos wait for the records: their names carry the card numbers, known once the lock is held.
    struct Foto2 {
        // The index AccodaTutte gave the card; it is added to the first number when the photo's
        // name is built.
        qint64 indice;
        QString a, b;
    };
    std::vector<Foto2> foto;
    // Every photo path the import has begun to write; the catch blocks below delete them all.
    QStringList scritte;
    try {
        TArchivio archivio;
        archivio.ApriOCrea(Testo::taglia(percorsoArchivio));
        QStringList riga;
        TSchedaImportata si;
        // Rows are numbered from 1 as in VerificaTabella; converti gets nullptr, so it builds no
        // notes.
        qint64 numeroRiga = 0;
        const auto prossimaScheda = [&]() -> bool {
            while (righe.prossima(riga))
                if (converti(riga, int(++numeroRiga), regole, si, nullptr))
                    return true;
            return false;
        };
        esito.primoNumero = archivio.AccodaTutte(
            totale,
            [&](qint64 i) -> const TScheda& {
                // Checked on every 1024th card, with the cards done measured against cards plus
                // photos.
                if (continua && (i & 1023) == 0 && !continua(i, passi))
                    throw Annullata();
                // Fewer rows that become cards than the check counted means the file has changed.
                if (!prossimaScheda())
                    throw FileCambiato();
                if (!si.fotoA.isEmpty() || !si.fotoB.isEmpty())
                    foto.push_back({i, si.fotoA, si.fotoB});
                return si.scheda;
            },
            [&](qint64 primo) {
                // After the last card, one more row that becomes a card, or a read error, also
                // means the file is not the one that was checked.
                if (prossimaScheda() || righe.errore())
                    throw FileCambiato();
                // The photo folder is created only when some photo is to be written; failing to
                // create it is handled as an archive error.
                if (!foto.empty() && !QDir().mkpath(CartellaFoto()))
                    throw EArchivio();
                // Photo progress continues from the card count: with 100 cards and 20 photos it
                // runs from 100 to 120 of 120.
                qint64 fatto = totale;
                for (const Foto2& f : foto)
                    for (const auto& [file, slot] :
                         {std::pair{&f.a, SlotFoto::A}, std::pair{&f.b, SlotFoto::B}}) {
                        if (file->isEmpty())
                            continue;
                        if (continua && !continua(fatto, passi))
                            throw Annullata();
                        // Named from the catalogue, the card's number primo + indice and the slot.
                        const QString dest =
                            PercorsoFoto(nomeCatalogo, QString::number(primo + f.indice), slot);
                        const Foto immagine = Foto::daFile(*file);
                        // The path is listed before saving, so a file left half-written by a
                        // failed save is removed too.
                        scritte << dest;
                        if (immagine.isNull() || !immagine.salvaJpeg(dest))
                            throw EArchivio();
                        ++fatto;
                    }
                // A last check once all photos are written; a cancel here still reaches the catch
                // below and deletes them.
                if (continua && !continua(passi, passi))
                    throw Annullata();
            });
        archivio.Chiudi();
        esito.riuscita = true;
        // Singular wording for a single card.
        esito.messaggio = totale == 1 ? QStringLiteral("È stata importata 1 scheda.")
                                      : QStringLiteral("Sono state importate %1 schede.").arg(totale);
        return esito;
    } catch (const Annullata&) {
        esito.annullata = true;
        esito.messaggio = QStringLiteral("Importazione annullata: l'archivio non è stato modificato.");
    } catch (const FileCambiato&) {
        esito.messaggio =
            QStringLiteral("Attenzione: il file da importare è cambiato dopo la verifica oppure "
                           "non può più essere letto.\n\nNessuna scheda è stata importata: "
                           "l'archivio è rimasto com'era.");
    } catch (const EArchivio&) {
        esito.messaggio =
            MessaggioErroreArchivio() +
            QStringLiteral("\n\nNessuna scheda è stata importata: l'archivio è rimasto com'era.");
    }
    // Every catch arrives here: written photo files are deleted, and primoNumero is reset because
    // it may already hold AccodaTutte's result.
    for (const QString& p : scritte)
        QFile::remove(p);
    esito.primoNumero = 0;
    return esito;
}
