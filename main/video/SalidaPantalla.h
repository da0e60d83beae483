#pragma once

// Main thread.

#include <QObject>

namespace tarvela {

// The projector output, as the engine sees it: whether its window exists. The interface's
// output window (ui/video/SalidaVideo) sets `abierta` when it opens and clears it when it
// closes; the video engine reads it every tick to know whether frames are needed, and the
// output's menu button follows cambio() for its label.
class SalidaPantalla : public QObject {
    Q_OBJECT

public:
    // The one instance of the program.
    static SalidaPantalla& compartida();

    bool abierta() const { return abierta_; }
    // Every assignment announces cambio().
    void ponerAbierta(bool v);

signals:
    void cambio();

private:
    bool abierta_ = false;
};

} // namespace tarvela
