/*
 * Reads tables, either CSV text in UTF-8 or CP1252 or the program's own HTML table export, one row
 * at a time, and writes CSV rows with formula protection. TLettoreTabella looks at the first 4096
 * bytes of a file or byte array. An HTML export is loaded whole and walked tag by tag. Otherwise
 * the encoding comes from a UTF-8 scan of the whole stream (skipped when a BOM is present), the
 * separator is guessed from a sample, and a Csv::Lettore is fed one decoded chunk at a time; its
 * members carry open quotes and a pending CR across chunk boundaries. Rows made only of whitespace
 * are dropped on every path.
 */
#include "Tabella.h"

#include "storage/FileSicuro.h"
#include "storage/Testo.h"

#include <QBuffer>
#include <QFile>

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

// True when every cell is whitespace only; a list with no cells is also true, because all_of holds
// on an empty range.
bool tuttaVuota(const QStringList& r) {
    return std::all_of(r.begin(), r.end(), [](const QString& c) {
        return std::all_of(c.begin(), c.end(), [](QChar ch) { return Testo::eSpazio(ch); });
    });
}

// Characters a spreadsheet may treat as the start of a formula; tab and CR are included.
bool eFormula(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// An apostrophe run followed by a formula character: the shape proteggi gives, so it is protected again.
bool sembraFormula(QStringView v) {
    // Examples: "'=A1" skips one apostrophe and finds '=' (true); "'abc" and "" are false.
    qsizetype i = 0;
    while (i < v.size() && v[i] == u'\'')
        ++i;
    return i < v.size() && eFormula(v[i]);
}

} // namespace

namespace Csv {

// With a BOM the bytes are taken as UTF-8. Otherwise a strict decode is tried, and any error sends
// the whole input to CP1252.
QString decodifica(const QByteArray& dati) {
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    if (dati.startsWith(bom))
        return QString::fromUtf8(dati.constData() + 3, dati.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8(dati);
    if (!utf8.hasError())
        return testo;
    return Testo::daCp1252(dati);
}

QChar separatore(const QString& testo) {
    static constexpr std::array<char16_t, 3> candidati = {u'\t', u';', u','};
    // Counts per line, outside quotes, over the first lines only.
    constexpr int MassimoRighe = 10;
    std::array<QList<int>, 3> conti;
    std::array<int, 3> corrente{};
    bool citato = false;
    int righe = 0;
    // A line is recorded only if it holds some candidate, but the first line is always recorded,
    // so front() is the first line's count.
    const auto chiudiRiga = [&] {
        if (std::any_of(corrente.begin(), corrente.end(), [](int n) { return n > 0; }) || righe == 0)
            for (std::size_t k = 0; k < 3; ++k)
                conti[k].append(corrente[k]);
        corrente = {};
        ++righe;
    };
    for (qsizetype i = 0; i < testo.size() && righe < MassimoRighe; ++i) {
        const QChar c = testo[i];
        if (c == u'"')
            citato = !citato;
        else if (!citato && (c == u'\n' || c == u'\r')) {
            if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
                ++i;
            chiudiRiga();
        } else if (!citato)
            for (std::size_t k = 0; k < 3; ++k)
                if (c == candidati[k])
                    ++corrente[k];
    }
    // Closes a last line that has no line break, unless ten lines were already taken.
    if (righe < MassimoRighe)
        chiudiRiga();
    // The best separator appears on every line the same number of times; failing that, most often.
    int migliore = -1;
    long punti = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        // A candidate missing from the first line is never chosen.
        if (conti[k].isEmpty() || conti[k].front() == 0)
            continue;
        const bool costante =
            std::all_of(conti[k].begin(), conti[k].end(), [&](int n) { return n == conti[k].front(); });
        // The constant bonus outranks any count. For lines "a;b,c" and "d;e": ';' scores 100001
        // and ',' scores 1. On a tie the strict > keeps the earlier candidate: tab, then ';', then
        // ','.
        const long p = long(conti[k].front()) + (costante ? 100000L : 0L);
        if (p > punti) {
            punti = p;
            migliore = int(k);
        }
    }
    return migliore < 0 ? QChar(u',') : QChar(candidati[std::size_t(migliore)]);
}

// Resumable across chunks: returns true with a completed non-blank row, or false once pos reaches
// the end of testo, keeping the partial cell and row in members for the next call.
bool Lettore::avanza(const QString& testo, qsizetype& pos, QStringList& riga) {
    const qsizetype n = testo.size();
    const QChar* d = testo.constData();
    while (pos < n) {
        const QChar c = d[pos++];
        // The LF of a CRLF pair, even one at the start of the next chunk, is swallowed instead of
        // ending another row.
        if (dopoCr) {
            dopoCr = false;
            if (c == u'\n')
                continue;
        }
        // A quote seen inside quotes: a second quote makes a literal one ("a""b" gives a"b);
        // anything else closes quoting and c is handled below.
        if (virgoletta) {
            virgoletta = false;
            if (c == u'"') {
                cella.append(u'"');
                continue;
            }
            citato = false; // the quote closed the cell's quoted part: c is read outside quotes
        } else if (citato) {
            if (c == u'"')
                virgoletta = true;
            else {
                // The run up to the next quote in one go.
                qsizetype j = pos;
                while (j < n && d[j] != u'"')
                    ++j;
                cella.append(d + pos - 1, j - pos + 1);
                pos = j;
            }
            continue;
        }
        // A quote opens quoting only at a cell's start.
        if (c == u'"' && inizioCella) {
            citato = eraCitata = true;
            inizioCella = false;
        } else if (c == sep) {
            corrente.append(std::move(cella));
            cella = QString();
            eraCitata = false;
            inizioCella = true;
        } else if (c == u'\n' || c == u'\r') {
            // The CR is remembered so a following LF is skipped.
            dopoCr = c == u'\r';
            if (chiudiRiga(riga))
                return true;
        } else {
            // The run up to the cell's end in one go; a quote inside it is text, as is text after a
            // closing quote (kept, as spreadsheets do).
            qsizetype j = pos;
            while (j < n && d[j] != sep && d[j] != u'\n' && d[j] != u'\r')
                ++j;
            cella.append(d + pos - 1, j - pos + 1);
            pos = j;
            inizioCella = false;
        }
    }
    return false;
}

// Called once the input is exhausted, to give the row left without a final line break.
bool Lettore::chiudi(QStringList& riga) {
    // An unterminated quote keeps the rest of the file in its cell.
    virgoletta = citato = false;
    dopoCr = false;
    // Nothing pending, so no row.
    if (cella.isEmpty() && corrente.isEmpty() && !eraCitata)
        return false;
    return chiudiRiga(riga);
}

// Appends the last cell and resets the cell state. A blank row is discarded and false is returned,
// so avanza keeps scanning.
bool Lettore::chiudiRiga(QStringList& riga) {
    corrente.append(std::move(cella));
    cella = QString();
    eraCitata = false;
    inizioCella = true;
    if (tuttaVuota(corrente)) {
        corrente.clear();
        return false;
    }
    riga = std::move(corrente);
    corrente = QStringList();
    return true;
}

// Parses a whole text held in memory in one pass, with the given separator.
QList<QStringList> righe(const QString& testo, QChar sep) {
    QList<QStringList> risultato;
    Lettore l(sep);
    qsizetype pos = 0;
    QStringList r;
    while (l.avanza(testo, pos, r))
        risultato.append(r);
    if (l.chiudi(r))
        risultato.append(r);
    return risultato;
}

// Example: "=SUM(A1)" becomes "'=SUM(A1)" and "'=x" becomes "''=x", so togliProtezione gives back
// each input.
QString proteggi(const QString& valore) {
    return sembraFormula(valore) ? u'\'' + valore : valore;
}

QString togliProtezione(const QString& valore) {
    return togliProtezione(QStringView(valore)).toString();
}

// Removes exactly one apostrophe, and only when the rest still looks like a formula; "'abc" is
// left as it is.
QStringView togliProtezione(QStringView valore) {
    return valore.startsWith(u'\'') && sembraFormula(valore) ? valore.sliced(1) : valore;
}

// A cell holding the separator, a quote, CR or LF is quoted with its quotes doubled: a"b becomes
// "a""b". Each row ends with CRLF.
QString riga(const QStringList& celle, QChar sep) {
    QString r;
    for (qsizetype i = 0; i < celle.size(); ++i) {
        if (i > 0)
            r.append(sep);
        const QString& c = celle[i];
        if (c.contains(sep) || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r')) {
            QString q = c;
            q.replace(u'"', QStringLiteral("\"\""));
            r.append(u'"' + q + u'"');
        } else
            r.append(c);
    }
    r.append(QStringLiteral("\r\n"));
    return r;
}

} // namespace Csv

// Case-insensitive check of the first 4096 bytes for both "<html" and "<table".
bool EEsportazioneHtml(const QByteArray& dati) {
    const QByteArray inizio = dati.left(4096).toLower();
    return inizio.contains("<html") && inizio.contains("<table");
}

namespace {

// A UTF-8 check of the whole stream, read a piece at a time: the same sequences the decoder accepts
// (no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off at the end).
bool utf8Valido(QIODevice& d, qint64 pezzo) {
    // The buffer is capped at 1 MiB. restano, minimo and massimo persist across reads, so a
    // sequence split between pieces is checked correctly.
    QByteArray b(int(std::min<qint64>(pezzo, 1 << 20)), Qt::Uninitialized);
    int restano = 0;                             // continuation bytes still expected
    unsigned char minimo = 0x80, massimo = 0xBF; // range of the next continuation byte
    for (;;) {
        const qint64 n = d.read(b.data(), b.size());
        if (n < 0)
            return false;
        // A stream that ends partway through a sequence is invalid.
        if (n == 0)
            return restano == 0;
        const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
        for (qint64 i = 0; i < n; ++i) {
            const unsigned char c = p[i];
            if (restano > 0) {
                if (c < minimo || c > massimo)
                    return false;
                minimo = 0x80;
                massimo = 0xBF;
                --restano;
            } else if (c < 0x80)
                continue;
            else if (c >= 0xC2 && c <= 0xDF)
                restano = 1;
            else if (c >= 0xE0 && c <= 0xEF) {
                restano = 2;
                // The narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED)
                // and code points above U+10FFFF (F4). Lead bytes C0, C1 and F5 to FF, and stray
                // continuation bytes, fall to the final else.
                if (c == 0xE0)
                    minimo = 0xA0;
                else if (c == 0xED)
                    massimo = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                restano = 3;
                if (c == 0xF0)
                    minimo = 0x90;
                else if (c == 0xF4)
                    massimo = 0x8F;
            } else
                return false;
        }
    }
}

} // namespace

TLettoreTabella::TLettoreTabella() = default;
TLettoreTabella::~TLettoreTabella() = default;

bool TLettoreTabella::apri(const QString& percorso) {
    // The reader takes the device only after the file has opened.
    auto f = std::make_unique<QFile>();
    if (!ApriFileRegolare(*f, percorso, Collegamenti::Segui))
        return false;
    dispositivo = std::move(f);
    return inizia();
}

bool TLettoreTabella::apri(const QByteArray& bytes) {
    auto b = std::make_unique<QBuffer>();
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    dispositivo = std::move(b);
    return inizia();
}

bool TLettoreTabella::inizia() {
    const QByteArray inizio = dispositivo->peek(4096);
    if (EEsportazioneHtml(inizio)) {
        // minuscolo is used for tag searches and dati for values at the same offsets; lowercasing
        // keeps the length, so the offsets match.
        html = true;
        dati = dispositivo->readAll();
        minuscolo = dati.toLower();
        posHtml = minuscolo.indexOf("<table");
    } else {
        static const QByteArray bom("\xEF\xBB\xBF", 3);
        qint64 partenza = 0;
        // Starting at 3 keeps the BOM out of the first cell.
        if (inizio.startsWith(bom))
            partenza = 3;
        else
            utf8 = utf8Valido(*dispositivo, pezzo);
        // The validity scan read to the end, so the stream must be rewound.
        if (!dispositivo->seek(partenza)) {
            guasto = true;
            return false;
        }
        // The separator from the first lines.
        const QByteArray campione = dispositivo->peek(256 * 1024);
        const QChar sep = Csv::separatore(
            utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)(campione)
                 : Testo::daCp1252(campione));
        lettore = std::make_unique<Csv::Lettore>(sep);
        // A stateful decoder, so multi-byte sequences split between chunks decode correctly.
        decodificatore = QStringDecoder(QStringDecoder::Utf8);
    }
    // Reads the first row into testa. This fails when there is no row or a read error occurs.
    return prossima(testa) && !guasto;
}

// Replacing testo is safe for the parse because avanza returns false only after consuming all of
// it.
bool TLettoreTabella::riempi() {
    QByteArray b(int(pezzo), Qt::Uninitialized);
    const qint64 n = dispositivo->read(b.data(), pezzo);
    if (n < 0)
        guasto = true;
    if (n <= 0)
        return false;
    b.truncate(int(n));
    testo = utf8 ? decodificatore(b) : Testo::daCp1252(b);
    pos = 0;
    return true;
}

bool TLettoreTabella::prossima(QStringList& riga) {
    if (html)
        return prossimaHtml(riga);
    if (!lettore)
        return false;
    for (;;) {
        if (lettore->avanza(testo, pos, riga))
            return true;
        if (finito)
            return false;
        if (!riempi()) {
            finito = true;
            testo.clear();
            pos = 0;
            // finito makes later calls return false. chiudi gives back a last row that has no
            // final line break.
            return !guasto && lettore->chiudi(riga);
        }
    }
}

bool TLettoreTabella::prossimaHtml(QStringList& riga) {
    // The export's cells are written as they stand: everything between a cell's opening tag and the
    // next "</td>" is the value, "<" and "&" included.
    while (posHtml >= 0) {
        const qsizetype tr = minuscolo.indexOf("<tr", posHtml);
        if (tr < 0)
            break;
        const qsizetype fineTr = minuscolo.indexOf("</tr>", tr);
        // A row with no "</tr>" runs to the end of the data, and then the scan stops.
        const qsizetype limite = fineTr < 0 ? minuscolo.size() : fineTr;
        riga.clear();
        qsizetype td = minuscolo.indexOf("<td", tr);
        while (td >= 0 && td < limite) {
            const qsizetype apre = minuscolo.indexOf('>', td);
            if (apre < 0 || apre >= limite)
                break;
            qsizetype chiude = minuscolo.indexOf("</td>", apre);
            // A cell with no "</td>" ends at the row's limit.
            if (chiude < 0 || chiude > limite)
                chiude = limite;
            // Cell bytes are decoded as CP1252.
            riga.append(Testo::daCp1252(dati.constData() + apre + 1, int(chiude - apre - 1)));
            td = minuscolo.indexOf("<td", chiude);
        }
        posHtml = fineTr < 0 ? -1 : fineTr + 5;
        if (!tuttaVuota(riga))
            return true;
    }
    posHtml = -1;
    return false;
}

// Progress for a status display. For CSV the device position can run up to one chunk ahead of the
// rows returned.
qint64 TLettoreTabella::letti() const {
    if (html)
        return posHtml < 0 ? dati.size() : posHtml;
    return dispositivo ? dispositivo->pos() : 0;
}

qint64 TLettoreTabella::dimensione() const {
    if (html)
        return dati.size();
    return dispositivo ? dispositivo->size() : 0;
}

// An empty table comes back when opening fails or there is no first row.
TTabella LeggiTabella(const QByteArray& bytes) {
    TTabella t;
    TLettoreTabella l;
    if (!l.apri(bytes))
        return t;
    t.intestazione = l.intestazione();
    QStringList r;
    while (l.prossima(r))
        t.righe.append(r);
    return t;
}
