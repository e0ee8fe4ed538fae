#pragma once

#include <QAbstractButton>
#include <QWidget>

// A window's control by its object name; a missing one ends the test run, naming it.
template <typename T> T* controllo(QWidget& w, const char* nome) {
    T* c = w.findChild<T*>(QLatin1String(nome));
    if (!c)
        qFatal("no control %s", nome);
    return c;
}

template <typename T> T* controllo(QWidget* w, const char* nome) {
    return controllo<T>(*w, nome);
}

// Clicks the named button of a window.
inline void clic(QWidget& w, const char* nome) {
    controllo<QAbstractButton>(w, nome)->click();
}
