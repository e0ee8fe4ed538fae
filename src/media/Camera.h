#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

// Hands frames from a capture thread to the user-interface thread, one at a time. The capture thread
// waits until the user-interface thread has copied its frame, so the frame's buffer only needs to live
// for the duration of the call. Closing wakes a waiting capture thread and drops its frame: a device
// that joins its capture thread while being stopped can therefore never wait on a hand-over that waits
// on the user-interface thread.
class TConsegnaFotogrammi : public QObject {
    Q_OBJECT
public:
    explicit TConsegnaFotogrammi(QObject* parent = nullptr); // lives on the user-interface thread
    ~TConsegnaFotogrammi() override;

    // Any thread. copia turns the frame into an image; it runs on the user-interface thread while the
    // caller waits. False when the frame was dropped (closed, or another frame already in hand-over).
    bool consegna(const std::function<QImage()>& copia);

    // User-interface thread only.
    void apri();
    void chiudi();
    bool aperta() const;
    bool occupata() const; // a frame is waiting for its copy

signals:
    void pronto(const QImage& fotogramma); // on the user-interface thread, after the copy

private:
    void ritira();

    mutable std::mutex mutex;
    std::condition_variable cambiato;
    bool apertaFlag = false;
    // The frame waiting for its copy; the fields point into the waiting caller's stack.
    struct InAttesa {
        const std::function<QImage()>* copia;
        bool* copiato;
        bool* finito;
    };
    std::optional<InAttesa> inAttesa;
};

// The capture device of the webcam window: start, stop, active, and frames on the user-interface thread.
// Setting the state it already has does nothing; without a device, starting does nothing either.
class ICamera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ICamera() override = default;

    virtual void avvia() = 0;
    virtual void ferma() = 0;
    virtual bool attiva() const = 0;

signals:
    void fotogramma(const QImage& immagine); // always on the user-interface thread
};

// A capture device as its own thread sees it. It is made, used and destroyed on that thread, and each
// call may take as long as the device likes: only that thread waits. Frames go to the hand-over it was
// made with.
class IDispositivoVideo {
public:
    virtual ~IDispositivoVideo() = default;
    virtual void accendi() = 0;
    virtual void spegni() = 0;
};

class TFiloCamera;

// A camera whose device lives on a thread of its own, so that a device that hangs hangs only that thread
// and the window stays responsive. Switching on waits at most attesaMassima for the first frame; without
// one the device counts as busy: the camera is switched off again, the live picture stays as it was, and
// further switch-ons do nothing until the device thread has answered. Switching off and destroying never
// wait for the device: a thread stuck in it is left behind and ends, deleting itself, when the device lets
// it go.
class TCameraAsincrona : public ICamera {
    Q_OBJECT
public:
    using Fabbrica = std::function<std::unique_ptr<IDispositivoVideo>(TConsegnaFotogrammi& consegna)>;
    static constexpr std::chrono::milliseconds AttesaPredefinita{5000};

    explicit TCameraAsincrona(std::chrono::milliseconds attesaMassima = AttesaPredefinita,
                              QObject* parent = nullptr);
    ~TCameraAsincrona() override;

    void impostaAttesaMassima(std::chrono::milliseconds attesaMassima) { attesa.setInterval(attesaMassima); }

    void ferma() override;
    bool attiva() const override; // switched on, with or without a first frame yet
    bool nonRisponde() const;     // given up on; the device thread has not answered since

protected:
    // Switches on; fabbrica makes the device on the device thread, at the first switch-on only.
    void avviaCon(Fabbrica fabbrica);

private:
    enum class Stato { Spenta, InAttesa, Accesa, NonRisponde };
    void arriva(const QImage& f);
    void scaduta();
    void eseguita(int richiesta);
    void posta(std::function<void(TFiloCamera&)> richiesta);
    void creaFilo();

    Stato stato = Stato::Spenta;
    std::shared_ptr<TConsegnaFotogrammi> consegna; // shared with a device thread that may outlive us
    QTimer attesa;
    TFiloCamera* filo = nullptr; // lives on its own thread; ours to post to until we let it go
    int inviate = 0;             // requests posted to the device thread
};
