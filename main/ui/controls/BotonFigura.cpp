/*
 * Draws a symbol over BotonDJ's face, or alone when plain. The press and the action stay with
 * BotonDJ, which is given an empty text.
 */
#include "ui/controls/BotonFigura.h"

#include "ui/controls/FiguraSimbolo.h"

#include <QPainter>

#include <algorithm>

namespace tarvela {

BotonFigura::BotonFigura(QString figura, Enlace<bool> activo, EstiloBoton estilo,
                         std::function<void()> accion, QWidget* padre)
    : BotonDJ(QString(), std::move(activo), std::move(estilo), std::move(accion), padre),
      figura_(std::move(figura)) {}

void BotonFigura::ponerFigura(const QString& f) {
    if (f == figura_) return;
    figura_ = f;
    update();
}

void BotonFigura::ponerPlano(bool v) {
    plano_ = v;
    update();
}

void BotonFigura::paintEvent(QPaintEvent* e) {
    if (!plano_) BotonDJ::paintEvent(e);
    // Opened only after the base has painted, as a widget takes one active painter at a time.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (apretado()) p.setOpacity(0.6);
    const bool lit = !plano_ && iluminado();
    // On a 40 by 30 button the side is 30 when plain, else 18, placed at (11, 6).
    const qreal lado = plano_ ? std::min(width(), height()) : std::min(width(), height()) * 0.6;
    const QRectF caja(QPointF(width() - lado, height() - lado) / 2, QSizeF(lado, lado));
    FiguraSimbolo::dibujar(p, figura_, caja, lit ? Color::negro : color());
}

} // namespace tarvela
