// The views that draw a deck's moving state ask the display clock for frames only when what
// they show changes: nothing while the deck rests, at every step while its playhead moves
// what they draw, and once for a change of the deck itself.

#include "soporteOndas.h"
#include "ui/controls/RelojQuieto.h"
#include "ui/controls/TiempoPlato.h"
#include "ui/controls/VumetroPlato.h"
#include "ui/decks/VistaOnda.h"
#include "ui/decks/VistaTornamesa.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

std::unique_ptr<QWidget> onda(Deck& d, RelojPantalla& r, VistaOnda::Tipo t) {
    auto v = std::make_unique<VistaOnda>(r);
    v->ponerTipo(t);
    v->ponerDeck(&d);
    return v;
}

TEST(CuadrosPedidos, SoloCuandoCambiaLoQueSeVe) {
    struct Caso {
        const char* vista;
        std::function<std::unique_ptr<QWidget>(Deck&, RelojPantalla&)> hacer;
        QSize tam;
        // Of 30 steps of a playing deck (half a second), those that ask for a frame.
        int tocandoMin, tocandoMax;
        // A new cue shows.
        bool cue;
    };
    const Caso casos[] = {
        // The close-ups and the record move with every step.
        {"detalle",
         [](Deck& d, RelojPantalla& r) { return onda(d, r, VistaOnda::Tipo::detalle); },
         {400, 80},
         30,
         30,
         true},
        {"vertical",
         [](Deck& d, RelojPantalla& r) { return onda(d, r, VistaOnda::Tipo::vertical); },
         {80, 400},
         30,
         30,
         true},
        {"tornamesa",
         [](Deck& d, RelojPantalla& r) { return std::make_unique<VistaTornamesa>(d, r); },
         {220, 220},
         30,
         30,
         true},
        // The overview of a 20 s track 400 wide: its playhead moves a pixel every 3 steps,
        // and the played bars grow by one every 6, in between.
        {"general",
         [](Deck& d, RelojPantalla& r) { return onda(d, r, VistaOnda::Tipo::general); },
         {400, 26},
         13,
         17,
         true},
        // The readout changes with every tenth of a second.
        {"tiempo",
         [](Deck& d, RelojPantalla& r) { return std::make_unique<TiempoPlato>(d, r); },
         {120, 14},
         4,
         6,
         false},
        // The meter as its level rises, then holds on a steady tone.
        {"vumetro",
         [](Deck& d, RelojPantalla& r) { return std::make_unique<VumetroPlato>(d, r); },
         {6, 100},
         1,
         10,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vista);
        MotorPrueba m;
        Deck& d = cargarOnda(m, 0, 120, 20);
        RelojQuieto reloj;
        const std::unique_ptr<QWidget> v = c.hacer(d, reloj);
        v->resize(c.tam);
        v->show();
        QApplication::processEvents();

        EXPECT_EQ(reloj.pasosConPedido(m, 30), 0) << "loaded, at rest";
        d.ponerCue(3);
        EXPECT_EQ(reloj.pidio(), c.cue) << "a new cue";
        d.reproducir();
        const int tocando = reloj.pasosConPedido(m, 30);
        EXPECT_GE(tocando, c.tocandoMin) << "playing";
        EXPECT_LE(tocando, c.tocandoMax) << "playing";
        d.pausar(false);
        m.segundos(2); // the meter falls back to silence
        EXPECT_EQ(reloj.pasosConPedido(m, 30), 0) << "paused";
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
