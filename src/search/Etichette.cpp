#include "Etichette.h"

#include "report/Anteprima.h"
#include "report/Caratteri.h"
#include "report/Pagine.h"
#include "storage/Archivio.h"
#include "ui/Messaggi.h"
#include "ui/Stile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>

#include <qrencode.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace Etichette {
namespace {

using Report::mm;

// The label's looks and places, in millimetres from the label's corner.
const QColor GrigioTaglio(160, 160, 160);
const QColor GrigioPiede(80, 80, 80);
constexpr qreal SpessoreTaglio = 0.75; // units
constexpr qreal AltoTesto = 2.5;
constexpr qreal DopoNome = 0.6, DopoLocalita = 0.4; // gaps between the parts of the text column
constexpr qreal AltoPiede = 30, AltezzaPiede = 4;
constexpr qreal DestraPiede = 67;
constexpr qreal SpazioPiede = 2; // between the catalogue name and the card number
constexpr int ModuliMargine = 4; // the QR code's quiet zone
constexpr int PixelQr = 200;     // about the printed size at 300 dpi
constexpr qreal PassoPunti = 0.5;
const QString Puntini = QStringLiteral("…");

Report::Carattere nomeCarattere() {
    return {QStringLiteral("Arial"), 10, true, Qt::black};
}
Report::Carattere testoCarattere() {
    return {QStringLiteral("Arial"), 7.5, false, Qt::black};
}
Report::Carattere piedeCarattere() {
    return {QStringLiteral("Arial"), 7, false, GrigioPiede};
}

QString annoGruppo(const Etichetta& e) {
    QStringList parti;
    for (const QString& s : {e.anno, e.gruppo})
        if (!s.isEmpty())
            parti.append(s);
    return parti.join(QStringLiteral(" - "));
}

// Lines of at most `limite` (reference pixels) made from the words, greedily. A word wider than a line
// is broken across lines when spezza, else the wrap fails (empty result).
std::optional<QStringList> aCapo(const QStringList& parole, const QFontMetricsF& fm, qreal limite,
                                 bool spezza) {
    QStringList righe;
    QString corrente;
    for (QString parola : parole) {
        const QString prova = corrente.isEmpty() ? parola : corrente + u' ' + parola;
        if (fm.horizontalAdvance(prova) <= limite) {
            corrente = prova;
            continue;
        }
        if (!corrente.isEmpty())
            righe.append(std::exchange(corrente, {}));
        if (fm.horizontalAdvance(parola) > limite) {
            if (!spezza)
                return std::nullopt;
            while (parola.size() > 1 && fm.horizontalAdvance(parola) > limite) {
                qsizetype n = parola.size() - 1;
                while (n > 1 && fm.horizontalAdvance(parola.left(n)) > limite)
                    --n;
                righe.append(parola.left(n));
                parola.remove(0, n);
            }
        }
        corrente = parola;
    }
    if (!corrente.isEmpty())
        righe.append(corrente);
    return righe;
}

// One text box of a label, its height that of its lines; returns that height.
qreal testo(Report::Pagina& p, const QString& nome, QPointF angolo, QPointF mmRelativi, qreal larghezza,
            const TestoAdattato& t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop) {
    const qreal altezza = Report::interlinea(t.carattere) * qreal(std::max<qsizetype>(1, t.righe.size()));
    auto box = std::make_unique<Report::Testo>(
        nome, QRectF(angolo.x() + mm(mmRelativi.x()), angolo.y() + mm(mmRelativi.y()), larghezza, altezza));
    box->carattere = t.carattere;
    box->allineamento = a;
    for (const QString& r : t.righe)
        box->aggiungiRiga(r);
    p.aggiungi(std::move(box));
    return t.righe.isEmpty() ? 0 : altezza;
}

void etichetta(Report::Pagina& pagina, const Etichetta& e, const QString& n, QPointF angolo) {
    auto taglio = std::make_unique<Report::Rettangolo>(
        QStringLiteral("shpEtichetta_") + n, QRectF(angolo, QSizeF(mm(LarghezzaMm), mm(AltezzaMm))));
    taglio->bordo = GrigioTaglio;
    taglio->spessoreBordo = SpessoreTaglio;
    pagina.aggiungi(std::move(taglio));

    // The text column, left of the QR code: each part takes the lines it needs and the next follows.
    const qreal colonna = mm(ColonnaTestoMm);
    qreal y = mm(AltoTesto);
    const auto parte = [&](const char* nome, const QString& t, const Report::Carattere& c, int righe,
                           qreal dopo) {
        const qreal h = testo(pagina, QLatin1String(nome) + n, angolo + QPointF(0, y), {SinistraTestoMm, 0},
                              colonna, adatta(t, c, colonna, righe));
        if (h > 0)
            y += h + mm(dopo);
    };
    parte("txtNome_", e.nome, nomeCarattere(), 2, DopoNome);
    parte("txtLocalita_", e.localita, testoCarattere(), 2, DopoLocalita);
    parte("txtAnnoGruppo_", annoGruppo(e), testoCarattere(), 1, 0);

    // The footer: the card number at the right, the catalogue name in what is left of the row.
    Report::Carattere numero = piedeCarattere();
    numero.grassetto = true;
    numero.colore = Qt::black;
    const QString testoNumero = QStringLiteral("N. ") + QString::number(e.numero);
    const qreal larghezzaNumero = Report::larghezzaTesto(numero, testoNumero) + 1;
    const TestoAdattato catalogo = adatta(
        e.catalogo, piedeCarattere(), mm(DestraPiede - SinistraTestoMm - SpazioPiede) - larghezzaNumero, 1);
    const QPointF piede =
        angolo + QPointF(0, mm(AltoPiede) + (mm(AltezzaPiede) - Report::interlinea(catalogo.carattere)) / 2);
    testo(pagina, QStringLiteral("txtArchivio_") + n, piede, {SinistraTestoMm, 0},
          mm(DestraPiede - SinistraTestoMm - SpazioPiede) - larghezzaNumero, catalogo);
    const QPointF piedeNumero =
        angolo + QPointF(mm(DestraPiede) - larghezzaNumero,
                         mm(AltoPiede) + (mm(AltezzaPiede) - Report::interlinea(numero)) / 2);
    testo(pagina, QStringLiteral("txtNumero_") + n, piedeNumero, {0, 0}, larghezzaNumero,
          {{testoNumero}, numero, false}, Qt::AlignRight | Qt::AlignTop);

    auto qr = std::make_unique<Report::Immagine>(
        QStringLiteral("imgQr_") + n,
        QRectF(angolo.x() + mm(SinistraQrMm), angolo.y() + mm(AltoQrMm), mm(LatoQrMm), mm(LatoQrMm)));
    qr->impostaImmagine(codiceQr(testoQr(e.catalogo, e.numero)));
    pagina.aggiungi(std::move(qr));
}

// Whether the archive opens and holds every one of the records.
bool tuttiPresenti(const QString& percorso, const QList<qint64>& record) {
    qint64 schede = 0;
    try {
        TArchivio archivio;
        archivio.ApriOCrea(percorso);
        schede = archivio.NumeroSchede();
        archivio.Chiudi();
    } catch (const EArchivio&) {
        return false;
    }
    return std::all_of(record.cbegin(), record.cend(), [schede](qint64 r) { return r >= 0 && r < schede; });
}

QPageLayout foglioA4() {
    QPageLayout l(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    l.setMode(QPageLayout::FullPageMode);
    return l;
}

// The progress of one run of a label job; a new run (printing again from the preview) starts afresh.
class Avanzamento {
public:
    explicit Avanzamento(QWidget* f) : finestra(f) {}
    ~Avanzamento() { chiudi(); }
    Avanzamento(const Avanzamento&) = delete;
    Avanzamento& operator=(const Avanzamento&) = delete;

    bool operator()(int fatte, int totale) {
        if (fatte >= totale) {
            chiudi();
            return true;
        }
        if (!dialogo)
            apri(totale);
        else if (dialogo->wasCanceled())
            return chiudi(), false;
        dialogo->setLabelText(
            QStringLiteral("Stampa delle etichette in corso: foglio %1 di %2.").arg(fatte + 1).arg(totale));
        // Once the dialog shows, this also lets the user press "Annulla".
        dialogo->setValue(fatte);
        if (dialogo->wasCanceled())
            return chiudi(), false;
        return true;
    }

private:
    void apri(int totale) {
        // Over whatever modal window prints (the preview), and blocking it while the sheets are painted.
        QWidget* sopra = QApplication::activeModalWidget();
        dialogo = new QProgressDialog(sopra ? sopra : finestra.data());
        dialogo->setObjectName(QStringLiteral("dlgAvanzamentoEtichette"));
        dialogo->setWindowTitle(QStringLiteral(" Stampa delle etichette"));
        dialogo->setAccessibleName(QStringLiteral("Avanzamento della stampa delle etichette"));
        dialogo->setFont(Stile::verdana(9));
        dialogo->setCancelButtonText(QStringLiteral("Annulla"));
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setAutoClose(false);
        dialogo->setAutoReset(false);
        dialogo->setMinimumDuration(RitardoMs);
        dialogo->setRange(0, totale);
        if (auto* annulla = dialogo->findChild<QAbstractButton*>())
            annulla->setAccessibleName(QStringLiteral("Annulla"));
    }
    void chiudi() { delete dialogo.data(); }

    static constexpr int RitardoMs = 400; // a short job ends before anything appears
    QPointer<QWidget> finestra;
    QPointer<QProgressDialog> dialogo;
};

} // namespace

QList<Etichetta> daArchivio(const QString& percorso, const QString& catalogo, const QList<qint64>& record) {
    // Read in file order, where the archive reads ahead in blocks; placed in the list's order.
    std::vector<qsizetype> ordine(std::size_t(record.size()));
    std::iota(ordine.begin(), ordine.end(), qsizetype(0));
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](qsizetype a, qsizetype b) { return record[a] < record[b]; });
    QList<Etichetta> etichette(record.size());
    TArchivio archivio;
    archivio.ApriOCrea(percorso);
    for (const qsizetype i : ordine) {
        archivio.Posiziona(record[i]);
        const TScheda& s = archivio.LeggiVista();
        etichette[i] = {s.testo(Campo::Titolo),
                        s.testo(Campo::Editore),
                        s.testo(Campo::Anno),
                        s.testo(Campo::Tipologia),
                        catalogo,
                        record[i] + 1};
    }
    archivio.Chiudi();
    return etichette;
}

QString testoQr(const QString& catalogo, qint64 numero) {
    return catalogo + QStringLiteral(" N. ") + QString::number(numero);
}

QImage codiceQr(const QString& testo) {
    const QByteArray dati = testo.toUtf8();
    QRcode* codice = QRcode_encodeData(
        int(dati.size()), reinterpret_cast<const unsigned char*>(dati.constData()), 0, QR_ECLEVEL_M);
    if (!codice)
        return {};
    const int moduli = codice->width + 2 * ModuliMargine;
    const int lato = std::max(1, PixelQr / moduli);
    QImage img(moduli * lato, moduli * lato, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < codice->width; ++y)
        for (int x = 0; x < codice->width; ++x)
            if (codice->data[y * codice->width + x] & 1)
                for (int dy = 0; dy < lato; ++dy) {
                    auto* riga = reinterpret_cast<QRgb*>(img.scanLine((y + ModuliMargine) * lato + dy));
                    std::fill_n(riga + (x + ModuliMargine) * lato, lato, qRgb(0, 0, 0));
                }
    QRcode_free(codice);
    return img;
}

TestoAdattato adatta(const QString& testo, const Report::Carattere& c, qreal larghezza, int maxRighe) {
    TestoAdattato r{{}, c, false};
    const QStringList parole = testo.split(u' ', Qt::SkipEmptyParts);
    if (parole.isEmpty() || maxRighe < 1)
        return r;
    // Widths are measured once, at the reference size, which every point size only scales.
    const QFontMetricsF fm(Report::fontRiferimento(c));
    const auto limite = [&](qreal punti) {
        Report::Carattere k = c;
        k.punti = punti;
        return larghezza / Report::scalaRiferimento(k);
    };
    const qreal minimo = std::min(c.punti, PuntiMinimi);
    for (qreal punti = c.punti; punti >= minimo - 1e-9; punti -= PassoPunti) {
        if (auto righe = aCapo(parole, fm, limite(punti), false); righe && righe->size() <= maxRighe) {
            r.righe = std::move(*righe);
            r.carattere.punti = punti;
            return r;
        }
    }
    // Even the smallest size is too large: as much as fits, the last line ending in an ellipsis.
    r.carattere.punti = minimo;
    const qreal l = limite(minimo);
    QStringList righe = *aCapo(parole, fm, l, true);
    if (righe.size() <= maxRighe) { // a word was broken across lines, but all of it is there
        r.righe = std::move(righe);
        return r;
    }
    righe.resize(maxRighe);
    QString ultima = righe.last();
    while (!ultima.isEmpty() && fm.horizontalAdvance(ultima + Puntini) > l)
        ultima.chop(1);
    while (!ultima.isEmpty() && ultima.back() == u' ')
        ultima.chop(1);
    righe.last() = ultima + Puntini;
    r.righe = std::move(righe);
    r.tagliato = true;
    return r;
}

int numeroFogli(qsizetype etichette) {
    return int((etichette + PerFoglio - 1) / PerFoglio);
}

std::unique_ptr<Report::TReport> crea(const QList<Etichetta>& etichette, int foglio) {
    auto r = std::make_unique<Report::TReport>(QStringLiteral("Etichette"));
    auto& pagina = r->aggiungiPagina(std::make_unique<Report::Pagina>(
        QStringLiteral("Page%1").arg(foglio + 1), QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(0, MargineVerticaleMm, 0, MargineVerticaleMm)));
    const qsizetype primo = qsizetype(foglio) * PerFoglio;
    const qsizetype fine = std::min(etichette.size(), primo + PerFoglio);
    for (qsizetype k = primo; k < fine; ++k) {
        const int posto = int(k - primo);
        const QPointF angolo(mm((posto % Colonne) * LarghezzaMm), mm((posto / Colonne) * AltezzaMm));
        etichetta(pagina, etichette[k], QString::number(k + 1), angolo);
    }
    return r;
}

Stampa::Lavoro lavoro(QList<Etichetta> etichette) {
    auto tutte = std::make_shared<const QList<Etichetta>>(std::move(etichette));
    Stampa::Lavoro l;
    l.titolo = QStringLiteral("Etichette");
    for (int i = 0, n = numeroFogli(tutte->size()); i < n; ++i)
        l.pagine.append(foglioA4());
    l.dipingi = [tutte](QPainter& p, int foglio, const QRectF& carta) {
        // The sheet's template, its prepared page and its QR codes live only while it is painted.
        try {
            const auto r = crea(*tutte, foglio);
            r->prepara();
            const auto pagine = r->preparate();
            if (!pagine->isEmpty())
                Report::dipingi(p, pagine->first(), carta);
        } catch (const Report::Errore&) {
            // Nothing of a label can fail to lay out; a sheet that did would stay blank, not stop the job.
        }
    };
    return l;
}

Stampa::Lavoro lavoro(const QString& percorsoArchivio, const QString& catalogo, QList<qint64> record,
                      std::shared_ptr<bool> fallito) {
    auto numeri = std::make_shared<const QList<qint64>>(std::move(record));
    Stampa::Lavoro l;
    l.titolo = QStringLiteral("Etichette");
    const QPageLayout a4 = foglioA4();
    for (int i = 0, n = numeroFogli(numeri->size()); i < n; ++i)
        l.pagine.append(a4); // one layout shared by every sheet
    l.dipingi = [numeri, percorsoArchivio, catalogo, fallito](QPainter& p, int foglio, const QRectF& carta) {
        // The sheet's records, template, prepared page and QR codes live only while it is painted.
        QList<Etichetta> etichette;
        try {
            etichette =
                daArchivio(percorsoArchivio, catalogo, numeri->mid(qsizetype(foglio) * PerFoglio, PerFoglio));
        } catch (const EArchivio&) {
            if (fallito)
                *fallito = true;
            return;
        }
        try {
            const auto r = crea(etichette);
            r->prepara();
            const auto pagine = r->preparate();
            if (!pagine->isEmpty())
                Report::dipingi(p, pagine->first(), carta);
        } catch (const Report::Errore&) {
            // Nothing of a label can fail to lay out; a sheet that did would stay blank, not stop the job.
        }
    };
    // Stops before the sheet after one whose records could not be read.
    l.avanzamento = [fallito](int, int) { return !fallito || !*fallito; };
    return l;
}

std::function<bool(int, int)> avanzamento(QWidget* parent) {
    auto stato = std::make_shared<Avanzamento>(parent);
    return [stato](int fatte, int totale) { return (*stato)(fatte, totale); };
}

void stampa(QWidget* parent, const QString& percorsoArchivio, const QString& catalogo,
            const QList<qint64>& record) {
    if (record.isEmpty())
        return;
    if (numeroFogli(record.size()) > FogliAnteprima) {
        // Only the record numbers are held; the sheets are read as they are printed.
        if (!tuttiPresenti(percorsoArchivio, record)) {
            Messaggi::errore(parent, MessaggioErroreArchivio());
            return;
        }
        auto fallito = std::make_shared<bool>(false);
        Stampa::Lavoro l = lavoro(percorsoArchivio, catalogo, record, fallito);
        l.avanzamento = [ferma = l.avanzamento, progresso = avanzamento(parent)](int fatte, int totale) {
            const bool avanti = progresso(fatte, totale);
            return ferma(fatte, totale) && avanti;
        };
        Stampa::stampa(parent, l);
        if (*fallito)
            Messaggi::errore(parent, MessaggioErroreArchivio());
        return;
    }
    QList<Etichetta> etichette;
    try {
        etichette = daArchivio(percorsoArchivio, catalogo, record);
    } catch (const EArchivio&) {
        Messaggi::errore(parent, MessaggioErroreArchivio());
        return;
    }
    Stampa::Lavoro l = lavoro(std::move(etichette));
    l.avanzamento = avanzamento(parent);
    if (Stampa::anteprimaSimulata(l))
        return;
    Report::TfrmAnteprimaReport anteprima(parent, l,
                                          QStringLiteral("Etichette - ") + catalogo + QStringLiteral(".pdf"));
    anteprima.exec();
}

} // namespace Etichette
