#include "Tabella.h"

#include "storage/Testo.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

bool tuttaVuota(const QStringList& r) {
    return std::all_of(r.begin(), r.end(), [](const QString& c) { return Testo::taglia(c).isEmpty(); });
}

bool eFormula(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// An apostrophe run followed by a formula character: the shape proteggi gives, so it is protected again.
bool sembraFormula(const QString& v) {
    qsizetype i = 0;
    while (i < v.size() && v[i] == u'\'')
        ++i;
    return i < v.size() && eFormula(v[i]);
}

} // namespace

namespace Csv {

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
    if (righe < MassimoRighe)
        chiudiRiga();
    // The best separator appears on every line the same number of times; failing that, most often.
    int migliore = -1;
    long punti = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (conti[k].isEmpty() || conti[k].front() == 0)
            continue;
        const bool costante =
            std::all_of(conti[k].begin(), conti[k].end(), [&](int n) { return n == conti[k].front(); });
        const long p = long(conti[k].front()) + (costante ? 100000L : 0L);
        if (p > punti) {
            punti = p;
            migliore = int(k);
        }
    }
    return migliore < 0 ? QChar(u',') : QChar(candidati[std::size_t(migliore)]);
}

QList<QStringList> righe(const QString& testo, QChar sep) {
    QList<QStringList> risultato;
    QStringList corrente;
    QString cella;
    bool citato = false, eraCitata = false;
    const auto chiudiCella = [&] {
        corrente.append(cella);
        cella.clear();
        eraCitata = false;
    };
    const auto chiudiRiga = [&] {
        chiudiCella();
        if (!tuttaVuota(corrente))
            risultato.append(corrente);
        corrente.clear();
    };
    const qsizetype n = testo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        if (citato) {
            if (c == u'"') {
                if (i + 1 < n && testo[i + 1] == u'"') {
                    cella.append(u'"');
                    ++i;
                } else
                    citato = false;
            } else
                cella.append(c);
        } else if (c == u'"' && cella.isEmpty() && !eraCitata) {
            citato = eraCitata = true;
        } else if (c == sep) {
            chiudiCella();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && testo[i + 1] == u'\n')
                ++i;
            chiudiRiga();
        } else
            cella.append(c); // also text after a closing quote: kept, as spreadsheets do
    }
    if (!cella.isEmpty() || !corrente.isEmpty() || eraCitata)
        chiudiRiga();
    return risultato;
}

QString proteggi(const QString& valore) {
    return sembraFormula(valore) ? u'\'' + valore : valore;
}

QString togliProtezione(const QString& valore) {
    return valore.startsWith(u'\'') && sembraFormula(valore) ? valore.mid(1) : valore;
}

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

bool EEsportazioneHtml(const QByteArray& dati) {
    const QByteArray inizio = dati.left(4096).toLower();
    return inizio.contains("<html") && inizio.contains("<table");
}

QList<QStringList> RigheHtml(const QByteArray& dati) {
    // The export's cells are written as they stand: everything between a cell's opening tag and the
    // next "</td>" is the value, "<" and "&" included.
    QList<QStringList> risultato;
    const QByteArray minuscolo = dati.toLower();
    qsizetype pos = minuscolo.indexOf("<table");
    while (pos >= 0) {
        const qsizetype tr = minuscolo.indexOf("<tr", pos);
        if (tr < 0)
            break;
        const qsizetype fineTr = minuscolo.indexOf("</tr>", tr);
        const qsizetype limite = fineTr < 0 ? minuscolo.size() : fineTr;
        QStringList riga;
        qsizetype td = minuscolo.indexOf("<td", tr);
        while (td >= 0 && td < limite) {
            const qsizetype apre = minuscolo.indexOf('>', td);
            if (apre < 0 || apre >= limite)
                break;
            qsizetype chiude = minuscolo.indexOf("</td>", apre);
            if (chiude < 0 || chiude > limite)
                chiude = limite;
            riga.append(Testo::daCp1252(dati.constData() + apre + 1, int(chiude - apre - 1)));
            td = minuscolo.indexOf("<td", chiude);
        }
        if (!tuttaVuota(riga))
            risultato.append(riga);
        if (fineTr < 0)
            break;
        pos = fineTr + 5;
    }
    return risultato;
}

TTabella LeggiTabella(const QByteArray& dati) {
    QList<QStringList> tutte;
    if (EEsportazioneHtml(dati))
        tutte = RigheHtml(dati);
    else {
        const QString testo = Csv::decodifica(dati);
        tutte = Csv::righe(testo, Csv::separatore(testo));
    }
    TTabella t;
    if (!tutte.isEmpty()) {
        t.intestazione = tutte.takeFirst();
        t.righe = std::move(tutte);
    }
    return t;
}
