#include "CameraQt.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstring>

namespace {

// A frame whose pixels a picture can hold as they are, copied into one on the device's thread; a null
// picture for other layouts (YUV and the like). Qt's own conversion may go through the GPU, which gave
// empty pictures now and then without a real one.
QImage copiaRgb(const QVideoFrame& fotogramma) {
    const QImage::Format formato = QVideoFrameFormat::imageFormatFromPixelFormat(fotogramma.pixelFormat());
    if (formato == QImage::Format_Invalid)
        return {};
    QVideoFrame sorgente(fotogramma);
    if (!sorgente.map(QVideoFrame::ReadOnly))
        return {};
    QImage copia =
        QImage(sorgente.bits(0), sorgente.width(), sorgente.height(), sorgente.bytesPerLine(0), formato)
            .copy();
    sorgente.unmap();
    return copia;
}

// The frame's pixels in memory of our own, copied plane by plane on the device's thread. Converting the
// device's own buffer on another thread, or converting it on this one (which may draw through the GPU),
// gave broken pictures and crashes with the video server's buffers; a plain copy needs neither.
QVideoFrame copiaInMemoria(const QVideoFrame& fotogramma) {
    QVideoFrame sorgente(fotogramma);
    if (!sorgente.map(QVideoFrame::ReadOnly))
        return {};
    QVideoFrame copia(sorgente.surfaceFormat());
    if (copia.map(QVideoFrame::WriteOnly)) {
        for (int p = 0; p < sorgente.planeCount() && p < copia.planeCount(); ++p) {
            const int da = sorgente.bytesPerLine(p), a = copia.bytesPerLine(p);
            if (da <= 0 || a <= 0)
                continue;
            const int righe = std::min(sorgente.mappedBytes(p) / da, copia.mappedBytes(p) / a);
            const int larghezza = std::min(da, a);
            for (int r = 0; r < righe; ++r)
                std::memcpy(copia.bits(p) + qsizetype(r) * a, sorgente.bits(p) + qsizetype(r) * da,
                            larghezza);
        }
        copia.unmap();
    } else {
        copia = {};
    }
    sorgente.unmap();
    return copia;
}

// Made, used and destroyed on the camera's own thread, so that all its objects belong to that thread.
class TDispositivoQt : public IDispositivoVideo {
public:
    TDispositivoQt(const QCameraDevice& dispositivo, TConsegnaFotogrammi& c)
        : camera(dispositivo), consegna(c) {
        // This is where a camera that is listed but never linked can hang for good.
        sessione.setCamera(&camera);
        sessione.setVideoSink(&sink);
        // The sink signals on this thread with some backends and on a capture thread with others: a
        // direct connection reaches the hand-over on whichever thread it is, and the hand-over brings
        // the copy to the user-interface thread while the signalling thread waits.
        QObject::connect(
            &sink, &QVideoSink::videoFrameChanged, &sink,
            [this](const QVideoFrame& f) {
                if (const QImage immagine = copiaRgb(f); !immagine.isNull()) {
                    this->consegna.consegna([&immagine] { return immagine; });
                } else if (const QVideoFrame copia = copiaInMemoria(f); copia.isValid()) {
                    this->consegna.consegna([&copia] { return copia.toImage(); });
                }
            },
            Qt::DirectConnection);
    }
    ~TDispositivoQt() override {
        // No frame may reach the hand-over once the device starts going.
        QObject::disconnect(&sink, nullptr, nullptr, nullptr);
        camera.stop();
        sessione.setVideoSink(nullptr);
        sessione.setCamera(nullptr);
    }

    void accendi() override { camera.start(); }
    void spegni() override { camera.stop(); }

private:
    // Declared in the order they may be destroyed: the session first, as it refers to the others.
    QVideoSink sink;
    QCamera camera;
    QMediaCaptureSession sessione;
    TConsegnaFotogrammi& consegna;
};

} // namespace

TCameraQt::TCameraQt(QObject* parent) : TCameraAsincrona(AttesaPredefinita, parent) {}

void TCameraQt::avvia() {
    // Only the list of devices is asked here; the device itself is reached on the camera's thread.
    const QCameraDevice dispositivo = QMediaDevices::defaultVideoInput();
    if (dispositivo.isNull())
        return; // no camera: the window keeps its placeholder pictures
    avviaCon(
        [dispositivo](TConsegnaFotogrammi& c) { return std::make_unique<TDispositivoQt>(dispositivo, c); });
}

bool TCameraQt::dispositivoPresente() const {
    return !QMediaDevices::defaultVideoInput().isNull();
}
