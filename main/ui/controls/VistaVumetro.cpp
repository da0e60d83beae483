/*
 * Draws a segmented meter from a level function, mapping linear amplitude to decibels and then to
 * lit segments. revisar() compares the count for the current level with the one paintEvent()
 * stored, and asks the display clock for a frame when they differ. Counting and drawing use the
 * same thresholds, so they must change together.
 */
#include "ui/controls/VistaVumetro.h"

#include "ui/controls/Color.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

VistaVumetro::VistaVumetro(Lectura leer, QWidget* padre)
    : VistaVumetro(std::move(leer), RelojPantalla::compartido(), padre) {}

VistaVumetro::VistaVumetro(Lectura leer, RelojPantalla& reloj, QWidget* padre)
    : QWidget(padre), leer_(std::move(leer)), reloj_(reloj) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    reloj.seguir(this);
}

void VistaVumetro::ponerLectura(Lectura leer) {
    leer_ = std::move(leer);
    update();
}

void VistaVumetro::revisar() {
    // pintados_ starts at -1, a count no level gives, so a check before the first paint always
    // asks.
    if (encendidos(leer()) != pintados_) reloj_.pedir(this);
}

float VistaVumetro::posicion(float nivel) {
    // The floor of 0.00001 is -100 dB and keeps zero and negative levels out of the logarithm. A
    // level of 0.5 is about -6.02 dB, which gives 41.98 / 48 = 0.8746 and lights 20 segments, as
    // the 21st needs 0.875.
    const float db = 20 * std::log10(std::max(nivel, 0.00001f));
    // NaN reads as silence.
    const float p = (db + float(rangoDB)) / float(rangoDB);
    return std::isnan(p) ? 0.f : std::clamp(p, 0.f, 1.f);
}

int VistaVumetro::encendidos(float nivel) {
    const float p = posicion(nivel);
    int n = 0;
    for (int i = 1; i <= segmentos; ++i)
        if (p >= float(i) / segmentos) n = i;
    return n;
}

QColor VistaVumetro::colorSegmento(int i) {
    // A segment spans 2 dB and is judged by its top edge: 18 ends at -12 and stays green, 19 to 22
    // are yellow, and 23 ends at -2 and is red.
    const double d = double(i) / segmentos * rangoDB - rangoDB;
    return d > -3 ? Color::rojo : d > -12 ? Color::amarillo : Color::verde;
}

std::pair<qreal, qreal> VistaVumetro::filas(int i, qreal alto, qreal dpr) {
    const qreal paso = alto / segmentos;
    const qreal h = std::max(paso - 1, qreal(1));
    // Whole device pixels, so that every segment is crisp; at least one row each, so that a
    // meter 24 high still shows all 24.
    const qreal fondo = std::floor(alto * dpr);
    const qreal a = std::clamp(std::round((alto - i * paso) * dpr), 0.0, fondo - 1);
    const qreal b = std::clamp(std::round((alto - i * paso + h) * dpr), a + 1, fondo);
    return {a / dpr, b / dpr};
}

void VistaVumetro::pintar(QPainter& p) const {
    const float nivel = leer();
    const float pos = posicion(nivel);
    const qreal w = width(), alto = height(), dpr = dibujo::escala(p);
    dibujo::rellenarRect(p, rect(), Color::conOpacidad(Color::negro, 0.45));
    for (int i = 1; i <= segmentos; ++i) {
        const auto [a, b] = filas(i, alto, dpr);
        const bool lit = pos >= float(i) / segmentos;
        dibujo::rellenarRect(p, QRectF(0, a, w, b - a),
                             Color::conOpacidad(colorSegmento(i), lit ? 1.0 : 0.13));
    }
}

void VistaVumetro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintados_ = encendidos(leer());
}

} // namespace tarvela
