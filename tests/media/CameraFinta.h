#pragma once

#include "media/Camera.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A capture thread for tests: while on, it produces frames as fast as the hand-over takes them, each a
// different colour. Stopping joins that thread, as real devices do with their capture threads; whoever
// stops it from the user-interface thread closes the hand-over first.
class TProduttoreFotogrammi {
public:
    TProduttoreFotogrammi(TConsegnaFotogrammi& c, QSize d) : dimensione(d), consegna(c) {}
    ~TProduttoreFotogrammi() { ferma(); }

    void avvia() {
        basta = false;
        produttore = std::thread([this] { produci(); });
    }
    void ferma() {
        if (!produttore.joinable())
            return;
        basta = true;
        produttore.join();
    }
    bool attivo() const { return produttore.joinable(); }

    const QSize dimensione;
    std::atomic<int> consegnati{0}, scartati{0};
    std::atomic<int> copieFuoriDalThreadPrincipale{0};

private:
    void produci() {
        int k = 0;
        while (!basta) {
            QImage fotogramma(dimensione, QImage::Format_RGB32);
            fotogramma.fill(QColor::fromHsv((k++ * 37) % 360, 255, 255));
            const bool preso = consegna.consegna([&] {
                if (QThread::currentThread() != QCoreApplication::instance()->thread())
                    ++copieFuoriDalThreadPrincipale;
                return fotogramma.copy();
            });
            if (preso)
                ++consegnati;
            else
                ++scartati;
            if (!preso)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    TConsegnaFotogrammi& consegna;
    std::thread produttore;
    std::atomic<bool> basta{false};
};

// A camera for tests with the capture thread above, started and stopped on the user-interface thread.
class TCameraFinta : public ICamera {
public:
    explicit TCameraFinta(QSize d = QSize(320, 240)) : dimensione(d), produttore(consegna, d) {
        connect(&consegna, &TConsegnaFotogrammi::pronto, this, &ICamera::fotogramma);
    }
    ~TCameraFinta() override { ferma(); }

    void avvia() override {
        if (produttore.attivo())
            return;
        ++avvii;
        consegna.apri();
        produttore.avvia();
    }
    void ferma() override {
        if (!produttore.attivo())
            return;
        ++arresti;
        consegna.chiudi();
        produttore.ferma();
    }
    bool attiva() const override { return produttore.attivo(); }

    bool inConsegna() const { return consegna.occupata(); }

    const QSize dimensione;
    int avvii = 0, arresti = 0;
    const std::atomic<int>& consegnati = produttore.consegnati;
    const std::atomic<int>& scartati = produttore.scartati;
    const std::atomic<int>& copieFuoriDalThreadPrincipale = produttore.copieFuoriDalThreadPrincipale;

private:
    TConsegnaFotogrammi consegna;
    TProduttoreFotogrammi produttore;
};

// What a test sees of, and asks of, a TDispositivoFinto that may outlive the test on its own thread.
struct TControlloDispositivo {
    // Switching on or off hangs until rilascia().
    std::atomic<bool> bloccaAccensione{false}, bloccaSpegnimento{false};
    std::atomic<bool> bloccato{false};  // hanging right now
    std::atomic<bool> distrutto{false}; // the device is gone, on its thread
    std::atomic<int> accensioni{0}, spegnimenti{0};
    std::atomic<int> chiamateSulThreadPrincipale{0};
    std::atomic<int> consegnati{0}, copieFuoriDalThreadPrincipale{0};

    void rilascia() {
        {
            std::lock_guard l(m);
            rilasciato = true;
        }
        c.notify_all();
    }
    void forseAttendi(bool blocca) {
        if (!blocca)
            return;
        bloccato = true;
        std::unique_lock l(m);
        c.wait(l, [this] { return rilasciato; });
        bloccato = false;
    }

private:
    std::mutex m;
    std::condition_variable c;
    bool rilasciato = false;
};

// A device for TCameraAsincrona: it can hang in switching on or off, as a camera that a video server
// lists but never links does, and while on it produces frames like TCameraFinta.
class TDispositivoFinto : public IDispositivoVideo {
public:
    TDispositivoFinto(std::shared_ptr<TControlloDispositivo> c, TConsegnaFotogrammi& consegna)
        : controllo(std::move(c)), produttore(consegna, QSize(320, 240)) {
        controlla();
    }
    ~TDispositivoFinto() override {
        controlla();
        produttore.ferma();
        controllo->consegnati += produttore.consegnati.load();
        controllo->copieFuoriDalThreadPrincipale += produttore.copieFuoriDalThreadPrincipale.load();
        controllo->distrutto = true;
    }
    void accendi() override {
        controlla();
        controllo->forseAttendi(controllo->bloccaAccensione);
        ++controllo->accensioni;
        if (!produttore.attivo())
            produttore.avvia();
    }
    void spegni() override {
        controlla();
        controllo->forseAttendi(controllo->bloccaSpegnimento);
        ++controllo->spegnimenti;
        produttore.ferma();
    }

private:
    void controlla() {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++controllo->chiamateSulThreadPrincipale;
    }
    std::shared_ptr<TControlloDispositivo> controllo;
    TProduttoreFotogrammi produttore;
};

// TCameraAsincrona with a TDispositivoFinto.
class TCameraConDispositivo : public TCameraAsincrona {
public:
    TCameraConDispositivo(std::shared_ptr<TControlloDispositivo> c, std::chrono::milliseconds limite)
        : TCameraAsincrona(limite), controllo(std::move(c)) {}
    void avvia() override {
        avviaCon([c = controllo](TConsegnaFotogrammi& dove) {
            return std::make_unique<TDispositivoFinto>(c, dove);
        });
    }

private:
    std::shared_ptr<TControlloDispositivo> controllo;
};
