#pragma once

// Main thread.

#include "ui/controls/Sujecion.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace tarvela {

class Deck;
class PantallaVideo;
class RelojPantalla;

// A deck as a record on a platter: a metal rim, a black record with grooves and a label in
// the deck colour that turns clockwise, once every 1.8 s of the playhead (33⅓ turns a
// minute), a fixed sheen, the spindle, and around it all a ring that fills clockwise from the
// top with the track's progress. While deck 0 or 1 holds a video, that channel's preview takes
// the record's place. A circular drag on the record scratches; on the rim it bends the pitch.
//
// Redrawn by the display clock, asked for a frame when the deck's clock moves, when the deck
// changes and when the vinyl style does: a deck at rest costs no drawing. It reads the
// playhead from the deck's clock. The record is painted once per size, deck and vinyl
// style, then only turned.
class VistaTornamesa : public QWidget {
    Q_OBJECT

public:
    static constexpr double segundosPorVuelta = 1.8;

    explicit VistaTornamesa(Deck& deck, QWidget* padre = nullptr);
    VistaTornamesa(Deck& deck, RelojPantalla& reloj, QWidget* padre = nullptr);
    ~VistaTornamesa() override;

    // Where things lie in a view of that size (logical pixels); nothing when its shorter side
    // is 10 or less.
    struct Geometria {
        qreal s = 0;  // the platter's side
        QRectF base;  // the platter's square, centred
        QRectF disco; // the record, 0.86 · s across
        QRectF aro;   // the rim, 0.93 · s across
        qreal radioAnillo = 0, anchoAnillo = 0;
    };
    static std::optional<Geometria> geometria(QSizeF tam);

    // The record, `lado` pixels square, premultiplied: a graded black disc with grooves (a
    // wider gap after every ninth), the label in the deck colour 35 % towards black, the logo
    // on the label (and, for a picture disc, faintly over the whole record) and, with `cinta`,
    // a white tape mark above the label at twelve o'clock. Null when `lado` is 4 or less.
    static QImage imagenDisco(int lado, int id, bool pictureDisc, bool cinta);
    // The record's turn at a position, in degrees clockwise on screen.
    static double giro(double posicion) { return 360 * posicion / segundosPorVuelta; }

    // The record image in use, and how many times it was made (tests, measurements).
    const QImage& disco() const { return disco_; }
    int discosHechos() const { return discosHechos_; }
    // The video preview in the record's place; none without one.
    PantallaVideo* video() const { return video_; }

    void pintar(QPainter& p);
    QSize sizeHint() const override { return QSize(220, 220); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct ClaveDisco {
        int lado = -1, id = -1;
        bool picture = false, cinta = true;
        bool operator==(const ClaveDisco&) const = default;
    };

    void actualizarVideo();
    void colocarVideo();
    void prepararFijos(const Geometria& g, qreal dpr);
    // The pointer's angle (degrees, counter-clockwise, y up) and distance from the centre.
    std::pair<double, double> polar(QPointF p) const;
    void terminarArrastre();

    QPointer<Deck> deck_;
    RelojPantalla& reloj_;
    QImage disco_;
    ClaveDisco claveDisco_;
    int discosHechos_ = 0;
    // The rim with the ring's track, and the sheen, at the size and pixel ratio drawn.
    QImage fondo_, brillo_;
    QSize tamFijos_;
    qreal dprFijos_ = 0;

    PantallaVideo* video_ = nullptr; // a child, owned by Qt
    bool tieneVideo_ = false;

    Sujecion arrastre_;
    double anguloPrevio_ = 0;
    double tiempoPrevio_ = 0;
    bool enBorde_ = false;
};

} // namespace tarvela
