/*
 * Parses the free GPS text of a card into signed latitude and longitude, and writes a pair back in
 * one fixed form. LeggiCoordinate normalises the text and matches it against two regular
 * expressions that each capture two numbers. It hands each number's six groups to parte, which
 * builds a signed value and a hemisphere letter. The pair is then ordered by its letters and
 * range-checked.
 */
#include "Gps.h"

#include <QRegularExpression>

#include <cmath>

namespace {

struct Parte {
    double valore;
    QChar emisfero; // N, S, E, W or none
};

// Groups from base: letter before, sign, degrees, minutes, seconds, letter after. A number is
// rejected if it has letters on both sides, minutes or seconds of 60 or more, or seconds without
// minutes. 45°27'30"N gives 45 + 27/60 + 30/3600 = 45.45833.
std::optional<Parte> parte(const QRegularExpressionMatch& m, int base) {
    const QString prima = m.captured(base), segno = m.captured(base + 1), dopo = m.captured(base + 5);
    if (!prima.isEmpty() && !dopo.isEmpty())
        return std::nullopt;
    const double g = m.captured(base + 2).toDouble();
    const QString min = m.captured(base + 3), sec = m.captured(base + 4);
    const double mi = min.isEmpty() ? 0 : min.toDouble(), se = sec.isEmpty() ? 0 : sec.toDouble();
    if (mi >= 60 || se >= 60 || (!sec.isEmpty() && min.isEmpty()))
        return std::nullopt;
    double v = g + mi / 60 + se / 3600;
    if (segno == u"-")
        v = -v;
    QChar e = !prima.isEmpty() ? prima[0] : !dopo.isEmpty() ? dopo[0] : QChar();
    if (e == u'O')
        e = u'W';
    // S or W makes the value negative, but a minus sign together with S or W still gives one
    // negative value, not a positive one.
    if (e == u'S' || e == u'W')
        v = segno == u"-" ? v : -v;
    return Parte{v, e};
}

} // namespace

std::optional<TCoordinate> LeggiCoordinate(const QString& testo) {
    QString s = testo.toUpper();
    // Typographic primes and quotes, and two apostrophes for seconds.
    for (QChar c : {QChar(0x2032), QChar(0x2019), QChar(0x00B4), QChar(0x2018)})
        s.replace(c, u'\'');
    for (QChar c : {QChar(0x2033), QChar(0x201C), QChar(0x201D)})
        s.replace(c, u'"');
    // Done after the typographic primes became apostrophes, so two typographic primes also turn
    // into one double quote.
    s.replace(QStringLiteral("''"), QStringLiteral("\""));
    s.replace(QChar(0x00BA), QChar(0x00B0)); // the ordinal sign written for a degree sign
    // Decimal commas only when no point is used: "45,4642 9,1900".
    if (!s.contains(u'.')) {
        static const QRegularExpression virgola(QStringLiteral("(\\d),(\\d)"));
        // "45,9" written without a blank becomes the single number 45.9, which then matches
        // neither form.
        s.replace(virgola, QStringLiteral("\\1.\\2"));
    }
    // An altitude after the pair: ", 200 m", " 200m s.l.m.".
    static const QRegularExpression quota(QStringLiteral("[,;]?\\s*[+-]?\\d+(?:\\.\\d+)?\\s*M\\b.*$"));
    // Removes everything from the altitude number to the end of the text, so anything written
    // after an altitude is dropped as well.
    s.remove(quota);

    // Letters after the numbers ("45 N, 9 E"), else before them ("N 45 E 9"): tried in that order, as
    // a letter between the two numbers may close the first or open the second.
    const auto uno = [](bool dopo) {
        // Every number has six groups; the letter-before form puts an empty "()" where the
        // trailing letter would be, so the second number's groups start at 7 in both forms.
        return QStringLiteral("([NSEWO])?\\s*([+-])?\\s*(\\d{1,3}(?:\\.\\d+)?)\\s*(?:°\\s*)?"
                              "(?:(\\d{1,2}(?:\\.\\d+)?)\\s*'\\s*)?(?:(\\d{1,2}(?:\\.\\d+)?)\\s*\"\\s*)?") +
               (dopo ? QStringLiteral("([NSEWO])?") : QStringLiteral("()"));
    };
    const auto coppia = [&](bool dopo) {
        // Between the numbers: a comma, semicolon or slash, or blanks, or nothing at all when the
        // first number ends in a letter, prime, quote or degree sign.
        return QRegularExpression(QStringLiteral("^\\s*") + uno(dopo) +
                                  QStringLiteral("(?:\\s*[,;/]\\s*|\\s+|(?<=[NSEWO'\"°]))") + uno(dopo) +
                                  QStringLiteral("\\s*$"));
    };
    // Built once on the first call and reused.
    static const QRegularExpression forme[] = {coppia(true), coppia(false)};
    std::optional<Parte> a, b;
    for (const auto& forma : forme) {
        const auto m = forma.match(s);
        if (!m.hasMatch())
            continue;
        // a and b are reassigned for each form, so a match whose parts fail falls through to the
        // letter-before form.
        a = parte(m, 1);
        b = parte(m, 7);
        if (a && b)
            break;
    }
    if (!a || !b)
        return std::nullopt;
    const auto latitudine = [](QChar e) { return e == u'N' || e == u'S'; };
    const auto longitudine = [](QChar e) { return e == u'E' || e == u'W'; };
    Parte lat = *a, lon = *b;
    // A first number marked E or W, or a second marked N or S, means the pair was written
    // longitude first: "9 E 45 N" is swapped to 45, 9.
    if (longitudine(a->emisfero) || latitudine(b->emisfero))
        std::swap(lat, lon);
    // After any swap, each letter must fit its axis: "45 N 9 S" fails because S is no longitude
    // letter. Numbers without letters stay latitude first.
    if ((!lat.emisfero.isNull() && !latitudine(lat.emisfero)) ||
        (!lon.emisfero.isNull() && !longitudine(lon.emisfero)))
        return std::nullopt;
    if (std::abs(lat.valore) > 90 || std::abs(lon.valore) > 180)
        return std::nullopt;
    return TCoordinate{lat.valore, lon.valore};
}

QString ScriviCoordinate(const TCoordinate& c) {
    // Five decimals, with a hemisphere letter in place of the sign; zero gets N or E. -33.86,
    // 151.2 gives "33.86000 S, 151.20000 E".
    return QStringLiteral("%1 %2, %3 %4")
        .arg(std::abs(c.latitudine), 0, 'f', 5)
        .arg(QChar(c.latitudine < 0 ? u'S' : u'N'))
        .arg(std::abs(c.longitudine), 0, 'f', 5)
        .arg(QChar(c.longitudine < 0 ? u'W' : u'E'));
}
