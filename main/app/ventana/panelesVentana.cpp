/*
 * Builds the concrete panel widgets and returns them as plain QWidget pointers. Each call
 * allocates a new widget and hands padre to its constructor; when padre is null, the caller must
 * give the result a parent or delete it. The Automix panels also receive what automixDe() returns
 * for the motor.
 */
#include "app/ventana/panelesVentana.h"

#include "automix/Automix.h"
#include "decks/Motor.h"
#include "ui/automix/BarraAutomix.h"
#include "ui/automix/BotonAutomix.h"
#include "ui/automix/VistaAutomix.h"
#include "ui/decks/VistaPlato.h"
#include "ui/mixer/MezcladorCompacto.h"
#include "ui/mixer/VistaMezclador.h"
#include "ui/video/VistaVideoPrincipal.h"

namespace tarvela {

QWidget* crearBotonAutomix(Motor& motor, QWidget* padre) {
    return new BotonAutomix(automixDe(motor), padre);
}

QWidget* crearBarraAutomix(Motor& motor, QWidget* padre) {
    return new BarraAutomix(motor, automixDe(motor), padre);
}

// The constructor takes the deck before the motor, the opposite of the order here.
QWidget* crearVistaPlato(Motor& motor, Deck& deck, EstiloPlato estilo, QWidget* padre) {
    return new VistaPlato(deck, motor, estilo, padre);
}

QWidget* crearVistaMezclador(Motor& motor, const std::vector<Deck*>& platos, QWidget* padre) {
    return new VistaMezclador(motor, platos, padre);
}

QWidget* crearMezcladorCompacto(Motor& motor, const std::vector<Deck*>& platos, QWidget* padre) {
    return new MezcladorCompacto(motor, platos, padre);
}

QWidget* crearVistaVideoPrincipal(Motor& motor, QWidget* padre) {
    return new VistaVideoPrincipal(motor, motor.video(), padre);
}

QWidget* crearVistaAutomix(Motor& motor, QWidget* padre) {
    return new VistaAutomix(motor, automixDe(motor), motor.biblioteca(), padre);
}

} // namespace tarvela
