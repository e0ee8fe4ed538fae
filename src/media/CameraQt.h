#pragma once

#include "Camera.h"

// The system's default video input through Qt Multimedia, on a thread of its own: a device that never
// answers (a video server that lists a camera but never links it) hangs that thread, not the window.
// Nothing of the device is made before the first switch-on; without a device switching on does nothing.
class TCameraQt : public TCameraAsincrona {
    Q_OBJECT
public:
    explicit TCameraQt(QObject* parent = nullptr);

    void avvia() override;
    bool dispositivoPresente() const;
};
