#include "search/ElencoCompatto.h"

#include "search/Ordinamento.h"
#include "storage/Archivio.h"
#include "storage/Testo.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// How much of each column a line shows: the first four are padded to their width, the value is not.
constexpr std::array<int, TElencoCompatto::Colonne> Larghezze = {40, 30, 40, 4,
                                                                 LarghezzaMassimaRiga - LarghezzaFissaRiga};
constexpr int ColonnaValore = 4;

// Each byte's place in the line order: the character it reads as, a-z folded to A-Z, ranked among those
// of all bytes from 1, so that 0 can end a key. Keys of these ranks compare as the folded UTF-16 units
// of the lines do, a byte each.
const std::array<unsigned char, 256>& ranghi() {
    static const std::array<unsigned char, 256> tabella = [] {
        std::array<char16_t, 256> piegati{};
        for (int b = 0; b < 256; ++b) {
            const char16_t u = Testo::carattereCp1252(static_cast<unsigned char>(b));
            piegati[std::size_t(b)] = u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
        }
        std::array<char16_t, 256> distinti = piegati;
        std::sort(distinti.begin(), distinti.end());
        const auto fine = std::unique(distinti.begin(), distinti.end());
        std::array<unsigned char, 256> r{};
        for (std::size_t b = 0; b < 256; ++b)
            r[b] = static_cast<unsigned char>(
                1 + (std::lower_bound(distinti.begin(), fine, piegati[b]) - distinti.begin()));
        return r;
    }();
    return tabella;
}

// The key of a column's value: its ranks, padded with the blank's up to the column's width (the value
// column is not padded). out has room for 40 bytes.
int chiaveColonna(TScheda::Byte v, int colonna, unsigned char* out) {
    const auto& r = ranghi();
    for (int i = 0; i < v.n; ++i)
        out[i] = r[v.dati[i]];
    if (colonna == ColonnaValore)
        return v.n;
    std::memset(out + v.n, r[' '], std::size_t(Larghezze[std::size_t(colonna)] - v.n));
    return Larghezze[std::size_t(colonna)];
}

// The rank of every value of a column in the line order: equal ranks for values whose columns read the
// same once folded ("Quarzo" and "QUARZO"), so that their lines fall back on the next column.
std::vector<quint32> rangoValori(const TElencoCompatto::Dizionario& d, int colonna) {
    const quint32 n = d.size();
    std::vector<quint32> rango(n, 0);
    if (n < 2)
        return rango;
    TChiaviElenco chiavi;
    chiavi.riserva(n, std::size_t(n) * std::size_t(Larghezze[std::size_t(colonna)]));
    unsigned char chiave[64];
    for (quint32 k = 0; k < n; ++k)
        chiavi.aggiungiByte(chiave, std::size_t(chiaveColonna(d.valore(k), colonna, chiave)));
    const std::vector<qsizetype> ordine = chiavi.ordine();
    unsigned char precedente[64];
    int lunghezzaPrecedente = chiaveColonna(d.valore(quint32(ordine[0])), colonna, precedente);
    quint32 r = 0;
    for (std::size_t k = 1; k < ordine.size(); ++k) {
        const int l = chiaveColonna(d.valore(quint32(ordine[k])), colonna, chiave);
        if (l != lunghezzaPrecedente || std::memcmp(chiave, precedente, std::size_t(l)) != 0)
            ++r;
        rango[std::size_t(ordine[k])] = r;
        std::memcpy(precedente, chiave, std::size_t(l));
        lunghezzaPrecedente = l;
    }
    return rango;
}

// Hits sorted by a key made of their columns' ranks, eleven bits at a time from the least significant
// (radix sort), each pass keeping the order of equal digits: hits with equal keys stay in the order they
// came. A digit that is the same in every key costs no pass, and keys are only as wide as the ranks need.
template <class Chiave> struct Elemento {
    Chiave chiave;
    quint32 indice;
};

template <class Chiave> void ordinaRadice(std::vector<Elemento<Chiave>>& v, int bitChiave) {
    constexpr int BitCifra = 11;
    constexpr std::size_t Valori = std::size_t(1) << BitCifra;
    const int cifre = (bitChiave + BitCifra - 1) / BitCifra;
    const std::size_t n = v.size();
    auto cifra = [](const Chiave& k, int d) { return std::size_t(k >> (BitCifra * d)) & (Valori - 1); };
    std::vector<std::size_t> conta(std::size_t(cifre) * Valori, 0);
    for (const auto& e : v)
        for (int d = 0; d < cifre; ++d)
            ++conta[std::size_t(d) * Valori + cifra(e.chiave, d)];
    std::vector<Elemento<Chiave>> appoggio(n);
    Elemento<Chiave>* da = v.data();
    Elemento<Chiave>* a = appoggio.data();
    for (int d = 0; d < cifre; ++d) {
        std::size_t* c = conta.data() + std::size_t(d) * Valori;
        if (c[cifra(da[0].chiave, d)] == n)
            continue;
        std::size_t somma = 0;
        for (std::size_t k = 0; k < Valori; ++k) {
            const std::size_t quanti = c[k];
            c[k] = somma;
            somma += quanti;
        }
        for (std::size_t i = 0; i < n; ++i)
            a[c[cifra(da[i].chiave, d)]++] = da[i];
        std::swap(da, a);
    }
    if (da != v.data())
        std::copy(da, da + n, v.data());
}

template <class Chiave>
std::vector<quint32> ordineDelleVoci(const std::vector<std::array<quint32, TElencoCompatto::Colonne>>& voci,
                                     const std::array<std::vector<quint32>, TElencoCompatto::Colonne>& rango,
                                     const std::array<int, TElencoCompatto::Colonne>& bit, int totale) {
    std::vector<Elemento<Chiave>> elementi(voci.size());
    for (std::size_t i = 0; i < voci.size(); ++i) {
        Chiave k = 0;
        for (std::size_t c = 0; c < TElencoCompatto::Colonne; ++c)
            k = (k << bit[c]) | Chiave(rango[c][voci[i][c]]);
        elementi[i] = {k, quint32(i)};
    }
    ordinaRadice(elementi, totale);
    std::vector<quint32> ordine(voci.size());
    for (std::size_t i = 0; i < voci.size(); ++i)
        ordine[i] = elementi[i].indice;
    return ordine;
}

// Where the pieces of a line lie: the four padded columns and the value, and the literals between them
// as the find step compares them (lowered).
struct Pezzo {
    int inizio;
    int larghezza;
    int colonna; // -1 for a literal
    const char* letterale;
};
constexpr std::array<Pezzo, 9> PezziRiga = {{{0, 40, 0, nullptr},
                                             {40, 10, -1, "  gruppo: "},
                                             {50, 30, 1, nullptr},
                                             {80, 9, -1, "  luogo: "},
                                             {89, 40, 2, nullptr},
                                             {129, 8, -1, "  anno: "},
                                             {137, 4, 3, nullptr},
                                             {141, 4, -1, "  \x80 "},
                                             {LarghezzaFissaRiga, 12, 4, nullptr}}};

} // namespace

namespace {

// Values are short: eight bytes at a time beats a library call.
bool ugualiByte(const unsigned char* a, const unsigned char* b, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

TElencoCompatto::Dizionario::Impronta TElencoCompatto::Dizionario::improntaDi(const unsigned char* dati,
                                                                              int n) {
    Impronta f;
    f.n = quint32(n);
    if (n >= 8) {
        std::memcpy(&f.inizio, dati, 8);
        std::memcpy(&f.fine, dati + n - 8, 8);
    } else {
        for (int i = 0; i < n; ++i)
            f.inizio |= quint64(dati[i]) << (8 * i);
    }
    return f;
}

std::size_t TElencoCompatto::Dizionario::mescola(const Impronta& f) {
    quint64 h = (f.inizio ^ (quint64(f.n) << 56)) * 0x9E3779B97F4A7C15ULL;
    h ^= f.fine * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBULL;
    return std::size_t(h ^ (h >> 29));
}

quint32 TElencoCompatto::Dizionario::numero(const unsigned char* dati, int n) {
    const Impronta f = improntaDi(dati, n);
    // Beyond the first and last eight bytes only the middle is left to compare.
    auto uguale = [&](const Posto& p) {
        return p.impronta == f &&
               (n <= 16 || ugualiByte(byte.data() + inizio[p.numero - 1] + 8, dati + 8, n - 16));
    };
    if (ultimo.numero != 0 && uguale(ultimo))
        return ultimo.numero - 1;
    if (tabella.empty()) {
        tabella.resize(64);
        byte.reserve(256); // values point into it even when all are empty: never a null pointer
    }
    const std::size_t maschera = tabella.size() - 1;
    for (std::size_t s = mescola(f) & maschera;; s = (s + 1) & maschera) {
        Posto& p = tabella[s];
        if (p.numero == 0) {
            p.impronta = f;
            p.numero = size() + 1;
            byte.insert(byte.end(), dati, dati + n);
            inizio.push_back(byte.size());
            ultimo = p;
            if (std::size_t(size()) * 2 > tabella.size())
                ingrandisci();
            return ultimo.numero - 1;
        }
        if (uguale(p)) {
            ultimo = p;
            return p.numero - 1;
        }
    }
}

void TElencoCompatto::Dizionario::ingrandisci() {
    std::vector<Posto> vecchia(tabella.size() * 2);
    vecchia.swap(tabella);
    const std::size_t maschera = tabella.size() - 1;
    for (const Posto& p : vecchia) {
        if (p.numero == 0)
            continue;
        std::size_t s = mescola(p.impronta) & maschera;
        while (tabella[s].numero != 0)
            s = (s + 1) & maschera;
        tabella[s] = p;
    }
}

void TElencoCompatto::aggiungi(const TScheda& r, qint64 record) {
    aggiungi(campiRiga(r), record);
}

void TElencoCompatto::aggiungi(const CampiRiga& c, qint64 record) {
    const std::array<TScheda::Byte, Colonne> valori = {c.titolo, c.gruppo, c.luogo, c.anno, c.valore};
    Voce v;
    for (std::size_t k = 0; k < Colonne; ++k) {
        // Only what a line shows is kept: a longer field is cut to its column.
        const int n = std::clamp(valori[k].n, 0, Larghezze[k]);
        v[k] = colonne[k].numero(valori[k].dati, n);
    }
    voci.push_back(v);
    registrazioni.push_back(record);
}

CampiRiga TElencoCompatto::campi(qsizetype i) const {
    const Voce& v = voci[std::size_t(i)];
    return {colonne[0].valore(v[0]), colonne[1].valore(v[1]), colonne[2].valore(v[2]),
            colonne[3].valore(v[3]), colonne[4].valore(v[4])};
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
    const std::size_t n = voci.size();
    if (n < 2)
        return;
    // The line is its columns at fixed places with the same literals between them in every line, so
    // lines compare as their columns do, one after the other: each hit's key is its columns' ranks.
    std::array<std::vector<quint32>, Colonne> rango;
    std::array<int, Colonne> bit{};
    int totale = 0;
    for (std::size_t c = 0; c < Colonne; ++c) {
        rango[c] = rangoValori(colonne[c], int(c));
        const quint32 massimo = rango[c].empty() ? 0 : *std::max_element(rango[c].begin(), rango[c].end());
        bit[c] = int(std::bit_width(massimo));
        totale += bit[c];
    }
    // Each column has fewer than 2^32 values, so five ranks fit in 160 bits; in practice far fewer.
    std::vector<quint32> ordine;
    if (totale <= 64) {
        ordine = ordineDelleVoci<quint64>(voci, rango, bit, totale);
    } else if (totale <= 128) {
        ordine = ordineDelleVoci<unsigned __int128>(voci, rango, bit, totale);
    } else {
        ordine.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            ordine[i] = quint32(i);
        std::stable_sort(ordine.begin(), ordine.end(), [&](quint32 a, quint32 b) {
            for (std::size_t c = 0; c < Colonne; ++c)
                if (rango[c][voci[a][c]] != rango[c][voci[b][c]])
                    return rango[c][voci[a][c]] < rango[c][voci[b][c]];
            return false;
        });
    }
    std::vector<Voce> nuoveVoci(n);
    std::vector<qint64> nuoviRecord(n);
    for (std::size_t k = 0; k < n; ++k) {
        nuoveVoci[k] = voci[ordine[k]];
        nuoviRecord[k] = registrazioni[ordine[k]];
    }
    voci = std::move(nuoveVoci);
    registrazioni = std::move(nuoviRecord);
}

int TElencoCompatto::trova(int selezione, const QString& testoTrova, QString& ultimoTermine) const {
    const int n = int(size());
    if (n == 0)
        return -1;
    const InizioTrova inizio = inizioTrova(n, selezione, testoTrova, ultimoTermine);
    selezione = inizio.selezione;
    const int primo = inizio.primo;
    // Every character of a line reads from one Windows-1252 byte and back, and A-Z folds alike in both,
    // so the term is looked for as bytes in the lines' bytes. A character no byte reads as is in no line.
    QByteArray cercato;
    if (!byteDelTermine(inizio.termine, cercato) || cercato.isEmpty())
        return selezione;
    const int m = int(cercato.size());
    const auto* t = reinterpret_cast<const unsigned char*>(cercato.constData());

    // A match lies inside one column, padding included, or it crosses a literal. Where it crosses one,
    // its place in the line is one of a few: the columns before the value have fixed widths. Each such
    // place is kept if the literals it covers agree with the term, and then it asks of each column it
    // covers that a stretch of the column's text equals a stretch of the term.
    std::vector<int> posti; // where each such match starts; at most 64, one bit each below
    const int lunghezzaMassima = LarghezzaMassimaRiga;
    for (int p = 0; p + m <= lunghezzaMassima; ++p) {
        bool inUnaColonna = false, accordo = true;
        for (const Pezzo& z : PezziRiga) {
            const int da = std::max(p, z.inizio), a = std::min(p + m, z.inizio + z.larghezza);
            if (da >= a)
                continue;
            if (z.colonna >= 0 && da == p && a == p + m)
                inUnaColonna = true;
            if (z.colonna < 0)
                for (int q = da; q < a; ++q)
                    if (static_cast<unsigned char>(z.letterale[q - z.inizio]) != t[q - p])
                        accordo = false;
        }
        if (!inUnaColonna && accordo)
            posti.push_back(p);
    }
    if (posti.size() > 64) {
        const int trovata = trovaRigaPerRiga(primo, cercato);
        return trovata >= 0 ? trovata : selezione;
    }

    // For each distinct value of each column: whether the term is inside its column, and which places
    // it allows.
    std::array<std::vector<unsigned char>, Colonne> dentro;
    std::array<std::vector<quint64>, Colonne> permessi;
    bool qualcunoDentro = false;
    std::array<quint64, Colonne> unione{};
    unsigned char testo[64];
    for (std::size_t c = 0; c < Colonne; ++c) {
        const Dizionario& d = colonne[c];
        const Pezzo& z = *std::find_if(PezziRiga.begin(), PezziRiga.end(),
                                       [c](const Pezzo& x) { return x.colonna == int(c); });
        dentro[c].assign(d.size(), 0);
        permessi[c].assign(d.size(), 0);
        for (quint32 k = 0; k < d.size(); ++k) {
            const TScheda::Byte v = d.valore(k);
            const int lunghezza = int(c) == ColonnaValore ? v.n : z.larghezza;
            std::memcpy(testo, v.dati, std::size_t(v.n));
            std::memset(testo + v.n, ' ', std::size_t(lunghezza - v.n));
            const bool si = contieneByteAZ(testo, lunghezza, cercato);
            dentro[c][k] = si;
            qualcunoDentro = qualcunoDentro || si;
            quint64 bitPosti = 0;
            for (std::size_t j = 0; j < posti.size(); ++j) {
                const int p = posti[j];
                const int da = std::max(p, z.inizio), a = std::min(p + m, z.inizio + z.larghezza);
                bool ok = true;
                for (int q = da; q < a && ok; ++q)
                    ok = q - z.inizio < lunghezza && minuscolaByte(testo[q - z.inizio]) == t[q - p];
                if (ok)
                    bitPosti |= quint64(1) << j;
            }
            permessi[c][k] = bitPosti;
            unione[c] |= bitPosti;
        }
    }
    quint64 possibili = ~quint64(0);
    for (const quint64 u : unione)
        possibili &= u;
    if (!qualcunoDentro && possibili == 0)
        return selezione; // no line can hold it: nothing to read

    for (int k = 0; k < n; ++k) {
        const int i = (primo + k) % n;
        const Voce& v = voci[std::size_t(i)];
        if (dentro[0][v[0]] | dentro[1][v[1]] | dentro[2][v[2]] | dentro[3][v[3]] | dentro[4][v[4]])
            return i;
        if ((permessi[0][v[0]] & permessi[1][v[1]] & permessi[2][v[2]] & permessi[3][v[3]] &
             permessi[4][v[4]]) != 0)
            return i;
    }
    return selezione;
}

// The find step line by line, for a term that could cross the literals in more places than the flags
// above hold.
int TElencoCompatto::trovaRigaPerRiga(int primo, const QByteArray& cercato) const {
    const int n = int(size());
    unsigned char riga[LarghezzaMassimaRiga];
    for (int k = 0; k < n; ++k) {
        const int i = (primo + k) % n;
        const int lunghezza = rigaCp1252(campi(i), riga);
        if (contieneByteAZ(riga, lunghezza, cercato))
            return i;
    }
    return -1;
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

void raccogliElenco(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                    TElencoCompatto& elenco, std::vector<Campo> campiLetti) {
    campiLetti.insert(campiLetti.end(),
                      {Campo::Titolo, Campo::Tipologia, Campo::Editore, Campo::Anno, Campo::Valore});
    archivio.LeggiSoloCampi(campiLetti);
    raccogliElenco(archivio, accetta, elenco);
}
