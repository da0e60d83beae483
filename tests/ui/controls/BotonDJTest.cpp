#include "ui/controls/BotonDJ.h"
#include "Lienzo.h"
#include "soporte/ModeloPrueba.h"
#include "ui/controls/BotonMantener.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

const QColor fondoBoton = sobre(Color::panel, Color::blanco, 0.07);

TEST(BotonDJ, UnClicSobreLaCaraEjecutaLaAccionUnaVez) {
    int veces = 0;
    BotonDJ b("CUE", false, {.ancho = 40}, [&] { ++veces; });
    b.resize(40, 26);
    clic(b, {2, 2}); // a corner of the face counts, not only the text
    EXPECT_EQ(veces, 1);
    // Pressed over the button but released away from it: no click.
    presionar(b, {20, 13});
    mover(b, {80, 13});
    soltar(b, {80, 13});
    EXPECT_EQ(veces, 1);
    // Leaving and coming back before the release is a click again.
    presionar(b, {20, 13});
    mover(b, {80, 13});
    mover(b, {20, 13});
    soltar(b, {20, 13});
    EXPECT_EQ(veces, 2);
}

TEST(BotonDJ, UnaAccionConTeclasOyeLosModificadoresDelPropioClic) {
    std::vector<Qt::KeyboardModifiers> oidas;
    BotonDJ b("1", false, {.ancho = 40}, [&](Qt::KeyboardModifiers m) { oidas.push_back(m); });
    b.resize(40, 26);
    clic(b, {20, 13});
    clic(b, {20, 13}, Qt::AltModifier);
    clic(b, {20, 13}, Qt::ShiftModifier | Qt::AltModifier);
    // The keys of the release count: a key let go before the button is not held.
    presionar(b, {20, 13}, Qt::ShiftModifier);
    soltar(b, {20, 13});
    EXPECT_EQ(oidas, (std::vector<Qt::KeyboardModifiers>{
                         {}, Qt::AltModifier, Qt::ShiftModifier | Qt::AltModifier, {}}));

    // The plain form still runs, and can be swapped for the other.
    int veces = 0;
    b.ponerAccion([&] { ++veces; });
    clic(b, {20, 13}, Qt::AltModifier);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(oidas.size(), 4u);
}

TEST(BotonDJ, AnchoFijoOUnaParteDeLaFila) {
    QWidget fila;
    auto* capa = new QHBoxLayout(&fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    std::vector<BotonDJ*> libres;
    for (const char* t : {"1/16", "1", "32"}) {
        libres.push_back(new BotonDJ(t, false, {}, [] {}));
        capa->addWidget(libres.back());
    }
    auto* fijo = new BotonDJ("SYNC", false, {.ancho = 40}, [] {});
    capa->addWidget(fijo);
    fila.resize(340, 26);
    capa->activate();
    EXPECT_EQ(fijo->width(), 40);
    EXPECT_EQ(fijo->height(), 26);
    for (BotonDJ* b : libres)
        EXPECT_EQ(b->width(), 100);
}

TEST(BotonDJ, LosRotulosLargosEncogenYLuegoSeCortan) {
    BotonDJ corto("ON", false, {.ancho = 60}, [] {});
    corto.resize(60, 26);
    EXPECT_EQ(corto.textoVisible(), "ON");
    EXPECT_EQ(corto.fuenteVisible().pixelSize(), 11);

    // Slightly too long: smaller letters, whole text.
    BotonDJ medio("BACKSPIN", false, {.ancho = 50}, [] {});
    medio.resize(50, 26);
    EXPECT_EQ(medio.textoVisible(), "BACKSPIN");
    EXPECT_LT(medio.fuenteVisible().pixelSize(), 11);
    EXPECT_GT(medio.fuenteVisible().pixelSize(), 6);

    // Far too long: 60 % of the size and an ellipsis.
    BotonDJ largo("UN TEXTO MUY LARGO PARA UN BOTÓN", false, {.ancho = 40}, [] {});
    largo.resize(40, 26);
    EXPECT_EQ(largo.fuenteVisible().pixelSize(), 6); // 0.6 × 10.5
    EXPECT_TRUE(largo.textoVisible().endsWith(QChar(0x2026)));

    // A button that takes the row's width lays its label out for the width it is given.
    BotonDJ libre("BACKSPIN", false, {}, [] {});
    libre.resize(200, 26);
    EXPECT_EQ(libre.fuenteVisible().pixelSize(), 11);
    libre.resize(30, 26);
    EXPECT_EQ(libre.fuenteVisible().pixelSize(), 6);
    libre.ponerTexto("1/4");
    EXPECT_EQ(libre.textoVisible(), "1/4");
    EXPECT_EQ(libre.fuenteVisible().pixelSize(), 11);
}

TEST(BotonDJ, CarasEncendidasYApagadas) {
    pruebas::ModeloPrueba m;
    const Enlace<bool> activo = enlazar(&m, &ModeloPrueba::kill, &ModeloPrueba::ponerKill);
    BotonDJ b("SYNC", activo, {.color = Color::deckA, .ancho = 48, .alto = 20}, [] {});
    b.resize(48, 20);
    for (qreal dpr : {1.0, 2.0}) {
        m.ponerKill(false);
        QImage img = pintar(b, dpr);
        guardar(img, "botondj-apagado");
        EXPECT_TRUE(cerca(en(img, 3, 10), fondoBoton));
        // The outline: the colour at 30 % on the edge pixel.
        EXPECT_TRUE(cerca(en(img, 24, 0.2), sobre(fondoBoton, Color::deckA, 0.3), 6));

        m.ponerKill(true);
        img = pintar(b, dpr);
        guardar(img, "botondj-encendido");
        EXPECT_TRUE(cerca(en(img, 3, 10), Color::deckA));
        // No outline when lit: the edge is the fill itself.
        EXPECT_TRUE(cerca(en(img, 24, 0.2), Color::deckA, 6));
        // Black letters somewhere in the middle row.
        bool negro = false;
        for (int x = 10; x < 38; ++x)
            negro = negro || en(img, x, 10).lightness() < 60;
        EXPECT_TRUE(negro);
    }
}

TEST(BotonMantener, PresionarYSoltarSeAvisanUnaVezSeSuelteDondeSeSuelte) {
    std::vector<bool> llamadas;
    BotonMantener b("CUE", false, {}, [&](bool p) { llamadas.push_back(p); });
    b.resize(60, 26);
    presionar(b, {30, 13});
    EXPECT_TRUE(b.pulsado());
    EXPECT_TRUE(b.iluminado());
    for (int x = 30; x < 400; x += 37)
        mover(b, {double(x), 90});
    soltar(b, {400, 90});
    EXPECT_EQ(llamadas, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b.pulsado());

    // The second press of a double click holds it again.
    llamadas.clear();
    dobleClic(b, {30, 13});
    EXPECT_EQ(llamadas, (std::vector<bool>{true, false, true, false}));

    // Only the left button holds it.
    llamadas.clear();
    raton(b, QEvent::MouseButtonPress, {30, 13}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(llamadas.empty());
}

TEST(BotonMantener, OyeLosModificadoresDeCadaEventoPorSeparado) {
    std::vector<std::pair<bool, Qt::KeyboardModifiers>> llamadas;
    QWidget ventana;
    auto* b = new BotonMantener(
        "CUE", false, {}, [&](bool p, Qt::KeyboardModifiers m) { llamadas.emplace_back(p, m); },
        &ventana);
    b->resize(60, 26);
    ventana.show();
    // Ctrl only at the release, then only at the press: each reading is its own event's.
    presionar(*b, {30, 13});
    raton(*b, QEvent::MouseButtonRelease, {30, 13}, Qt::LeftButton, Qt::NoButton,
          Qt::ControlModifier);
    presionar(*b, {30, 13}, Qt::ControlModifier);
    soltar(*b, {30, 13});
    // A release without an event carries no modifier.
    presionar(*b, {30, 13}, Qt::ControlModifier | Qt::ShiftModifier);
    b->hide();
    using L = std::vector<std::pair<bool, Qt::KeyboardModifiers>>;
    EXPECT_EQ(llamadas, (L{{true, Qt::NoModifier},
                           {false, Qt::ControlModifier},
                           {true, Qt::ControlModifier},
                           {false, Qt::NoModifier},
                           {true, Qt::ControlModifier | Qt::ShiftModifier},
                           {false, Qt::NoModifier}}));
}

TEST(BotonMantener, OcultoMientrasSeSostieneSuelta) {
    QWidget ventana;
    std::vector<bool> llamadas;
    auto* b = new BotonMantener(
        "CENSOR", false, {}, [&](bool p) { llamadas.push_back(p); }, &ventana);
    ventana.show();
    presionar(*b, {10, 10});
    b->hide();
    EXPECT_EQ(llamadas, (std::vector<bool>{true, false}));
    soltar(*b, {10, 10});
    EXPECT_EQ(llamadas.size(), 2u);
}

TEST(BotonMantener, DesactivadoMientrasSeSostieneSueltaUnaVez) {
    // The button itself disabled, then its whole panel.
    for (bool panel : {false, true}) {
        QWidget ventana;
        std::vector<bool> llamadas;
        auto* b = new BotonMantener(
            "CUE", false, {}, [&](bool p) { llamadas.push_back(p); }, &ventana);
        ventana.show();
        presionar(*b, {10, 10});
        (panel ? ventana : static_cast<QWidget&>(*b)).setEnabled(false);
        EXPECT_EQ(llamadas, (std::vector<bool>{true, false})) << panel;
        EXPECT_FALSE(b->pulsado());
        soltar(*b, {10, 10}); // never delivered to a disabled button, and no second release
        (panel ? ventana : static_cast<QWidget&>(*b)).setEnabled(true);
        b->hide();
        EXPECT_EQ(llamadas.size(), 2u) << panel;
    }
}

TEST(BotonMantener, DestruidoMientrasSeSostieneSueltaSoloSiViveLoQueMueve) {
    for (bool destinoVivo : {true, false}) {
        QWidget ventana;
        auto destino = std::make_unique<QObject>();
        std::vector<bool> llamadas;
        // A panel inside a shown window, deleted by itself: its children get no hide first.
        auto panel = std::make_unique<QWidget>(&ventana);
        auto* b = new BotonMantener(
            "PAD", false, {}, [&](bool p) { llamadas.push_back(p); }, panel.get());
        b->vigilar(destino.get());
        ventana.show();
        presionar(*b, {10, 10});
        if (!destinoVivo) destino.reset();
        panel.reset();
        const std::vector<bool> esperadas =
            destinoVivo ? std::vector<bool>{true, false} : std::vector<bool>{true};
        EXPECT_EQ(llamadas, esperadas) << destinoVivo;
    }
    // Not held: destroying it calls nothing.
    std::vector<bool> llamadas;
    auto b = std::make_unique<BotonMantener>("PAD", false, EstiloBoton{},
                                             [&](bool p) { llamadas.push_back(p); });
    clic(*b, {10, 10});
    b.reset();
    EXPECT_EQ(llamadas, (std::vector<bool>{true, false}));
}

TEST(BotonMantener, EncendidoPorQuienLoUsaOAlSostenerYConSuContorno) {
    bool activo = false;
    BotonMantener b("PAD", Enlace<bool>([&] { return activo; }),
                    {.color = Color::naranja, .ancho = 48, .alto = 26}, [](bool) {});
    b.resize(48, 26);
    for (qreal dpr : {1.0, 2.0}) {
        activo = false;
        QImage img = pintar(b, dpr);
        EXPECT_TRUE(cerca(en(img, 3, 13), fondoBoton));

        presionar(b, {24, 13});
        img = pintar(b, dpr);
        guardar(img, "botonmantener-pulsado");
        EXPECT_TRUE(cerca(en(img, 3, 13), Color::naranja));
        soltar(b, {24, 13});

        activo = true; // lit by its caller, before, during and after a press
        EXPECT_TRUE(cerca(en(pintar(b, dpr), 3, 13), Color::naranja));
        std::vector<bool> llamadas;
        b.ponerAccion([&](bool p) { llamadas.push_back(p); });
        presionar(b, {24, 13});
        EXPECT_TRUE(cerca(en(pintar(b, dpr), 3, 13), Color::naranja));
        soltar(b, {24, 13});
        EXPECT_TRUE(cerca(en(pintar(b, dpr), 3, 13), Color::naranja));
        EXPECT_EQ(llamadas, (std::vector<bool>{true, false}));
        b.ponerAccion([](bool) {});
    }
}

TEST(BotonMantener, AltoFlexible) {
    BotonMantener b("1", false, {.flexible = true}, [](bool) {});
    EXPECT_EQ(b.minimumHeight(), 20);
    EXPECT_EQ(b.maximumHeight(), QWIDGETSIZE_MAX);
    b.resize(40, 70);
    EXPECT_EQ(b.height(), 70);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
