/*
 * Feeds the master meter view: the Medidor's maestroMovido signal prompts revisar, and the level
 * itself is pulled through the function that nivelDe returns.
 */
#include "ui/mixer/VumetroMaestro.h"

#include "decks/Medidor.h"
#include "decks/Motor.h"
#include "ui/controls/RelojPantalla.h"

#include <QPointer>

namespace tarvela {

namespace {
const Medidor* medidorActual() {
    const Motor* m = Motor::actual();
    return m ? &m->medidor() : nullptr;
}
} // namespace

VumetroMaestro::VumetroMaestro(QWidget* padre)
    : VumetroMaestro(medidorActual(), RelojPantalla::compartido(), padre) {}

VumetroMaestro::VumetroMaestro(const Medidor* medidor, RelojPantalla& reloj, QWidget* padre)
    : VistaVumetro(nivelDe(medidor), reloj, padre) {
    if (medidor) connect(medidor, &Medidor::maestroMovido, this, &VistaVumetro::revisar);
}

// Static, so the constructor can call it for the base class's argument before that base is built.
VistaVumetro::Lectura VumetroMaestro::nivelDe(const Medidor* medidor) {
    return [m = QPointer<const Medidor>(medidor)] { return m ? m->maestro() : 0.f; };
}

} // namespace tarvela
