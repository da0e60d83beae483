/*
 * Draws the face of flat buttons, both for widgets and for painters that have no widget per
 * button. The widget and pintarCara share one route: etiquetaDe fits the label to a width, then
 * pintarFaz paints card and text. The widget keeps the fitted label between paints. Its lit state
 * comes from a binding: a change calls refrescar, which asks for a repaint only if the last
 * painted state differs. pintarCaraMenu goes its own way, cutting the label without shrinking it.
 */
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

struct RotuloCara {
    QFont fuente;
    QString texto;
};

// The label of a face `ancho` wide: shrunk down to escalaMinima of its size to fit, then cut.
RotuloCara etiquetaDe(const QString& texto, qreal letra, qreal ancho) {
    QFont f = dibujo::fuente(letra, QFont::Bold);
    const qreal disponible = std::max<qreal>(ancho - 2 * margenTexto, 0);
    const qreal natural = QFontMetricsF(f).horizontalAdvance(texto);
    if (natural <= disponible || natural <= 0) return {f, texto};
    // With 80 pixels free, a label 100 wide at 10.5 goes to 8.4; one 200 wide would need 0.4, is
    // held at 0.6 (6.3) and loses its end in elidedText.
    f = dibujo::fuente(letra * std::max(disponible / natural, CaraBoton::escalaMinima),
                       QFont::Bold);
    return {f, QFontMetricsF(f).elidedText(texto, Qt::ElideRight, disponible)};
}

void pintarFaz(QPainter& p, const QRectF& r, const RotuloCara& e, const QColor& c, bool lit,
               bool contorno) {
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::tarjeta(p, r, CaraBoton::radio, lit ? c : Color::conOpacidad(Color::blanco, 0.07),
                    !lit || contorno ? Color::conOpacidad(c, 0.3) : Qt::transparent);
    p.setFont(e.fuente);
    p.setPen(lit ? Color::negro : c);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, e.texto);
}

} // namespace

void pintarCara(QPainter& p, const QRectF& r, const QString& texto, const EstiloBoton& estilo,
                bool iluminado, bool contorno) {
    pintarFaz(p, r, etiquetaDe(texto, estilo.letra, r.width()), estilo.color, iluminado, contorno);
}

void pintarCaraMenu(QPainter& p, const QRectF& r, const QString& texto, const QFont& fuente,
                    qreal izquierda, bool apretado) {
    constexpr qreal anchoFlecha = 14;
    // The antialiasing, opacity, font and pen set below are undone by restore, so a list can draw
    // its next row with the painter as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (apretado) p.setOpacity(0.7);
    dibujo::tarjeta(p, r, CaraBoton::radio, Color::conOpacidad(Color::blanco, 0.07),
                    Color::conOpacidad(Color::blanco, 0.3));
    const QRectF zona = r.adjusted(izquierda, 0, -anchoFlecha, 0);
    p.setFont(fuente);
    p.setPen(colorRotuloMenu);
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetricsF(fuente).elidedText(texto, Qt::ElideRight, zona.width()));
    dibujo::flechaAbajo(p, QPointF(r.right() - anchoFlecha / 2 - 2, r.center().y()));
    p.restore();
}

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
    // No widget is this narrow, so the next disponer fits the new text even at an unchanged width.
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
    // The old binding has to let go first, or its changes would go on calling refrescar. On the
    // first call, from the constructor, oyente_ is empty and this does nothing.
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
    // The text and letter size are not compared: ponerTexto resets the width to -1 and letra stays
    // as constructed. A setter for letra would need the same reset.
    if (anchoDispuesto_ == width()) return;
    anchoDispuesto_ = width();
    RotuloCara e = etiquetaDe(texto_, estilo_.letra, width());
    fuenteVisible_ = std::move(e.fuente);
    textoVisible_ = std::move(e.texto);
}

void CaraBoton::pintar(QPainter& p) const {
    if (apretado()) p.setOpacity(0.7);
    disponer();
    pintarFaz(p, rect(), {fuenteVisible_, textoVisible_}, estilo_.color, iluminado(),
              contornoEncendido());
}

void CaraBoton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    // Set here and not in pintar, which can also draw to another painter: refrescar must compare
    // with what the widget itself last painted.
    pintadoIluminado_ = iluminado();
}

} // namespace tarvela
