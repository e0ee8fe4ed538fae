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

const Campo Richiesti[] = {Campo::Titolo, Campo::Tipologia, Campo::Editore, Campo::Anno};

QString nomeCampo(Campo c) {
    return Destinazione::etichetta(int(c));
}

// Stores text that is already trimmed; returns the Windows-1252 bytes before the cut.
QByteArray memorizza(TScheda& s, Campo c, const QString& valore) {
    const QByteArray b = Testo::aCp1252(valore);
    const auto& d = definizione(c);
    const int n = std::min<int>(int(b.size()), d.larghezza);
    s.byte[std::size_t(d.offset)] = char(n);
    std::copy_n(b.constData(), n, s.byte.data() + d.offset + 1);
    return b;
}

// Characters of v with no byte of their own in Windows-1252, as text for the report.
QString mancanti(const QString& v) {
    QString r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.unicode() < 0x80 || Testo::byteCp1252(c.unicode()) >= 0)
            continue;
        QString car(c);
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
    return testa == QByteArray("\xFF\xD8", 2) || testa == "BM";
}

QString fotoTrovata(const QString& valore, const QString& cartella) {
    if (valore.isEmpty())
        return {};
    const QString p =
        QFileInfo(valore).isAbsolute() || cartella.isEmpty() ? valore : QDir(cartella).filePath(valore);
    return immagineAccettata(p) ? p : QString();
}

QString elencoNote(const char* titolo, const std::vector<TVerifica::Nota>& note, int primi) {
    QString r = QStringLiteral("%1: %2\n").arg(QString::fromUtf8(titolo)).arg(note.size());
    for (std::size_t i = 0; i < note.size() && (primi < 0 || int(i) < primi); ++i) {
        const auto& n = note[i];
        r += n.colonna > 0
                 ? QStringLiteral("  riga %1, colonna %2: %3\n").arg(n.riga).arg(n.colonna).arg(n.testo)
                 : QStringLiteral("  riga %1: %2\n").arg(n.riga).arg(n.testo);
    }
    if (primi >= 0 && int(note.size()) > primi)
        r += QStringLiteral("  …\n");
    return r;
}

} // namespace

std::optional<bool> LeggiInVendita(const QString& valore) {
    const QString v = Testo::minuscoleAZ(Testo::taglia(valore));
    if (v == u"sì" || v == u"si" || v == u"yes" || v == u"true" || v == u"1" || v == u"x" || v == u"sÌ")
        return true;
    if (v.isEmpty() || v == u"no" || v == u"false" || v == u"0")
        return false;
    return std::nullopt;
}

TVerifica VerificaTabella(const TTabella& tabella, const std::vector<int>& destinazioni,
                          const QString& cartellaFoto) {
    TVerifica v;
    v.righe = int(tabella.righe.size());
    v.schede.reserve(tabella.righe.size());
    const int colonne = int(destinazioni.size());
    for (int r = 0; r < v.righe; ++r) {
        const QStringList& riga = tabella.righe[r];
        TSchedaImportata si;
        si.scheda.impostaInVendita(false);
        std::vector<TVerifica::Nota> tagli, car, foto, vendita;
        for (int c = 0; c < colonne && c < riga.size(); ++c) {
            const int d = destinazioni[std::size_t(c)];
            if (d == Destinazione::Ignora)
                continue;
            const QString valore = Csv::togliProtezione(Testo::taglia(riga[c]));
            if (d == Destinazione::FotoA || d == Destinazione::FotoB) {
                const QString p = fotoTrovata(valore, cartellaFoto);
                if (!valore.isEmpty() && p.isEmpty())
                    foto.push_back({r + 1, c + 1, valore});
                (d == Destinazione::FotoA ? si.fotoA : si.fotoB) = p;
                continue;
            }
            const Campo campoScheda = campo(d);
            if (campoScheda == Campo::InVendita) {
                const auto sn = LeggiInVendita(valore);
                if (!sn)
                    vendita.push_back({r + 1, c + 1, valore});
                si.scheda.impostaInVendita(sn.value_or(false));
                continue;
            }
            const QByteArray b = memorizza(si.scheda, campoScheda, valore);
            const QString senza = mancanti(valore);
            if (!senza.isEmpty())
                car.push_back(
                    {r + 1, c + 1,
                     QStringLiteral("%1: \"%2\" diventa \"%3\"")
                         .arg(nomeCampo(campoScheda), senza, Testo::daCp1252(Testo::aCp1252(senza)))});
            if (b.size() > definizione(campoScheda).larghezza)
                tagli.push_back({r + 1, c + 1,
                                 QStringLiteral("%1: %2 caratteri, ne restano %3")
                                     .arg(nomeCampo(campoScheda))
                                     .arg(b.size())
                                     .arg(definizione(campoScheda).larghezza)});
        }
        QStringList vuoti;
        for (Campo c : Richiesti)
            if (si.scheda.lunghezza(c) == 0 || si.scheda.byteTagliati(c).n == 0)
                vuoti << nomeCampo(c);
        if (!vuoti.isEmpty()) {
            v.saltate.push_back({r + 1, 0, QStringLiteral("manca %1").arg(vuoti.join(QStringLiteral(", ")))});
            continue;
        }
        v.tagliati.insert(v.tagliati.end(), tagli.begin(), tagli.end());
        v.caratteri.insert(v.caratteri.end(), car.begin(), car.end());
        v.fotoMancanti.insert(v.fotoMancanti.end(), foto.begin(), foto.end());
        v.venditaIgnota.insert(v.venditaIgnota.end(), vendita.begin(), vendita.end());
        v.schede.push_back(std::move(si));
    }
    return v;
}

QString TVerifica::riepilogo(int primi) const {
    QString r = QStringLiteral("Righe nel file: %1\nSchede da importare: %2\n").arg(righe).arg(schede.size());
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
                                 const std::vector<TSchedaImportata>& schede,
                                 const std::function<bool(qint64, qint64)>& continua) {
    struct Annullata {};
    TEsitoImportazione esito;
    const qint64 totale = qint64(schede.size());
    // Progress counts the records and the photos alike.
    qint64 conFoto = 0;
    for (const auto& s : schede)
        conFoto += (s.fotoA.isEmpty() ? 0 : 1) + (s.fotoB.isEmpty() ? 0 : 1);
    const qint64 passi = totale + conFoto;
    QStringList scritte;
    try {
        TArchivio archivio;
        archivio.ApriOCrea(Testo::taglia(percorsoArchivio));
        esito.primoNumero = archivio.AccodaTutte(
            totale,
            [&](qint64 i) -> const TScheda& {
                if (continua && (i & 1023) == 0 && !continua(i, passi))
                    throw Annullata();
                return schede[std::size_t(i)].scheda;
            },
            [&](qint64 primo) {
                if (conFoto > 0 && !QDir().mkpath(CartellaFoto()))
                    throw EArchivio();
                qint64 fatto = totale;
                for (qint64 i = 0; i < totale; ++i) {
                    const auto& s = schede[std::size_t(i)];
                    for (const auto& [file, slot] :
                         {std::pair{&s.fotoA, SlotFoto::A}, std::pair{&s.fotoB, SlotFoto::B}}) {
                        if (file->isEmpty())
                            continue;
                        if (continua && !continua(fatto, passi))
                            throw Annullata();
                        const QString dest = PercorsoFoto(nomeCatalogo, QString::number(primo + i), slot);
                        const Foto f = Foto::daFile(*file);
                        scritte << dest;
                        if (f.isNull() || !f.salvaJpeg(dest))
                            throw EArchivio();
                        ++fatto;
                    }
                }
                if (continua && !continua(passi, passi))
                    throw Annullata();
            });
        archivio.Chiudi();
        esito.riuscita = true;
        esito.messaggio = totale == 1 ? QStringLiteral("È stata importata 1 scheda.")
                                      : QStringLiteral("Sono state importate %1 schede.").arg(totale);
        return esito;
    } catch (const Annullata&) {
        esito.annullata = true;
        esito.messaggio = QStringLiteral("Importazione annullata: l'archivio non è stato modificato.");
    } catch (const EArchivio&) {
        esito.messaggio =
            MessaggioErroreArchivio() +
            QStringLiteral("\n\nNessuna scheda è stata importata: l'archivio è rimasto com'era.");
    }
    for (const QString& p : scritte)
        QFile::remove(p);
    esito.primoNumero = 0;
    return esito;
}
