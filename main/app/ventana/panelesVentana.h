#pragma once

// Main thread.

#include "ui/decks/EstiloPlato.h"

#include <QWidget>

#include <vector>

namespace tarvela {

class Deck;
class Motor;

// The panels the main window places, each made by one function, so that the window never
// names their classes.
QWidget* crearBotonAutomix(Motor& motor, QWidget* padre = nullptr);
QWidget* crearBarraAutomix(Motor& motor, QWidget* padre = nullptr);
QWidget* crearVistaPlato(Motor& motor, Deck& deck, EstiloPlato estilo, QWidget* padre = nullptr);
QWidget* crearVistaMezclador(Motor& motor, const std::vector<Deck*>& platos,
                             QWidget* padre = nullptr);
QWidget* crearMezcladorCompacto(Motor& motor, const std::vector<Deck*>& platos,
                                QWidget* padre = nullptr);
QWidget* crearVistaVideoPrincipal(Motor& motor, QWidget* padre = nullptr);
QWidget* crearVistaAutomix(Motor& motor, QWidget* padre = nullptr);

} // namespace tarvela
