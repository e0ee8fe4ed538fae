/*
 * Provides the two windows of the backup feature. TfrmBackup collects a destination folder and an
 * optional password typed twice, then calls CopiaSicurezza::crea. TfrmRipristino is opened by
 * esegui on a chosen ZIP: when shown, it lists what CopiaSicurezza::esamina reads from that ZIP,
 * and after a confirmation it calls CopiaSicurezza::ripristina. Both windows drive a TAvanzamento,
 * which creates its progress dialog on the first step and stops the work by returning false once
 * cancel is pressed. A function-local hook, set only through FinestreBackup::Test::osserva,
 * receives that dialog after each step.
 */
#include "FinestreBackup.h"

#include "backup/CopiaSicurezza.h"
#include "storage/CartellaProgramma.h"
#include "storage/Testo.h"
#include "ui/DialoghiFile.h"
#include "ui/Guida.h"
#include "ui/Messaggi.h"
#include "ui/PulsanteImmagine.h"
#include "ui/Stile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>

namespace {

// The hook shared by every TAvanzamento. It is a function-local static, so it is built on first
// use. It stays empty until a test sets it, and while it is empty each step skips it.
std::function<void(QProgressDialog&)>& osservatore() {
    static std::function<void(QProgressDialog&)> o;
    return o;
}

// The progress bar's range. Work of any size, in bytes or in files, is scaled to 0..1000, so
// totals beyond int's range still fit the dialog's int value.
constexpr int Passi = 1000;
// Each window is fixed at its size, and the same size also sizes its background panel, so the two
// must change together.
constexpr QSize DimensioneBackup{600, 360};
constexpr QSize DimensioneRipristino{600, 440};

// The progress of a backup or a restore with its cancel button; the dialog appears with the first step.
class TAvanzamento {
public:
    TAvanzamento(QWidget* f, QString t, QString x) : finestra(f), titolo(std::move(t)), testo(std::move(x)) {}

    // Called by crea or ripristina through std::ref, so every step reaches this one object and its
    // single dialog.
    bool operator()(qint64 fatti, qint64 totale) {
        if (!dialogo) {
            dialogo = std::make_unique<QProgressDialog>(finestra);
            dialogo->setObjectName(QStringLiteral("dlgAvanzamento"));
            dialogo->setWindowTitle(titolo);
            dialogo->setFont(Stile::verdana(9));
            dialogo->setLabelText(testo);
            dialogo->setCancelButtonText(QStringLiteral("Annulla"));
            dialogo->setAccessibleName(titolo.trimmed());
            // Window-modal: each step lets the window repaint and the cancel button answer.
            dialogo->setWindowModality(Qt::WindowModal);
            // The dialog is shown at once instead of after Qt's default delay. It is neither
            // closed nor reset on reaching the maximum, so it stays until this object is
            // destroyed.
            dialogo->setMinimumDuration(0);
            dialogo->setAutoClose(false);
            dialogo->setAutoReset(false);
            dialogo->setRange(0, Passi);
            dialogo->setValue(0);
        }
        // The value is scaled and then capped at 999, so the bar never reaches its maximum while
        // the work is still running; a total of zero shows 0. Example: 500 of 2000 gives
        // 500*1000/2000 = 250.
        dialogo->setValue(int(qMin<qint64>(Passi - 1, totale > 0 ? fatti * Passi / totale : 0)));
        if (osservatore())
            osservatore()(*dialogo);
        // wasCanceled stays true once the button is pressed, so this step and every later one
        // return false and the caller stops.
        return !dialogo->wasCanceled();
    }

private:
    QWidget* finestra;
    QString titolo, testo;
    // Owned here, so the dialog is destroyed together with this object when the handler that
    // created it returns.
    std::unique_ptr<QProgressDialog> dialogo;
};

// A bold caption in the caption colour. The returned pointer is kept only where the caption must
// later be shown or hidden, as for lblPassword.
QLabel* didascalia(QWidget* p, const QString& nome, const QString& testo, const QRect& r) {
    return Stile::etichetta(p, nome, testo, Stile::verdana(9, true), Stile::Colore::Didascalia, r);
}

// A line edit in the shared style. segreto masks the typed text, for password fields.
QLineEdit* campo(QWidget* p, const QString& nome, const QString& accessibile, const QRect& r, bool segreto) {
    auto* t = new QLineEdit(p);
    t->setObjectName(nome);
    t->setAccessibleName(accessibile);
    t->setFont(Stile::verdana(10));
    t->setGeometry(r);
    if (segreto)
        t->setEchoMode(QLineEdit::Password);
    Stile::evidenziaCampo(t);
    return t;
}

QPushButton* pulsante(QWidget* p, const QString& nome, const QString& testo, const QRect& r) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(nome);
    b->setAccessibleName(testo);
    b->setFont(Stile::verdana(10, true));
    b->setGeometry(r);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The help icon at x, near the top right of the window. Clicking it opens the backup topic of the
// guide over d, and d is also the connection's context object.
TPulsanteImmagine* iconaGuida(QWidget* p, QDialog* d, int x) {
    auto* g = new TPulsanteImmagine(p, QStringLiteral("imgGuida"), QStringLiteral(":/avvio/guida.svg"),
                                    QRect(x, 14, 36, 36), QStringLiteral("Guida: backup e ripristino"));
    QObject::connect(g, &QAbstractButton::clicked, d, [d] { TfrmGuida::mostra(d, Argomento::Backup); });
    return g;
}

// The removable drives' usual mount point, else the user's home: where a backup is most often put.
QString cartellaIniziale() {
    // With USER unset, the path would be "/media/" alone, so the empty check falls back to the
    // home folder instead.
    const QString utente = qEnvironmentVariable("USER");
    const QString media = QStringLiteral("/media/") + utente;
    if (!utente.isEmpty() && QFileInfo(media).isDir())
        return media;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

// Builds the fixed layout. The password fields are created enabled; FormShow later brings them in
// line with the checkbox, which starts unchecked.
TfrmBackup::TfrmBackup(QWidget* owner) : TDialogo(owner, Centro::Proprietario) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral(" Backup della collezione"));
    setFixedSize(DimensioneBackup);
    QWidget* p = sfondo(Stile::Colore::BluAcciaio)->pannello(DimensioneBackup);
    creaBanda(p, QStringLiteral("shpBanda"), QRect(10, 10, 580, 340));

    lblIstruzioni = Stile::etichetta(
        p, QStringLiteral("lblIstruzioni"),
        QStringLiteral("Tutti gli archivi, le foto, i documenti allegati e la password vengono salvati in un "
                       "solo file ZIP nella cartella scelta (per esempio una chiavetta USB)."),
        Stile::verdana(9), Stile::Colore::DidascaliaScura, QRect(26, 20, 500, 48));
    lblIstruzioni->setWordWrap(true);
    imgGuida = iconaGuida(p, this, 544);

    didascalia(p, QStringLiteral("lblCartella"), QStringLiteral("Cartella di destinazione:"),
               QRect(26, 78, 400, 20));
    txtCartella = campo(p, QStringLiteral("txtCartella"), QStringLiteral("Cartella di destinazione"),
                        QRect(26, 100, 430, 28), false);
    cmdSfoglia =
        pulsante(p, QStringLiteral("cmdSfoglia"), QStringLiteral("Sfoglia..."), QRect(466, 99, 108, 30));

    chkCifra = new QCheckBox(QStringLiteral("Proteggi il backup con una password (AES-256)"), p);
    chkCifra->setObjectName(QStringLiteral("chkCifra"));
    chkCifra->setAccessibleName(chkCifra->text());
    chkCifra->setFont(Stile::verdana(9, true));
    chkCifra->setStyleSheet(Stile::coloreTesto(Stile::Colore::Didascalia));
    chkCifra->setGeometry(26, 146, 540, 24);
    chkCifra->setCursor(Qt::PointingHandCursor);

    didascalia(p, QStringLiteral("lblPassword"), QStringLiteral("Password:"), QRect(46, 180, 200, 20));
    txtPassword = campo(p, QStringLiteral("txtPassword"), QStringLiteral("Password del backup"),
                        QRect(46, 202, 240, 28), true);
    didascalia(p, QStringLiteral("lblConferma"), QStringLiteral("Ripeti la password:"),
               QRect(306, 180, 200, 20));
    txtConferma = campo(p, QStringLiteral("txtConferma"), QStringLiteral("Ripeti la password"),
                        QRect(306, 202, 240, 28), true);

    cmdBackup =
        pulsante(p, QStringLiteral("cmdBackup"), QStringLiteral("Esegui backup"), QRect(26, 296, 200, 38));
    // Enter presses the backup command, not the close button.
    cmdBackup->setDefault(true);
    btnChiudi = pulsanteChiudi(p, QRect(440, 296, 134, 38));
    btnChiudi->setDefault(false);

    txtCartella->setToolTip(QStringLiteral("La cartella in cui scrivere il file di backup"));
    cmdSfoglia->setToolTip(QStringLiteral("Sceglie la cartella di destinazione"));
    chkCifra->setToolTip(
        QStringLiteral("Senza la password il backup non potrà essere letto né ripristinato"));
    cmdBackup->setToolTip(QStringLiteral("Scrive il file di backup e lo rilegge per controllarlo"));

    connect(cmdSfoglia, &QPushButton::clicked, this, &TfrmBackup::cmdSfogliaClick);
    connect(chkCifra, &QCheckBox::toggled, this, &TfrmBackup::chkCifraClick);
    connect(cmdBackup, &QPushButton::clicked, this, &TfrmBackup::cmdBackupClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs the window modally on the stack. Nothing is returned, because cmdBackupClick reports the
// outcome with its own messages.
void TfrmBackup::mostra(QWidget* owner) {
    TfrmBackup d(owner);
    d.exec();
}

void TfrmBackup::FormShow() {
    // Applies the checkbox state, so with the box unchecked both password fields start disabled.
    chkCifraClick();
    txtCartella->setFocus();
}

void TfrmBackup::cmdSfogliaClick() {
    DialoghiFile::Opzioni o;
    o.titolo = QStringLiteral("Cartella del backup");
    // Browsing starts from the typed folder, or from cartellaIniziale when the field is empty.
    o.cartella = txtCartella->text().isEmpty() ? cartellaIniziale() : txtCartella->text();
    const QString scelta = DialoghiFile::cartella(this, o);
    if (!scelta.isEmpty())
        txtCartella->setText(QDir::toNativeSeparators(scelta));
}

// Clearing on uncheck means no password stays hidden in disabled fields, and checking the box
// again starts from empty fields.
void TfrmBackup::chkCifraClick() {
    const bool si = chkCifra->isChecked();
    txtPassword->setEnabled(si);
    txtConferma->setEnabled(si);
    if (!si) {
        txtPassword->clear();
        txtConferma->clear();
    }
}

void TfrmBackup::cmdBackupClick() {
    // Checks run in order: folder first, then password presence, then the match. Each failure
    // focuses the field to fix and nothing is written.
    const QString cartella = Testo::taglia(txtCartella->text());
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir()) {
        Messaggi::avviso(this, QStringLiteral("Scegliere una cartella esistente in cui scrivere il backup."));
        txtCartella->setFocus();
        return;
    }
    QString password;
    if (chkCifra->isChecked()) {
        if (txtPassword->text().isEmpty()) {
            Messaggi::avviso(this, QStringLiteral("Digitare la password del backup."));
            txtPassword->setFocus();
            return;
        }
        if (txtPassword->text() != txtConferma->text()) {
            Messaggi::avviso(this, QStringLiteral("Le due password non coincidono: digitarle di nuovo."));
            // Only the confirmation is cleared, so the user retypes just that one field.
            txtConferma->clear();
            txtConferma->setFocus();
            return;
        }
        // The password stays empty when the box is unchecked, and an empty password makes crea
        // write a plain ZIP.
        password = txtPassword->text();
    }
    TAvanzamento avanzamento(this, QStringLiteral(" Backup in corso"),
                             QStringLiteral("Scrittura e controllo del backup in corso..."));
    // std::ref is required here. TAvanzamento holds a unique_ptr, so it cannot be copied into the
    // std::function, and the reference keeps one dialog for every step.
    const CopiaSicurezza::Esito e =
        CopiaSicurezza::crea(CartellaProgramma(), cartella, password, std::ref(avanzamento));
    // Cancellation is tested before ok, because errore carries a message only when the run was not
    // cancelled.
    if (e.annullato) {
        Messaggi::informazione(this, QStringLiteral("Backup annullato: nessun file è stato scritto."));
        return;
    }
    if (!e.ok) {
        Messaggi::errore(this, e.errore);
        return;
    }
    Messaggi::informazione(
        this, QStringLiteral("Backup completato e controllato:\n%1\n\n%2")
                  .arg(QDir::toNativeSeparators(e.percorso), CopiaSicurezza::descrivi(e.contenuto)));
    // Only success closes the window. A failure or a cancel leaves it open with its fields filled,
    // ready for another attempt.
    accept();
}

// Only builds the widgets. The ZIP is read in FormShow, so until then the list is empty and the
// command is enabled.
TfrmRipristino::TfrmRipristino(QWidget* owner, const QString& percorso)
    : TDialogo(owner, Centro::Proprietario), zip(percorso) {
    setObjectName(QStringLiteral("frmRipristino"));
    setWindowTitle(QStringLiteral(" Ripristino di un backup"));
    setFixedSize(DimensioneRipristino);
    QWidget* p = sfondo(Stile::Colore::BluAcciaio)->pannello(DimensioneRipristino);
    creaBanda(p, QStringLiteral("shpBanda"), QRect(10, 10, 580, 420));
    imgGuida = iconaGuida(p, this, 544);

    didascalia(p, QStringLiteral("lblTitoloFile"), QStringLiteral("Backup scelto:"), QRect(26, 20, 400, 20));
    lblFile = Stile::etichetta(p, QStringLiteral("lblFile"), QDir::toNativeSeparators(zip), Stile::verdana(9),
                               Stile::Colore::DidascaliaScura, QRect(26, 42, 510, 36));
    lblFile->setWordWrap(true);
    didascalia(p, QStringLiteral("lblTitoloContenuto"), QStringLiteral("Contenuto:"), QRect(26, 84, 400, 20));
    lstContenuto = new QListWidget(p);
    lstContenuto->setObjectName(QStringLiteral("lstContenuto"));
    lstContenuto->setAccessibleName(QStringLiteral("Contenuto del backup"));
    lstContenuto->setFont(Stile::verdana(9));
    lstContenuto->setGeometry(26, 106, 548, 170);
    lstContenuto->setSelectionMode(QAbstractItemView::NoSelection);

    lblPassword = didascalia(p, QStringLiteral("lblPassword"), QStringLiteral("Password del backup:"),
                             QRect(26, 288, 300, 20));
    txtPassword = campo(p, QStringLiteral("txtPassword"), QStringLiteral("Password del backup"),
                        QRect(26, 310, 260, 28), true);
    auto* nota = Stile::etichetta(
        p, QStringLiteral("lblNota"),
        QStringLiteral("I file attuali vengono prima salvati nella sottocartella Backup della cartella del "
                       "programma."),
        Stile::verdana(8), Stile::Colore::Richiamo, QRect(26, 346, 548, 30));
    nota->setWordWrap(true);

    cmdRipristina =
        pulsante(p, QStringLiteral("cmdRipristina"), QStringLiteral("Ripristina"), QRect(26, 380, 200, 38));
    btnChiudi = pulsanteChiudi(p, QRect(440, 380, 134, 38));
    btnChiudi->setDefault(false);
    cmdRipristina->setToolTip(QStringLiteral("Rimette i file del backup nella cartella del programma"));

    connect(cmdRipristina, &QPushButton::clicked, this, &TfrmRipristino::cmdRipristinaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRipristino::FormShow() {
    // Examined without a password. An encrypted ZIP then reports serve_password, which still
    // counts as readable here, and contenuto.cifrato reveals the password field.
    const CopiaSicurezza::Esito e = CopiaSicurezza::esamina(zip, {});
    leggibile = e.ok || e.serve_password;
    lstContenuto->clear();
    if (!leggibile) {
        lstContenuto->addItem(QStringLiteral("Il file non è un backup leggibile."));
    } else {
        const QString quando = e.contenuto.data.isValid()
                                   ? e.contenuto.data.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                   : QStringLiteral("sconosciuta");
        lstContenuto->addItem(QStringLiteral("Data del backup: %1").arg(quando));
        lstContenuto->addItems(CopiaSicurezza::descrivi(e.contenuto).split(u'\n'));
    }
    lblPassword->setVisible(e.contenuto.cifrato);
    txtPassword->setVisible(e.contenuto.cifrato);
    cmdRipristina->setEnabled(leggibile);
    if (e.contenuto.cifrato)
        txtPassword->setFocus();
    else
        cmdRipristina->setFocus();
    // The error box appears only when the file cannot be restored at all. An encrypted ZIP that is
    // waiting for its password is not treated as an error.
    if (!leggibile)
        Messaggi::errore(this, e.errore);
}

void TfrmRipristino::cmdRipristinaClick() {
    // The typed text is used only while the field is shown, that is, for an encrypted ZIP.
    // isVisibleTo tests visibility relative to this window.
    const QString password = txtPassword->isVisibleTo(this) ? txtPassword->text() : QString();
    if (!Messaggi::conferma(this,
                            QStringLiteral("Ripristinare il backup? I file della cartella del programma con "
                                           "lo stesso nome verranno sostituiti; prima ne viene fatto un "
                                           "backup automatico nella sottocartella Backup.")))
        return;
    // Passed by reference, as in the backup, so one dialog serves every step of the restore.
    TAvanzamento avanzamento(this, QStringLiteral(" Ripristino in corso"),
                             QStringLiteral("Controllo e ripristino dei file in corso..."));
    const CopiaSicurezza::Esito e =
        CopiaSicurezza::ripristina(zip, password, CartellaProgramma(), std::ref(avanzamento));
    if (e.annullato) {
        Messaggi::informazione(this, QStringLiteral("Ripristino annullato: nessun file è stato modificato."));
        return;
    }
    if (!e.ok) {
        Messaggi::errore(this, e.errore);
        // After a missing or wrong password, the text is selected so that typing replaces it.
        if (e.serve_password) {
            txtPassword->selectAll();
            txtPassword->setFocus();
        }
        return;
    }
    // Read by esegui through ripristinato once exec returns.
    fatto = true;
    // On a restore, percorso names the automatic backup of the previous contents.
    Messaggi::informazione(this,
                           QStringLiteral("Ripristino completato. Lo stato precedente è salvato in:\n%1\n\n"
                                          "Il programma torna alla finestra di accesso.")
                               .arg(QDir::toNativeSeparators(e.percorso)));
    accept();
}

bool TfrmRipristino::esegui(QWidget* owner) {
    DialoghiFile::Opzioni o;
    o.titolo = QStringLiteral("Scegli il backup da ripristinare");
    o.filtro = QStringLiteral("Backup di Geodario (*.zip)");
    o.estensione = QStringLiteral("zip");
    o.cartella = cartellaIniziale();
    // An existing file is being opened, not written, so there is no overwrite question.
    o.chiediSovrascrittura = false;
    const QString zip = DialoghiFile::apri(owner, o);
    // Closing the file chooser returns false and shows no window.
    if (zip.isEmpty())
        return false;
    TfrmRipristino d(owner, zip);
    d.exec();
    return d.ripristinato();
}

namespace FinestreBackup::Test {
// Replaces the hook for every later progress step; an empty function turns it off.
void osserva(std::function<void(QProgressDialog&)> o) {
    osservatore() = std::move(o);
}
} // namespace FinestreBackup::Test
