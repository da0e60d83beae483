#include "ui/controls/CaraBoton.h"

#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Room the label leaves at each side, for the outline.
constexpr qreal margenTexto = 1;

} // namespace

CaraBoton::CaraBoton(QString texto, Enlace<bool> activo, EstiloBoton estilo, QWidget* padre)
    : QWidget(padre), texto_(std::move(texto)), estilo_(std::move(estilo)) {
    setFocusPolicy(Qt::NoFocus);
    if (estilo_.ancho) {
        setFixedWidth(*estilo_.ancho);
    }
    if (estilo_.flexible) {
        setMinimumHeight(20);
    } else {
        setFixedHeight(estilo_.alto);
    }
    setSizePolicy(estilo_.ancho ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  estilo_.flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    ponerActivo(std::move(activo));
}

void CaraBoton::ponerTexto(QString t) {
    if (t == texto_) return;
    texto_ = std::move(t);
    anchoDispuesto_ = -1;
    updateGeometry();
    update();
}

void CaraBoton::ponerColor(const QColor& c) {
    if (c == estilo_.color) return;
    estilo_.color = c;
    update();
}

void CaraBoton::ponerActivo(Enlace<bool> activo) {
    disconnect(oyente_);
    activo_ = std::move(activo);
    oyente_ = activo_.seguir(this, [this] { refrescar(); });
    update();
}

void CaraBoton::refrescar() {
    if (iluminado() != pintadoIluminado_) update();
}

QSize CaraBoton::sizeHint() const {
    const QFontMetricsF fm(dibujo::fuente(estilo_.letra, QFont::Bold));
    const int w = estilo_.ancho
                      ? *estilo_.ancho
                      : int(std::ceil(fm.horizontalAdvance(texto_) + 2 * margenTexto + 8));
    return QSize(w, estilo_.flexible ? std::max(estilo_.alto, 20) : estilo_.alto);
}

QSize CaraBoton::minimumSizeHint() const {
    return QSize(estilo_.ancho.value_or(10), estilo_.flexible ? 20 : estilo_.alto);
}

const QFont& CaraBoton::fuenteVisible() const {
    disponer();
    return fuenteVisible_;
}

const QString& CaraBoton::textoVisible() const {
    disponer();
    return textoVisible_;
}

void CaraBoton::disponer() const {
    if (anchoDispuesto_ == width()) return;
    anchoDispuesto_ = width();
    QFont f = dibujo::fuente(estilo_.letra, QFont::Bold);
    const qreal disponible = std::max<qreal>(width() - 2 * margenTexto, 0);
    const qreal natural = QFontMetricsF(f).horizontalAdvance(texto_);
    textoVisible_ = texto_;
    if (natural > disponible && natural > 0) {
        f = dibujo::fuente(estilo_.letra * std::max(disponible / natural, escalaMinima),
                           QFont::Bold);
        textoVisible_ = QFontMetricsF(f).elidedText(texto_, Qt::ElideRight, disponible);
    }
    fuenteVisible_ = f;
}

void CaraBoton::pintar(QPainter& p) const {
    const bool lit = iluminado();
    const QColor& c = estilo_.color;
    const QRectF r = rect();
    p.setRenderHint(QPainter::Antialiasing);
    if (apretado()) p.setOpacity(0.7);
    dibujo::tarjeta(p, r, radio, lit ? c : Color::conOpacidad(Color::blanco, 0.07),
                    !lit || contornoEncendido() ? Color::conOpacidad(c, 0.3) : Qt::transparent);
    disponer();
    p.setFont(fuenteVisible_);
    p.setPen(lit ? Color::negro : c);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, textoVisible_);
}

void CaraBoton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintadoIluminado_ = iluminado();
}

} // namespace tarvela
