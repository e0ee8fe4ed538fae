#pragma once

#include "ui/Stampa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TElencoCompatto;

class QWidget;
namespace Report {
class TReport;
}

// Printing a result list: the landscape "Riepilogo dati" report of the search window and of the
// for-sale list, one list line per printed line, in list order.
namespace StampaElenco {

inline constexpr const char* TitoloArchivio = "Riepilogo minerali in archivio"; // search window
inline constexpr const char* TitoloInVendita = "Riepilogo minerali in vendita"; // for-sale list

// The template, made afresh for each print.
std::unique_ptr<Report::TReport> creaRiepilogoDati();

// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss", with the system's separators.
QString testoDataStampa(const QDateTime& quando);

// Title, print date and lines into the template, with the heights the lines need.
void riempi(Report::TReport& r, const QString& titolo, const QStringList& righe, const QDateTime& quando);
// The same with lines the template does not hold: riga(i) is asked for line i, in list order, only when
// the page it is on is laid out, so riga must stay valid while the report is laid out or printed.
void riempi(Report::TReport& r, const QString& titolo, qsizetype numeroRighe,
            std::function<QString(qsizetype)> riga, const QDateTime& quando);

// The filled template as a print job laid out a page at a time: the pages are those the template
// prepares all at once, but only the page being painted is held, and its lines are asked of riga then.
Stampa::Lavoro lavoro(const QString& titolo, qsizetype numeroRighe, std::function<QString(qsizetype)> riga,
                      const QDateTime& quando);

// The "Stampa" button: prints the report through the print dialog, a page at a time. A cancelled dialog
// prints nothing; a failure of the engine is reported in an error box. The list of a TElencoCompatto is
// read while printing: it must outlive the print job (the printing seam's test mode keeps the job).
void stampa(QWidget* parent, const QString& titolo, const QStringList& righe);
void stampa(QWidget* parent, const QString& titolo, const TElencoCompatto& righe);

} // namespace StampaElenco
