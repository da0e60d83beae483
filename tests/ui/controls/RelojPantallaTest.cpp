#include "ui/controls/RelojPantalla.h"
#include "ui/controls/RelojQuieto.h"
#include "ui/controls/VistaVumetro.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Runs the redraw passes queued so far.
void entregar() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// A clock whose thread is never needed: the test gives the ticks itself.
using RelojManual = pruebas::RelojQuieto;

TEST(RelojPantalla, TicsDelDobleDelSueloPasaUnoDeCadaDos) {
    RelojManual r;
    std::vector<bool> aceptados;
    for (int k = 0; k < 8; ++k) {
        aceptados.push_back(r.tic(10 + k / 120.0));
        entregar();
    }
    EXPECT_EQ(aceptados, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(r.pasadas(), 4);
}

TEST(RelojPantalla, UnTicJustoUnSesentavoDeSegundoDespuesPasa) {
    RelojManual r;
    EXPECT_FALSE(r.tic(0.01)); // too close to the initial reference, 0
    EXPECT_TRUE(r.tic(1.0));
    entregar();
    EXPECT_TRUE(r.tic(1.0 + 1.0 / 62));
    entregar();
    EXPECT_FALSE(r.tic(1.0 + 2.0 / 62 - 1e-6));
    entregar();
    // 60 Hz: every tick passes.
    int pasan = 0;
    for (int k = 1; k <= 60; ++k) {
        pasan += r.tic(2.0 + k / 60.0);
        entregar();
    }
    EXPECT_EQ(pasan, 60);
}

TEST(RelojPantalla, NoSeAmontonanPasadasMientrasUnaEspera) {
    RelojManual r;
    EXPECT_TRUE(r.tic(1.0));
    EXPECT_TRUE(r.pendiente());
    // The main thread is busy: later ticks queue nothing, but move the reference time.
    EXPECT_FALSE(r.tic(1.0 + 1.0 / 60));
    EXPECT_EQ(r.ultimo(), 1.0 + 1.0 / 60);
    EXPECT_FALSE(r.tic(1.0 + 1.0 / 60 + 0.005)); // too soon: the reference stays
    EXPECT_EQ(r.ultimo(), 1.0 + 1.0 / 60);
    EXPECT_FALSE(r.tic(1.0 + 2.0 / 60));
    entregar();
    EXPECT_EQ(r.pasadas(), 1);
    EXPECT_FALSE(r.pendiente());
    EXPECT_TRUE(r.tic(1.0 + 3.0 / 60));
    entregar();
    EXPECT_EQ(r.pasadas(), 2);
}

// Counts its paints.
class Contada : public QWidget {
public:
    using QWidget::QWidget;
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++pinturas; }
};

struct Ventana {
    QWidget ventana;
    QWidget* caja = new QWidget(&ventana);
    Contada* a = new Contada(&ventana);
    Contada* b = new Contada(caja);
    Ventana() {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(a);
        capa->addWidget(caja);
        (new QVBoxLayout(caja))->addWidget(b);
        ventana.resize(100, 100);
        ventana.show();
        QApplication::processEvents();
    }
};

TEST(RelojPantalla, MarcaSoloLasVistasVisiblesYConservaLasOcultas) {
    RelojManual r;
    Ventana v;
    r.registrar(v.a);
    r.registrar(v.b);
    r.registrar(v.a); // once only
    EXPECT_EQ(r.registradas(), 2);
    double t = 1;
    // Both views ask, then a tick.
    const auto paso = [&] {
        r.pedir(v.a);
        r.pedir(v.b);
        r.tic(t += 1.0 / 60);
        entregar();
        return r.marcadas();
    };
    EXPECT_EQ(paso(), 2);

    v.b->hide();
    EXPECT_EQ(paso(), 3);
    v.b->show();
    v.caja->hide(); // inside a hidden parent
    EXPECT_EQ(paso(), 4);
    EXPECT_EQ(r.registradas(), 2);
    v.caja->show();
    EXPECT_EQ(paso(), 6);

    // A view that leaves its window is not marked; moved into another shown window it is.
    QWidget otra;
    otra.show();
    v.b->setParent(nullptr);
    EXPECT_EQ(paso(), 7);
    v.b->setParent(&otra);
    v.b->show();
    EXPECT_EQ(paso(), 9);
    EXPECT_EQ(r.registradas(), 2);
    v.b->setParent(v.caja); // back home, to be freed with its window
}

TEST(RelojPantalla, LasVistasMarcadasRepintanYLasLiberadasSeOlvidan) {
    RelojManual r;
    Ventana v;
    r.registrar(v.a);
    r.registrar(v.b);
    const int antes = v.a->pinturas;
    r.pedir(v.a);
    r.pedir(v.b);
    r.tic(1);
    entregar();
    QApplication::processEvents();
    EXPECT_EQ(v.a->pinturas, antes + 1);

    r.pedir(v.b);
    delete v.b; // freed without being removed, its request with it
    EXPECT_EQ(r.registradas(), 1);
    r.pedir(v.a);
    r.tic(2);
    entregar();
    EXPECT_EQ(r.marcadas(), 3);
    r.quitar(v.a);
    EXPECT_EQ(r.registradas(), 0);
}

TEST(RelojPantalla, SeguirUnaVistaLaRegistraMientrasSeMuestra) {
    RelojManual r;
    Ventana v;
    r.seguir(v.a); // already shown
    EXPECT_EQ(r.registradas(), 1);
    v.a->hide();
    EXPECT_EQ(r.registradas(), 0);
    v.a->show();
    EXPECT_EQ(r.registradas(), 1);
    v.ventana.hide(); // its window hidden
    EXPECT_EQ(r.registradas(), 0);
}

// Only the views that asked are marked, once per request; a hidden one's request is dropped
// (showing it paints it), and one that is not registered cannot ask.
TEST(RelojPantalla, MarcaSoloLasVistasQuePidieronUnaVezPorPedido) {
    RelojManual r;
    Ventana v;
    r.registrar(v.a);
    r.registrar(v.b);
    double t = 1;
    const auto paso = [&] {
        r.tic(t += 1.0 / 60);
        entregar();
        return r.marcadas();
    };
    EXPECT_FALSE(r.pedido());
    EXPECT_EQ(paso(), 0);
    r.pedir(v.a);
    r.pedir(v.a); // twice before the pass: one frame
    EXPECT_TRUE(r.pedido());
    EXPECT_EQ(paso(), 1);
    EXPECT_FALSE(r.pedido());
    EXPECT_EQ(paso(), 1); // it did not ask again
    v.b->hide();
    r.pedir(v.b);
    EXPECT_EQ(paso(), 1);
    v.b->show();
    EXPECT_EQ(paso(), 1);
    r.quitar(v.a);
    r.pedir(v.a);
    EXPECT_FALSE(r.pedido());
}

// With nobody asking the clock's thread takes no tick of the screen at all; a request wakes
// it, and it goes back to sleep once the pass has run and nobody asks again.
TEST(RelojPantalla, ElHiloDuermeHastaQueUnaVistaPide) {
    std::mutex m;
    std::condition_variable_any cv;
    int pedidos = 0;
    auto fuente = [&](std::stop_token parada) -> std::optional<double> {
        std::unique_lock l(m);
        ++pedidos;
        cv.notify_all();
        // Each tick waits for the test, so that the count is exact.
        cv.wait(l, parada, [] { return false; });
        if (parada.stop_requested()) return std::nullopt;
        return 1.0;
    };
    RelojPantalla r(fuente);
    Ventana v;
    r.registrar(v.a);
    EXPECT_EQ(r.arranques(), 1);
    {
        std::unique_lock l(m);
        EXPECT_FALSE(cv.wait_for(l, std::chrono::milliseconds(200), [&] { return pedidos > 0; }));
    }
    r.pedir(v.a);
    std::unique_lock l(m);
    EXPECT_TRUE(cv.wait_for(l, std::chrono::seconds(20), [&] { return pedidos > 0; }));
    l.unlock();
    r.parar();
}

TEST(RelojPantalla, ElHiloArrancaUnaVezYJuntaSusTics) {
    // A source that gives ten 60 Hz ticks, says so, then waits to be stopped.
    std::promise<void> dados;
    auto fuente = [&dados,
                   k = std::make_shared<int>(0)](std::stop_token parada) -> std::optional<double> {
        if (*k < 10) return 1 + ++*k / 60.0;
        if ((*k)++ == 10) dados.set_value();
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock l(m);
        cv.wait(l, parada, [] { return false; });
        return std::nullopt;
    };
    RelojPantalla r(fuente);
    Ventana v;
    EXPECT_EQ(r.arranques(), 0);
    r.registrar(v.a);
    r.registrar(v.b);
    EXPECT_EQ(r.arranques(), 1);
    r.pedir(v.a);
    r.pedir(v.b);
    dados.get_future().wait();
    // Ten ticks while the main thread did not run passes: one pass waits, not ten.
    EXPECT_TRUE(r.pendiente());
    entregar();
    EXPECT_EQ(r.pasadas(), 1);
    EXPECT_EQ(r.marcadas(), 2);
    r.parar();
    r.registrar(v.a);
    EXPECT_EQ(r.arranques(), 2); // a stopped clock starts again at the next registration
}

TEST(RelojPantalla, LosTicsDePantallaLlevanSuHoraPrevista) {
    const auto fuente = RelojPantalla::ticsCada(100);
    std::stop_source parada;
    const double t0 = *fuente(parada.get_token());
    const double t1 = *fuente(parada.get_token());
    const double t2 = *fuente(parada.get_token());
    // Whole periods apart (more than one only if the machine was too busy to keep up).
    for (const double d : {t1 - t0, t2 - t1}) {
        EXPECT_GE(d, 0.01 - 1e-6);
        EXPECT_NEAR(d * 100, std::round(d * 100), 1e-6);
    }
    parada.request_stop();
    EXPECT_FALSE(fuente(parada.get_token()).has_value());
}

// A meter that counts its paints.
class VumetroContado : public VistaVumetro {
public:
    using VistaVumetro::VistaVumetro;
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++pinturas;
        VistaVumetro::paintEvent(e);
    }
};

// The screen's ticks redraw a shown meter whose level moves, at each move, and leave one
// alone whose level rests or moves within what it shows.
TEST(RelojPantalla, ElRelojCompartidoRedibujaUnMedidorVisibleCuandoSuNivelSeMueve) {
    RelojPantalla& r = RelojPantalla::compartido();
    const int registradas = r.registradas();
    QWidget ventana;
    float nivel = 0.5f;
    auto* v = new VumetroContado([&] { return nivel; }, &ventana);
    v->resize(6, 100);
    ventana.show();
    QApplication::processEvents();
    EXPECT_EQ(r.registradas(), registradas + 1);
    EXPECT_GE(r.arranques(), 1);
    // A level that moves at every check (a bound for a stalled clock, not its pace).
    const int antes = v->pinturas;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (v->pinturas < antes + 3 && std::chrono::steady_clock::now() < limite) {
        nivel = nivel > 0.3f ? 0.1f : 0.9f;
        v->revisar();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_GE(v->pinturas, antes + 3);
    // The last frame asked for drawn, a level still, or within the same segment, asks for
    // none.
    while (r.pedido() && std::chrono::steady_clock::now() < limite)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    v->revisar();
    EXPECT_FALSE(r.pedido());
    nivel *= 1.001f;
    v->revisar();
    EXPECT_FALSE(r.pedido());
    ventana.hide();
    EXPECT_EQ(r.registradas(), registradas);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
