/*
 * Turns a report into a print job and shows that job in a scrolling, zoomable preview window.
 * lavoro takes the report's prepared pages and lavoroPerPagine asks PagineSuRichiesta for them by
 * index; both give the job each page's layout and a painting function that keeps the pages alive
 * through a shared pointer. In the preview, disponiPagine places every page for the current zoom,
 * and mostraVisibili keeps picture labels only for the pages in or next to the view, making them
 * again on scrolling, resizing or zooming. Its buttons print the job, save it as PDF, change the
 * zoom and toggle full screen.
 */
#include "Anteprima.h"

#include "Pagine.h"
#include "ui/DialoghiFile.h"
#include "ui/Messaggi.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

#include <algorithm>

namespace Report {
namespace {

// Looks of the preview, kept together.
const QColor ColoreFondo(128, 128, 128);
// Zoom steps in percent; the buttons step between them and impostaZoom clamps to the first and the
// last.
const QList<int> LivelliZoom = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int LarghezzaPulsanteZoom = 32;
constexpr int Margine = 16, Spaziatura = 16; // around and between the pages

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo, const QString& accessibile) {
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAccessibleName(accessibile);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The closure holds the shared pages, so the job can still paint them after the report object is
// gone; an index out of range paints nothing.
Stampa::Lavoro lavoro(const TReport& r) {
    const std::shared_ptr<const PagineReport> pagine = r.preparate();
    Stampa::Lavoro l;
    l.titolo = r.nome();
    for (const PaginaPreparata& p : *pagine)
        l.pagine.append(p.impaginazione());
    l.dipingi = [pagine](QPainter& p, int i, const QRectF& carta) {
        if (i >= 0 && i < pagine->size())
            dipingi(p, pagine->at(i), carta);
    };
    return l;
}

// Layouts and page contents come from PagineSuRichiesta by index rather than from the report's
// prepared list; the closure below keeps that object alive for the job.
Stampa::Lavoro lavoroPerPagine(std::shared_ptr<const TReport> r) {
    auto pagine = std::make_shared<const PagineSuRichiesta>(r);
    Stampa::Lavoro l;
    l.titolo = r->nome();
    l.pagine.reserve(pagine->numero());
    for (int i = 0; i < pagine->numero(); ++i) {
        // Pages of one size share one layout, so a job of many pages stays small.
        const QPageLayout p = pagine->impaginazione(i);
        // Example: ten portrait pages then one landscape page append the first layout, nine reuses
        // of it, then the landscape layout.
        l.pagine.append(!l.pagine.isEmpty() && l.pagine.constLast() == p ? l.pagine.constLast() : p);
    }
    l.dipingi = [pagine](QPainter& p, int i, const QRectF& carta) { dipingi(p, pagine->pagina(i), carta); };
    return l;
}

bool stampa(QWidget* parent, const TReport& r) {
    return Stampa::stampa(parent, lavoro(r));
}

void mostraAnteprima(QWidget* parent, const TReport& r, const QString& nomePdf) {
    const Stampa::Lavoro l = lavoro(r);
    // When Stampa::anteprimaSimulata takes the job, no window is shown.
    if (Stampa::anteprimaSimulata(l))
        return;
    // The window is modal through exec and lives only for this call.
    TfrmAnteprimaReport finestra(parent, l, nomePdf);
    finestra.exec();
}

TfrmAnteprimaReport::TfrmAnteprimaReport(QWidget* parent, Stampa::Lavoro l, QString nome)
    : TDialogo(parent, Centro::Nessuno), job(std::move(l)), nomePdf(std::move(nome)) {
    setObjectName(QStringLiteral("frmAnteprimaReport"));
    setWindowTitle(QStringLiteral(" Anteprima di stampa - ") + job.titolo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 760);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("panComandi"));
    auto* comandi = new QHBoxLayout(barra);
    comandi->setContentsMargins(8, 6, 8, 6);
    btnStampa = pulsante(barra, "btnStampa", QStringLiteral("Stampa..."), QStringLiteral("Stampa"));
    btnSalvaPdf =
        pulsante(barra, "btnSalvaPdf", QStringLiteral("Salva come PDF..."), QStringLiteral("Salva come PDF"));
    btnRiduci = pulsante(barra, "btnRiduci", QStringLiteral("-"), QStringLiteral("Riduci lo zoom"));
    btnIngrandisci =
        pulsante(barra, "btnIngrandisci", QStringLiteral("+"), QStringLiteral("Aumenta lo zoom"));
    cmbZoom = new QComboBox(barra);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setAccessibleName(QStringLiteral("Zoom"));
    // Each entry carries its percent as item data, which impostaZoom looks up and the combo's
    // activation reads back.
    for (int z : LivelliZoom)
        cmbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    btnSchermoIntero = pulsante(barra, "btnSchermoIntero", QStringLiteral("Schermo intero"),
                                QStringLiteral("Schermo intero"));
    btnSchermoIntero->setCheckable(true);
    btnChiudi = pulsante(barra, "btnChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiudi"));
    lblPagine = new QLabel(barra);
    lblPagine->setObjectName(QStringLiteral("lblPagine"));
    lblPagine->setText(QStringLiteral("Pagine: %1").arg(job.numeroPagine()));
    for (QWidget* w : {static_cast<QWidget*>(btnStampa), static_cast<QWidget*>(btnSalvaPdf)})
        comandi->addWidget(w);
    comandi->addSpacing(16);
    for (QWidget* w : {static_cast<QWidget*>(btnRiduci), static_cast<QWidget*>(cmbZoom),
                       static_cast<QWidget*>(btnIngrandisci), static_cast<QWidget*>(btnSchermoIntero)})
        comandi->addWidget(w);
    comandi->addSpacing(16);
    comandi->addWidget(lblPagine);
    comandi->addStretch();
    comandi->addWidget(btnChiudi);

    scrPagine = new QScrollArea(this);
    scrPagine->setObjectName(QStringLiteral("scrPagine"));
    scrPagine->setAccessibleName(QStringLiteral("Pagine del documento"));
    scrPagine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPagine->setWidgetResizable(true);
    // No layout: the pages are placed by hand, and only those near the view exist as widgets.
    contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("panPagine"));
    QPalette pal = contenuto->palette();
    pal.setColor(QPalette::Window, ColoreFondo);
    contenuto->setPalette(pal);
    contenuto->setAutoFillBackground(true);
    // Around the pages, where the view is wider than they are, the same background.
    QPalette intorno = scrPagine->viewport()->palette();
    intorno.setColor(scrPagine->viewport()->backgroundRole(), ColoreFondo);
    scrPagine->viewport()->setPalette(intorno);
    scrPagine->setWidgetResizable(false);
    scrPagine->setWidget(contenuto);
    // The filter catches viewport resizes, which change which pages are in view.
    scrPagine->viewport()->installEventFilter(this);
    // Any scroll updates the set of page widgets near the view.
    connect(scrPagine->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TfrmAnteprimaReport::mostraVisibili);
    connect(scrPagine->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TfrmAnteprimaReport::mostraVisibili);

    auto* finestra = new QVBoxLayout(this);
    finestra->setContentsMargins(0, 0, 0, 0);
    finestra->setSpacing(0);
    finestra->addWidget(barra);
    finestra->addWidget(scrPagine, 1);

    connect(btnStampa, &QPushButton::clicked, this, &TfrmAnteprimaReport::btnStampaClick);
    connect(btnSalvaPdf, &QPushButton::clicked, this, &TfrmAnteprimaReport::btnSalvaPdfClick);
    connect(btnSchermoIntero, &QPushButton::clicked, this, &TfrmAnteprimaReport::btnSchermoInteroClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // Steps to the largest level below the current one, e.g. from 100 to 75; at 25 nothing is
    // below and nothing happens.
    connect(btnRiduci, &QPushButton::clicked, this, [this] {
        for (qsizetype i = LivelliZoom.size() - 1; i >= 0; --i)
            if (LivelliZoom[i] < percento)
                return impostaZoom(LivelliZoom[i]);
    });
    // Steps to the smallest level above the current one, e.g. from 100 to 125; at 400 nothing
    // happens.
    connect(btnIngrandisci, &QPushButton::clicked, this, [this] {
        for (int z : LivelliZoom)
            if (z > percento)
                return impostaZoom(z);
    });
    connect(cmbZoom, &QComboBox::activated, this,
            [this](int i) { impostaZoom(cmbZoom->itemData(i).toInt()); });
    // Sets up the combo, the buttons' states and the first layout of the pages.
    impostaZoom(100);
}

void TfrmAnteprimaReport::impostaZoom(int z) {
    // Out-of-range values are clamped, e.g. 10 becomes 25; a value between levels such as 110 is
    // kept, but the combo's entry is then left as it was.
    percento = std::clamp(z, LivelliZoom.constFirst(), LivelliZoom.constLast());
    const int i = cmbZoom->findData(percento);
    if (i >= 0)
        cmbZoom->setCurrentIndex(i);
    btnRiduci->setEnabled(percento > LivelliZoom.constFirst());
    btnIngrandisci->setEnabled(percento < LivelliZoom.constLast());
    // The same place of the document stays at the top of the view.
    QScrollBar* barra = scrPagine->verticalScrollBar();
    // The scroll position as a fraction of the content height: 500 of 2000 is 0.25, which after
    // zooming to double the height puts the bar at 1000.
    const qreal dove = contenuto->height() > 0 ? qreal(barra->value()) / contenuto->height() : 0;
    disponiPagine();
    barra->setValue(qRound(dove * contenuto->height()));
}

void TfrmAnteprimaReport::disponiPagine() {
    // At 100 % one unit of the report (1/96 inch) is one logical pixel of the screen.
    const int dpi = qRound(96.0 * percento / 100.0);
    posti.assign(std::size_t(job.numeroPagine()), QRect());
    int larghezza = 0;
    for (int i = 0; i < job.numeroPagine(); ++i)
        larghezza = std::max(larghezza, job.pagine[i].fullRectPixels(dpi).width());
    int y = Margine;
    for (int i = 0; i < job.numeroPagine(); ++i) {
        const QSize s = job.pagine[i].fullRectPixels(dpi).size();
        posti[std::size_t(i)] = QRect(QPoint(Margine + (larghezza - s.width()) / 2, y), s);
        y += s.height() + Spaziatura;
    }
    // The height is the last page's bottom plus the margin: two pages 1123 high at 100 % end at 16
    // + 1123 + 16 + 1123 = 2278, giving 2294; with no pages it is just the two margins.
    contenuto->setFixedSize(larghezza + 2 * Margine, std::max(y - Spaziatura + Margine, 2 * Margine));
    // Every page picture is of the old zoom: all are made again.
    qDeleteAll(fogli);
    fogli.clear();
    numeriFogli.clear();
    mostraVisibili();
}

void TfrmAnteprimaReport::mostraVisibili() {
    if (posti.empty())
        return;
    // The negated position gives the viewport's rectangle in content coordinates, since the
    // content moves up and left as it is scrolled.
    const QRect vista(-contenuto->pos(), scrPagine->viewport()->size());
    // The pages are in order from top to bottom: the first whose bottom is below the view's top, and
    // on to the last whose top is above its bottom, with one more either side.
    const auto primo = std::partition_point(posti.begin(), posti.end(),
                                            [&](const QRect& r) { return r.bottom() < vista.top(); });
    const auto fine =
        std::partition_point(primo, posti.end(), [&](const QRect& r) { return r.top() <= vista.bottom(); });
    // Example: with pages 3 and 4 in view, pages 2 to 5 get widgets (da 2, a 6).
    const int da = std::max(0, int(primo - posti.begin()) - 1);
    const int a = std::min(int(posti.size()), int(fine - posti.begin()) + 1);

    QList<QLabel*> tenuti;
    QList<int> numeri;
    // Widgets of pages still in range are kept; deleting the others also removes them from the
    // content.
    for (qsizetype k = 0; k < fogli.size(); ++k) {
        if (numeriFogli[k] >= da && numeriFogli[k] < a) {
            tenuti.append(fogli[k]);
            numeri.append(numeriFogli[k]);
        } else {
            delete fogli[k];
        }
    }
    const qreal rapporto = devicePixelRatioF();
    const int n = job.numeroPagine();
    QList<QLabel*> nuovi;
    QList<int> numeriNuovi;
    for (int i = da; i < a; ++i) {
        // A kept page reuses its widget; only pages newly in range are rendered.
        const qsizetype k = numeri.indexOf(i);
        if (k >= 0) {
            nuovi.append(tenuti[k]);
            numeriNuovi.append(i);
            continue;
        }
        auto* foglio = new QLabel(contenuto);
        foglio->setObjectName(QStringLiteral("imgPagina%1").arg(i + 1));
        foglio->setAccessibleName(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(n));
        foglio->setTextInteractionFlags(Qt::NoTextInteraction);
        auto* ombra = new QGraphicsDropShadowEffect(foglio);
        ombra->setBlurRadius(12);
        ombra->setOffset(3, 3);
        foglio->setGraphicsEffect(ombra);
        // Rendered at device resolution: 100 % on a screen with ratio 2 gives 192 dots per inch,
        // and the ratio set on the image shows it at its logical size.
        QImage img = Stampa::immagine(job, i, 96.0 * percento / 100.0 * rapporto);
        img.setDevicePixelRatio(rapporto);
        foglio->setPixmap(QPixmap::fromImage(img));
        foglio->setGeometry(posti[std::size_t(i)]);
        // show is needed because a child added to a parent that is already visible starts hidden.
        foglio->show();
        nuovi.append(foglio);
        numeriNuovi.append(i);
    }
    // fogli and numeriFogli stay parallel lists, in page order.
    fogli = nuovi;
    numeriFogli = numeriNuovi;
}

bool TfrmAnteprimaReport::eventFilter(QObject* o, QEvent* e) {
    if (o == scrPagine->viewport() && e->type() == QEvent::Resize)
        mostraVisibili();
    // The event is passed on and never consumed here.
    return TDialogo::eventFilter(o, e);
}

void TfrmAnteprimaReport::btnStampaClick() {
    Stampa::stampa(this, job);
}

void TfrmAnteprimaReport::btnSalvaPdfClick() {
    DialoghiFile::Opzioni o;
    o.titolo = QStringLiteral("Salva come PDF");
    o.filtro = QStringLiteral("Documento PDF (*.pdf)");
    o.estensione = QStringLiteral("pdf");
    // With no name from the caller, the job's title gives one.
    o.nomeProposto = nomePdf.isEmpty() ? job.titolo + QStringLiteral(".pdf") : nomePdf;
    // Starts in the documents folder, or in the home folder when that location is unknown or
    // missing.
    o.cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (o.cartella.isEmpty() || !QDir(o.cartella).exists())
        o.cartella = QDir::homePath();
    const QString percorso = DialoghiFile::salva(this, o);
    // An empty path ends here without a message.
    if (percorso.isEmpty())
        return;
    if (!Stampa::salvaPdf(percorso, job))
        Messaggi::avviso(this, QStringLiteral("Attenzione: non è stato possibile salvare il file PDF:\n") +
                                   QDir::toNativeSeparators(percorso));
}

void TfrmAnteprimaReport::btnSchermoInteroClick() {
    // The button's checked state is set from the window's real state rather than left to its own
    // toggling on click.
    if (isFullScreen()) {
        showNormal();
        btnSchermoIntero->setChecked(false);
    } else {
        showFullScreen();
        btnSchermoIntero->setChecked(true);
    }
}

} // namespace Report
