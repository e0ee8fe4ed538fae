/*
 * Turns a Lavoro into printed pages, a PDF stream or file, or one raster image, always through the
 * job's dipingi callback. stampa and scriviPdf each build a page order and hand it to
 * dipingiPagine, which sets every page's layout before painting it. salvaPdf and pdf wrap
 * scriviPdf around a TFileSicuro and an in-memory buffer. A function-local StatoTest lets tests
 * replace the print dialog and the preview with recorded requests. Test::attiva switches test mode
 * on and nothing here switches it off again.
 */
#include "Stampa.h"

#include "storage/FileSicuro.h"
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace Stampa {
namespace {

// Shared by stampa, anteprimaSimulata and Test: risposte is a first-in first-out queue of dialog
// answers, and richieste is the log that Test::prendi drains.
struct StatoTest {
    bool attivo = false;
    QList<bool> risposte;
    QList<Test::Richiesta> richieste;
};
// A function-local static built on first use, so every caller in the process sees the same state.
StatoTest& stato() {
    static StatoTest s;
    return s;
}

// Paints the pages in the order given (0-based) on a device that takes a new layout before each page.
template <class Dispositivo> bool dipingiPagine(Dispositivo& d, const Lavoro& l, const QList<int>& ordine) {
    // An empty order or a job without a painter returns false before the device is touched.
    if (ordine.isEmpty() || !l.dipingi)
        return false;
    // The first page's layout is set before begin, so the device opens at that page's size and
    // orientation. Later pages switch layout just before newPage.
    d.setPageLayout(l.pagine[ordine.constFirst()]);
    QPainter p;
    if (!p.begin(&d))
        return false;
    const int totale = int(ordine.size());
    for (qsizetype k = 0; k < ordine.size(); ++k) {
        const int i = ordine[k];
        // Progress is asked before each page with the count of pages done. For 3 pages it sees
        // (0,3), (1,3), (2,3) and, after the loop, (3,3), whose answer is ignored.
        if (l.avanzamento && !l.avanzamento(int(k), totale)) {
            // Compiled only for devices that have an abort member. For any other device the check
            // drops out at compile time.
            if constexpr (requires { d.abort(); })
                d.abort(); // what the printer already has is dropped where it can be
            p.end();
            return false;
        }
        if (k > 0) {
            d.setPageLayout(l.pagine[i]);
            if (!d.newPage())
                return false;
        }
        // The paper rectangle comes from the page layout at the device's resolution, so dipingi
        // draws in device pixels over the whole sheet.
        l.dipingi(p, i, d.pageLayout().fullRectPixels(d.resolution()));
    }
    if (l.avanzamento)
        l.avanzamento(totale, totale);
    return p.end();
}

// Gives 0..n-1, one entry per page, or an empty list when the job has no pages.
QList<int> tutte(const Lavoro& l) {
    QList<int> o;
    for (int i = 0; i < l.numeroPagine(); ++i)
        o.append(i);
    return o;
}

} // namespace

bool stampa(QWidget* parent, const Lavoro& l) {
    auto& s = stato();
    if (s.attivo) {
        // Each call takes one queued answer. With none queued the dialog counts as accepted, and
        // the job is logged with that answer either way.
        const bool si = s.risposte.isEmpty() ? true : s.risposte.takeFirst();
        s.richieste.append({Test::Tipo::Stampa, l, si});
        return si;
    }
    if (l.pagine.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(l.titolo);
    printer.setFullPage(true); // the pages carry their own margins
    printer.setPageLayout(l.pagine.constFirst());
    QPrintDialog dialogo(&printer, parent);
    // Page numbers in the dialog are 1-based, from 1 to the page count.
    dialogo.setMinMax(1, l.numeroPagine());
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Without a range the whole job prints. A range from 1 is clamped into the pages and kept
    // non-decreasing: with 5 pages and a range of 2..9, da=1 and a=4.
    int da = 0, a = l.numeroPagine() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        da = std::clamp(printer.fromPage() - 1, 0, a);
        a = std::clamp(printer.toPage() - 1, da, a);
    }
    // Where the printer cannot make copies itself (printing to a file), the pages are repeated here.
    const int copie = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> ordine;
    // Collated copies repeat the whole range; uncollated copies repeat each page in turn. Pages
    // 0..1 with 2 copies give 0,1,0,1 and 0,0,1,1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copie; ++c)
            for (int i = da; i <= a; ++i)
                ordine.append(i);
    } else {
        for (int i = da; i <= a; ++i)
            for (int c = 0; c < copie; ++c)
                ordine.append(i);
    }
    // The return value reports the accepted dialog, not the painting result.
    dipingiPagine(printer, l, ordine);
    return true;
}

bool scriviPdf(QIODevice* uscita, const Lavoro& l) {
    QPdfWriter w(uscita);
    w.setTitle(l.titolo);
    w.setCreator(QStringLiteral("Geodario"));
    // At 600 dpi this sets the pixel size of the rectangles handed to dipingi for the PDF.
    w.setResolution(600);
    return dipingiPagine(w, l, tutte(l));
}

bool salvaPdf(const QString& percorso, const Lavoro& l) {
    // The PDF is written into a TFileSicuro. It is cancelled when painting fails and committed
    // otherwise, and the result of commit is returned.
    TFileSicuro f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!scriviPdf(&f, l)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QByteArray pdf(const Lavoro& l) {
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    // A failed PDF gives an empty array rather than the partial bytes.
    if (!scriviPdf(&b, l))
        return {};
    b.close();
    return dati;
}

QImage immagine(const Lavoro& l, int pagina, qreal puntiPerPollice) {
    if (pagina < 0 || pagina >= l.numeroPagine() || !l.dipingi)
        return {};
    // The paper size in pixels at the requested resolution, rounded to whole dots per inch. A null
    // image, such as one of empty size, gives an empty result.
    const QRect carta = l.pagine[pagina].fullRectPixels(qRound(puntiPerPollice));
    QImage img(carta.size(), QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.fill(Qt::white);
    // 0.0254 metres per inch turns dots per inch into dots per metre: 300 dpi gives 11811.
    const int pm = qRound(puntiPerPollice / 0.0254);
    img.setDotsPerMeterX(pm);
    img.setDotsPerMeterY(pm);
    QPainter p(&img);
    l.dipingi(p, pagina, QRectF(QPointF(0, 0), QSizeF(carta.size())));
    return img;
}

bool anteprimaSimulata(const Lavoro& l) {
    auto& s = stato();
    // Outside test mode, false tells the caller to show its own preview.
    if (!s.attivo)
        return false;
    s.richieste.append({Test::Tipo::Anteprima, l, true});
    return true;
}

namespace Test {
void attiva() {
    stato().attivo = true;
}
bool attivo() {
    return stato().attivo;
}
void accoda(bool accetta) {
    stato().risposte.append(accetta);
}
QList<Richiesta> prendi() {
    // Hands back the log and leaves it empty in one step.
    return std::exchange(stato().richieste, {});
}
int risposteNonUsate() {
    return int(stato().risposte.size());
}
// Clears the answers and the log but leaves test mode on.
void azzera() {
    stato().risposte.clear();
    stato().richieste.clear();
}
} // namespace Test

} // namespace Stampa
