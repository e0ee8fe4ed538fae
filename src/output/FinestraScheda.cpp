/*
 * Lays out a fixed-size dialog over a background panel and fills a sheet report from an
 * ISchedaInStampa source. The constructor places a white panel, the cancel and action buttons, and
 * two hidden photo boxes, the second holding a placeholder picture drawn from an SVG resource.
 * FormShow copies the photo the source shows into the first box. The action button then writes
 * that photo and the trimmed text of every field into the named items of the report, prepares it
 * and passes it to consegna, which subclasses supply. TInformazione paints a heading beside a
 * round sign and wraps its sentences below it.
 */
#include "FinestraScheda.h"

#include "SchedaMinerale.h"
#include "report/Modello.h"
#include "storage/Formato.h"
#include "storage/Testo.h"
#include "ui/Messaggi.h"
#include "ui/RiquadroFoto.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgRenderer>

namespace {

// Looks of the two windows, kept together.
constexpr QSize AreaCliente(364, 287);
constexpr QRect PosizioneSfondo(18, 18, 326, 215);
constexpr QRect PosizioneAnnulla(18, 243, 145, 28);
constexpr QRect PosizioneStampa(200, 243, 145, 28);
constexpr QSize DimensioneSegnaposto(297, 184);
const QColor& TitoloInformazione = Stile::Colore::Didascalia;
const QColor& TestoInformazione = Stile::Colore::TestoInformazione;
const QColor& SegnoInformazione = Stile::Colore::BluSteel;

// Every button of the window is made the same way; with autoDefault off, a focused button does not
// become the dialog's default button that Enter presses.
QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo, const QRect& posizione) {
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAccessibleName(testo);
    b->setFont(Stile::verdana(9));
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(posizione);
    b->setAutoDefault(false);
    return b;
}

// These boxes only carry pictures for the code: they are sized but never shown.
TRiquadroFoto* fotoNascosta(QWidget* parent, const char* nome, QSize dimensione) {
    auto* f = new TRiquadroFoto(parent);
    f->setObjectName(QString::fromLatin1(nome));
    f->resize(dimensione);
    f->hide();
    return f;
}

// Draws the SVG over white, stretched to fill the whole 297 by 184 image.
QImage segnaposto() {
    QImage img(DimensioneSegnaposto, QImage::Format_RGB32);
    img.fill(Qt::white);
    QSvgRenderer disegno(QStringLiteral(":/report/euro.svg"));
    QPainter p(&img);
    disegno.render(&p, QRectF(QPointF(0, 0), QSizeF(DimensioneSegnaposto)));
    return img;
}

} // namespace

TFinestraScheda::TFinestraScheda(QWidget* owner, const ISchedaInStampa& s, const QString& nome,
                                 const QString& titolo, const QString& testoPulsante, QString messaggioErrore)
    : TDialogo(owner, Centro::Proprietario), scheda(s), modello(SchedaMinerale::crea()),
      messaggio(std::move(messaggioErrore)) {
    Formato::fissa();
    // CustomizeWindowHint with only the title hint gives a title bar without its system buttons,
    // so the window is left through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(nome);
    setWindowTitle(titolo);
    setFixedSize(AreaCliente);
    fondo = sfondo();
    fondo->setObjectName(QStringLiteral("bkgSfondo"));
    // Every child below is placed on the panel the background returns, at fixed positions within
    // the AreaCliente size.
    QWidget* p = fondo->pannello(AreaCliente);

    shpSfondo = new QWidget(p);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(PosizioneSfondo);
    shpSfondo->setAutoFillBackground(true);
    QPalette bianco = shpSfondo->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    shpSfondo->setPalette(bianco);

    btnAnnulla = pulsante(p, "btnAnnulla", QStringLiteral("Annulla"), PosizioneAnnulla);
    btnStampa = pulsante(p, "btnStampa", testoPulsante, PosizioneStampa);
    imgLogo = fotoNascosta(p, "imgLogo", QSize(188, 121));
    imgTemp = fotoNascosta(p, "imgTemp", DimensioneSegnaposto);
    // The placeholder is stored once here, so FormShow can fall back to it without drawing it
    // again.
    imgTemp->impostaFoto(Foto(segnaposto()));

    connect(btnAnnulla, &QPushButton::clicked, this, &TFinestraScheda::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TFinestraScheda::btnStampaClick);
}

TFinestraScheda::~TFinestraScheda() = default;

void TFinestraScheda::FormShow() {
    const QImage mostrata = scheda.fotoMostrata();
    // QImage::copy makes a deep copy, so the sheet holds its own pixels whatever later happens to
    // the editor's image.
    QImage copia = mostrata.copy();
    // The copy fails only where memory runs short; the sheet then carries the placeholder.
    if (!mostrata.isNull() && copia.isNull())
        copia = imgTemp->foto().immagine();
    imgLogo->impostaFoto(Foto(copia));
}

void TFinestraScheda::btnStampaClick() {
    try {
        // Any std::exception thrown from here through consegna, by the lookups, the preparation or
        // the engine, ends in the same warning below.
        modello->trova<Report::Pagina>(QStringLiteral("Page1")).impostaOrientamento(QPageLayout::Portrait);
        modello->trova<Report::Immagine>(QStringLiteral("imgLogo"))
            .impostaImmagine(imgLogo->foto().immagine());
        modello->trova<Report::Testo>(QStringLiteral("txtTitolo"))
            .impostaTesto(Testo::taglia(scheda.testoCampo(Campo::Titolo)));
        modello->trova<Report::Testo>(QStringLiteral("txtNome"))
            .impostaTesto(Testo::taglia(scheda.nomeArchivio()));
        // Each field is written to the item named by SchedaMinerale::nomeCasella, trimmed by
        // Testo::taglia like the title and name above.
        for (Campo c : {Campo::Tipologia,    Campo::Editore,  Campo::Serie,        Campo::Descrizione,
                        Campo::Anno,         Campo::Valore,   Campo::Dimensioni,   Campo::Carta,
                        Campo::Rarita,       Campo::Mittente, Campo::IndirizzoMit, Campo::Destinatario,
                        Campo::IndirizzoDes, Campo::Testo,    Campo::Data,         Campo::Francobollo,
                        Campo::Timbro,       Campo::Stato,    Campo::Luogo,        Campo::Note})
            modello->trova<Report::Testo>(SchedaMinerale::nomeCasella(c))
                .impostaTesto(Testo::taglia(scheda.testoCampo(c)));
        // The items are filled before prepara, which builds the sheet from them; consegna then
        // receives the prepared report.
        modello->prepara();
        consegna(*modello);
    } catch (const std::exception&) {
        Messaggi::avviso(this, messaggio);
    }
    // The window closes as accepted whether the sheet went out or the warning was shown.
    accept();
}

void TFinestraScheda::btnAnnullaClick() {
    reject();
}

QString TFinestraScheda::nomePdf() const {
    QString nome = Testo::taglia(scheda.testoCampo(Campo::Titolo));
    // Characters no file system takes in a name, and control characters, become blanks.
    for (QChar& c : nome)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u' ';
    // Example: a title "Lettera: Roma/Milano" becomes "Lettera  Roma Milano", simplified to
    // "Lettera Roma Milano", giving "Scheda Minerale - Lettera Roma Milano.pdf".
    nome = nome.simplified();
    // A title that is empty or made only of replaced characters gives the plain name.
    return nome.isEmpty() ? QStringLiteral("Scheda Minerale.pdf")
                          : QStringLiteral("Scheda Minerale - ") + nome + QStringLiteral(".pdf");
}

TInformazione::TInformazione(QWidget* parent, const QString& nome, const QRect& posizione, QString t,
                             QStringList f)
    : QWidget(parent), titolo(std::move(t)), frasi(std::move(f)) {
    setObjectName(nome);
    setGeometry(posizione);
    // Screen readers get the heading and all the sentences as one name, since the text is painted
    // rather than held by child labels.
    setAccessibleName(titolo + QStringLiteral(". ") + frasi.join(u' '));
}

void TInformazione::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // x is the left edge of the text: 0 without a heading, 30 with one, so the sentences line up
    // under the heading text, right of the sign.
    int x = 0;
    if (!titolo.isEmpty()) {
        // The information sign beside the heading.
        const QRectF segno(1, 1, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(SegnoInformazione);
        p.drawEllipse(segno);
        p.setPen(Qt::white);
        p.setFont(Stile::verdana(11, true));
        p.drawText(segno, Qt::AlignCenter, QStringLiteral("i"));
        x = 30;
        p.setPen(TitoloInformazione);
        p.setFont(Stile::verdana(10, true));
        p.drawText(QRect(x, 0, width() - x, 24), Qt::AlignLeft | Qt::AlignVCenter, titolo);
    }
    p.setPen(TestoInformazione);
    p.setFont(Stile::verdana(8));
    // With a heading, the sentences start below its 24-pixel row plus a 6-pixel gap.
    int y = titolo.isEmpty() ? 0 : 30;
    for (const QString& frase : frasi) {
        const QRect spazio(x, y, width() - x, height() - y);
        // boundingRect measures the wrapped sentence with the same flags as drawText, so the next
        // sentence starts 6 pixels under where this one ended, in what is left of the widget.
        const QRect usato = p.boundingRect(spazio, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, frase);
        p.drawText(spazio, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, frase);
        y += usato.height() + 6;
    }
}
