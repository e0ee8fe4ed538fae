/*
 * Builds and fills the printed list report. creaRiepilogoDati makes a landscape A4 template with a
 * grey title band, a data band holding one text box for all lines, and a grey footer. riempi sets
 * the title and the print-date line, puts the lines into the box, then sizes the box and its band
 * from the line count. lavoro turns a filled fresh template into a print job, and the stampa
 * overloads feed it lines by index through stampaRighe, which shows any std::exception as an error
 * message.
 */
#include "StampaElenco.h"

#include "report/Anteprima.h"
#include "report/Modello.h"
#include "search/ElencoCompatto.h"
#include "storage/Formato.h"
#include "ui/Messaggi.h"
#include "ui/Stampa.h"

#include <QLocale>
#include <QRegularExpression>

namespace StampaElenco {
namespace {

using Report::mm;

// The template's looks.
const QColor GrigioArdesia(112, 128, 144); // the standard "slate grey"
constexpr qreal AltezzaRiga = 12.822;      // units per list line
constexpr qreal StrisciaVuota = 10;        // units below the last line

// Makes a text box with its font, alignment and starting text, ready for a band to take over.
std::unique_ptr<Report::Testo> testo(const QString& nome, QRectF posizione, Report::Carattere c,
                                     Qt::Alignment allineamento, const QString& iniziale) {
    auto t = std::make_unique<Report::Testo>(nome, posizione);
    t->carattere = std::move(c);
    t->allineamento = allineamento;
    t->impostaTesto(iniziale);
    return t;
}

// The system's long time format without the time zone, which a printed time does not show.
QString ora(const QTime& t) {
    const QLocale sistema = QLocale::system();
    QString formato = sistema.timeFormat(QLocale::LongFormat);
    // Qt's 't' letters stand for the time zone. The pattern removes a whole run of them with the
    // spaces around it and puts one space back, so "HH:mm:ss t" becomes "HH:mm:ss " and, once
    // trimmed, "HH:mm:ss".
    static const QRegularExpression zona(QStringLiteral("\\s*\\bt+\\b\\s*"));
    formato.replace(zona, QStringLiteral(" "));
    formato = formato.trimmed();
    // A format left empty falls back to hours, minutes and seconds.
    if (formato.isEmpty())
        formato = QStringLiteral("HH:mm:ss");
    return sistema.toString(t, formato);
}

} // namespace

std::unique_ptr<Report::TReport> creaRiepilogoDati() {
    auto r = std::make_unique<Report::TReport>(QStringLiteral("Riepilogo dati"));
    // A single landscape A4 page holds three bands: title, data and footer.
    auto& pagina = r->aggiungiPagina(std::make_unique<Report::Pagina>(
        QStringLiteral("Page"), QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));

    const Report::Carattere verdanaBianco9{QStringLiteral("Verdana"), 9, true, Qt::white};
    const Report::Carattere verdanaBianco8{QStringLiteral("Verdana"), 8, true, Qt::white};
    const Report::Carattere courier8{QStringLiteral("Courier New"), 8, false, Qt::black};

    auto& titolo =
        pagina.aggiungiBanda(QStringLiteral("ReportTitle"), Report::TipoBanda::TitoloReport, mm(8));
    titolo
        .aggiungi(testo(QStringLiteral("txtTitolo"), QRectF(mm(2), mm(1), mm(273), mm(5)), verdanaBianco9,
                        Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Riepilogo")))
        .riempimento = GrigioArdesia;

    auto& dati = pagina.aggiungiBanda(QStringLiteral("MasterData"), Report::TipoBanda::Dati, mm(28));
    // The data band may split across pages, since a long list needs more than one.
    dati.divisibile = true;
    dati.aggiungi(testo(QStringLiteral("txtRiepilogo"), QRectF(mm(3), 0, mm(273), mm(27)), courier8,
                        Qt::AlignLeft | Qt::AlignTop, QString()))
        .passoRiga = AltezzaRiga; // the lines fill the height the window gives the box

    auto& piede = pagina.aggiungiBanda(QStringLiteral("Footer"), Report::TipoBanda::PiedeDati, mm(8));
    // The footer's placeholder text is replaced with the real date line by intestazioni on every
    // fill.
    piede
        .aggiungi(testo(QStringLiteral("txtPagina"), QRectF(mm(3), mm(2), mm(272), mm(5)), verdanaBianco8,
                        Qt::AlignHCenter | Qt::AlignVCenter,
                        QStringLiteral("Stampa eseguita in data [DATE]")))
        .riempimento = GrigioArdesia;
    return r;
}

// Joins the date in the program's own date format with the time in the system's long format,
// stripped of the zone.
QString testoDataStampa(const QDateTime& quando) {
    return QStringLiteral("Stampa eseguita in data ") + Formato::data(quando.date()) +
           QStringLiteral(" alle ore ") + ora(quando.time());
}

namespace {

void intestazioni(Report::TReport& r, const QString& titolo, const QDateTime& quando) {
    r.trova<Report::Testo>(QStringLiteral("txtTitolo")).impostaTesto(titolo);
    r.trova<Report::Testo>(QStringLiteral("txtPagina")).impostaTesto(testoDataStampa(quando));
}

void altezze(Report::TReport& r, Report::Testo& elenco) {
    // The box height is the line count times AltezzaRiga, and the band height adds StrisciaVuota
    // to it: 10 lines give 128.22 and 138.22 units.
    elenco.impostaAltezza(qreal(elenco.numeroRighe()) * AltezzaRiga);
    r.trova<Report::Banda>(QStringLiteral("MasterData")).impostaAltezza(elenco.altezza() + StrisciaVuota);
}

} // namespace

void riempi(Report::TReport& r, const QString& titolo, const QStringList& righe, const QDateTime& quando) {
    intestazioni(r, titolo, quando);
    auto& elenco = r.trova<Report::Testo>(QStringLiteral("txtRiepilogo"));
    // The box is emptied first, so filling the same report again does not append to the old lines.
    elenco.svuotaRighe();
    for (const QString& riga : righe)
        elenco.aggiungiRiga(riga);
    altezze(r, elenco);
}

void riempi(Report::TReport& r, const QString& titolo, qsizetype numeroRighe,
            std::function<QString(qsizetype)> riga, const QDateTime& quando) {
    intestazioni(r, titolo, quando);
    auto& elenco = r.trova<Report::Testo>(QStringLiteral("txtRiepilogo"));
    // Here the box takes a count and a function and asks for each line by index, instead of
    // holding a list.
    elenco.impostaFonte(numeroRighe, std::move(riga));
    altezze(r, elenco);
}

namespace {

void stampaRighe(QWidget* parent, const QString& titolo, qsizetype numeroRighe,
                 std::function<QString(qsizetype)> riga) {
    try {
        // The current time is taken once, when printing starts, and is used for the footer line.
        Stampa::stampa(parent, lavoro(titolo, numeroRighe, std::move(riga), QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        // The windows guard nothing here; what would reach the toolkit's error report is shown instead
        // of ending the program.
        Messaggi::errore(parent, QString::fromStdString(e.what()));
    }
}

} // namespace

Stampa::Lavoro lavoro(const QString& titolo, qsizetype numeroRighe, std::function<QString(qsizetype)> riga,
                      const QDateTime& quando) {
    // Each job gets a freshly built template, so nothing filled for one print carries over to the
    // next.
    std::shared_ptr<Report::TReport> r = creaRiepilogoDati();
    riempi(*r, titolo, numeroRighe, std::move(riga), quando);
    return Report::lavoroPerPagine(std::move(r));
}

void stampa(QWidget* parent, const QString& titolo, const QStringList& righe) {
    // The job keeps its own copy of the list (shared, not copied), as a test may paint it later.
    stampaRighe(parent, titolo, righe.size(), [righe](qsizetype i) { return righe.at(i); });
}

void stampa(QWidget* parent, const QString& titolo, const TElencoCompatto& righe) {
    // Each line is made from the compact list by its index only when the job asks for it.
    stampaRighe(parent, titolo, righe.size(), [&righe](qsizetype i) { return righe.riga(i); });
}

} // namespace StampaElenco
