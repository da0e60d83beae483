#include "soporteOndas.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/decks/VistaOnda.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// A clock whose thread ends at once: views may be shown without being redrawn behind the
// test's back.
RelojPantalla& relojQuieto() {
    static RelojPantalla r([](std::stop_token) -> std::optional<double> { return std::nullopt; });
    return r;
}

std::unique_ptr<VistaOnda> vista(Deck* d, VistaOnda::Tipo tipo, QSize tam) {
    auto v = std::make_unique<VistaOnda>(relojQuieto());
    v->ponerTipo(tipo);
    v->ponerDeck(d);
    v->resize(tam);
    return v;
}

TEST(VistaOndaGestos, LaVistaGeneralBuscaAlPresionarAlArrastrarParadoYAlSoltar) {
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20);
    auto v = vista(&d, VistaOnda::Tipo::general, {400, 26});

    ratonA(*v, QEvent::MouseButtonPress, {100, 10}, 0);
    EXPECT_DOUBLE_EQ(d.posicion(), 5);
    ratonA(*v, QEvent::MouseMove, {200, 10}, 10);
    EXPECT_DOUBLE_EQ(d.posicion(), 10);
    ratonA(*v, QEvent::MouseMove, {-50, 10}, 20); // outside: the start
    EXPECT_DOUBLE_EQ(d.posicion(), 0);
    ratonA(*v, QEvent::MouseMove, {500, 10}, 30); // and the end
    EXPECT_DOUBLE_EQ(d.posicion(), 20);
    ratonA(*v, QEvent::MouseButtonRelease, {300, 10}, 40);
    EXPECT_DOUBLE_EQ(d.posicion(), 15);

    // Playing, a drag leaves the position alone until the release.
    d.reproducir();
    ASSERT_TRUE(d.tocando());
    ratonA(*v, QEvent::MouseButtonPress, {100, 10}, 50);
    EXPECT_DOUBLE_EQ(d.posicion(), 5);
    ratonA(*v, QEvent::MouseMove, {200, 10}, 60);
    EXPECT_DOUBLE_EQ(d.posicion(), 5);
    ratonA(*v, QEvent::MouseButtonRelease, {360, 10}, 70);
    EXPECT_DOUBLE_EQ(d.posicion(), 18);
    EXPECT_TRUE(d.tocando());

    // Wheel and pinch do nothing here, and are not passed on.
    EXPECT_TRUE(rueda(*v, {0, 50}));
    pellizco(*v, 1);
    EXPECT_EQ(v->zoom(), 8);
}

TEST(VistaOndaGestos, LaOndaAmpliadaRascaSegunElRecorridoYLosTiemposDeLosEventos) {
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20);
    d.buscar(10);
    struct Caso {
        VistaOnda::Tipo tipo;
        QPointF desde, hasta;
        quint64 ms;
        double velocidad;
    } casos[] = {
        // 100 of 400 at zoom 8 in 0.5 s: a quarter of 8 s in half a second.
        {VistaOnda::Tipo::detalle, {200, 50}, {300, 50}, 500, -4},
        {VistaOnda::Tipo::vertical, {50, 200}, {50, 300}, 500, 4},
        {VistaOnda::Tipo::detalle, {200, 50}, {100, 50}, 500, 4},
        // Events 1 ms apart count as 4 ms: 1/400 of 8 s in 4 ms.
        {VistaOnda::Tipo::detalle, {200, 50}, {201, 50}, 1, -5},
        {VistaOnda::Tipo::detalle, {200, 50}, {201, 50}, 0, -5},
        // Beyond what the deck takes: ±12.
        {VistaOnda::Tipo::detalle, {200, 50}, {400, 50}, 10, -12},
    };
    for (const Caso& c : casos) {
        auto v = vista(&d, c.tipo,
                       c.tipo == VistaOnda::Tipo::vertical ? QSize(100, 400) : QSize(400, 100));
        ratonA(*v, QEvent::MouseButtonPress, c.desde, 1000);
        EXPECT_TRUE(scratchDe(d).activo);
        EXPECT_EQ(scratchDe(d).velocidad, 0);
        ratonA(*v, QEvent::MouseMove, c.hasta, 1000 + c.ms);
        EXPECT_DOUBLE_EQ(scratchDe(d).velocidad, c.velocidad) << c.hasta.x() << " " << c.ms;
        // The next step is measured from the last event.
        ratonA(*v, QEvent::MouseMove, c.hasta, 1000 + c.ms + 100);
        EXPECT_EQ(scratchDe(d).velocidad, 0);
        // Released far outside the view: the scratch still ends, at speed 0.
        ratonA(*v, QEvent::MouseButtonRelease, {-300, 900}, 2000 + c.ms);
        EXPECT_FALSE(scratchDe(d).activo);
        EXPECT_EQ(scratchDe(d).velocidad, 0);
        EXPECT_FALSE(d.tocando());
    }

    // A drag that arrives without a press is ignored.
    auto v = vista(&d, VistaOnda::Tipo::detalle, {400, 100});
    ratonA(*v, QEvent::MouseMove, {300, 50}, 10);
    EXPECT_FALSE(scratchDe(d).activo);

    // The view hidden, disabled or freed in the middle of a scratch lets go of the deck.
    v->show();
    ratonA(*v, QEvent::MouseButtonPress, {200, 50}, 0);
    ratonA(*v, QEvent::MouseMove, {250, 50}, 100);
    v->hide();
    EXPECT_FALSE(scratchDe(d).activo);
    EXPECT_EQ(scratchDe(d).velocidad, 0);
    ratonA(*v, QEvent::MouseButtonPress, {200, 50}, 150);
    ASSERT_TRUE(scratchDe(d).activo);
    v->setEnabled(false);
    EXPECT_FALSE(scratchDe(d).activo);
    v->setEnabled(true);
    ratonA(*v, QEvent::MouseButtonPress, {200, 50}, 200);
    EXPECT_TRUE(scratchDe(d).activo);
    v.reset();
    EXPECT_FALSE(scratchDe(d).activo);
}

TEST(VistaOndaGestos, RuedaYPellizcoAmplianEntreDosYTreintaYDosSegundos) {
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20);
    auto v = vista(&d, VistaOnda::Tipo::detalle, {400, 100});
    std::vector<double> avisos;
    v->alCambiarZoom = [&](double z) { avisos.push_back(z); };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        QPoint pixeles, angulo;
        double pellizco; // used when no wheel is given
        double zoom;
    } casos[] = {
        // A touchpad's pixels are the delta itself; a notch (120) of a wheel counts as 5.
        {{0, 10}, {}, 0, 6.4},   {{0, -100}, {}, 0, 24}, {{}, {0, 120}, 0, 7.2},
        {{}, {0, -240}, 0, 9.6}, {{0, 1000}, {}, 0, 2},  {{0, -10000}, {}, 0, 32},
        {{}, {}, 1.0, 4},        {{}, {}, -0.5, 16},     {{}, {}, -1, 32},
    };
    for (const Caso& c : casos) {
        v->ponerZoom(8);
        avisos.clear();
        if (!c.pixeles.isNull() || !c.angulo.isNull())
            EXPECT_TRUE(rueda(*v, c.pixeles, c.angulo));
        else
            pellizco(*v, c.pellizco);
        EXPECT_DOUBLE_EQ(v->zoom(), c.zoom)
            << c.pixeles.y() << " " << c.angulo.y() << " " << c.pellizco;
        EXPECT_EQ(avisos, std::vector<double>{v->zoom()});
    }
    // A pinch of no number changes nothing; a zoom the owner set beyond the range is used
    // until a gesture brings it back.
    v->ponerZoom(8);
    pellizco(*v, nan);
    EXPECT_EQ(v->zoom(), 8);
    v->ponerZoom(100);
    EXPECT_EQ(v->zoom(), 100);
    rueda(*v, {0, 1});
    EXPECT_EQ(v->zoom(), 32);
}

// With no track (never loaded, loading, gone) no gesture reaches the deck.
TEST(VistaOndaGestos, NadaPasaEnUnPlatoSinPista) {
    MotorPrueba m;
    Deck& vacio = m->deck(1);
    Deck& cargando = m->deck(2);
    cargando.cargar(pistaSeno("cargando", 2));
    ASSERT_TRUE(cargando.cargando());
    for (Deck* d : {&vacio, &cargando, static_cast<Deck*>(nullptr)}) {
        for (auto tipo : {VistaOnda::Tipo::general, VistaOnda::Tipo::detalle}) {
            auto v = vista(d, tipo, {400, 100});
            bool avisado = false;
            v->alCambiarZoom = [&](double) { avisado = true; };
            ratonA(*v, QEvent::MouseButtonPress, {200, 50}, 0);
            ratonA(*v, QEvent::MouseMove, {300, 50}, 10);
            if (d) {
                EXPECT_FALSE(scratchDe(*d).activo);
            }
            ratonA(*v, QEvent::MouseButtonRelease, {300, 50}, 20);
            rueda(*v, {0, 10});
            pellizco(*v, 1);
            EXPECT_EQ(v->zoom(), 8);
            EXPECT_FALSE(avisado);
            if (d) {
                EXPECT_EQ(d->posicion(), 0);
                EXPECT_FALSE(scratchDe(*d).activo);
                EXPECT_FALSE(d->tocando());
            }
        }
    }
    m.ejecutarTrabajos();
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
