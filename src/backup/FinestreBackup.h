#pragma once

#include "ui/Dialogo.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressDialog;
class QPushButton;
class TPulsanteImmagine;

// The backup window: a destination folder, an optional password typed twice, and the command.
class TfrmBackup : public TDialogo {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* owner);
    static void mostra(QWidget* owner);

    QLabel* lblIstruzioni;
    QLineEdit* txtCartella;
    QPushButton* cmdSfoglia;
    QCheckBox* chkCifra;
    QLineEdit* txtPassword;
    QLineEdit* txtConferma;
    QPushButton* cmdBackup;
    QPushButton* btnChiudi;
    TPulsanteImmagine* imgGuida;

protected:
    void FormShow() override;

private:
    void cmdSfogliaClick();
    void chkCifraClick();
    void cmdBackupClick();
};

// The restore window: what the chosen ZIP holds, its password when it is encrypted, and the command.
class TfrmRipristino : public TDialogo {
    Q_OBJECT
public:
    TfrmRipristino(QWidget* owner, const QString& zip);
    // Asks for a ZIP and shows the window; true when the program folder was restored.
    static bool esegui(QWidget* owner);
    bool ripristinato() const { return fatto; }

    QLabel* lblFile;
    QListWidget* lstContenuto;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdRipristina;
    QPushButton* btnChiudi;
    TPulsanteImmagine* imgGuida;

protected:
    void FormShow() override;

private:
    void cmdRipristinaClick();

    QString zip;
    bool fatto = false;
    bool leggibile = false;
};

namespace FinestreBackup::Test {
// Called with the progress dialog after each step, so a test can read it and press its cancel button.
void osserva(std::function<void(QProgressDialog&)> osservatore);
} // namespace FinestreBackup::Test
