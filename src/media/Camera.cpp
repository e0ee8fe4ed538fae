#include "Camera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <set>

TConsegnaFotogrammi::TConsegnaFotogrammi(QObject* parent) : QObject(parent) {}

TConsegnaFotogrammi::~TConsegnaFotogrammi() {
    chiudi();
}

bool TConsegnaFotogrammi::consegna(const std::function<QImage()>& copia) {
    if (QThread::currentThread() == thread()) {
        // Some backends deliver on the user-interface thread itself: waiting would wait on ourselves.
        if (!aperta())
            return false;
        emit pronto(copia());
        return true;
    }
    std::unique_lock lock(mutex);
    if (!apertaFlag || inAttesa)
        return false;
    bool copiato = false, finito = false;
    inAttesa = InAttesa{&copia, &copiato, &finito};
    QMetaObject::invokeMethod(this, &TConsegnaFotogrammi::ritira, Qt::QueuedConnection);
    cambiato.wait(lock, [&] { return finito; });
    return copiato;
}

void TConsegnaFotogrammi::ritira() {
    QImage copiata;
    {
        std::lock_guard lock(mutex);
        if (!inAttesa)
            return; // dropped by a close before this call came round
        // The capture thread is blocked until it is told it is done, so its frame is still alive here.
        copiata = (*inAttesa->copia)();
        *inAttesa->copiato = true;
        *inAttesa->finito = true;
        inAttesa.reset();
    }
    cambiato.notify_all();
    emit pronto(copiata);
}

void TConsegnaFotogrammi::apri() {
    std::lock_guard lock(mutex);
    apertaFlag = true;
}

void TConsegnaFotogrammi::chiudi() {
    {
        std::lock_guard lock(mutex);
        apertaFlag = false;
        if (inAttesa) {
            *inAttesa->finito = true; // its frame is dropped
            inAttesa.reset();
        }
    }
    cambiato.notify_all();
}

bool TConsegnaFotogrammi::aperta() const {
    std::lock_guard lock(mutex);
    return apertaFlag;
}

bool TConsegnaFotogrammi::occupata() const {
    std::lock_guard lock(mutex);
    return inAttesa.has_value();
}

// The device's side of a TCameraAsincrona: runs the requests on the device thread, one after the other,
// and answers each with its number.
class TFiloCamera : public QObject {
    Q_OBJECT
public:
    explicit TFiloCamera(std::shared_ptr<TConsegnaFotogrammi> c) : consegna(std::move(c)) {}

    void accendi(const TCameraAsincrona::Fabbrica& fabbrica, int richiesta) {
        if (!dispositivo && fabbrica)
            dispositivo = fabbrica(*consegna);
        if (dispositivo)
            dispositivo->accendi();
        emit eseguita(richiesta);
    }
    void spegni(int richiesta) {
        if (dispositivo)
            dispositivo->spegni();
        emit eseguita(richiesta);
    }
    void chiudi() {
        if (dispositivo)
            dispositivo->spegni();
        dispositivo.reset();
        thread()->quit();
    }

signals:
    void eseguita(int richiesta);

private:
    std::shared_ptr<TConsegnaFotogrammi> consegna; // outlives the device, which hands frames to it
    std::unique_ptr<IDispositivoVideo> dispositivo;
};

namespace {

// Device threads still running. At exit they get one short, bounded wait together, so that a device in
// the middle of stopping releases itself cleanly; one stuck in its device is left to end with the
// process, never joined.
constexpr int AttesaAllUscitaMs = 2000;
std::mutex filiMutex;
std::set<QThread*> filiAttivi;
bool uscitaPrevista = false;

void attendiFiliAllUscita() {
    std::set<QThread*> fili;
    {
        std::lock_guard lock(filiMutex);
        fili = filiAttivi;
        uscitaPrevista = false;
    }
    // Nothing here deletes them meanwhile: their deleteLater needs this thread's event loop.
    QDeadlineTimer scadenza(AttesaAllUscitaMs);
    for (QThread* t : fili)
        t->wait(scadenza);
}

void registraFilo(QThread* t) {
    std::lock_guard lock(filiMutex);
    filiAttivi.insert(t);
    if (!uscitaPrevista) {
        qAddPostRoutine(attendiFiliAllUscita);
        uscitaPrevista = true;
    }
}

void dimenticaFilo(QThread* t) {
    std::lock_guard lock(filiMutex);
    filiAttivi.erase(t);
}

} // namespace

TCameraAsincrona::TCameraAsincrona(std::chrono::milliseconds attesaMassima, QObject* parent)
    : ICamera(parent),
      // Deleted where it lives, whichever thread lets go of it last.
      consegna(new TConsegnaFotogrammi, [](TConsegnaFotogrammi* c) { c->deleteLater(); }) {
    attesa.setSingleShot(true);
    attesa.setInterval(attesaMassima);
    connect(&attesa, &QTimer::timeout, this, &TCameraAsincrona::scaduta);
    connect(consegna.get(), &TConsegnaFotogrammi::pronto, this, &TCameraAsincrona::arriva);
}

TCameraAsincrona::~TCameraAsincrona() {
    consegna->chiudi();
    if (!filo)
        return;
    // Let go of the thread without waiting: it dismantles the device and deletes itself when it can.
    TFiloCamera* f = filo;
    QMetaObject::invokeMethod(
        f, [f] { f->chiudi(); }, Qt::QueuedConnection);
    filo = nullptr;
}

void TCameraAsincrona::avviaCon(Fabbrica fabbrica) {
    if (stato != Stato::Spenta)
        return; // on already, or the device has not answered yet
    if (!filo)
        creaFilo();
    consegna->apri();
    stato = Stato::InAttesa;
    attesa.start();
    posta([fabbrica = std::move(fabbrica), n = inviate + 1](TFiloCamera& f) { f.accendi(fabbrica, n); });
}

void TCameraAsincrona::ferma() {
    if (stato != Stato::InAttesa && stato != Stato::Accesa)
        return;
    // First the hand-over, so that a device thread waiting on us is let go before it is asked to stop.
    consegna->chiudi();
    attesa.stop();
    stato = Stato::Spenta;
    posta([n = inviate + 1](TFiloCamera& f) { f.spegni(n); });
}

bool TCameraAsincrona::attiva() const {
    return stato == Stato::InAttesa || stato == Stato::Accesa;
}

bool TCameraAsincrona::nonRisponde() const {
    return stato == Stato::NonRisponde;
}

void TCameraAsincrona::arriva(const QImage& f) {
    if (stato == Stato::InAttesa) {
        attesa.stop();
        stato = Stato::Accesa;
    }
    emit fotogramma(f);
}

void TCameraAsincrona::scaduta() {
    if (stato != Stato::InAttesa)
        return;
    consegna->chiudi();
    stato = Stato::NonRisponde;
    posta([n = inviate + 1](TFiloCamera& f) { f.spegni(n); });
}

void TCameraAsincrona::eseguita(int richiesta) {
    // The answer to the last request: the device thread is free again, whatever it was stuck in.
    if (stato == Stato::NonRisponde && richiesta == inviate)
        stato = Stato::Spenta;
}

void TCameraAsincrona::posta(std::function<void(TFiloCamera&)> richiesta) {
    ++inviate;
    TFiloCamera* f = filo;
    QMetaObject::invokeMethod(
        f, [f, richiesta = std::move(richiesta)] { richiesta(*f); }, Qt::QueuedConnection);
}

void TCameraAsincrona::creaFilo() {
    auto* t = new QThread; // no parent: it may outlive this camera
    t->setObjectName(QStringLiteral("Camera"));
    filo = new TFiloCamera(consegna);
    filo->moveToThread(t);
    connect(filo, &TFiloCamera::eseguita, this, &TCameraAsincrona::eseguita);
    connect(t, &QThread::finished, filo, &QObject::deleteLater);
    connect(
        t, &QThread::finished, t, [t] { dimenticaFilo(t); }, Qt::DirectConnection);
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    registraFilo(t);
    t->start();
}

#include "Camera.moc"
