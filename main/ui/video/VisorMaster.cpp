/*
 * Stacks three layers in a tile: the card drawn by paintEvent, the master's video view inset over
 * it, and a translucent caption on top. The view and the caption are siblings, so raise() settles
 * which one covers the other. A resize refits the video alone, while the caption keeps its corner.
 */
#include "ui/video/VisorMaster.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/video/PantallaVideo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// The video stays this far inside the tile, within its rounded outline.
constexpr int margenVisor = 2;
constexpr qreal letraVisor = 8;
constexpr int respiroVisor = 3; // around the caption's text, and its distance from the corner

const QFont& fuenteVisor() {
    // Made on the first call, not at program start, when no application object would exist yet for
    // a font. Measuring and drawing share it, so the text fits its box.
    static const QFont f = dibujo::fuente(letraVisor, QFont::Black);
    return f;
}

// The "MASTER" caption, drawn above the video (a sibling of the video view, raised).
class RotuloMaster : public QWidget {
public:
    explicit RotuloMaster(QWidget* padre) : QWidget(padre) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetricsF fm(fuenteVisor());
        // Sizes are rounded up so that the text is not cut: a width of 35.2 gives 36 + 6 = 42.
        setFixedSize(int(std::ceil(fm.horizontalAdvance(QStringLiteral("MASTER")))) +
                         2 * respiroVisor,
                     int(std::ceil(fm.height())) + 2 * respiroVisor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        dibujo::rellenar(p, dibujo::redondeado(rect(), 2), Color::conOpacidad(Color::negro, 0.5));
        p.setFont(fuenteVisor());
        p.setPen(Color::blanco);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("MASTER"));
    }
};

} // namespace

VisorMaster::VisorMaster(Motor& motor, QWidget* padre)
    : QWidget(padre),
      pantalla_(new PantallaVideo(&motor.video(), VideoMotor::Fuente::master(), false, this)),
      rotulo_(new RotuloMaster(this)) {
    setToolTip(ayuda);
    pantalla_->setToolTip(ayuda);
    rotulo_->move(respiroVisor, respiroVisor);
    rotulo_->raise();
}

QRect VisorMaster::encuadre(QSize tile) {
    const QSize dentro = tile - QSize(2 * margenVisor, 2 * margenVisor);
    if (dentro.width() <= 0 || dentro.height() <= 0) return {};
    // The tighter side decides. A 324 × 200 tile leaves 320 × 196 inside, where the width limits:
    // 320 × 180. A 400 × 94 tile leaves 396 × 90, where the height limits: 160 × 90.
    const int ancho = std::min(dentro.width(), int(std::lround(dentro.height() * 16.0 / 9)));
    const int alto = std::min(dentro.height(), int(std::lround(ancho * 9.0 / 16)));
    return QRect(margenVisor, margenVisor, ancho, alto);
}

void VisorMaster::resizeEvent(QResizeEvent*) {
    pantalla_->setGeometry(encuadre(size()));
    rotulo_->raise();
}

void VisorMaster::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::tarjeta(p, rect(), radio, Color::negro, Color::conOpacidad(Color::blanco, 0.25));
}

} // namespace tarvela
