#include "search/Elenco.h"

#include "storage/Archivio.h"
#include "storage/Testo.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The scans below work on the stored bytes wherever the rules allow it: a whole catalogue is read for
// every search, and decoding each field into a string first costs more than reading the file.

namespace {

constexpr char16_t minuscola(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// A column of the list line: the text cut or padded with blanks to its width.
char16_t* colonna(char16_t* out, TScheda::Byte p, int larghezza) {
    const int n = std::min(p.n, larghezza);
    int i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time while they are below 0x80, which read as the same code.
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.dati + i));
        if (_mm_movemask_epi8(b) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(b, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(b, _mm_setzero_si128()));
    }
#endif
    for (; i < n; ++i)
        out[i] = Testo::carattereCp1252(p.dati[i]);
    std::fill(out + n, out + larghezza, u' ');
    return out + larghezza;
}

template <std::size_t N> char16_t* letterale(char16_t* out, const char16_t (&testo)[N]) {
    std::memcpy(out, testo, (N - 1) * sizeof(char16_t));
    return out + (N - 1);
}

// Writes the list line of the fields into out, which has room for LarghezzaFissaRiga + the value's
// length.
void rigaIn(const CampiRiga& c, char16_t* out) {
    char16_t* o = out;
    o = colonna(o, c.titolo, 40);
    o = letterale(o, u"  Gruppo: ");
    o = colonna(o, c.gruppo, 30);
    o = letterale(o, u"  Luogo: ");
    o = colonna(o, c.luogo, 40);
    o = letterale(o, u"  Anno: ");
    o = colonna(o, c.anno, 4);
    o = letterale(o, u"  € ");
    colonna(o, c.valore, c.valore.n);
}

QStringView senzaSpazi(QStringView s) {
    qsizetype inizio = 0, fine = s.size();
    while (inizio < fine && Testo::eSpazio(s[inizio]))
        ++inizio;
    while (fine > inizio && Testo::eSpazio(s[fine - 1]))
        --fine;
    return s.mid(inizio, fine - inizio);
}

// The first position from `da` where the first two characters of a match may start: c0 (and c1 at the
// next position, when due) or their upper-case twins when they are a-z.
qsizetype candidato(const char16_t* t, qsizetype da, qsizetype fine, char16_t c0, char16_t c1, bool due) {
    auto lettera = [](char16_t c) { return c >= u'a' && c <= u'z'; };
    auto uguale = [&](char16_t x, char16_t c) { return x == c || (lettera(c) && x == c - 32); };
    qsizetype i = da;
#ifdef __SSE2__
    // Eight positions at a time: a letter is compared with the 0x20 bit set, which folds A-Z onto a-z
    // and nothing else onto a letter. The second character is read one position on, inside the text
    // since a match of two or more characters ends at fine or later.
    const __m128i k0 = _mm_set1_epi16(short(c0)), p0 = _mm_set1_epi16(lettera(c0) ? 0x20 : 0);
    const __m128i k1 = _mm_set1_epi16(short(c1)), p1 = _mm_set1_epi16(lettera(c1) ? 0x20 : 0);
    for (; i + 8 <= fine; i += 8) {
        const auto* p = reinterpret_cast<const __m128i*>(t + i);
        __m128i uguali = _mm_cmpeq_epi16(_mm_or_si128(_mm_loadu_si128(p), p0), k0);
        if (due)
            uguali = _mm_and_si128(
                uguali,
                _mm_cmpeq_epi16(
                    _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 1)), p1), k1));
        const int maschera = _mm_movemask_epi8(uguali);
        if (maschera != 0)
            return i + std::countr_zero(unsigned(maschera)) / 2;
    }
#endif
    for (; i < fine; ++i)
        if (uguale(t[i], c0) && (!due || uguale(t[i + 1], c1)))
            return i;
    return -1;
}

} // namespace

// Fields are short: a plain loop beats a library search, whose setup costs more than the search
// itself. A whole list line is long enough for sixteen positions at a time to pay.
bool contieneByteAZ(const unsigned char* testo, int n, const QByteArray& termine) {
    const auto* k = reinterpret_cast<const unsigned char*>(termine.constData());
    const int m = int(termine.size());
    if (m == 0)
        return false;
    auto daQui = [&](int i) {
        int j = 0;
        while (j < m && minuscolaByte(testo[i + j]) == k[j])
            ++j;
        return j == m;
    };
    int i = 0;
#ifdef __SSE2__
    // Candidates for the first two bytes: a letter is compared with its 0x20 bit set, which folds A-Z
    // onto a-z and no other byte onto a letter. The second byte is read one position on, inside the
    // text as long as sixteen more follow.
    if (m >= 2) {
        auto lettera = [](unsigned char c) { return c >= 'a' && c <= 'z'; };
        const __m128i k0 = _mm_set1_epi8(char(k[0])), p0 = _mm_set1_epi8(lettera(k[0]) ? 0x20 : 0);
        const __m128i k1 = _mm_set1_epi8(char(k[1])), p1 = _mm_set1_epi8(lettera(k[1]) ? 0x20 : 0);
        for (; i + 17 <= n && i + m <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(testo + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(testo + i + 1));
            unsigned maschera = unsigned(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmpeq_epi8(_mm_or_si128(a, p0), k0), _mm_cmpeq_epi8(_mm_or_si128(b, p1), k1))));
            while (maschera != 0) {
                const int p = i + std::countr_zero(maschera);
                if (p + m <= n && daQui(p))
                    return true;
                maschera &= maschera - 1;
            }
        }
    }
#endif
    for (; i + m <= n; ++i)
        if (minuscolaByte(testo[i]) == k[0] && daQui(i))
            return true;
    return false;
}

CampiRiga campiRiga(const TScheda& r) {
    return {r.byteTagliati(Campo::Titolo), r.byteTagliati(Campo::Tipologia), r.byteTagliati(Campo::Editore),
            r.byteTagliati(Campo::Anno), r.byteTagliati(Campo::Valore)};
}

QString rigaDaCampi(const CampiRiga& c) {
    QString riga(LarghezzaFissaRiga + c.valore.n, Qt::Uninitialized);
    rigaIn(c, reinterpret_cast<char16_t*>(riga.data()));
    return riga;
}

QString subRigaElenco(const TScheda& r) {
    return rigaDaCampi(campiRiga(r));
}

int rigaCp1252(const CampiRiga& c, unsigned char* out) {
    auto colonnaByte = [&out](TScheda::Byte p, int larghezza) {
        const int n = std::min(p.n, larghezza);
        std::memcpy(out, p.dati, std::size_t(n));
        std::memset(out + n, ' ', std::size_t(larghezza - n));
        out += larghezza;
    };
    auto letteraleByte = [&out](const char* t, int n) {
        std::memcpy(out, t, std::size_t(n));
        out += n;
    };
    unsigned char* inizio = out;
    colonnaByte(c.titolo, 40);
    letteraleByte("  Gruppo: ", 10);
    colonnaByte(c.gruppo, 30);
    letteraleByte("  Luogo: ", 9);
    colonnaByte(c.luogo, 40);
    letteraleByte("  Anno: ", 8);
    colonnaByte(c.anno, 4);
    letteraleByte("  \x80 ", 4); // the euro sign's byte
    colonnaByte(c.valore, c.valore.n);
    return int(out - inizio);
}

bool contieneAZ(QStringView testo, QStringView termine) {
    const qsizetype n = testo.size(), m = termine.size();
    if (m == 0 || m > n)
        return false;
    const auto* t = reinterpret_cast<const char16_t*>(testo.data());
    const auto* k = reinterpret_cast<const char16_t*>(termine.data());
    for (qsizetype j = 0; j < m; ++j)
        if (k[j] >= u'A' && k[j] <= u'Z') // no folded character is an upper-case one
            return false;
    const bool due = m >= 2;
    // Folding on the fly: no copy of the text per record or per list line.
    for (qsizetype i = 0; (i = candidato(t, i, n - m + 1, k[0], due ? k[1] : 0, due)) >= 0; ++i) {
        qsizetype j = due ? 2 : 1;
        while (j < m && minuscola(t[i + j]) == k[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

TRicerca::TRicerca(const QList<FiltroRicerca>& filtri) {
    for (const auto& f : filtri) {
        if (Testo::taglia(f.testo).isEmpty())
            continue;
        ++compilati;
        // A field holds Windows-1252 bytes and both sides are lowered A-Z only, so the lowered filter is
        // looked for as bytes in the field's bytes with A-Z lowered. A character that no byte reads as
        // can never be in a field: such a filter matches no card.
        QByteArray byte;
        if (!byteDelTermine(Testo::minuscoleAZ(f.testo), byte))
            impossibile = true;
        cercati.push_back({f.campo, std::move(byte)});
    }
}

bool TRicerca::corrisponde(const TScheda& r) const {
    if (impossibile)
        return false;
    for (const auto& f : cercati)
        if (!contieneByteAZ(reinterpret_cast<const unsigned char*>(r.datiCampo(f.campo)),
                            r.lunghezza(f.campo), f.byte))
            return false;
    return true;
}

std::vector<Campo> TRicerca::campiLetti() const {
    std::vector<Campo> campi;
    for (const auto& f : cercati)
        campi.push_back(f.campo);
    return campi;
}

bool eInVendita(const TScheda& r) {
    const TScheda::Byte p = r.byteTagliati(Campo::InVendita);
    return !(p.n == 2 && p.dati[0] == 'N' && p.dati[1] == 'o');
}

bool byteDelTermine(QStringView testo, QByteArray& byte) {
    byte.clear();
    byte.reserve(testo.size());
    for (const QChar c : testo) {
        const int b = Testo::byteCp1252(c.unicode());
        if (b < 0)
            return false;
        byte.append(char(b));
    }
    return true;
}

InizioTrova inizioTrova(int n, int selezione, const QString& testoTrova, QString& ultimoTermine) {
    if (selezione < 0 || selezione >= n)
        selezione = 0;
    QString termine = Testo::minuscoleAZ(testoTrova);
    // The same term continues after the selected line; a new one starts again from the top.
    const int primo = termine == ultimoTermine ? (selezione + 1) % n : 0;
    ultimoTermine = termine;
    return {selezione, primo, std::move(termine)};
}

int subTrovaInElenco(const QStringList& righe, int selezione, const QString& testoTrova,
                     QString& ultimoTermine) {
    const int n = int(righe.size());
    if (n == 0)
        return -1;
    const auto [scelta, primo, termine] = inizioTrova(n, selezione, testoTrova, ultimoTermine);
    for (int k = 0; k < n; ++k) {
        const int i = (primo + k) % n;
#ifdef __GNUC__
        // The lines lie wherever they were made, not in list order: ask for the next ones early.
        __builtin_prefetch(righe[(i + 4) % n].constData());
#endif
        if (contieneAZ(righe[i], termine))
            return i;
    }
    return scelta;
}

void raccogliRighe(TArchivio& archivio, const std::function<bool(const TScheda&)>& accetta,
                   RigheElenco& elenco) {
    while (!archivio.FineArchivio()) {
        const qint64 record = archivio.Posizione();
        const TScheda& r = archivio.LeggiVista();
        if (accetta(r))
            elenco.aggiungi(subRigaElenco(r), record);
    }
}

void schedeConRiga(TArchivio& archivio, const QString& riga,
                   const std::function<void(const TScheda&, qint64)>& consegna) {
    const QString cercata = Testo::taglia(riga);
    char16_t buffer[LarghezzaMassimaRiga];
    // The lines are compared on the fields they show; a card whose line is equal is read whole.
    archivio.LeggiSoloCampi({Campo::Titolo, Campo::Tipologia, Campo::Editore, Campo::Anno, Campo::Valore});
    TScheda intera;
    while (!archivio.FineArchivio()) {
        const TScheda& r = archivio.LeggiVista();
        // A card with a name has a line that starts with it: most cards differ there already.
        const TScheda::Byte titolo = r.byteTagliati(Campo::Titolo);
        if (titolo.n > 0) {
            const int k = std::min(titolo.n, 40);
            if (cercata.size() < k)
                continue;
            const char16_t* c = reinterpret_cast<const char16_t*>(cercata.constData());
            int i = 0;
            while (i < k && Testo::carattereCp1252(titolo.dati[i]) == c[i])
                ++i;
            if (i < k)
                continue;
        }
        const CampiRiga c = campiRiga(r);
        rigaIn(c, buffer);
        if (senzaSpazi(QStringView(buffer, LarghezzaFissaRiga + c.valore.n)) == cercata) {
            archivio.LeggiIntera(archivio.Posizione() - 1, intera);
            consegna(intera, archivio.Posizione());
        }
    }
    archivio.LeggiSoloCampi({});
}
