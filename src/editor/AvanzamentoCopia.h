#pragma once

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Shows how far the copy of a large document into the attachments folder has gone and lets the user
// cancel it. A small copy ends before anything appears. Used as the copy's progress callback.
class TAvanzamentoCopia {
public:
    TAvanzamentoCopia(QWidget* finestra, const QString& nomeFile);
    ~TAvanzamentoCopia();
    TAvanzamentoCopia(const TAvanzamentoCopia&) = delete;
    TAvanzamentoCopia& operator=(const TAvanzamentoCopia&) = delete;

    // False once the user has cancelled.
    bool operator()(qint64 copiati, qint64 totale);

private:
    QWidget* finestra;
    QString nome;
    std::unique_ptr<QProgressDialog> dialogo;
};

namespace AvanzamentoCopia::Test {
// Called with the shown dialog after each step, so a test can read it and press its cancel button without
// waiting on timers. An empty function ends it.
void osserva(std::function<void(QProgressDialog&)> osservatore);
} // namespace AvanzamentoCopia::Test
