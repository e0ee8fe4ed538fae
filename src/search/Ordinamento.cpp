#include "search/Ordinamento.h"

#include "search/Elenco.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The line order's key of one line as bytes that compare as its folded UTF-16 code units do: a unit
// below 0xFF is one byte, any other is 0xFF and its two bytes, high first. A byte string then sorts
// before another exactly when the units do, a shorter prefix first. Writes at most 3 bytes a unit;
// returns the end.
unsigned char* chiaveIn(unsigned char* out, QStringView riga) {
    auto unita = [&out](char16_t u) {
        if (u < 0xFF) {
            *out++ = static_cast<unsigned char>(u >= u'a' && u <= u'z' ? u - 32 : u);
        } else {
            *out++ = 0xFF;
            *out++ = static_cast<unsigned char>(u >> 8);
            *out++ = static_cast<unsigned char>(u & 0xFF);
        }
    };
    const auto* t = reinterpret_cast<const char16_t*>(riga.data());
    const qsizetype n = riga.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time when all are below 0x80 (the usual case): a-z raised by clearing their 0x20
    // bit, then packed one byte each.
    const __m128i a1 = _mm_set1_epi16(u'a' - 1), z1 = _mm_set1_epi16(u'z' + 1);
    const __m128i alti = _mm_set1_epi16(short(0xFF80)), bit = _mm_set1_epi16(0x20);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, alti), _mm_setzero_si128())) != 0xFFFF) {
            for (qsizetype j = i; j < i + 8; ++j)
                unita(t[j]);
            continue;
        }
        const __m128i lettere = _mm_and_si128(_mm_cmpgt_epi16(v, a1), _mm_cmplt_epi16(v, z1));
        const __m128i piegati = _mm_andnot_si128(_mm_and_si128(lettere, bit), v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(piegati, piegati));
        out += 8;
    }
#endif
    for (; i < n; ++i)
        unita(t[i]);
    return out;
}

// Sorting the keys: most lines of a list share long stretches (a name padded to its column, the same
// group and locality), so the keys are sorted eight bytes at a time, from the most significant, and a
// stretch that every key of a group shares is stepped over at once instead of being compared again
// and again.
struct Chiavi {
    const std::vector<unsigned char>& byte;
    const std::vector<std::size_t>& inizio;
    const std::vector<std::size_t>& lunghezza;
};

struct Voce {
    quint64 parola;   // the key's eight bytes at the current depth, big-endian, zero-padded
    quint32 indice;   // of the line
    quint32 restanti; // how many of those eight bytes the key really has
};

// The keys of a group lie all over the buffer: asking for the ones a few places ahead lets their reads
// overlap instead of waiting for each in turn.
constexpr std::size_t Anticipo = 8;

inline void anticipa(const Chiavi& k, const Voce& v, std::size_t profondita) {
#ifdef __GNUC__
    __builtin_prefetch(k.byte.data() + k.inizio[v.indice] + std::min(profondita, k.lunghezza[v.indice]));
#else
    (void)k, (void)v, (void)profondita;
#endif
}

// How many of the first n bytes of a and b are equal, compared eight at a time.
std::size_t ugualiIniziali(const unsigned char* a, const unsigned char* b, std::size_t n) {
    std::size_t p = 0;
    for (; p + 8 <= n; p += 8) {
        const quint64 x = qFromLittleEndian<quint64>(a + p) ^ qFromLittleEndian<quint64>(b + p);
        if (x != 0)
            return p + std::size_t(std::countr_zero(x)) / 8;
    }
    while (p < n && a[p] == b[p])
        ++p;
    return p;
}

// A large group by its words, a byte at a time from the least significant (radix sort). The group
// comes in the order of its lines, and every pass keeps the order of equal digits, so equal words end
// in the order of their lines too. A pass where every word has the same digit is skipped.
void ordinaParole(Voce* v, std::size_t n, Voce* appoggio) {
    std::size_t conta[9][256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        ++conta[0][v[i].restanti];
        for (int b = 0; b < 8; ++b)
            ++conta[b + 1][(v[i].parola >> (8 * b)) & 0xFF];
    }
    Voce* da = v;
    Voce* a = appoggio;
    for (int passo = 0; passo < 9; ++passo) {
        std::size_t* c = conta[passo];
        auto cifra = [passo](const Voce& x) {
            return passo == 0 ? std::size_t(x.restanti) : std::size_t((x.parola >> (8 * (passo - 1))) & 0xFF);
        };
        if (c[cifra(da[0])] == n)
            continue;
        std::size_t somma = 0;
        for (std::size_t d = 0; d < 256; ++d) {
            const std::size_t k = c[d];
            c[d] = somma;
            somma += k;
        }
        for (std::size_t i = 0; i < n; ++i)
            a[c[cifra(da[i])]++] = da[i];
        std::swap(da, a);
    }
    if (da != v)
        std::copy(da, da + n, v);
}

void ordinaDa(const Chiavi& k, Voce* v, std::size_t n, std::size_t profondita, Voce* appoggio) {
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Anticipo < n)
            anticipa(k, v[i + Anticipo], profondita);
        const std::size_t lunghezza = k.lunghezza[v[i].indice];
        const std::size_t restanti =
            lunghezza > profondita ? std::min<std::size_t>(lunghezza - profondita, 8) : 0;
        quint64 parola =
            qFromBigEndian<quint64>(k.byte.data() + k.inizio[v[i].indice] + std::min(profondita, lunghezza));
        if (restanti < 8)
            parola = restanti == 0 ? 0 : parola & ~(~quint64(0) >> (8 * restanti));
        v[i].parola = parola;
        v[i].restanti = quint32(restanti);
    }
    // A key that ends sorts before the longer ones it begins; keys that are equal to the end keep the
    // order of their lines.
    if (n >= 256) {
        ordinaParole(v, n, appoggio);
    } else {
        std::sort(v, v + n, [](const Voce& a, const Voce& b) {
            if (a.parola != b.parola)
                return a.parola < b.parola;
            if (a.restanti != b.restanti)
                return a.restanti < b.restanti;
            return a.indice < b.indice;
        });
    }
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && v[j].parola == v[i].parola && v[j].restanti == v[i].restanti)
            ++j;
        if (j - i > 1 && v[i].restanti == 8) {
            // The group goes on past these eight bytes: step over what all of its keys share.
            const std::size_t da = profondita + 8;
            const unsigned char* primo = k.byte.data() + k.inizio[v[i].indice];
            std::size_t comune = k.lunghezza[v[i].indice] - std::min(da, k.lunghezza[v[i].indice]);
            for (std::size_t g = i + 1; g < j && comune > 0; ++g) {
                if (g + Anticipo < j)
                    anticipa(k, v[g + Anticipo], da);
                const std::size_t l = k.lunghezza[v[g].indice];
                comune = std::min(comune, l > da ? l - da : 0);
                comune = ugualiIniziali(primo + da, k.byte.data() + k.inizio[v[g].indice] + da, comune);
            }
            ordinaDa(k, v + i, j - i, da + comune, appoggio + i);
        }
        i = j;
    }
}

} // namespace

void TChiaviElenco::riserva(std::size_t righe, std::size_t n) {
    byte.reserve(n + 8);
    inizio.reserve(righe);
    lunghezza.reserve(righe);
}

void TChiaviElenco::aggiungiPezzo(QStringView pezzo) {
    const std::size_t prima = byte.size();
    byte.resize(prima + 3 * std::size_t(pezzo.size()));
    unsigned char* fine = chiaveIn(byte.data() + prima, pezzo);
    byte.resize(std::size_t(fine - byte.data()));
}

void TChiaviElenco::chiudiChiave() {
    inizio.push_back(aperta);
    lunghezza.push_back(byte.size() - aperta);
    aperta = byte.size();
}

void TChiaviElenco::aggiungiByte(const unsigned char* dati, std::size_t n) {
    byte.insert(byte.end(), dati, dati + n);
    chiudiChiave();
}

void TChiaviElenco::aggiungi(QStringView testo) {
    aggiungiPezzo(testo);
    chiudiChiave();
}

std::vector<qsizetype> TChiaviElenco::ordine() {
    const std::size_t n = size();
    std::vector<qsizetype> ordinate(n);
    for (std::size_t i = 0; i < n; ++i)
        ordinate[i] = qsizetype(i);
    if (n < 2)
        return ordinate;
    byte.resize(aperta);
    byte.insert(byte.end(), 8, 0); // slack for the word reads at the end of the last key
    if (n > std::size_t(std::numeric_limits<quint32>::max())) {
        std::stable_sort(ordinate.begin(), ordinate.end(), [&](qsizetype a, qsizetype b) {
            const unsigned char* x = byte.data() + inizio[std::size_t(a)];
            const unsigned char* y = byte.data() + inizio[std::size_t(b)];
            return std::lexicographical_compare(x, x + lunghezza[std::size_t(a)], y,
                                                y + lunghezza[std::size_t(b)]);
        });
    } else {
        std::vector<Voce> voci(n);
        for (std::size_t i = 0; i < n; ++i)
            voci[i].indice = quint32(i);
        std::vector<Voce> riserva(n);
        ordinaDa(Chiavi{byte, inizio, lunghezza}, voci.data(), n, 0, riserva.data());
        for (std::size_t k = 0; k < n; ++k)
            ordinate[k] = voci[k].indice;
    }
    byte.resize(aperta);
    return ordinate;
}

std::vector<qsizetype> ordineRighe(const QStringList& righe) {
    TChiaviElenco chiavi;
    std::size_t stima = 0;
    for (const QString& r : righe)
        stima += std::size_t(r.size()) + 2; // the euro sign of a list line takes two more
    chiavi.riserva(std::size_t(righe.size()), stima);
    for (const QString& r : righe)
        chiavi.aggiungi(r);
    return chiavi.ordine();
}

namespace {

template <class T> void riordina(QList<T>& valori, const std::vector<qsizetype>& ordinate) {
    QList<T> nuovi;
    nuovi.reserve(valori.size());
    for (const qsizetype i : ordinate)
        nuovi.append(std::move(valori[i]));
    valori = std::move(nuovi);
}

} // namespace

void ordinaElenco(QStringList& righe) {
    if (righe.size() < 2)
        return;
    riordina(righe, ordineRighe(righe));
}

void ordinaElenco(RigheElenco& elenco) {
    Q_ASSERT(elenco.righe.size() == elenco.record.size());
    if (elenco.size() < 2)
        return;
    const std::vector<qsizetype> ordinate = ordineRighe(elenco.righe);
    riordina(elenco.righe, ordinate);
    riordina(elenco.record, ordinate);
}
