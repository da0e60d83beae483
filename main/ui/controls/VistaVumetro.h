#pragma once

// Main thread: the reading function runs inside drawing.

#include <QWidget>

#include <functional>

namespace tarvela {

class RelojPantalla;

// A vertical level meter of 24 segments (green up to −12 dB, yellow up to −3 dB, red
// above), from −48 dB at the bottom to 0 dB at the top. It reads its level when it draws,
// and is redrawn by the display clock: whoever feeds it calls revisar() when the level may
// have moved, and the meter asks the clock for a frame only when another number of
// segments would light. A meter at rest draws nothing.
class VistaVumetro : public QWidget {
    Q_OBJECT

public:
    static constexpr int segmentos = 24;
    static constexpr double rangoDB = 48;

    // A level on a linear amplitude scale, 1.0 = full scale.
    using Lectura = std::function<float()>;

    // Follows `reloj` while shown (the shared display clock by default).
    explicit VistaVumetro(Lectura leer = {}, QWidget* padre = nullptr);
    VistaVumetro(Lectura leer, RelojPantalla& reloj, QWidget* padre = nullptr);

    void ponerLectura(Lectura leer);
    // The level may have moved: asks for a frame when the meter would show it.
    void revisar();

    // How much of the meter a level lights: 0 at −48 dB and below, 1 at 0 dB and above.
    static float posicion(float nivel);
    // The number of lit segments for a level.
    static int encendidos(float nivel);
    // The colour of segment i (1 at the bottom … 24 at the top), opaque.
    static QColor colorSegmento(int i);
    // Segment i's extent [arriba, abajo) in logical pixels within a meter `alto` high, its
    // edges on the device pixels of ratio `dpr`.
    static std::pair<qreal, qreal> filas(int i, qreal alto, qreal dpr = 1);

    QSize sizeHint() const override { return QSize(6, 100); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    float leer() const { return leer_ ? leer_() : 0.f; }

    Lectura leer_;
    RelojPantalla& reloj_;
    int pintados_ = -1; // segments lit at the last paint
};

} // namespace tarvela
