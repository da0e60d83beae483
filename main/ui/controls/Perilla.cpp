#include "ui/controls/Perilla.h"

#include "ui/controls/Etiqueta.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// A value that is not a number draws as 0.
double finito(double v) {
    return std::isfinite(v) ? v : 0;
}

// The arc of the knob's outline between two fractions of it. The outline starts at three
// o'clock and runs clockwise; the knob turns it a quarter, so that its gap is at the bottom.
QPainterPath arco(const QRectF& circulo, double desde, double hasta) {
    QPainterPath p;
    // Qt's angles run counter-clockwise from three o'clock.
    const double inicio = -(360 * desde + 90);
    p.arcMoveTo(circulo, inicio);
    p.arcTo(circulo, inicio, -360 * (hasta - desde));
    return p;
}

} // namespace

Perilla::Perilla(QString titulo, Enlace<double> valor, OpcionesPerilla opciones, QWidget* padre)
    : QWidget(padre), TextoCortable(static_cast<QWidget&>(*this)), titulo_(std::move(titulo)),
      valor_(std::move(valor)), opciones_(std::move(opciones)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(opciones_.kill ? "Arrastra arriba o abajo · doble clic: centro · Alt clic: kill"
                              : "Arrastra arriba o abajo · doble clic: centro");
    valor_.seguir(this, [this] { refrescar(); });
    if (opciones_.kill) opciones_.kill->seguir(this, [this] { refrescar(); });
}

double Perilla::arrastrar(double inicio, double dy, bool bipolar) {
    const double n = inicio + (bipolar ? 2 : 1) * (dy / -recorrido);
    return std::max(std::min(n, 1.0), bipolar ? -1.0 : 0.0);
}

std::pair<double, double> Perilla::tramoArco(double v, bool bipolar) {
    if (!bipolar) return {0.125, std::clamp(0.125 + 0.75 * v, 0.125, 0.875)};
    const double p = std::clamp(0.125 + 0.75 * (v + 1) / 2, 0.0, 1.0);
    return {std::min(p, 0.5), std::max(p, 0.5)};
}

double Perilla::anguloAguja(double v, bool bipolar) {
    const double w = bipolar ? (v + 1) / 2 : v;
    return 270 * w - 135;
}

QRectF Perilla::cuadro() const {
    const qreal t = opciones_.tamano;
    // On a whole pixel, so that the cached body lines up with the arc drawn over it.
    return QRectF(std::floor((width() - t) / 2), margen, t, t);
}

void Perilla::ponerConTitulo(bool v) {
    if (v == conTitulo_) return;
    conTitulo_ = v;
    updateGeometry();
    update();
}

void Perilla::ponerTamano(qreal t) {
    if (t == opciones_.tamano) return;
    opciones_.tamano = t;
    updateGeometry();
    update();
}

bool Perilla::textoCortado() const {
    return !conTitulo_ ||
           QFontMetricsF(Etiqueta::fuente()).horizontalAdvance(titulo_) > width() + 0.5;
}

bool Perilla::event(QEvent* e) {
    return ayudaPedida(e) || QWidget::event(e);
}

QSize Perilla::sizeHint() const {
    const QFontMetricsF fm(Etiqueta::fuente());
    const qreal circulo = opciones_.tamano + 2 * margen;
    if (!conTitulo_) return QSize(int(std::ceil(circulo)), int(std::ceil(circulo)));
    const qreal ancho = std::max(circulo, fm.horizontalAdvance(titulo_));
    const qreal alto = margen + opciones_.tamano + separacion + fm.height();
    return QSize(int(std::ceil(ancho)), int(std::ceil(alto)));
}

void Perilla::pintar(QPainter& p) const {
    const double v = finito(valor_.leer());
    const bool muerto = matado();
    const QColor& rojo = Color::rojo;
    const qreal t = opciones_.tamano;
    const QRectF c = cuadro();
    p.setRenderHint(QPainter::Antialiasing);

    // The body and the track do not move: one image per size and kill state.
    dibujo::imagen(
        p, c.topLeft() - QPointF(margen, margen), c.size() + QSizeF(2 * margen, 2 * margen),
        QStringLiteral("perilla/%1/%2").arg(t).arg(muerto), [&](QPainter& q) {
            const QRectF k(margen, margen, t, t);
            q.setPen(Qt::NoPen);
            q.setBrush(Color::conOpacidad(muerto ? rojo : Color::negro, 0.35));
            q.drawEllipse(k);
            q.strokePath(arco(k, 0.125, 0.875), QPen(Color::conOpacidad(Color::blanco, 0.12),
                                                     anchoArco, Qt::SolidLine, Qt::RoundCap));
        });
    QPen pluma(Color::blanco, anchoArco, Qt::SolidLine, Qt::RoundCap);
    const auto [desde, hasta] = tramoArco(v, opciones_.bipolar);
    // A zero-length arc (a bipolar knob at its centre) draws nothing, not a dot.
    if (hasta - desde > 1e-9) {
        pluma.setColor(muerto ? rojo : opciones_.color);
        dibujo::trazar(p, arco(c, desde, hasta), pluma);
    }

    p.save();
    p.translate(c.center());
    p.rotate(anguloAguja(v, opciones_.bipolar));
    const qreal largo = 0.27 * t;
    dibujo::rellenar(p, dibujo::capsula(QRectF(-1.25, -0.26 * t - largo / 2, 2.5, largo)),
                     Color::blanco);
    p.restore();

    if (!conTitulo_) return;
    p.setFont(Etiqueta::fuente());
    p.setPen(Color::texto2);
    const QRectF pie(0, c.bottom() + separacion, width(), height() - c.bottom() - separacion);
    p.drawText(pie, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetricsF(Etiqueta::fuente()).elidedText(titulo_, Qt::ElideRight, width()));
}

void Perilla::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = {valor_.leer(), matado()};
}

void Perilla::refrescar() {
    if (std::pair(valor_.leer(), matado()) != pintado_) update();
}

bool Perilla::sobreLaPerilla(QPointF p) const {
    const QRectF c = cuadro();
    const QPointF d = p - c.center();
    return d.x() * d.x() + d.y() * d.y() <= c.width() * c.width() / 4;
}

void Perilla::escribir(double v) {
    QPointer<Perilla> yo(this);
    valor_.escribir(v);
    if (yo) refrescar();
}

void Perilla::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !sobreLaPerilla(e->position())) return e->ignore();
    presion_ = e->position();
    conAlt_ = e->modifiers() & Qt::AltModifier;
}

void Perilla::mouseMoveEvent(QMouseEvent* e) {
    if (!presion_) return;
    const QPointF d = e->position() - *presion_;
    // The drag begins after one pixel of movement, so a click leaves the value alone.
    if (!inicio_) {
        if (std::hypot(d.x(), d.y()) < 1) return;
        inicio_ = valor_.leer();
    }
    escribir(arrastrar(*inicio_, d.y(), opciones_.bipolar));
}

void Perilla::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !presion_) return e->ignore();
    const bool clic = !inicio_;
    const bool alt = conAlt_;
    presion_.reset();
    inicio_.reset();
    if (clic && alt && opciones_.kill) {
        QPointer<Perilla> yo(this);
        const Enlace<bool> kill = *opciones_.kill;
        kill.escribir(!kill.leer());
        if (yo) refrescar();
    }
}

void Perilla::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !sobreLaPerilla(e->position())) return e->ignore();
    // The second press of a double click can still start a drag, from the reset value.
    presion_ = e->position();
    conAlt_ = false;
    escribir(0);
}

} // namespace tarvela
