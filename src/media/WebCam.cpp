/*
 * Builds the webcam capture dialog: two framed picture panels side by side, six buttons under
 * them, and a camera object that emits frames. Each frame from the camera's fotogramma signal
 * replaces the left picture, "Cattura foto" copies the left picture into the right one, and that
 * frozen picture is then saved to a file or handed to the editor slot chosen by lblMemory's text.
 * The camera is owned through a unique_ptr, and a TCameraQt is made when none is passed in. It is
 * stopped in the destructor, in done, and before importing or cancelling.
 */
#include "WebCam.h"

#include "media/Camera.h"
#include "media/CameraQt.h"
#include "media/DestinazioneFoto.h"
#include "media/Disegni.h"
#include "storage/Formato.h"
#include "storage/Testo.h"
#include "ui/DialoghiFile.h"
#include "ui/RiquadroFoto.h"
#include "ui/Sfondo.h"
#include "ui/Stile.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
const QColor& FondoAlto = Stile::Colore::AltoWebCam;
const QColor& RiquadroAlto = Stile::Colore::RiquadroAlto;
const QColor& RiquadroBasso = Stile::Colore::RiquadroBasso;
// Point size of the Verdana font on every button made by pulsante.
constexpr qreal PuntiPulsanti = 10;

constexpr QSize Finestra{807, 405};
// Size of each picture and of the rendered placeholders: 366 by 274 pixels.
constexpr QSize Immagine{366, 274};
constexpr int Cornice = 8; // margin of a picture inside its panel
} // namespace

// Renders the SVG once into a function-local static at picture size; later calls return that
// cached image.
QImage TfrmWebCam::disegnoWebcam() {
    static const QImage img = disegnaSvg(QStringLiteral(":/media/webcam.svg"), Immagine);
    return img;
}

QImage TfrmWebCam::disegnoFotocamera() {
    static const QImage img = disegnaSvg(QStringLiteral(":/media/fotocamera.svg"), Immagine);
    return img;
}

TfrmWebCam::TfrmWebCam(QWidget* owner, IDestinazioneFoto* destinazione, std::unique_ptr<ICamera> cam)
    : TDialogo(owner, Centro::Nessuno), editor(destinazione),
      camera(cam ? std::move(cam) : std::make_unique<TCameraQt>()) {
    Formato::fissa();
    setObjectName(QStringLiteral("frmWebCam"));
    setWindowTitle(QStringLiteral(" Cattura foto con webcam"));
    // A fixed border and a caption without buttons: the window is left through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Finestra);

    TSfondo* fondo = sfondo(FondoAlto, Qt::white);
    QWidget* p = fondo->pannello(Finestra, QStringLiteral("panFinestra"));

    // Builds one framed panel at height 16, sized to the picture plus Cornice on each side (366+16
    // = 382 by 274+16 = 290), with the picture placed at (8, 8) inside it; the new picture is
    // returned through img.
    auto riquadro = [p](const char* pannello, const char* nome, int x, const QString& accessibile,
                        TRiquadroFoto*& img) {
        auto* pan = new TRettangolo(p, RiquadroAlto, RiquadroBasso, Stile::Colore::CorniceFoto, 4);
        pan->setObjectName(QLatin1String(pannello));
        pan->setGeometry(x, 16, Immagine.width() + 2 * Cornice, Immagine.height() + 2 * Cornice);
        img = new TRiquadroFoto(pan);
        img->setObjectName(QLatin1String(nome));
        img->setAccessibleName(accessibile);
        img->setGeometry(Cornice, Cornice, Immagine.width(), Immagine.height());
        return pan;
    };
    // The left panel spans x 16 to 398 and ends at y 306, so the 382-wide buttons at x 16 and y
    // 312 line up under it; the right panel starts at x 408, like the buttons of the right column.
    panCamera = riquadro("panCamera", "imgCamera", 16, QStringLiteral("Immagine della webcam"), imgCamera);
    panTarget = riquadro("panTarget", "imgTarget", 408, QStringLiteral("Foto catturata"), imgTarget);
    // Placeholders stay shown until the first frame arrives or the first capture is made.
    imgCamera->impostaFoto(Foto(disegnoWebcam()));
    imgTarget->impostaFoto(Foto(disegnoFotocamera()));
    imgBianco = new TRiquadroFoto(p);
    imgBianco->setObjectName(QStringLiteral("imgBianco"));
    imgBianco->impostaFoto(Foto(disegnoWebcam()));
    imgBianco->hide();
    // A hidden label whose trimmed text picks the editor slot on import.
    lblMemory = Stile::etichettaNascosta(p, QStringLiteral("lblMemory"));

    btnAccendi = pulsante(p, "btnAccendi", QStringLiteral("Accendi webcam"), QRect(16, 312, 382, 34));
    btnSpegni = pulsante(p, "btnSpegni", QStringLiteral("Spegni webcam"), QRect(16, 352, 382, 34));
    btnCattura = pulsante(p, "btnCattura", QStringLiteral("Cattura foto"), QRect(408, 312, 188, 34));
    btnSalvaFotogramma =
        pulsante(p, "btnSalvaFotogramma", QStringLiteral("Salva foto su disco"), QRect(603, 312, 188, 34));
    btnImportaFoto =
        pulsante(p, "btnImportaFoto", QStringLiteral("Importa foto in scheda"), QRect(408, 352, 188, 34));
    btnClose = pulsante(p, "btnClose", QStringLiteral("Annulla"), QRect(603, 352, 188, 34));
    // Tab order follows reading order: the upper row left to right, then the lower row.
    setTabOrder(btnAccendi, btnCattura);
    setTabOrder(btnCattura, btnSalvaFotogramma);
    setTabOrder(btnSalvaFotogramma, btnSpegni);
    setTabOrder(btnSpegni, btnImportaFoto);
    setTabOrder(btnImportaFoto, btnClose);

    connect(btnAccendi, &QPushButton::clicked, this, &TfrmWebCam::btnAccendiClick);
    connect(btnSpegni, &QPushButton::clicked, this, &TfrmWebCam::btnSpegniClick);
    connect(btnCattura, &QPushButton::clicked, this, &TfrmWebCam::btnCatturaClick);
    connect(btnSalvaFotogramma, &QPushButton::clicked, this, &TfrmWebCam::btnSalvaFotogrammaClick);
    connect(btnImportaFoto, &QPushButton::clicked, this, &TfrmWebCam::btnImportaFotoClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWebCam::btnCloseClick);
    connect(camera.get(), &ICamera::fotogramma, this, &TfrmWebCam::camCameraFotogramma);
}

TfrmWebCam::~TfrmWebCam() {
    camera->ferma();
}

QPushButton* TfrmWebCam::pulsante(QWidget* p, const char* nome, const QString& testo,
                                  const QRect& posizione) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(QLatin1String(nome));
    b->setAccessibleName(testo);
    b->setFont(Stile::verdana(PuntiPulsanti));
    b->setCursor(Qt::PointingHandCursor);
    // Without auto-default a focused button does not become the dialog's default, so Enter does
    // not press it.
    b->setAutoDefault(false);
    b->setGeometry(posizione);
    return b;
}

void TfrmWebCam::btnAccendiClick() {
    camera->avvia();
}

void TfrmWebCam::btnSpegniClick() {
    camera->ferma();
}

// Runs on the user-interface thread, one frame at a time: the live picture is never touched elsewhere.
void TfrmWebCam::camCameraFotogramma(const QImage& f) {
    // A null frame is skipped, so the last good picture stays on screen.
    if (!f.isNull())
        imgCamera->impostaFoto(Foto(f));
}

void TfrmWebCam::btnCatturaClick() {
    // Copies whatever the left panel holds: the webcam placeholder if the camera was never
    // started.
    imgTarget->impostaFoto(imgCamera->foto());
}

void TfrmWebCam::btnSalvaFotogrammaClick() {
    DialoghiFile::Opzioni o;
    o.titolo = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
    o.filtro = QStringLiteral("File Jpeg (*.jpg)");
    o.estensione = QStringLiteral("jpg");
    o.nomeProposto = QStringLiteral("Foto.jpg");
    o.chiediSovrascrittura = true;
    QString scelto = DialoghiFile::salva(this, o);
    // An empty path means the file dialog was cancelled.
    if (scelto.isEmpty())
        return;
    // A name without extension gets ".jpg", for example "Campione" becomes "Campione.jpg"; a name
    // that already has a suffix keeps it.
    if (QFileInfo(scelto).suffix().isEmpty())
        scelto += QStringLiteral(".jpg");
    // Encoded in the format its extension names; a failure shows no message, only the placeholder.
    if (!imgTarget->foto().salvaCome(scelto))
        imgTarget->impostaFoto(imgBianco->foto());
}

void TfrmWebCam::btnImportaFotoClick() {
    // The camera is stopped before the slot is filled and the dialog accepted.
    camera->ferma();
    const QString marcatore = Testo::taglia(lblMemory->text());
    // Only "foto01" (slot A) and "foto02" (slot B) import; any other text, or a null editor,
    // imports nothing, yet the dialog is still accepted.
    if (editor && marcatore == QLatin1String("foto01"))
        editor->impostaFoto(SlotFoto::A, imgTarget->foto());
    else if (editor && marcatore == QLatin1String("foto02"))
        editor->impostaFoto(SlotFoto::B, imgTarget->foto());
    accept();
}

void TfrmWebCam::btnCloseClick() {
    camera->ferma();
    reject();
}

// Every way out (also Escape) leaves the camera off.
void TfrmWebCam::done(int r) {
    camera->ferma();
    QDialog::done(r);
}
