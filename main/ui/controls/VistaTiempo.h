#pragma once

// Main thread: the reading function runs inside drawing.

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvela {

class RelojPantalla;

// What a deck's time readout shows: the position being heard and the track's length, in
// seconds. A deck without a track reads position 0.
struct LecturaTiempo {
    double posicion = 0;
    double duracion = 0;
};

// A deck's time readout, right-aligned: elapsed time with tenths, two spaces, and the time
// left ("1:23.4  -2:11"). It reads the deck when it draws, and is redrawn by the display
// clock: whoever feeds it calls revisar() when the reading may have changed, and the
// readout asks the clock for a frame only when its text would change. Nothing is drawn
// once the deck is gone (the reading returns nothing).
class VistaTiempo : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal letra = 10.5;

    using Lectura = std::function<std::optional<LecturaTiempo>()>;

    // Follows `reloj` while shown (the shared display clock by default).
    explicit VistaTiempo(Lectura leer = {}, QWidget* padre = nullptr);
    VistaTiempo(Lectura leer, RelojPantalla& reloj, QWidget* padre = nullptr);

    void ponerLectura(Lectura leer);
    // The reading may have changed: asks for a frame when the text would.
    void revisar();

    // The text for a reading (non-finite numbers count as 0; time left never below 0).
    static QString texto(const LecturaTiempo& l);
    // The readout's font, shared by every readout.
    static const QFont& fuente();

    QSize sizeHint() const override { return QSize(120, 14); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The text a reading shows; none when nothing is drawn.
    std::optional<QString> textoActual() const;

    Lectura leer_;
    RelojPantalla& reloj_;
    std::optional<QString> pintado_; // the text of the last paint
    bool pintadaAlguna_ = false;
};

} // namespace tarvela
