/*
 * A labelled switch that draws its state from the binding and flips it on a completed click. A
 * left press arms it, and the release writes the opposite of what the binding holds at that
 * moment, not at the press. The paint event records the state drawn, so refrescar can skip the
 * redraw when a signal or a write leaves that state unchanged.
 */
#include "ui/controls/Interruptor.h"

#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tarvela {

namespace {

constexpr qreal separacion = 6;
constexpr qreal holguraPerilla = 2;

const QFont& fuenteTexto() {
    static const QFont f = dibujo::fuente(Interruptor::letra);
    return f;
}

} // namespace

Interruptor::Interruptor(QString texto, Enlace<bool> valor, QWidget* padre)
    : QWidget(padre), texto_(std::move(texto)), valor_(std::move(valor)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    valor_.seguir(this, [this] { refrescar(); });
}

QRectF Interruptor::pista() const {
    return {0, (height() - altoPista) / 2, anchoPista, altoPista};
}

QSize Interruptor::sizeHint() const {
    const QFontMetricsF fm(fuenteTexto());
    return QSize(int(std::ceil(anchoPista + separacion + fm.horizontalAdvance(texto_))),
                 int(std::ceil(std::max(altoPista, fm.height()))));
}

void Interruptor::refrescar() {
    if (encendido() != pintado_) update();
}

void Interruptor::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    armado_ = true;
}

void Interruptor::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // The press must have begun here and the release must fall inside, so dragging off before
    // letting go cancels the click. The flag is cleared in both cases, or a cancelled press would
    // still be armed.
    const bool vale = armado_ && rect().contains(e->position().toPoint());
    armado_ = false;
    if (!vale) return;
    // Writing may end in the deletion of this switch, hence the check before refreshing.
    QPointer<Interruptor> yo(this);
    valor_.escribir(!encendido());
    if (yo) refrescar();
}

void Interruptor::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = encendido();
    const QRectF t = pista();
    dibujo::tarjeta(p, t, altoPista / 2,
                    on ? Color::deckA : Color::conOpacidad(Color::blanco, 0.15));
    // The knob is 15 - 2 * 2 = 11 across; its left edge is at 2 when off and at 26 - 2 - 11 = 13
    // when on.
    const qreal d = altoPista - 2 * holguraPerilla;
    const qreal x = on ? t.right() - holguraPerilla - d : t.left() + holguraPerilla;
    QPainterPath perilla;
    perilla.addEllipse(QRectF(x, t.top() + holguraPerilla, d, d));
    dibujo::rellenar(p, perilla, Color::blanco);
    p.setFont(fuenteTexto());
    p.setPen(Color::blanco);
    p.drawText(QRectF(anchoPista + separacion, 0, width() - anchoPista - separacion, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, texto_);
}

void Interruptor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = encendido();
}

} // namespace tarvela
