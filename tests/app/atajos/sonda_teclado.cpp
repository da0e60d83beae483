// The shortcuts on a real X server (run under xvfb-run): the layout read from the server,
// and key events that come in as X events, travel through Qt's X11 platform (Qt's shortcut
// check first, then the window, then the focused widget) and reach the handler by their
// X key codes. Prints what failed and exits 1; 0 when all held.

#include "app/atajos/Atajos.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/DistribucionTeclado.h"
#include "soporte/ProveedorPrueba.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace tarvela;

int fallos = 0;

void comprobar(bool bien, const char* que) {
    std::printf("%s %s\n", bien ? "OK   " : "FALLO", que);
    if (!bien) ++fallos;
}

// X modifier masks of the core protocol.
constexpr uint16_t shiftX = 1, controlX = 4, altX = 8;

xcb_timestamp_t tiempo = 1000;

// Sends a key event to the window through the X server, as another client could. Events
// 50 ms apart: a release and a press at one same time are how X11 repeats a held key. Qt
// tells a repeat by finding the press already queued behind the release, so a repeat's
// pair goes out in one flush, as the server itself delivers it.
void enviar(xcb_connection_t* c, xcb_window_t ventana, bool presion, uint8_t codigo,
            uint16_t estado, bool mismoTiempo = false, bool vaciar = true) {
    xcb_key_press_event_t e{};
    e.response_type = presion ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = codigo;
    e.time = mismoTiempo ? tiempo : (tiempo += 50);
    e.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    e.event = ventana;
    e.same_screen = 1;
    e.state = estado;
    xcb_send_event(c, false, ventana,
                   presion ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&e));
    if (vaciar) xcb_flush(c);
}

// Watches a repeat's press before the shortcuts see it: installed after them, it sees every
// key first. By then the handler has had the repeat's release, so `sigue` tells whether
// that release let the held action go.
struct Repeticiones : QObject {
    std::function<bool()> sigue;
    int pares = 0;     // pairs Qt marked as repeats
    int soltados = 0;  // of them, those whose release let the action go
    int presiones = 0; // presses seen of the held key
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->nativeScanCode() == 10) {
                ++presiones;
                if (k->isAutoRepeat()) {
                    ++pares;
                    if (!sigue()) ++soltados;
                }
            }
        }
        return false;
    }
};

// Runs the event loop until the condition holds, for two seconds at most.
bool esperar(const std::function<bool()>& cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

} // namespace

int main(int argc, char** argv) {
    char plantilla[] = "/tmp/tarvela-sonda-XXXXXX";
    if (!mkdtemp(plantilla)) return 2;
    const std::filesystem::path raiz(plantilla);
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        setenv(var, (raiz / var).c_str(), 1);
    setenv("TARVDJ_DATOS", (raiz / "datos").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: the accessibility bridge of Qt's X11 platform would open a connection
    // to one that Qt never closes, which the sanitizer build reports as a leak.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    {
        QApplication app(argc, argv);
        auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) {
            std::printf("FALLO sin servidor X\n");
            return 1;
        }
        xcb_connection_t* c = x11->connection();

        const auto teclado = DistribucionTeclado::delSistema();
        comprobar(teclado && teclado->delServidorX(), "la distribución viene del servidor X");
        comprobar(teclado && teclado->texto(24) == "q" && teclado->texto(21) == "=",
                  "la distribución del servidor dice q y =");

        pruebas::ProveedorPrueba sinSonido;
        EntornoMotor entorno;
        entorno.audio = &sinSonido;
        entorno.carpetaDatos = raiz / "datos";
        entorno.ajustes = std::make_shared<AlmacenMemoria>();
        entorno.temporizador = false;
        Motor motor(std::move(entorno));
        acoplarAutomix(motor);
        AlmacenMemoria almacen;
        Atajos atajos(almacen);
        atajos.instalar(motor);
        Repeticiones repeticiones;
        repeticiones.sigue = [&] { return motor.deck(0).instantActivo()[0]; };
        app.installEventFilter(&repeticiones);

        QWidget ventana;
        auto* campo = new QLineEdit;
        (new QVBoxLayout(&ventana))->addWidget(campo);
        ventana.resize(300, 100);
        ventana.show();
        ventana.activateWindow();
        comprobar(esperar([&] { return ventana.isActiveWindow(); }), "la ventana está activa");
        ventana.setFocus();
        const auto id = xcb_window_t(ventana.winId());
        // Keys sent after one that acts have been handled once it has acted: X delivers in
        // order. "5" switches deck 1's first effect on and off.
        const auto yaPaso = [&] {
            const bool antes = motor.deck(0).fx()[0].activo;
            enviar(c, id, true, 14, 0);
            enviar(c, id, false, 14, 0);
            return esperar([&] { return motor.deck(0).fx()[0].activo != antes; });
        };

        // Menu accelerators on a key of the table and on one of none.
        int disparosF = 0, disparosX = 0;
        QAction f(&ventana), x(&ventana);
        f.setShortcut(QKeySequence(Qt::Key_F));
        x.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
        ventana.addAction(&f);
        ventana.addAction(&x);
        QObject::connect(&f, &QAction::triggered, [&] { ++disparosF; });
        QObject::connect(&x, &QAction::triggered, [&] { ++disparosX; });

        // "f": cut the crossfader to the right; the accelerator never sees it.
        enviar(c, id, true, 41, 0);
        enviar(c, id, false, 41, 0);
        comprobar(esperar([&] { return motor.crossfader() == 1; }) && disparosF == 0,
                  "f corta el crossfader, no el acelerador");
        enviar(c, id, true, 53, controlX | shiftX);
        enviar(c, id, false, 53, controlX | shiftX);
        comprobar(esperar([&] { return disparosX == 1; }), "Ctrl+Shift+X llega al acelerador");

        // "=" by its place, with Shift nothing.
        motor.ponerMaestro(0.5);
        enviar(c, id, true, 21, 0);
        enviar(c, id, false, 21, 0);
        comprobar(esperar([&] { return motor.maestro() > 0.54; }), "= sube el volumen master");
        enviar(c, id, true, 21, shiftX);
        enviar(c, id, false, 21, shiftX);
        comprobar(yaPaso() && motor.maestro() < 0.56, "Shift+= no es un atajo");

        // Ctrl+F, also a text field's key, is the search's while no field has the focus.
        const int busqueda = motor.biblioteca().enfocarBusqueda();
        enviar(c, id, true, 41, controlX);
        enviar(c, id, false, 41, controlX);
        comprobar(esperar([&] { return motor.biblioteca().enfocarBusqueda() == busqueda + 1; }),
                  "Ctrl+F pide la búsqueda");

        // Alt+Shift+1 (Shift writes "!" there) holds the first instant effect of deck 1;
        // X11's repeats (a release and a press at one time) do not let it go. Qt takes a
        // release for a repeat's only when the press is already queued behind it, which a
        // loaded server can miss (it may yield between the two): pairs it did not mark are
        // sent again, a few times.
        enviar(c, id, true, 10, altX | shiftX);
        comprobar(esperar([&] { return motor.deck(0).instantActivo()[0]; }),
                  "Alt+Shift+1 mantiene el Instant FX 1");
        for (int i = 0; i < 12 && repeticiones.pares < 3; ++i) {
            const int antes = repeticiones.presiones;
            enviar(c, id, false, 10, altX | shiftX, false, false);
            enviar(c, id, true, 10, altX | shiftX, true);
            // The server answers after it has sent both; a moment more lets Qt's reader
            // thread queue them before this thread handles the release.
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            esperar([&] { return repeticiones.presiones > antes; });
        }
        const bool paso = yaPaso();
        if (!paso || repeticiones.pares < 3 || repeticiones.soltados ||
            !motor.deck(0).instantActivo()[0])
            std::printf("      paso %d pares %d soltados %d presiones %d activo %d\n", paso,
                        repeticiones.pares, repeticiones.soltados, repeticiones.presiones,
                        int(motor.deck(0).instantActivo()[0]));
        comprobar(paso && repeticiones.pares >= 1 && repeticiones.soltados == 0 &&
                      motor.deck(0).instantActivo()[0],
                  "las repeticiones de X11 no lo sueltan");
        enviar(c, id, false, 10, 0);
        comprobar(esperar([&] { return !motor.deck(0).instantActivo()[0]; }),
                  "soltar la tecla lo suelta");

        // With the text field focused, keys are typed.
        campo->setFocus();
        comprobar(esperar([&] { return QApplication::focusWidget() == campo; }),
                  "el campo tiene el foco");
        enviar(c, id, true, 41, 0);
        enviar(c, id, false, 41, 0);
        comprobar(esperar([&] { return campo->text() == "f"; }) && motor.crossfader() == 1,
                  "en un campo de texto f se escribe");
    }
    std::error_code ec;
    std::filesystem::remove_all(raiz, ec);
    return fallos ? 1 : 0;
}
