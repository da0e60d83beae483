#pragma once

// Main thread.

#include <QWidget>

class QScreen;

namespace tarvela {

class PantallaVideo;
class VideoMotor;

// The projector output's window: the master preview, fitted and centred on black, and
// nothing else. Without a screen an ordinary window, resizable, titled
// "Tarvela DJ · Salida de video"; closing it by any means announces cerrada().
class VentanaSalida : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoVentana = 960, altoVentana = 540;

    explicit VentanaSalida(VideoMotor* video);

    PantallaVideo& pantalla() const { return *pantalla_; }

signals:
    void cerrada();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PantallaVideo* pantalla_; // a child, owned by Qt
};

// The output over a whole screen: frameless, covering the screen's whole geometry (not only
// its free part); Esc closes it.
class VentanaCompleta : public VentanaSalida {
    Q_OBJECT

public:
    VentanaCompleta(VideoMotor* video, QScreen& pantalla);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace tarvela
