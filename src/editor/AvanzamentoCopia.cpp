#include "AvanzamentoCopia.h"

#include "editor/Allegati.h"
#include "ui/Stile.h"

#include <QFontMetrics>
#include <QProgressDialog>

namespace {

std::function<void(QProgressDialog&)>& osservatore() {
    static std::function<void(QProgressDialog&)> o;
    return o;
}

// Progress in thousandths keeps the range in an int for any size.
constexpr int Passi = 1000;
constexpr int LarghezzaNome = 360;

} // namespace

TAvanzamentoCopia::TAvanzamentoCopia(QWidget* f, const QString& nomeFile) : finestra(f), nome(nomeFile) {}

TAvanzamentoCopia::~TAvanzamentoCopia() = default;

bool TAvanzamentoCopia::operator()(qint64 copiati, qint64 totale) {
    if (!dialogo) {
        if (totale <= Allegati::SogliaAvanzamento)
            return true;
        dialogo = std::make_unique<QProgressDialog>(finestra);
        dialogo->setObjectName(QStringLiteral("dlgAvanzamento"));
        dialogo->setWindowTitle(QStringLiteral(" Copia del documento"));
        dialogo->setFont(Stile::verdana(9));
        const QString breve = QFontMetrics(dialogo->font()).elidedText(nome, Qt::ElideMiddle, LarghezzaNome);
        dialogo->setLabelText(
            QStringLiteral("Copia di \"%1\" nella cartella dei documenti allegati in corso...").arg(breve));
        dialogo->setCancelButtonText(QStringLiteral("Annulla"));
        dialogo->setAccessibleName(QStringLiteral("Avanzamento della copia del documento"));
        // Window-modal: each step lets the window repaint and the cancel button answer.
        dialogo->setWindowModality(Qt::WindowModal);
        dialogo->setMinimumDuration(0);
        dialogo->setAutoClose(false);
        dialogo->setAutoReset(false);
        dialogo->setRange(0, Passi);
        dialogo->setValue(0); // starts the dialog's clock: the next step shows it
    }
    // The last step stays open while the copy is written to disk.
    dialogo->setValue(int(qMin<qint64>(Passi - 1, copiati * Passi / totale)));
    if (osservatore())
        osservatore()(*dialogo);
    return !dialogo->wasCanceled();
}

namespace AvanzamentoCopia::Test {
void osserva(std::function<void(QProgressDialog&)> o) {
    osservatore() = std::move(o);
}
} // namespace AvanzamentoCopia::Test
