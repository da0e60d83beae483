#pragma once

// Helpers shared by the waveform tests: decks loaded with a peak pattern of the test's own,
// and the pointer, wheel and pinch as the window system delivers them, with event times.

#include "decks/soportePlatos.h"
#include "ui/controls/Lienzo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <functional>

namespace tarvela::pruebas {

// The background of every waveform.
inline const QColor fondoOnda = Color::rgb(0.02, 0.03, 0.05);

// The waveforms' colour scheme, as the preferences window sets it.
inline void ponerEsquema(Motor& m, ColorOnda c) {
    Preferencias p = m.prefs();
    p.colorOnda = c;
    m.ponerPrefs(p);
}

// A sine track `segundos` long on deck `deck`, on a straight grid of `bpm` from 0, its peaks
// and bands as `ajustar` leaves them (flat at first: peaks 128, bands 64).
inline Deck& cargarOnda(MotorPrueba& m, int deck, double bpm, double segundos,
                        const std::function<void(Analisis&)>& ajustar = {}) {
    m.analisis = analisisRecto(bpm, 0, segundos);
    if (ajustar) ajustar(*m.analisis);
    return sinKits(m).cargar(deck, pistaSeno("onda", segundos));
}

// The mouse at `ms` milliseconds of event time, in the widget's logical coordinates.
inline void ratonA(QWidget& w, QEvent::Type tipo, QPointF p, quint64 ms) {
    const bool suelto = tipo == QEvent::MouseButtonRelease;
    QMouseEvent e(tipo, p, w.mapToGlobal(p),
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  suelto ? Qt::NoButton : Qt::LeftButton, {});
    e.setTimestamp(ms);
    QApplication::sendEvent(&w, &e);
}

// A wheel turned by a touchpad (pixels) or by a notched wheel (an angle, 120 a notch).
inline bool rueda(QWidget& w, QPoint pixeles, QPoint angulo = {}) {
    const QPointF p(w.width() / 2.0, w.height() / 2.0);
    QWheelEvent e(p, w.mapToGlobal(p), pixeles, angulo, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    e.setAccepted(false);
    QApplication::sendEvent(&w, &e);
    return e.isAccepted();
}

// A trackpad pinch of that magnification.
inline void pellizco(QWidget& w, double aumento) {
    const QPointF p(w.width() / 2.0, w.height() / 2.0);
    QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, p, p,
                          w.mapToGlobal(p), aumento, {});
    QApplication::sendEvent(&w, &e);
}

// The scratch state of the deck's player, read under its lock.
struct Scratch {
    bool activo;
    double velocidad;
};
inline Scratch scratchDe(Deck& d) {
    return d.rt().candado.con([&] { return Scratch{d.rt().scratch, d.rt().velScratch}; });
}

} // namespace tarvela::pruebas
