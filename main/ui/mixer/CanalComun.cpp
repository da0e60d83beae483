/*
 * Creates the controls that the mixer strips have in common and binds the knobs, the headphone
 * button and the fader to the deck's MezclaPlato, where their values live. They are made without a
 * parent: the derived strip must add each one to its layout, which gives it an owner.
 */
#include "ui/mixer/CanalComun.h"

#include "decks/Deck.h"
#include "decks/MezclaPlato.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/VumetroPlato.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Takes the accessors as member pointers of any type: the first pair drives the knob's value, the
// second its kill.
template <class G, class S, class GK, class SK>
Perilla* perillaBanda(MezclaPlato& m, const QString& titulo, G g, S s, GK gk, SK sk, QColor color,
                      qreal tamano) {
    return new Perilla(
        titulo, enlazar(&m, g, s),
        {.bipolar = true, .color = color, .kill = enlazar(&m, gk, sk), .tamano = tamano});
}

} // namespace

CanalComun::CanalComun(Deck& deck, const MedidasCanal& medidas, QWidget* padre)
    : QWidget(padre), id_(deck.id) {
    MezclaPlato& m = deck.mezcla();
    const QColor color = Color::deck(deck.id);
    numero_ = rotulo(deck.numero(), 12, color, QFont::ExtraBold);
    numero_->setAlignment(Qt::AlignCenter);
    agudos_ = perillaBanda(m, u"HIGH"_s, &MezclaPlato::agudos, &MezclaPlato::ponerAgudos,
                           &MezclaPlato::killAgudos, &MezclaPlato::ponerKillAgudos, color,
                           medidas.perilla);
    medios_ = perillaBanda(m, u"MID"_s, &MezclaPlato::medios, &MezclaPlato::ponerMedios,
                           &MezclaPlato::killMedios, &MezclaPlato::ponerKillMedios, color,
                           medidas.perilla);
    bajos_ =
        perillaBanda(m, u"LOW"_s, &MezclaPlato::bajos, &MezclaPlato::ponerBajos,
                     &MezclaPlato::killBajos, &MezclaPlato::ponerKillBajos, color, medidas.perilla);
    filtro_ = new Perilla(u"FILTER"_s, enlazar(&m, &MezclaPlato::filtro, &MezclaPlato::ponerFiltro),
                          {.bipolar = true, .color = Color::cian, .tamano = medidas.perilla});
    // Becomes null when the MezclaPlato is destroyed, so a later press of the button does nothing
    // instead of using a dead object.
    QPointer<MezclaPlato> pm(&m);
    auriculares_ = new BotonDJ(
        u"🎧"_s, enlazar(&m, &MezclaPlato::cueAuriculares, &MezclaPlato::ponerCueAuriculares),
        {.color = Color::amarillo,
         .ancho = medidas.anchoBoton,
         .alto = 20,
         .letra = medidas.letraBoton},
        [pm] {
            // The state is read at the moment of the press, so the toggle starts from the current
            // value even if something else changed it.
            if (pm) pm->ponerCueAuriculares(!pm->cueAuriculares());
        });
    fader_ =
        new Fader(enlazar(&m, &MezclaPlato::volumen, &MezclaPlato::ponerVolumen), {.color = color});
    fader_->setFixedWidth(medidas.anchoFader);
    vumetro_ = new VumetroPlato(deck);
}

// The equal stretches at both ends centre the pair. With a fader 28 wide it takes 28 + 3 + 6 = 37,
// and the stretches share what is left of the row.
QWidget* filaFader(QWidget* fader, QWidget* vumetro) {
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(3);
    vumetro->setFixedWidth(6);
    fila->addStretch(1);
    fila->addWidget(fader);
    fila->addWidget(vumetro);
    fila->addStretch(1);
    auto* contenedor = new QWidget;
    // Installing the layout makes the container the parent of both widgets, so from here on they
    // are deleted with it.
    contenedor->setLayout(fila);
    return contenedor;
}

} // namespace tarvela
