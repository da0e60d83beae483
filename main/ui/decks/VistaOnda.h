#pragma once

// Main thread: drawing, gestures and every setter.

#include "ui/decks/RotuloOnda.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvela {

class Deck;
class RelojPantalla;

// The view behind every waveform: the overview of the whole track (`general`), the close-up
// that scrolls under a playhead fixed in its middle (`detalle`), and that close-up turned
// upright (`vertical`, later times higher up). A click or drag on the overview seeks; a drag
// on a close-up scratches the record; the wheel and a pinch change the close-up's zoom.
//
// It follows the display clock and reads the deck each time it draws (the playhead from the
// deck's clock, never from the player). It asks the clock for a frame when the deck changes,
// when the colour scheme does, and when the deck's clock moves: the close-up at every move,
// the overview only when its playhead would cover other pixels. A deck at rest costs no
// drawing. It holds the deck weakly and keeps no state of the deck's own.
class VistaOnda : public QWidget {
    Q_OBJECT

public:
    enum class Tipo { general, detalle, vertical };

    // The zoom the wheel and a pinch keep to, in seconds shown across the close-up.
    static constexpr double zoomMinimo = 2, zoomMaximo = 32;
    // Scratch speeds never come from time steps shorter than this, in seconds.
    static constexpr double pasoMinimo = 0.004;

    // Follows `reloj` while shown (the shared display clock by default).
    explicit VistaOnda(QWidget* padre = nullptr);
    explicit VistaOnda(RelojPantalla& reloj, QWidget* padre = nullptr);
    ~VistaOnda() override;

    // ---- What the owner sets ----

    Tipo tipo() const { return tipo_; }
    void ponerTipo(Tipo t);
    Deck* deck() const;
    void ponerDeck(Deck* d);
    // Seconds of track across the close-up (8 at first). Every change redraws; a zoom set
    // here is used as it is, only the gestures keep it within zoomMinimo … zoomMaximo.
    double zoom() const { return zoom_; }
    void ponerZoom(double z);
    // Told the new zoom after the user changed it with the wheel or a pinch.
    std::function<void(double)> alCambiarZoom;
    // The deck-number badge's text; none, no badge.
    const std::optional<QString>& numero() const { return numero_; }
    void ponerNumero(std::optional<QString> n);
    // Corners rounded to this radius, what lies behind showing through them (0: square, and
    // the view paints every pixel of its bounds).
    qreal radio() const { return radio_; }
    void ponerRadio(qreal r);

    QSize sizeHint() const override;

    // One whole frame. Its device scale is the painter's: the screen's pixel ratio on
    // screen, the image's when the view is rendered into one.
    void pintar(QPainter& p);

    // ---- Helpers of the drawing, for tests ----

    // Overview columns for a width in logical pixels: one every 2, at least 1.
    static int columnasGeneral(qreal ancho);
    // The peaks [s, e) overview column i of `columnas` takes from n peaks: at least one each,
    // repeated when there are fewer peaks than columns.
    static std::pair<int64_t, int64_t> rangoColumna(int64_t n, int columnas, int i);

    // The overview's cached columns, the key they were built for, and how often they were
    // built.
    int64_t claveGeneral() const { return claveGeneral_; }
    const std::vector<float>& colAmp() const { return colAmp_; }
    const std::vector<int>& colNivel() const { return colNivel_; }
    const std::vector<QColor>& colRGB() const { return colRGB_; }
    int construccionesGeneral() const { return construcciones_; }
    // The close-up's pixels at the last frame, rows in screen order, each word an opaque
    // colour as QImage::Format_ARGB32_Premultiplied holds it (coloresOnda::deNativa gives
    // the R, G, B, A word), or 0 (transparent); and the image's width and height.
    const std::vector<uint32_t>& bufOnda() const { return bufOnda_; }
    QSize tamanoBuf() const { return tamanoBuf_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // Also ends a scratch whose view is hidden or disabled (as its destructor does), so that
    // the deck never stays held.
    bool event(QEvent* e) override;

private:
    // The level scheme is in force: the running engine's preference, else the default.
    static bool esquemaNivel();
    // The frame, unclipped.
    void pintarMarco(QPainter& p);
    void pintarGeneral(QPainter& p, const Deck& d);
    void pintarDetalle(QPainter& p, const Deck& d);
    // Rebuilds the overview columns when the key or the track changed.
    void columnasAlDia(const Deck& d, int columnas, bool nivel);
    // Paints the columns' bars, dimmed and full, into images of the view's size in device
    // pixels when the columns or that size changed: a frame then copies two parts of them
    // instead of filling hundreds of rectangles.
    void barrasAlDia(int columnas, bool nivel, qreal k);
    // Fills bufOnda with the bars of the close-up for a window starting at t0, `pps`
    // logical pixels a second, at device scale k.
    void rasterizar(const Deck& d, double t0, double pps, qreal k, bool nivel);
    void pintarBadge(QPainter& p, int id);
    // r (within the bounds) with its edges moved to the nearest device pixel: what an
    // unsmoothed fill covers anyway, and translucent fills of whole pixels are split into
    // bands without overlap.
    static QRectF enPixeles(const QRectF& r, qreal k);

    // Follows the deck's changes and its clock, and the scheme of its engine.
    void seguirDeck();
    void alMoverReloj();
    // Where the overview's playhead falls in device pixels (its first and last column) and
    // how many columns are played: what a move of the playhead changes in the picture.
    std::array<int, 3> huellaGeneral(const Deck& d, qreal k) const;

    // The deck, when it holds a track to show and to play.
    Deck* conPista() const;
    // Along the close-up's time axis.
    double coordenada(QPointF p) const;
    double extension() const;
    void cambiarZoom(double nuevo);
    void terminarScratch();

    RelojPantalla& reloj_;
    Tipo tipo_ = Tipo::detalle;
    QPointer<Deck> deck_;
    std::array<QMetaObject::Connection, 3> enlacesDeck_;
    std::array<int, 3> huellaPintada_{-1, -1, -1}; // the overview's, at the last paint
    double zoom_ = 8;
    std::optional<QString> numero_;
    qreal radio_ = 0;

    // The overview's columns, and the track they were built from.
    int64_t claveGeneral_ = -1;
    QUuid pistaGeneral_;
    std::vector<float> colAmp_;
    std::vector<int> colNivel_;
    std::vector<QColor> colRGB_;
    int construcciones_ = 0;
    std::array<QImage, 2> barras_; // played (at 0.35) and to come
    int barrasDe_ = -1;            // the construction of the columns they show

    // The close-up's pixels, reused from frame to frame, and the image over them.
    std::vector<uint32_t> bufOnda_;
    QSize tamanoBuf_;
    QImage imagenOnda_;
    // The marks of the beats, gathered before they are filled.
    std::vector<QRectF> lineas_, ticks_;
    // The texts of the badge and of the flags ("C", then the hot cues 1 … 8).
    RotuloOnda rotuloBadge_;
    std::array<RotuloOnda, 9> rotulosFlag_;

    // With rounded corners: the frame's own image, the painter that stays on it, and the
    // coverage of the corners.
    struct MarcoRedondo {
        qreal radio = 0;
        QImage imagen;
        QImage esquinas;
        QPainter pintor;
    };
    std::unique_ptr<MarcoRedondo> redondo_;

    // While scratching: the last pointer position along the time axis and its event time.
    struct Muestra {
        double coordenada;
        double tiempo; // seconds
    };
    std::optional<Muestra> ultimo_;
};

} // namespace tarvela
