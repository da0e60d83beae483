/*
 * Draws a time text taken from a reading function, and lets its feeder ask for a repaint only when
 * that text would differ. revisar() compares the current text with the last one painted and asks
 * the display clock for a frame; paintEvent() draws and then records the text for the next
 * comparison. The reading is called anew each time, so no time value is kept here.
 */
#include "ui/controls/VistaTiempo.h"

#include "ui/controls/Color.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

VistaTiempo::VistaTiempo(Lectura leer, QWidget* padre)
    : VistaTiempo(std::move(leer), RelojPantalla::compartido(), padre) {}

VistaTiempo::VistaTiempo(Lectura leer, RelojPantalla& reloj, QWidget* padre)
    : QWidget(padre), leer_(std::move(leer)), reloj_(reloj) {
    reloj.seguir(this);
}

void VistaTiempo::ponerLectura(Lectura leer) {
    leer_ = std::move(leer);
    update();
}

std::optional<QString> VistaTiempo::textoActual() const {
    const std::optional<LecturaTiempo> l = leer_ ? leer_() : std::nullopt;
    if (!l) return std::nullopt;
    return texto(*l);
}

void VistaTiempo::revisar() {
    // pintado_ starts empty, which is also what a reading that returns nothing gives, so the flag
    // makes every check before the first paint ask for a frame.
    if (!pintadaAlguna_ || textoActual() != pintado_) reloj_.pedir(this);
}

const QFont& VistaTiempo::fuente() {
    static const QFont f = dibujo::fuenteFija(letra);
    return f;
}

QString VistaTiempo::texto(const LecturaTiempo& l) {
    const double pos = std::isfinite(l.posicion) ? l.posicion : 0;
    const double dur = std::isfinite(l.duracion) ? l.duracion : 0;
    // At 83.5 of 214.5 seconds the time left is 131, or 2:11; a position past the end leaves 0.
    return relojFino(pos) + "  -" + reloj(std::max(dur - pos, 0.0));
}

void VistaTiempo::pintar(QPainter& p) const {
    const std::optional<QString> actual = textoActual();
    if (!actual) return;
    const QString& t = *actual;
    const QFontMetricsF fm(fuente());
    const qreal w = fm.horizontalAdvance(t);
    p.setFont(fuente());
    p.setPen(Color::texto2);
    // Right-aligned, centred in height; the baseline on a whole pixel keeps digits crisp.
    const qreal base = std::round((height() - fm.height()) * 0.5 + fm.ascent());
    p.drawText(QPointF(width() - w, base), t);
}

void VistaTiempo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = textoActual();
    pintadaAlguna_ = true;
}

} // namespace tarvela
