/*
 * Builds the widgets of one mixer channel and ties them to their deck. The knobs, the button and
 * the fader are bound to getters and setters of the deck's MezclaPlato, while the meter reads the
 * deck itself. The widgets come back as raw pointers with no parent, so the caller must place them
 * in a parent or delete them.
 */
#include "ui/controls/controlesCanal.h"

#include "decks/Deck.h"
#include "decks/MezclaPlato.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/VumetroPlato.h"
#include "ui/decks/rotulo.h"

#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The value and kill accessors have separate template parameters because their member function
// types may differ.
template <class G, class S, class GK, class SK>
Perilla* perillaBanda(MezclaPlato& m, const QString& titulo, G g, S s, GK gk, SK sk, QColor color,
               qreal tamano) {
    return new Perilla(
        titulo, enlazar(&m, g, s),
        {.bipolar = true, .color = color, .kill = enlazar(&m, gk, sk), .tamano = tamano});
}

} // namespace

ControlesCanal controlesCanal(Deck& deck, const MedidasCanal& medidas) {
    MezclaPlato& m = deck.mezcla();
    const QColor color = Color::deck(deck.id);
    ControlesCanal c{};
    c.numero = rotulo(deck.numero(), 12, color, QFont::ExtraBold);
    c.numero->setAlignment(Qt::AlignCenter);
    c.agudos =
        perillaBanda(m, u"HIGH"_s, &MezclaPlato::agudos, &MezclaPlato::ponerAgudos,
              &MezclaPlato::killAgudos, &MezclaPlato::ponerKillAgudos, color, medidas.perilla);
    c.medios =
        perillaBanda(m, u"MID"_s, &MezclaPlato::medios, &MezclaPlato::ponerMedios,
              &MezclaPlato::killMedios, &MezclaPlato::ponerKillMedios, color, medidas.perilla);
    c.bajos = perillaBanda(m, u"LOW"_s, &MezclaPlato::bajos, &MezclaPlato::ponerBajos,
                    &MezclaPlato::killBajos, &MezclaPlato::ponerKillBajos, color, medidas.perilla);
    // Unlike the bands, the filter gets no kill binding, and its colour is the same for every
    // deck.
    c.filtro =
        new Perilla(u"FILTER"_s, enlazar(&m, &MezclaPlato::filtro, &MezclaPlato::ponerFiltro),
                    {.bipolar = true, .color = Color::cian, .tamano = medidas.perilla});
    // The button's action may run after the mix object is gone, so it captures a weak pointer
    // instead of the reference m.
    QPointer<MezclaPlato> pm(&m);
    c.auriculares = new BotonDJ(
        u"🎧"_s, enlazar(&m, &MezclaPlato::cueAuriculares, &MezclaPlato::ponerCueAuriculares),
        {.color = Color::amarillo,
         .ancho = medidas.anchoBoton,
         .alto = 20,
         .letra = medidas.letraBoton},
        [pm] {
            // The new state is the opposite of what the mix object holds at that moment, so a
            // change made elsewhere is taken into account.
            if (pm) pm->ponerCueAuriculares(!pm->cueAuriculares());
        });
    c.fader =
        new Fader(enlazar(&m, &MezclaPlato::volumen, &MezclaPlato::ponerVolumen), {.color = color});
    c.fader->setFixedWidth(medidas.anchoFader);
    c.vumetro = new VumetroPlato(deck);
    c.vumetro->setFixedWidth(VumetroPlato::ancho);
    return c;
}

} // namespace tarvela
