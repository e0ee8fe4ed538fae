#pragma once

#include <QColor>
#include <QLabel>

class QAbstractButton;

// A link text (Tahoma 14, underlined). Pressing the mouse on it, or on an icon joined to it, turns it
// orange until the button is released; a release on the link itself, Enter or Space activates it.
class TCollegamento : public QLabel {
    Q_OBJECT
public:
    TCollegamento(QWidget* parent, const QString& nome, const QString& testo, const QRect& posizione);
    // The icon beside the link gives the same colour feedback while pressed.
    void aggiungiIcona(QAbstractButton* icona);
    QColor colore() const { return attuale; }
    void impostaColore(const QColor& c);

signals:
    void cliccato();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QColor attuale;
};
