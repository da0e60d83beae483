/*
 * Shows whether Automix is on and toggles it on a click. The click only asks Automix to change;
 * its cambio signal then runs refrescar, which redraws the button from the state Automix reports.
 */
#include "ui/automix/BotonAutomix.h"

#include "automix/Automix.h"
#include "ui/controls/Color.h"

namespace tarvela {

using namespace Qt::StringLiterals;

QString BotonAutomix::texto(bool activo) {
    return activo ? u"Automix activo"_s : u"Automix"_s;
}

AspectoBoton BotonAutomix::aspecto(bool activo) {
    if (activo)
        return {.simbolo = u"infinity.circle.fill"_s,
                .tinta = Color::blanco,
                .relleno = Color::morado,
                .peso = QFont::DemiBold};
    return {.simbolo = u"infinity"_s,
            .tinta = Color::blanco,
            .relleno = Color::conOpacidad(Color::blanco, 0.08),
            .peso = QFont::DemiBold};
}

QString BotonAutomix::ayuda(bool activo) {
    return activo ? u"Detener el Automix"_s
                  : u"Empezar el Automix (mezcla sola las canciones de la cola o de la lista "
                    u"elegida)"_s;
}

BotonAutomix::BotonAutomix(Automix& automix, QWidget* padre)
    : BotonEtiqueta(
          texto(automix.activo()), aspecto(automix.activo()),
          [this] {
              // Runs on a click, after construction, so it may use automix_, although that member
              // is initialized later than the base class that receives this function.
              if (automix_) automix_->ponerActivo(!automix_->activo());
          },
          padre),
      automix_(&automix), mostrado_(automix.activo()) {
    setToolTip(ayuda(mostrado_));
    connect(&automix, &Automix::cambio, this, [this] { refrescar(); });
}

void BotonAutomix::refrescar() {
    // A destroyed Automix counts as off. A signal that leaves the state as it is shown ends at the
    // comparison below, without redrawing.
    const bool a = automix_ && automix_->activo();
    if (a == mostrado_) return;
    mostrado_ = a;
    ponerAspecto(texto(a), aspecto(a));
    setToolTip(ayuda(a));
}

} // namespace tarvela
