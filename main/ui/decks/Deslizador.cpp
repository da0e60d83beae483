/*
 * Keeps a real number behind a binding in step with the whole-number position of a QSlider, and
 * paints the slider itself. User moves leave through valueChanged, are divided by escala_, written
 * to the binding and read back; changes announced by the binding enter through sincronizar, which
 * sets the position without emitting. Mouse handling and painting take their geometry from the
 * same style rectangles.
 */
#include "ui/decks/Deslizador.h"

#include "ui/controls/dibujo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

constexpr qreal grosorPista = 3;
constexpr qreal diametroTapa = 10;

} // namespace

Deslizador::Deslizador(Enlace<double> valor, double minimo, double maximo, int escala, QColor color,
                       QWidget* padre)
    : QSlider(Qt::Horizontal, padre), valor_(std::move(valor)), escala_(escala),
      color_(std::move(color)) {
    setFocusPolicy(Qt::NoFocus);
    // Rounding matters because the products are inexact: 0.29 * 100 falls just below 29 and would
    // be cut to 28.
    setRange(int(std::lround(minimo * escala)), int(std::lround(maximo * escala)));
    setSingleStep(1);
    setPageStep(std::max(1, (maximum() - minimum()) / 10));
    setFixedHeight(alto);
    sincronizar();
    valor_.seguir(this, [this] { sincronizar(); });
    connect(this, &QSlider::valueChanged, this, [this](int v) {
        // The write may run code that deletes this slider; the guard then turns null and the
        // read-back is skipped.
        QPointer<Deslizador> yo(this);
        valor_.escribir(v / double(escala_));
        if (yo) sincronizar();
    });
}

void Deslizador::sincronizar() {
    const double v = valor_.leer();
    if (!std::isfinite(v)) return;
    // Without the blocker this would emit valueChanged and write the rounded position back over
    // the model's finer value: at escala 100, 0.123 would become 0.12.
    const QSignalBlocker bloqueo(this);
    // Redraws only when the cap moves: models announce every change, often of other values.
    setValue(int(std::lround(std::clamp(v * escala_, double(minimum()), double(maximum())))));
}

QSize Deslizador::sizeHint() const {
    return {90, alto};
}

QSize Deslizador::minimumSizeHint() const {
    return {40, alto};
}

void Deslizador::mousePressEvent(QMouseEvent* e) {
    // A click beside the cap brings the cap under the pointer, and the press drags it from
    // there, instead of paging towards it.
    if (e->button() == Qt::LeftButton) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect tapa =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        if (!tapa.contains(e->position().toPoint())) {
            const QRect surco =
                style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
            // The cap's left edge travels only the groove less one cap width. With a groove of 90
            // from 0 and a cap of 10, a press at 45 gives x = 40 of 80, the middle of the range.
            const int largo = surco.width() - tapa.width();
            const int x = int(std::lround(e->position().x())) - surco.x() - tapa.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, largo));
        }
    }
    // Runs after the move, so the base class finds the cap under the pointer and starts a drag.
    QSlider::mousePressEvent(e);
}

void Deslizador::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRectF tapa =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QRectF surco =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const qreal cy = height() / 2.0;
    const qreal x0 = surco.left() + tapa.width() / 2, x1 = surco.right() - tapa.width() / 2;
    const qreal cx = tapa.center().x();
    const QRectF pista(x0 - grosorPista / 2, cy - grosorPista / 2, x1 - x0 + grosorPista,
                       grosorPista);
    dibujo::rellenar(p, dibujo::capsula(pista), Color::conOpacidad(Color::blanco, 0.15));
    QRectF lleno = pista;
    lleno.setRight(cx);
    if (lleno.width() > 0)
        dibujo::rellenar(p, dibujo::capsula(lleno), Color::conOpacidad(color_, 0.75));
    QPainterPath circulo;
    circulo.addEllipse(QPointF(cx, cy), diametroTapa / 2, diametroTapa / 2);
    dibujo::rellenar(p, circulo, QColor::fromRgbF(0.88f, 0.88f, 0.88f));
}

} // namespace tarvela
