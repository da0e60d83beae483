#pragma once

// Helpers shared by the tests of a deck panel's tool tabs.

#include "decks/Deck.h"
#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <vector>

namespace tarvela::pruebas {

// Deck 0 of the engine, loaded with a 20-second track on a 120 BPM grid (a beat every 0.5 s),
// or empty.
inline Deck& platoDePrueba(MotorPrueba& m, bool cargado) {
    sinKits(m);
    return cargado ? cargarConTempo(m, 0, 120, 20) : m->deck(0);
}

// A tool of that deck, shown at a deck panel's width.
template <class Vista> struct Herramienta {
    explicit Herramienta(bool cargado = true, QSize tam = {400, 110})
        : deck(platoDePrueba(m, cargado)), vista(deck) {
        mostrar(vista, tam);
    }
    MotorPrueba m;
    Deck& deck;
    Vista vista;
};

// The middle of a control.
inline QPointF centro(const QWidget& w) {
    return QRectF(w.rect()).center();
}

// A click in the middle of a control, with the keys given held.
inline void pulsar(QWidget& w, Qt::KeyboardModifiers teclas = {}) {
    clic(w, centro(w), teclas);
}

// The values of a row of buttons, one per value, whose buttons are lit now.
template <size_t N, class Boton>
std::vector<double> encendidos(const std::array<double, N>& valores, Boton boton) {
    std::vector<double> e;
    for (int k = 0; k < int(N); ++k)
        if (boton(k).iluminado()) e.push_back(valores[size_t(k)]);
    return e;
}

// Return pressed in a text field (or any widget with the keyboard).
inline void retorno(QWidget& w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace tarvela::pruebas
