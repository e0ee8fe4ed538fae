#pragma once

#include <QGuiApplication>

// The hourglass for the lifetime of the object: while a large catalogue is read or written, or a save
// waits for another copy of the program to finish its own.
class TCursoreAttesa {
public:
    TCursoreAttesa() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursoreAttesa() { QGuiApplication::restoreOverrideCursor(); }
    TCursoreAttesa(const TCursoreAttesa&) = delete;
    TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
};
