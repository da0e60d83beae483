/*
 * Sends mouse events to a pad and checks the reports it hands to its callback: x and y from 0 to 1
 * with true while held, then a single (0, 0, false) when the hold ends. Reports gather in a
 * vector, so their order and number are tested along with their values. A hold can end by release,
 * hiding, disabling or deletion, and the last test compares painted pixels at rest and while held.
 */
#include "ui/decks/PadXY.h"

#include "ui/controls/Lienzo.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using Evento = std::tuple<double, double, bool>;

// A pad 200 × 70 that notes every report.
struct Fijo {
    std::vector<Evento> eventos;
    // Declared after eventos, so the pad is destroyed first and a report sent from its destructor
    // still finds the vector alive. The callback captures this, so a Fijo has to stay where it was
    // built.
    std::unique_ptr<PadXY> pad = std::make_unique<PadXY>(
        "parámetro", "mezcla", Color::morado,
        [this](double x, double y, bool p) { eventos.emplace_back(x, y, p); });
    Fijo() { pad->resize(200, 70); }
};

TEST(PadXY, UnClicSinMoverAvisaUnPuntoYLuegoLaSuelta) {
    Fijo f;
    presionar(*f.pad, {50, 35});
    EXPECT_EQ(f.pad->punto(), QPointF(50, 35));
    EXPECT_TRUE(f.pad->presionado());
    soltar(*f.pad, {50, 35});
    // x is 50 / 200 = 0.25 and y is 35 / 70 = 0.5. The release reports zeros, not the point where
    // it happened.
    EXPECT_EQ(f.eventos, (std::vector<Evento>{{0.25, 0.5, true}, {0, 0, false}}));
    EXPECT_FALSE(f.pad->punto());
    // Only the left button holds the pad.
    raton(*f.pad, QEvent::MouseButtonPress, {50, 35}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(f.eventos.size(), 2u);
}

TEST(PadXY, BordesYMasAllaSeLimitanYLaPerillaQuedaEnElPad) {
    struct Caso {
        QPointF donde;
        double x, y;
        QPointF punto;
    };
    // y grows upwards while widget coordinates grow downwards. For {260, -30} the point is first
    // limited to (200, 0), which gives x = 200 / 200 = 1 and y = 1 - 0 / 70 = 1.
    const Caso casos[] = {
        {{100, 0}, 0.5, 1, {100, 0}},     // the top edge is 1
        {{100, 70}, 0.5, 0, {100, 70}},   // the bottom edge is 0
        {{0, 35}, 0, 0.5, {0, 35}},       // the left edge is 0
        {{-40, 35}, 0, 0.5, {0, 35}},     // beyond the left edge
        {{260, -30}, 1, 1, {200, 0}},     // beyond the top-right corner
        {{150, 500}, 0.75, 0, {150, 70}}, // far below
    };
    for (const Caso& c : casos) {
        Fijo f;
        // Pressed inside, dragged to the point: each move reports, the last at the point.
        arrastrar(*f.pad, {100, 35}, c.donde);
        // Six reports: the press, four moves and the release, so index 4 is the last move and
        // index 5 the release.
        ASSERT_EQ(f.eventos.size(), 6u);
        EXPECT_EQ(f.eventos[4], Evento(c.x, c.y, true)) << c.donde.x() << ", " << c.donde.y();
        // The release reports (0, 0, false) wherever it happens: the top-right corner too.
        EXPECT_EQ(f.eventos[5], Evento(0, 0, false));

        // A press straight at the point, with no drag before it, must be limited in the same way.
        // The knob's position is compared before the release because there is none afterwards.
        presionar(*f.pad, c.donde);
        EXPECT_EQ(f.eventos.back(), Evento(c.x, c.y, true));
        EXPECT_EQ(f.pad->punto(), c.punto);
        soltar(*f.pad, c.donde);
    }
}

TEST(PadXY, OcultoDesactivadoOBorradoMientrasSeSostieneSueltaUnaVez) {
    enum Forma { oculto, desactivado, panelDesactivado, borrado };
    for (Forma forma : {oculto, desactivado, panelDesactivado, borrado}) {
        QWidget ventana;
        std::vector<Evento> eventos;
        // Declared after ventana and eventos, so it goes first: it leaves its parent before the
        // window is destroyed, and the vector outlives the pad's callback.
        auto panel = std::make_unique<QWidget>(&ventana);
        // The panel owns the pad, which lets the cases below disable or delete the pad through its
        // parent.
        auto* pad = new PadXY(
            "x", "y", Color::morado,
            [&](double x, double y, bool p) { eventos.emplace_back(x, y, p); }, panel.get());
        pad->resize(100, 70);
        ventana.show();
        presionar(*pad, {100, 0});
        switch (forma) {
        case oculto:
            pad->hide();
            break;
        case desactivado:
            pad->setEnabled(false);
            break;
        case panelDesactivado:
            panel->setEnabled(false);
            break;
        case borrado:
            panel.reset();
            break;
        }
        // The press at {100, 0} on a pad 100 wide is the top-right corner, hence (1, 1).
        EXPECT_EQ(eventos, (std::vector<Evento>{{1, 1, true}, {0, 0, false}})) << forma;
        // The pad went with its panel, so the pointer must not be used from here on.
        if (forma == borrado) continue;
        EXPECT_FALSE(pad->punto());
        // The hold has already ended, so neither this late release nor the deletion after it may
        // add a third report.
        soltar(*pad, {100, 0});
        panel.reset();
        EXPECT_EQ(eventos.size(), 2u) << forma;
    }
}

TEST(PadXY, BorradoTrasIrseLoQueMueveNoLlamaANada) {
    auto destino = std::make_unique<QObject>();
    Fijo f;
    // Ties the callback to destino: once that object is gone, deleting the held pad reports
    // nothing, and only the press remains in the list.
    f.pad->vigilar(destino.get());
    presionar(*f.pad, {20, 20});
    destino.reset();
    f.pad.reset();
    EXPECT_EQ(f.eventos.size(), 1u);
}

TEST(PadXY, DibujadoEnReposoYSostenido) {
    Fijo f;
    const QColor fondo = Color::panel;
    for (qreal dpr : {1.0, 2.0}) {
        QImage img = pintar(*f.pad, dpr, fondo);
        guardar(img, "pad-xy", "paneles");
        // The fill at 0.08, no knob.
        EXPECT_TRUE(cerca(en(img, 100, 20), sobre(fondo, Color::morado, 0.08)));
        presionar(*f.pad, {150, 20});
        img = pintar(*f.pad, dpr, fondo);
        guardar(img, "pad-xy-pulsado", "paneles");
        EXPECT_TRUE(cerca(en(img, 150, 20), Color::morado));                   // the knob
        EXPECT_TRUE(cerca(en(img, 60, 20), sobre(fondo, Color::morado, 0.2))); // the held fill
        // Lets go so that the pass at ratio 2 starts at rest again.
        soltar(*f.pad, {150, 20});
    }
    EXPECT_EQ(f.pad->rotuloX(), "← parámetro →");
    EXPECT_EQ(f.pad->rotuloY(), "↕ mezcla");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
