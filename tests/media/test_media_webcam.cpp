/*
 * Drives the webcam capture window TfrmWebCam through fake cameras and checks layout,
 * placeholders, capture, import, saving and the frame hand-over. Finestra uses TCameraFinta, whose
 * capture thread hands frames over through TConsegnaFotogrammi. FinestraConDispositivo uses
 * TCameraConDispositivo, whose device runs on its own thread and can be made to hang through a
 * shared TControlloDispositivo. Imported photos land in the TEditorFinto, and saving answers its
 * file dialog from the DialoghiFile test queue. TGuardia turns a step that never ends into a fatal
 * failure of the run, and cicloVivo proves that the user-interface event loop is still turning.
 */
#include "TestSupport.h"

#include "CameraFinta.h"
#include "media/CameraQt.h"
#include "media/DestinazioneFoto.h"
#include "media/WebCam.h"
#include "ui/DialoghiFile.h"
#include "ui/RiquadroFoto.h"

#include <QCameraDevice>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>
#include <mutex>

using Messaggi::Mostrato;

namespace {

// The record editor as the webcam window sees it: it records what was put into which slot.
class TEditorFinto : public IDestinazioneFoto {
public:
    // Each import is appended in call order, so importa can check both how many slots were written
    // and which ones.
    void impostaFoto(SlotFoto slot, const Foto& foto) override { ricevute.append({slot, foto.immagine()}); }
    QList<QPair<SlotFoto, QImage>> ricevute;
};

// Fails the whole run if a step does not end in time: a deadlock would otherwise only show as a timeout.
class TGuardia {
public:
    // The waiting thread starts at construction; if the destructor has not set finito within the
    // given seconds, qFatal aborts the whole process with the reason, so a blocked user-interface
    // thread cannot merely stall the test.
    explicit TGuardia(int secondi,
                      const char* perche = "the camera did not stop: the frame hand-over is deadlocked")
        : t([this, secondi, perche] {
              std::unique_lock l(m);
              if (!c.wait_for(l, std::chrono::seconds(secondi), [this] { return finito; }))
                  qFatal("%s", perche);
          }) {}
    ~TGuardia() {
        {
            std::lock_guard l(m);
            finito = true;
        }
        c.notify_all();
        t.join();
    }

private:
    std::mutex m;
    std::condition_variable c;
    bool finito = false;
    std::thread t;
};

bool stessaImmagine(const QImage& a, const QImage& b) {
    // Both sides are converted to RGB32 first, so two images with the same pixels but different
    // formats still compare equal.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Enough distinct colours to be a drawing rather than a plain background.
int colori(const QImage& img) {
    // Every third pixel is sampled in both directions: a 366x274 image gives 122 by 92, or 11224
    // samples.
    QSet<QRgb> visti;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            visti.insert(img.pixel(x, y));
    return int(visti.size());
}

} // namespace

class TestMediaWebcam : public TestGeodario {
    Q_OBJECT

    struct Finestra {
        TEditorFinto editor;
        // It points into the camera that w owns, so it stays valid only while w exists.
        TCameraFinta* camera;
        std::unique_ptr<TfrmWebCam> w;
        explicit Finestra(const QString& marcatore = QStringLiteral("foto01")) {
            auto c = std::make_unique<TCameraFinta>();
            camera = c.get();
            w = std::make_unique<TfrmWebCam>(nullptr, &editor, std::move(c));
            // The hidden label carries the marker that import reads to choose the slot: per
            // importa_data, foto01 goes to A and foto02 to B.
            w->lblMemory->setText(marcatore);
            w->show();
        }
        void clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
        // Switches on and waits until the live picture shows a frame of the camera.
        bool accendiEAttendi() {
            clic(w->btnAccendi);
            // The live picture starts as the 366x274 placeholder, so reaching the camera's size
            // (320x240 by default) proves that a real frame arrived.
            return QTest::qWaitFor(
                [this] { return w->imgCamera->foto().immagine().size() == camera->dimensione; });
        }
    };

    // The window with a device on the camera's own thread.
    struct FinestraConDispositivo {
        TEditorFinto editor;
        // The control is shared with the device, so it can still be read after the window is gone
        // while the device ends on its own thread.
        std::shared_ptr<TControlloDispositivo> controllo = std::make_shared<TControlloDispositivo>();
        TCameraConDispositivo* camera;
        std::unique_ptr<TfrmWebCam> w;
        explicit FinestraConDispositivo(
            std::chrono::milliseconds attesa = TCameraAsincrona::AttesaPredefinita,
            bool bloccaAccensione = false, bool bloccaSpegnimento = false) {
            controllo->bloccaAccensione = bloccaAccensione;
            controllo->bloccaSpegnimento = bloccaSpegnimento;
            auto c = std::make_unique<TCameraConDispositivo>(controllo, attesa);
            camera = c.get();
            w = std::make_unique<TfrmWebCam>(nullptr, &editor, std::move(c));
            w->lblMemory->setText(QStringLiteral("foto01"));
            w->show();
        }
        ~FinestraConDispositivo() { controllo->rilascia(); } // no thread stays stuck after a failure
        bool mostraFotogrammi() {
            return QTest::qWaitFor(
                [this] { return w->imgCamera->foto().immagine().size() == QSize(320, 240); });
        }
        bool segnaposto() const {
            return stessaImmagine(w->imgCamera->foto().immagine(), TfrmWebCam::disegnoWebcam());
        }
    };

    // True when the event loop runs: a timer fires.
    static bool cicloVivo() {
        bool scattato = false;
        // qWaitFor processes events; if the loop were blocked, the zero timer would never fire and
        // the call would return false at its timeout.
        QTimer::singleShot(0, [&] { scattato = true; });
        return QTest::qWaitFor([&] { return scattato; });
    }

private slots:
    void controlli_data();
    void controlli();
    void ordineTab();
    void segnaposto();

    void catturaDopoFotogrammi();
    void catturaPrimaDiAccendere();
    void spentaTieneUltimoFotogramma();
    void accendiSpegniDueVolte();

    void importa_data();
    void importa();
    void importaNonScriveFile();
    void annulla_data();
    void annulla();

    void salva_data();
    void salva();
    void salvaAnnullato();
    void salvaFallito_data();
    void salvaFallito();

    void consegnaUnaAllaVolta();
    void consegnaSulThreadPrincipale();
    void spegnereNonSiBlocca();

    void dispositivoSuUnAltroThread();
    void dispositivoCheNonRisponde_data();
    void dispositivoCheNonRisponde();
    void dispositivoCheRispondeTardi();

    void senzaCamera();
};

void TestMediaWebcam::controlli_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QRect>("posizione");
    // Each row gives the button's object name, its text (which is also its accessible name) and
    // its geometry inside the 807x405 window.
    QTest::newRow("accendi") << "btnAccendi"
                             << "Accendi webcam" << QRect(16, 312, 382, 34);
    QTest::newRow("spegni") << "btnSpegni"
                            << "Spegni webcam" << QRect(16, 352, 382, 34);
    QTest::newRow("cattura") << "btnCattura"
                             << "Cattura foto" << QRect(408, 312, 188, 34);
    QTest::newRow("salva") << "btnSalvaFotogramma"
                           << "Salva foto su disco" << QRect(603, 312, 188, 34);
    QTest::newRow("importa") << "btnImportaFoto"
                             << "Importa foto in scheda" << QRect(408, 352, 188, 34);
    QTest::newRow("annulla") << "btnClose"
                             << "Annulla" << QRect(603, 352, 188, 34);
}

void TestMediaWebcam::controlli() {
    QFETCH(QString, nome);
    QFETCH(QString, testo);
    QFETCH(QRect, posizione);
    Finestra f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral(" Cattura foto con webcam"));
    QCOMPARE(f.w->size(), QSize(807, 405));
    // The window has no close button, so it can only be left through Annulla, Esc or import.
    QVERIFY(!(f.w->windowFlags() & Qt::WindowCloseButtonHint));
    auto* b = f.w->findChild<QPushButton*>(nome);
    QVERIFY(b);
    QCOMPARE(b->text(), testo);
    QCOMPARE(b->accessibleName(), testo);
    QCOMPARE(b->geometry(), posizione);
    QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(b->isVisible());

    for (const char* pannello : {"panCamera", "panTarget"}) {
        auto* p = f.w->findChild<QWidget*>(QLatin1String(pannello));
        QVERIFY(p);
        QCOMPARE(p->size(), QSize(382, 290));
    }
    QCOMPARE(f.w->findChild<QWidget*>(QStringLiteral("panCamera"))->pos(), QPoint(16, 16));
    QCOMPARE(f.w->findChild<QWidget*>(QStringLiteral("panTarget"))->pos(), QPoint(408, 16));
    // Each image area is 16 pixels narrower and shorter than its 382x290 panel.
    QCOMPARE(f.w->imgCamera->size(), QSize(366, 274));
    QCOMPARE(f.w->imgTarget->size(), QSize(366, 274));
    // imgBianco is hidden but still holds the webcam drawing, as segnaposto checks.
    QVERIFY(!f.w->imgBianco->isVisible());
    QVERIFY(!f.w->lblMemory->isVisible());
}

void TestMediaWebcam::ordineTab() {
    Finestra f;
    const QList<QPushButton*> atteso{f.w->btnAccendi, f.w->btnCattura,     f.w->btnSalvaFotogramma,
                                     f.w->btnSpegni,  f.w->btnImportaFoto, f.w->btnClose};
    // The Tab chain of the window, from the first button on, keeping the controls that take Tab.
    QList<QPushButton*> catena;
    // Starting at btnAccendi, the walk follows nextInFocusChain and keeps only buttons that accept
    // Tab, until it has as many as expected; the order is then compared as a whole.
    for (QWidget* w = f.w->btnAccendi; catena.size() < atteso.size(); w = w->nextInFocusChain())
        if (auto* b = qobject_cast<QPushButton*>(w); b && (b->focusPolicy() & Qt::TabFocus))
            catena << b;
    QCOMPARE(catena, atteso);
}

void TestMediaWebcam::segnaposto() {
    Finestra f;
    const QImage webcam = TfrmWebCam::disegnoWebcam(), fotocamera = TfrmWebCam::disegnoFotocamera();
    QCOMPARE(webcam.size(), QSize(366, 274));
    QCOMPARE(fotocamera.size(), QSize(366, 274));
    // More than 20 distinct sampled colours tells a drawn picture from a plain fill.
    QVERIFY2(colori(webcam) > 20, "the webcam picture was not drawn");
    QVERIFY2(colori(fotocamera) > 20, "the photo-camera picture was not drawn");
    QVERIFY(!stessaImmagine(webcam, fotocamera));
    QVERIFY(stessaImmagine(f.w->imgCamera->foto().immagine(), webcam));
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), fotocamera));
    QVERIFY(stessaImmagine(f.w->imgBianco->foto().immagine(), webcam));
}

void TestMediaWebcam::catturaDopoFotogrammi() {
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    QVERIFY(f.camera->attiva());
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    // Capture copies the live frame synchronously, so the frozen picture can be read right after
    // the click.
    const QImage catturata = f.w->imgTarget->foto().immagine();
    QCOMPARE(catturata.size(), QSize(320, 240));
    QVERIFY(stessaImmagine(catturata, f.w->imgCamera->foto().immagine()));
    // The camera keeps running: the live picture moves on, the frozen frame stays.
    const int prima = f.camera->consegnati;
    // Waiting for more than two further frames makes sure the live picture has changed colour,
    // since each frame's hue is 37 degrees on from the last.
    QVERIFY(QTest::qWaitFor([&] { return f.camera->consegnati > prima + 2; }));
    QVERIFY(!stessaImmagine(catturata, f.w->imgCamera->foto().immagine()));
    QVERIFY(stessaImmagine(catturata, f.w->imgTarget->foto().immagine()));
    // Each press replaces the frozen frame.
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), f.w->imgCamera->foto().immagine()));
    // Every frame copy must have been made on the user-interface thread.
    QCOMPARE(f.camera->copieFuoriDalThreadPrincipale.load(), 0);
}

void TestMediaWebcam::catturaPrimaDiAccendere() {
    Finestra f;
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    // Capture while off freezes the webcam placeholder and does not start the camera.
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), TfrmWebCam::disegnoWebcam()));
    QCOMPARE(f.camera->avvii, 0);
}

void TestMediaWebcam::spentaTieneUltimoFotogramma() {
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
    QVERIFY(!f.camera->attiva());
    const QImage ultimo = f.w->imgCamera->foto().immagine();
    QCOMPARE(ultimo.size(), QSize(320, 240));
    QTest::qWait(50); // a late hand-over must not change it any more
    QVERIFY(stessaImmagine(f.w->imgCamera->foto().immagine(), ultimo));
}

void TestMediaWebcam::accendiSpegniDueVolte() {
    Finestra f;
    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton); // off while off
    QCOMPARE(f.camera->arresti, 0);
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QCOMPARE(f.camera->avvii, 1);
    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
    QCOMPARE(f.camera->arresti, 1);
    QVERIFY(!f.camera->attiva());
    // And it still works afterwards.
    f.w->imgCamera->impostaFoto(Foto(TfrmWebCam::disegnoWebcam()));
    QVERIFY(f.accendiEAttendi());
}

void TestMediaWebcam::importa_data() {
    QTest::addColumn<QString>("marcatore");
    QTest::addColumn<bool>("cattura");
    QTest::addColumn<QList<int>>("slot"); // slots written: 0 = A, 1 = B
    QTest::newRow("foto01 dopo cattura") << "foto01" << true << QList<int>{0};
    QTest::newRow("foto02 dopo cattura") << "foto02" << true << QList<int>{1};
    QTest::newRow("foto01 senza cattura") << "foto01" << false << QList<int>{0};
    QTest::newRow("foto02 senza cattura") << "foto02" << false << QList<int>{1};
    // The marker is trimmed before being matched, so surrounding spaces and tabs still select slot
    // B.
    QTest::newRow("marcatore con spazi") << " foto02\t" << true << QList<int>{1};
    // With an empty or unknown marker no slot is written, yet the window still closes as accepted.
    QTest::newRow("marcatore vuoto") << "" << true << QList<int>{};
    QTest::newRow("marcatore ignoto") << "foto03" << true << QList<int>{};
}

void TestMediaWebcam::importa() {
    QFETCH(QString, marcatore);
    QFETCH(bool, cattura);
    QFETCH(QList<int>, slot);
    Finestra f(marcatore);
    // Without a capture, the frozen picture is still the photo-camera drawing, and that is what
    // gets imported.
    QImage attesa = TfrmWebCam::disegnoFotocamera();
    if (cattura) {
        QVERIFY(f.accendiEAttendi());
        QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
        attesa = f.w->imgTarget->foto().immagine();
    }
    QTest::mouseClick(f.w->btnImportaFoto, Qt::LeftButton);
    // Import switches the camera off and closes the window as accepted.
    QVERIFY(!f.camera->attiva());
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    QCOMPARE(f.editor.ricevute.size(), slot.size());
    for (int i = 0; i < slot.size(); ++i) {
        QCOMPARE(int(f.editor.ricevute[i].first), slot[i]);
        QVERIFY(stessaImmagine(f.editor.ricevute[i].second, attesa));
    }
}

void TestMediaWebcam::importaNonScriveFile() {
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    QTest::mouseClick(f.w->btnImportaFoto, Qt::LeftButton);
    QCOMPARE(f.editor.ricevute.size(), 1);
    // Import hands the image to the editor only; no file may appear anywhere under the test
    // folder.
    QDirIterator it(cartella(), QDir::Files, QDirIterator::Subdirectories);
    QStringList file;
    while (it.hasNext())
        file << it.next();
    QVERIFY2(file.isEmpty(), qPrintable(file.join(' ')));
}

void TestMediaWebcam::annulla_data() {
    QTest::addColumn<bool>("tastoEsc");
    QTest::newRow("Annulla") << false;
    QTest::newRow("Esc") << true;
}

void TestMediaWebcam::annulla() {
    QFETCH(bool, tastoEsc);
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    if (tastoEsc)
        QTest::keyClick(f.w.get(), Qt::Key_Escape);
    else
        QTest::mouseClick(f.w->btnClose, Qt::LeftButton);
    QVERIFY(!f.camera->attiva());
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QVERIFY(f.editor.ricevute.isEmpty());
}

void TestMediaWebcam::salva_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QByteArray>("formato"); // the first bytes of the file
    // A name without an extension gets .jpg appended; an existing extension is kept as typed, in
    // any case, and chooses the format the magic bytes reveal.
    QTest::newRow("senza estensione") << "catturata"
                                      << "catturata.jpg" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("jpg") << "catturata.jpg"
                         << "catturata.jpg" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("JPEG maiuscolo") << "catturata.JPEG"
                                    << "catturata.JPEG" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("png") << "catturata.png"
                         << "catturata.png" << QByteArray("\x89PNG");
    QTest::newRow("bmp") << "catturata.bmp"
                         << "catturata.bmp" << QByteArray("BM");
}

void TestMediaWebcam::salva() {
    QFETCH(QString, nome);
    QFETCH(QString, scritto);
    QFETCH(QByteArray, formato);
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    const QImage catturata = f.w->imgTarget->foto().immagine();
    // An existing file is replaced (the dialog asked first).
    scriviFile(percorso(scritto), "vecchio");
    // This queues the answer for the next file dialog; richieste then records what that dialog was
    // asked.
    DialoghiFile::Test::accoda(percorso(nome));
    QTest::mouseClick(f.w->btnSalvaFotogramma, Qt::LeftButton);

    const auto richieste = DialoghiFile::Test::richieste();
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste[0].titolo,
             QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(richieste[0].filtro, QStringLiteral("File Jpeg (*.jpg)"));
    QCOMPARE(richieste[0].estensione, QStringLiteral("jpg"));
    QCOMPARE(richieste[0].nomeProposto, QStringLiteral("Foto.jpg"));
    QVERIFY(richieste[0].chiediSovrascrittura);

    const QByteArray dati = leggiFile(percorso(scritto));
    // On failure the first eight bytes are shown in hex.
    QVERIFY2(dati.startsWith(formato), dati.left(8).toHex().constData());
    const QImage letta = QImage::fromData(dati);
    QCOMPARE(letta.size(), catturata.size());
    // Saving leaves the frozen frame in place.
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), catturata));
    QVERIFY(messaggi().isEmpty());
}

void TestMediaWebcam::salvaAnnullato() {
    Finestra f;
    // The camera was never switched on, so the frozen picture is the webcam placeholder.
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    // An empty answer stands for a cancelled dialog: nothing is written and the frozen picture
    // stays.
    DialoghiFile::Test::accoda(QString());
    QTest::mouseClick(f.w->btnSalvaFotogramma, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 1);
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), TfrmWebCam::disegnoWebcam()));
    // The name is proposed afresh each time, whatever was chosen before.
    DialoghiFile::Test::accoda(percorso(QStringLiteral("altro.jpg")));
    QTest::mouseClick(f.w->btnSalvaFotogramma, Qt::LeftButton);
    // The next dialog again proposes Foto.jpg, not the name picked before.
    QCOMPARE(DialoghiFile::Test::richieste().value(0).nomeProposto, QStringLiteral("Foto.jpg"));
}

void TestMediaWebcam::salvaFallito_data() {
    QTest::addColumn<QString>("nome");
    QTest::newRow("cartella inesistente") << "manca/catturata.jpg";
    QTest::newRow("estensione senza codificatore") << "catturata.xyz";
    QTest::newRow("una cartella con quel nome") << "cartella.jpg";
}

void TestMediaWebcam::salvaFallito() {
    QFETCH(QString, nome);
    // A folder named cartella.jpg exists in every row; the third row saves onto it.
    QVERIFY(QDir(cartella()).mkdir(QStringLiteral("cartella.jpg")));
    Finestra f;
    QVERIFY(f.accendiEAttendi());
    // Switching off before capturing makes the frozen frame the last 320x240 frame, so the failure
    // is the only change seen afterwards.
    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    QCOMPARE(f.w->imgTarget->foto().immagine().size(), QSize(320, 240));
    DialoghiFile::Test::accoda(percorso(nome));
    QTest::mouseClick(f.w->btnSalvaFotogramma, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 1);
    // A failed write shows no message, leaves no file at that path, and puts the frozen picture
    // back to the webcam placeholder.
    QVERIFY(messaggi().isEmpty());
    QVERIFY(stessaImmagine(f.w->imgTarget->foto().immagine(), TfrmWebCam::disegnoWebcam()));
    QVERIFY(!QFileInfo(percorso(nome)).isFile());
}

// A second frame arriving while one is in hand-over is dropped, not queued behind it.
void TestMediaWebcam::consegnaUnaAllaVolta() {
    // A new hand-over starts closed: the first consegna, from another thread, is refused.
    TConsegnaFotogrammi c;
    QList<QImage> arrivati;
    connect(&c, &TConsegnaFotogrammi::pronto, this, [&](const QImage& i) { arrivati.append(i); });
    QImage rosso(4, 4, QImage::Format_RGB32), blu(4, 4, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    blu.fill(Qt::blue);

    bool primoPreso = true;
    std::thread chiusa([&] { primoPreso = c.consegna([&] { return rosso; }); });
    chiusa.join();
    QVERIFY2(!primoPreso, "a frame was taken while the hand-over was closed");

    c.apri();
    std::atomic<bool> primo{false};
    // This thread stays inside consegna until the user-interface thread takes its frame, which
    // only happens once events are processed.
    std::thread a([&] { primo = c.consegna([&] { return rosso; }); });
    // No events are processed meanwhile, so the first frame stays in hand-over.
    while (!c.occupata())
        std::this_thread::yield();
    bool secondo = true;
    // With the first frame still pending, the blue one is refused at once rather than waiting
    // behind it, so join returns.
    std::thread b([&] { secondo = c.consegna([&] { return blu; }); });
    b.join();
    QVERIFY(!secondo);
    // Processing events lets the pending red frame through as the single pronto.
    QVERIFY(QTest::qWaitFor([&] { return !arrivati.isEmpty(); }));
    a.join();
    QVERIFY(primo);
    QCOMPARE(arrivati.size(), 1);
    QCOMPARE(arrivati[0].pixel(0, 0), QColor(Qt::red).rgb());
}

// Backends that signal on the user-interface thread get their frame copied at once, without waiting.
void TestMediaWebcam::consegnaSulThreadPrincipale() {
    TConsegnaFotogrammi c;
    int arrivati = 0;
    connect(&c, &TConsegnaFotogrammi::pronto, this, [&] { ++arrivati; });
    QImage img(4, 4, QImage::Format_RGB32);
    // Closed: refused without emitting.
    QVERIFY(!c.consegna([&] { return img; }));
    c.apri();
    // Called on the user-interface thread, the frame is delivered synchronously, so the count is
    // already 1 when consegna returns.
    QVERIFY(c.consegna([&] { return img; }));
    QCOMPARE(arrivati, 1);
    // After chiudi, frames are refused again and nothing more arrives.
    c.chiudi();
    QVERIFY(!c.consegna([&] { return img; }));
    QCOMPARE(arrivati, 1);
}

// Stopping joins the capture thread while that thread may be waiting for us in the hand-over: the
// frame must be dropped, or both wait for ever. Both orders: with frames being taken, and with none
// taken at all (the capture thread certainly waiting).
void TestMediaWebcam::spegnereNonSiBlocca() {
    Finestra f;
    // The 300 rounds must finish within 120 seconds, or the run aborts as deadlocked.
    TGuardia guardia(120);
    int giri = 0;
    for (int i = 0; i < 300; ++i) {
        QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
        // Even rounds stop while frames are flowing; odd rounds stop while the first frame is
        // stuck in hand-over.
        if (i % 2 == 0) {
            const int prima = f.camera->consegnati;
            QVERIFY(QTest::qWaitFor([&] { return f.camera->consegnati > prima; }, 5000));
        } else {
            // No events processed: the capture thread hands over its first frame and waits.
            QElapsedTimer t;
            t.start();
            // This spins without processing events, waiting at most 2 seconds for the capture
            // thread to enter the hand-over.
            while (!f.camera->inConsegna() && t.elapsed() < 2000)
                std::this_thread::yield();
        }
        QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
        QVERIFY(!f.camera->attiva());
        ++giri;
    }
    QCOMPARE(giri, 300);
    // Some frames must have been refused, which happens when stopping drops a pending frame.
    QVERIFY(f.camera->scartati > 0);
    QCOMPARE(f.camera->copieFuoriDalThreadPrincipale.load(), 0);
}

// Frames come from the device's own thread; the device is never touched on the user-interface thread.
void TestMediaWebcam::dispositivoSuUnAltroThread() {
    FinestraConDispositivo f;
    QCOMPARE(f.controllo->accensioni.load(), 0); // nothing of the device before switching on
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    // The second click is ignored while switching on; accensioni stays at 1.
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QVERIFY(f.mostraFotogrammi());
    QVERIFY(f.camera->attiva());
    QTest::mouseClick(f.w->btnCattura, Qt::LeftButton);
    QCOMPARE(f.w->imgTarget->foto().immagine().size(), QSize(320, 240));

    QTest::mouseClick(f.w->btnSpegni, Qt::LeftButton);
    QVERIFY(!f.camera->attiva());
    // Switching off runs on the device's thread, so the count is polled rather than read at once.
    QTRY_COMPARE(f.controllo->spegnimenti.load(), 1);
    const QImage ultimo = f.w->imgCamera->foto().immagine();
    QTest::qWait(50); // a late hand-over must not change it any more
    QVERIFY(stessaImmagine(f.w->imgCamera->foto().immagine(), ultimo));
    QCOMPARE(f.controllo->accensioni.load(), 1);

    // On again, and out through "Importa foto in scheda".
    f.w->imgCamera->impostaFoto(Foto(TfrmWebCam::disegnoWebcam()));
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QVERIFY(f.mostraFotogrammi());
    QTest::mouseClick(f.w->btnImportaFoto, Qt::LeftButton);
    QVERIFY(!f.camera->attiva());
    QCOMPARE(f.editor.ricevute.size(), 1);
    // Destroying the window releases the device, which is dismantled later on its own thread,
    // hence the polling for distrutto.
    f.w.reset();
    QTRY_VERIFY(f.controllo->distrutto);
    QCOMPARE(f.controllo->accensioni.load(), 2);
    QVERIFY(f.controllo->consegnati > 0);
    QCOMPARE(f.controllo->copieFuoriDalThreadPrincipale.load(), 0);
    // Not a single device call or frame copy happened on the wrong thread.
    QCOMPARE(f.controllo->chiamateSulThreadPrincipale.load(), 0);
}

void TestMediaWebcam::dispositivoCheNonRisponde_data() {
    QTest::addColumn<bool>("bloccaAccensione");
    QTest::addColumn<bool>("bloccaSpegnimento");
    QTest::addColumn<int>("attesaMs");  // before giving up on the first frame
    QTest::addColumn<bool>("rinuncia"); // closed only after giving up
    // 60000 ms never gives up within the test; 50 ms gives up on the first frame almost at once.
    QTest::newRow("non si accende, chiusa durante l'attesa") << true << false << 60000 << false;
    QTest::newRow("non si accende, chiusa dopo la rinuncia") << true << false << 50 << true;
    QTest::newRow("non si spegne") << false << true << 60000 << false;
}

// A device that hangs hangs its own thread only: the window opens, stays responsive, gives up on the
// first frame, and closes and goes without waiting for the device, which ends later by itself.
void TestMediaWebcam::dispositivoCheNonRisponde() {
    QFETCH(bool, bloccaAccensione);
    QFETCH(bool, bloccaSpegnimento);
    QFETCH(int, attesaMs);
    QFETCH(bool, rinuncia);
    // Every step must end within 30 seconds, or the run aborts with this reason.
    TGuardia guardia(30, "the window waited on a device that does not answer");
    FinestraConDispositivo f(std::chrono::milliseconds(attesaMs), bloccaAccensione, bloccaSpegnimento);
    QVERIFY(cicloVivo());
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    if (bloccaAccensione)
        QTRY_VERIFY(f.controllo->bloccato);
    else
        QVERIFY(f.mostraFotogrammi());
    QVERIFY(cicloVivo());

    if (rinuncia) {
        // After the wait the camera gives up: it is no longer active, yet nonRisponde stays true
        // while the device thread is still stuck.
        QTRY_VERIFY_WITH_TIMEOUT(!f.camera->attiva(), 10000);
        QVERIFY(f.camera->nonRisponde());
        QVERIFY(f.controllo->bloccato);
        // The live picture is back to the webcam placeholder.
        QVERIFY(f.segnaposto());
        // Busy: switching on again does nothing while the device thread has not answered.
        QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
        QVERIFY(!f.camera->attiva());
        QVERIFY(cicloVivo());
    }

    QTest::mouseClick(f.w->btnClose, Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    // Closing switches the camera off; in the last row that is where the device hangs, in spegni.
    QTRY_VERIFY(f.controllo->bloccato); // the device hangs in switching on or off
    // The window is destroyed while the device thread is still blocked; the loop keeps running and
    // the device has not been destroyed yet.
    f.w.reset();
    QVERIFY(cicloVivo());
    QVERIFY(!f.controllo->distrutto);

    // Let go, the device's thread dismantles it and ends on its own.
    f.controllo->rilascia();
    QTRY_VERIFY_WITH_TIMEOUT(f.controllo->distrutto, 10000);
    QCOMPARE(f.controllo->chiamateSulThreadPrincipale.load(), 0);
}

// A device that answers after the window gave up is switched off again; none of its frames shows, and
// the camera can be switched on afresh.
void TestMediaWebcam::dispositivoCheRispondeTardi() {
    // The camera gives up after 50 ms, and the device hangs in switching on.
    FinestraConDispositivo f(std::chrono::milliseconds(50), true);
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QTRY_VERIFY(f.camera->nonRisponde());
    f.controllo->bloccaAccensione = false;
    // Once released, the late device finishes switching on and the camera switches it straight
    // off: one switch-on, one switch-off, and the camera stays inactive.
    f.controllo->rilascia();
    QTRY_VERIFY(!f.camera->nonRisponde());
    QCOMPARE(f.controllo->accensioni.load(), 1);
    QCOMPARE(f.controllo->spegnimenti.load(), 1);
    QVERIFY(!f.camera->attiva());
    QTest::qWait(50);
    // After 50 ms the live picture is still the placeholder, so no frame of the late device was
    // shown.
    QVERIFY(f.segnaposto());

    // The default wait is restored, so the second switch-on is not given up after 50 ms.
    f.camera->impostaAttesaMassima(TCameraAsincrona::AttesaPredefinita);
    QTest::mouseClick(f.w->btnAccendi, Qt::LeftButton);
    QVERIFY(f.mostraFotogrammi());
    QVERIFY(f.camera->attiva());
    QCOMPARE(f.controllo->accensioni.load(), 2);
}

// On a machine without a camera the window works with its placeholders and shows no message.
void TestMediaWebcam::senzaCamera() {
    // This only runs where no default video input exists, since a real camera would produce
    // frames.
    if (!QMediaDevices::defaultVideoInput().isNull())
        QSKIP("a camera is connected here");
    TEditorFinto editor;
    // With no camera passed, the window creates its own TCameraQt, as the cast below checks.
    TfrmWebCam w(nullptr, &editor);
    w.lblMemory->setText(QStringLiteral("foto02"));
    w.show();
    auto* camera = qobject_cast<TCameraQt*>(w.camCamera());
    QVERIFY(camera);
    QVERIFY(!camera->dispositivoPresente());
    QTest::mouseClick(w.btnAccendi, Qt::LeftButton);
    QVERIFY(!camera->attiva());
    QTest::qWait(20);
    QVERIFY(stessaImmagine(w.imgCamera->foto().immagine(), TfrmWebCam::disegnoWebcam()));
    QTest::mouseClick(w.btnSpegni, Qt::LeftButton);
    QTest::mouseClick(w.btnCattura, Qt::LeftButton);
    QVERIFY(stessaImmagine(w.imgTarget->foto().immagine(), TfrmWebCam::disegnoWebcam()));
    // A name without extension is saved as segnaposto.jpg; the picture written is the 366x274
    // placeholder.
    DialoghiFile::Test::accoda(percorso(QStringLiteral("segnaposto")));
    QTest::mouseClick(w.btnSalvaFotogramma, Qt::LeftButton);
    QCOMPARE(DialoghiFile::Test::richieste().size(), 1);
    QCOMPARE(QImage(percorso(QStringLiteral("segnaposto.jpg"))).size(), QSize(366, 274));
    QTest::mouseClick(w.btnImportaFoto, Qt::LeftButton);
    QCOMPARE(editor.ricevute.size(), 1);
    // The marker foto02 selects slot B.
    QCOMPARE(editor.ricevute[0].first, SlotFoto::B);
    QVERIFY(stessaImmagine(editor.ricevute[0].second, TfrmWebCam::disegnoWebcam()));
    QVERIFY(messaggi().isEmpty());
}

QTEST_MAIN(TestMediaWebcam)
#include "test_media_webcam.moc"
