#include "search/ElencoCompatto.h"

#include "search/Ordinamento.h"
#include "storage/Archivio.h"
#include "storage/Testo.h"

#include <algorithm>
#include <cstring>

namespace {

// The columns of a line without the literals between them. Every line has the same literals at the same
// places, so these compare in the same order as the whole lines do.
int colonneOrdine(const CampiRiga& c, char16_t* out) {
    char16_t* o = out;
    auto colonna = [&o](TScheda::Byte p, int larghezza) {
        const int n = std::min(p.n, larghezza);
        for (int i = 0; i < n; ++i)
            o[i] = Testo::carattereCp1252(p.dati[i]);
        std::fill(o + n, o + larghezza, u' ');
        o += larghezza;
    };
    colonna(c.titolo, 40);
    colonna(c.gruppo, 30);
    colonna(c.luogo, 40);
    colonna(c.anno, 4);
    colonna(c.valore, c.valore.n);
    return int(o - out);
}

} // namespace

void TElencoCompatto::aggiungi(const TScheda& r, qint64 record) {
    aggiungi(campiRiga(r), record);
}

void TElencoCompatto::aggiungi(const CampiRiga& c, qint64 record) {
    inizio.push_back(byte.size());
    registrazioni.push_back(record);
    // Only what a line shows is kept: a longer field is cut to its column.
    for (const auto& [p, larghezza] : {std::pair{c.titolo, 40},
                                       {c.gruppo, 30},
                                       {c.luogo, 40},
                                       {c.anno, 4},
                                       {c.valore, LarghezzaMassimaRiga - LarghezzaFissaRiga}}) {
        const int n = std::clamp(p.n, 0, larghezza);
        byte.push_back(static_cast<unsigned char>(n));
        byte.insert(byte.end(), p.dati, p.dati + n);
    }
}

CampiRiga TElencoCompatto::campi(qsizetype i) const {
    const unsigned char* p = byte.data() + inizio[std::size_t(i)];
    auto prossimo = [&p]() {
        const TScheda::Byte b{p + 1, int(*p)};
        p += 1 + *p;
        return b;
    };
    CampiRiga c;
    c.titolo = prossimo();
    c.gruppo = prossimo();
    c.luogo = prossimo();
    c.anno = prossimo();
    c.valore = prossimo();
    return c;
}

QString TElencoCompatto::riga(qsizetype i) const {
    return rigaDaCampi(campi(i));
}

QStringList TElencoCompatto::righe() const {
    QStringList tutte;
    tutte.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        tutte.append(riga(i));
    return tutte;
}

QList<qint64> TElencoCompatto::tuttiRecord() const {
    return QList<qint64>(registrazioni.begin(), registrazioni.end());
}

void TElencoCompatto::ordina() {
    const qsizetype n = size();
    if (n < 2)
        return;
    std::vector<qsizetype> ordinate;
    {
        // The keys live only while the hits are sorted.
        TChiaviElenco chiavi;
        chiavi.riserva(std::size_t(n), byte.size() + std::size_t(n) * 120);
        char16_t colonne[LarghezzaMassimaRiga];
        for (qsizetype i = 0; i < n; ++i) {
            const int lunghezza = colonneOrdine(campi(i), colonne);
            chiavi.aggiungi(QStringView(colonne, lunghezza));
        }
        ordinate = chiavi.ordine();
    }
    std::vector<std::size_t> nuoviInizi(std::size_t(n), 0);
    std::vector<qint64> nuoviRecord(std::size_t(n), 0);
    for (std::size_t k = 0; k < std::size_t(n); ++k) {
        nuoviInizi[k] = inizio[std::size_t(ordinate[k])];
        nuoviRecord[k] = registrazioni[std::size_t(ordinate[k])];
    }
    inizio = std::move(nuoviInizi);
    registrazioni = std::move(nuoviRecord);
}

int TElencoCompatto::trova(int selezione, const QString& testoTrova, QString& ultimoTermine) const {
    const int n = int(size());
    if (n == 0)
        return -1;
    if (selezione < 0 || selezione >= n)
        selezione = 0;
    const QString termine = Testo::minuscoleAZ(testoTrova);
    // The same term continues after the selected line; a new one starts again from the top.
    const int primo = termine == ultimoTermine ? (selezione + 1) % n : 0;
    ultimoTermine = termine;
    // Every character of a line reads from one Windows-1252 byte and back, and A-Z folds alike in both,
    // so the term is looked for as bytes in the lines' bytes. A character no byte reads as is in no line.
    QByteArray cercato;
    cercato.reserve(termine.size());
    for (const QChar c : termine) {
        const int b = Testo::byteCp1252(c.unicode());
        if (b < 0)
            return selezione;
        cercato.append(char(b));
    }
    if (cercato.isEmpty())
        return selezione;
    unsigned char riga[LarghezzaMassimaRiga];
    for (int k = 0; k < n; ++k) {
        const int i = (primo + k) % n;
#ifdef __GNUC__
        // The hits lie in file order, not in list order: ask for the next ones early.
        __builtin_prefetch(byte.data() + inizio[std::size_t((i + 4) % n)]);
#endif
        const int lunghezza = rigaCp1252(campi(i), riga);
        if (contieneByteAZ(riga, lunghezza, cercato))
            return i;
    }
    return selezione;
}

void raccogliElenco(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                    TElencoCompatto& elenco) {
    while (!archivio.FineArchivio()) {
        const qint64 record = archivio.Posizione();
        const TScheda& r = archivio.LeggiVista();
        if (accetta(r))
            elenco.aggiungi(r, record);
    }
}
