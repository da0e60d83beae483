#include "app/atajos/Atajos.h"

#include "app/Notificaciones.h"
#include "app/atajos/soporteAtajos.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"

#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                ctrl = Qt::ControlModifier, super = Qt::MetaModifier;

const AccionAtajo& accion(const Atajos& a, const char* id) {
    for (const AccionAtajo& x : a.acciones())
        if (x.id == QLatin1String(id)) return x;
    throw std::logic_error(id);
}

QByteArray guardado(const MotorPrueba& m) {
    return m.ajustes->datos(QString::fromLatin1(Atajos::clave)).value_or("(nada)");
}

// ---- The store ----

TEST(Atajos, SinAjustesGuardadosRigenLosPredeterminados) {
    AlmacenMemoria almacen;
    Atajos a(almacen);
    EXPECT_TRUE(a.activos());
    EXPECT_TRUE(a.personalizados().isEmpty());
    EXPECT_EQ(a.grabandoPara(), std::nullopt);
    for (const AccionAtajo& x : a.acciones())
        EXPECT_EQ(a.atajo(x), x.porDefecto) << x.id.toStdString();
    EXPECT_EQ(almacen.escrituras(), 0);
}

TEST(Atajos, LoGuardadoSeLeeEstrictamente) {
    const QByteArray bueno = R"({"p0.play":{"tecla":"k","cmd":true,"opt":false,"ctrl":false,)"
                             R"("shift":false},"m.cortar":{"tecla":"","cmd":false,"opt":false,)"
                             R"("ctrl":false,"shift":false}})";
    const QByteArray faltaUno = R"({"p0.play":{"tecla":"k","cmd":true,"opt":false,"ctrl":false,)"
                                R"("shift":false},"m.cortar":{"tecla":"","cmd":false,)"
                                R"("opt":false,"ctrl":false}})";
    const struct {
        std::optional<QByteArray> atajos;
        std::optional<QString> activos;
        int personalizados;
        bool activosLeido;
    } casos[] = {
        {bueno, QStringLiteral("false"), 2, false},
        {bueno, QStringLiteral("true"), 2, true},
        {faltaUno, std::nullopt, 0, true},
        {QByteArray("[]"), QStringLiteral("0"), 0, true},
        {QByteArray("{no"), QStringLiteral("sí"), 0, true},
        {QByteArray("{}"), QString(), 0, true},
    };
    for (const auto& c : casos) {
        AlmacenMemoria almacen;
        if (c.atajos) almacen.ponerDatos(Atajos::clave, *c.atajos);
        if (c.activos) almacen.ponerTexto(Atajos::claveActivos, *c.activos);
        const int antes = almacen.escrituras();
        Atajos a(almacen);
        EXPECT_EQ(a.personalizados().size(), c.personalizados);
        EXPECT_EQ(a.activos(), c.activosLeido);
        EXPECT_EQ(almacen.escrituras(), antes); // loading writes nothing
        if (c.personalizados) {
            EXPECT_EQ(a.atajo(accion(a, "p0.play")), (Atajo{"k", true}));
            EXPECT_EQ(a.atajo(accion(a, "m.cortar")), Atajo{});
            EXPECT_EQ(a.accionDe(Atajo{"k", true}), &accion(a, "p0.play"));
            EXPECT_EQ(a.accionDe(Atajo{"f"}), nullptr); // no combination any more
        }
    }

    // The unreadable value is replaced at the next change, with the user's new entry only.
    AlmacenMemoria almacen;
    almacen.ponerDatos(Atajos::clave, faltaUno);
    Atajos a(almacen);
    a.asignar("p0.sync", Atajo{"j", false, true});
    Atajos b(almacen);
    EXPECT_EQ(b.personalizados().keys(), QStringList{"p0.sync"});
    EXPECT_EQ(b.atajo(accion(b, "p0.sync")), (Atajo{"j", false, true}));
    EXPECT_EQ(b.atajo(accion(b, "p0.play")), (Atajo{"1"}));
}

TEST(Atajos, AsignarVaciaAQuienTeniaLaCombinacion) {
    AlmacenMemoria almacen;
    Atajos a(almacen);
    int cambios = 0;
    QObject::connect(&a, &Atajos::cambio, [&] { ++cambios; });
    const Atajo q{"q", true};
    a.asignar("p0.reverse", q);
    a.asignar("p1.reverse", q);
    a.asignar("p0.brake", q);
    // The user's own earlier entries lose it; the action keeps its entry, empty.
    EXPECT_EQ(a.atajo(accion(a, "p0.reverse")), Atajo{});
    EXPECT_EQ(a.atajo(accion(a, "p1.reverse")), Atajo{});
    EXPECT_EQ(a.atajo(accion(a, "p0.brake")), q);
    EXPECT_EQ(a.accionDe(q), &accion(a, "p0.brake"));
    EXPECT_EQ(cambios, 3);

    // Another action's built-in combination stays in force, and the earlier action wins.
    a.asignar("p0.sync", Atajo{"1"});
    EXPECT_EQ(a.atajo(accion(a, "p0.play")), Atajo{"1"});
    EXPECT_EQ(a.accionDe(Atajo{"1"}), &accion(a, "p0.play"));
    // Sync's own built-in key "2" is free now.
    EXPECT_EQ(a.accionDe(Atajo{"2"}), nullptr);

    // None: no combination.
    a.asignar("p0.play", std::nullopt);
    EXPECT_EQ(a.accionDe(Atajo{"1"}), &accion(a, "p0.sync"));

    // Saved at once, read back the same.
    Atajos b(almacen);
    EXPECT_EQ(b.personalizados(), a.personalizados());
    EXPECT_EQ(b.accionDe(Atajo{"1"}), &accion(b, "p0.sync"));

    a.restaurar();
    EXPECT_EQ(almacen.datos(Atajos::clave), QByteArray("{}"));
    for (const AccionAtajo& x : a.acciones())
        EXPECT_EQ(a.atajo(x), x.porDefecto);
    a.alternarActivos();
    EXPECT_EQ(almacen.texto(Atajos::claveActivos), "false");
    EXPECT_EQ(almacen.datos(Atajos::clave), QByteArray("{}"));
    EXPECT_FALSE(Atajos(almacen).activos());
}

// ---- The key handler ----

// The engine with decks 1 and 2 loaded, and the shortcuts installed on it with a US layout.
struct Teclas : ::testing::Test {
    MotorPrueba m;
    Deck& d1 = cargarConTempo(sinKits(m), 0, 120);
    Deck& d2 = cargarConTempo(m, 1, 120);
    Atajos atajos{m->almacen()};
    Receptor vista;

    void SetUp() override {
        atajos.ponerTeclado(distribucion("us"));
        ASSERT_TRUE(atajos.teclado());
        atajos.instalar(m.motor());
    }
};

TEST_F(Teclas, UnaTeclaEjecutaSuAccionYNingunaVistaLaVe) {
    vista.pulsar(codigo::de('1'));
    EXPECT_TRUE(d1.tocando());
    EXPECT_FALSE(d2.tocando());
    vista.pulsar(codigo::de('0'));
    EXPECT_TRUE(d2.tocando());
    // The presses were the actions'; releases of keys that hold nothing go on.
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyRelease, QEvent::KeyRelease}));

    // A key of no action goes on to the view.
    vista.recibidos.clear();
    vista.pulsar(codigo::de('1'), ctrl | alt | super);
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease}));
}

TEST_F(Teclas, ModificadoresExactos) {
    // Shift+Q is deck 1's gain, not the plain q that goes to the start point.
    d1.buscar(5);
    vista.pulsar(codigo::de('q'), shift);
    EXPECT_EQ(d1.gananciaDB(), 1);
    EXPECT_NEAR(d1.posicion(), 5, 1e-9);
    vista.pulsar(codigo::de('q'));
    EXPECT_NEAR(d1.posicion(), 0, 1e-9);

    // "=" is "+": master volume up; with Shift it is no shortcut.
    m->ponerMaestro(0.5);
    vista.pulsar(codigo::igual);
    EXPECT_NEAR(m->maestro(), 0.55, 1e-12);
    vista.recibidos.clear();
    vista.pulsar(codigo::igual, shift);
    EXPECT_NEAR(m->maestro(), 0.55, 1e-12);
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease}));
    vista.pulsar(codigo::kpMas, Qt::KeypadModifier, Qt::Key_Plus);
    EXPECT_NEAR(m->maestro(), 0.6, 1e-12);
    vista.pulsar(codigo::kpMenos, Qt::KeypadModifier, Qt::Key_Minus);
    EXPECT_NEAR(m->maestro(), 0.55, 1e-12);

    // Shift+K is both deck 2's "EQ agudos −" and "Ver atajos de teclado": the deck's runs.
    int hoja = 0;
    const auto c = QObject::connect(&Notificaciones::centro(), &Notificaciones::mostrarAtajos,
                                    [&] { ++hoja; });
    vista.pulsar(codigo::de('k'), shift);
    EXPECT_NEAR(d2.agudos(), -0.1, 1e-12);
    EXPECT_EQ(hoja, 0);
    QObject::disconnect(c);

    // Alt+Shift+1 (Shift writes "!" there) holds deck 1's first instant effect.
    vista.presionar(codigo::de('1'), alt | shift, Qt::Key_Exclam);
    EXPECT_TRUE(d1.instantActivo()[0]);
    vista.soltar(codigo::de('1'), alt | shift);
    EXPECT_FALSE(d1.instantActivo()[0]);
}

TEST_F(Teclas, MantenerConRepeticionesDeX11) {
    Avisos avisos(d1);
    vista.presionar(codigo::de('3'), alt); // "Pitch bend −"
    EXPECT_EQ(d1.bend(), -0.04);
    const int tras = avisos.n;
    vista.repetir(codigo::de('3'), alt);
    EXPECT_EQ(d1.bend(), -0.04);
    EXPECT_EQ(avisos.n, tras); // the repeats run nothing
    // Let go of Alt first: the key's release still ends the bend.
    vista.repetir(codigo::de('3'));
    vista.soltar(codigo::de('3'));
    EXPECT_EQ(d1.bend(), 0);
    EXPECT_TRUE(vista.recibidos.empty());
    // Its release is the one: a second one goes on to the view.
    vista.soltar(codigo::de('3'));
    EXPECT_EQ(vista.recibidos, std::vector{QEvent::KeyRelease});
}

TEST_F(Teclas, LasRepeticionesDeUnaAccionSeTragan) {
    vista.presionar(codigo::de('f')); // "Cortar crossfader"
    EXPECT_EQ(m->crossfader(), 1);
    vista.repetir(codigo::de('f'));
    vista.soltar(codigo::de('f'));
    EXPECT_EQ(m->crossfader(), 1);
    EXPECT_EQ(vista.recibidos, std::vector{QEvent::KeyRelease});
}

TEST_F(Teclas, ApagadosSoloSueltanLoMantenido) {
    vista.presionar(codigo::de('4'), alt); // "Pitch bend +"
    EXPECT_EQ(d1.bend(), 0.04);
    atajos.alternarActivos();
    vista.pulsar(codigo::de('1'));
    EXPECT_FALSE(d1.tocando());
    vista.repetir(codigo::de('4'), alt, 1);
    vista.soltar(codigo::de('4'), alt);
    EXPECT_EQ(d1.bend(), 0);
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease,
                                            QEvent::KeyRelease, QEvent::KeyPress}));
}

TEST_F(Teclas, AlDejarDeRecibirTeclasSeSueltaLoMantenido) {
    vista.presionar(codigo::de('3'), alt);
    vista.presionar(codigo::de('g')); // auto-cut, held
    m.paso(20);
    EXPECT_EQ(d1.bend(), -0.04);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(d1.bend(), 0);
    const double x = m->crossfader();
    m.paso(40);
    EXPECT_EQ(m->crossfader(), x); // the auto-cut stopped on a side
    EXPECT_EQ(std::abs(x), 1);
    // The keys coming up later belong to nothing any more.
    vista.soltar(codigo::de('3'), alt);
    vista.soltar(codigo::de('g'));
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyRelease, QEvent::KeyRelease}));
}

TEST_F(Teclas, UnaTeclaPresionadaOtraVezSueltaSuAccionAntes) {
    // Super+1 rolls 1/8 beat while held; its release never arrives, and the same key goes
    // down again with Alt+Shift: the roll ends before the instant effect starts.
    vista.presionar(codigo::de('1'), super);
    EXPECT_TRUE(d1.loopActivo());
    vista.presionar(codigo::de('1'), alt | shift);
    EXPECT_FALSE(d1.loopActivo());
    EXPECT_TRUE(d1.instantActivo()[0]);
    vista.soltar(codigo::de('1'));
    EXPECT_FALSE(d1.instantActivo()[0]);
    EXPECT_FALSE(d1.loopActivo());
}

TEST_F(Teclas, CapturaEscYCombinacionNueva) {
    // Esc ends the capture and changes nothing.
    atajos.ponerGrabandoPara("p0.play");
    const int escrituras = m.ajustes->escrituras();
    vista.presionar(codigo::escape, {}, Qt::Key_Escape);
    EXPECT_EQ(atajos.grabandoPara(), std::nullopt);
    EXPECT_EQ(m.ajustes->escrituras(), escrituras);
    EXPECT_TRUE(atajos.personalizados().isEmpty());

    // A key that forms no combination leaves the capture armed; the next one is taken.
    atajos.ponerGrabandoPara("p0.play");
    vista.presionar(codigo::shift, shift, Qt::Key_Shift);
    EXPECT_EQ(atajos.grabandoPara(), "p0.play");
    vista.presionar(codigo::de('u'), ctrl | shift);
    EXPECT_EQ(atajos.grabandoPara(), std::nullopt);
    EXPECT_EQ(atajos.atajo(accion(atajos, "p0.play")), (Atajo{"u", true, false, false, true}));
    EXPECT_FALSE(d1.tocando());
    vista.soltar(codigo::de('u'), ctrl | shift);
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease}));
    EXPECT_TRUE(guardado(m).contains(R"("p0.play":{)"));

    vista.pulsar(codigo::de('u'), ctrl | shift);
    EXPECT_TRUE(d1.tocando());
    vista.pulsar(codigo::de('1'));
    EXPECT_TRUE(d1.tocando()); // "1" is nothing's now
}

TEST_F(Teclas, CapturaConAtajosApagadosYConUnCampoDeTexto) {
    QLineEdit campo;
    campo.show();
    QApplication::setActiveWindow(&campo);
    campo.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &campo);

    // Typing goes into the field.
    QKeyEvent uno(QEvent::KeyPress, Qt::Key_1, {}, codigo::de('1'), 0, 0, "1");
    QApplication::sendEvent(&campo, &uno);
    EXPECT_EQ(campo.text(), "1");
    EXPECT_FALSE(d1.tocando());

    // Capture takes the key all the same, with shortcuts off too.
    atajos.alternarActivos();
    atajos.ponerGrabandoPara("m.cortar");
    QKeyEvent jota(QEvent::KeyPress, Qt::Key_J, ctrl | alt, codigo::de('j'), 0, 0, "j");
    QApplication::sendEvent(&campo, &jota);
    EXPECT_EQ(campo.text(), "1");
    EXPECT_EQ(atajos.atajo(accion(atajos, "m.cortar")), (Atajo{"j", true, true}));

    // The new combination acts once shortcuts are on again, outside the field.
    campo.clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    vista.pulsar(codigo::de('j'), ctrl | alt);
    EXPECT_EQ(m->crossfader(), 0);
    atajos.alternarActivos();
    vista.pulsar(codigo::de('j'), ctrl | alt);
    EXPECT_EQ(m->crossfader(), 1);
}

TEST_F(Teclas, UnMenuAbiertoSeQuedaSusTeclas) {
    QMenu menu;
    menu.addAction("Uno");
    menu.popup(QPoint(0, 0));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    vista.pulsar(codigo::de('f'));
    EXPECT_EQ(m->crossfader(), 0);
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease}));
    menu.close();
    vista.pulsar(codigo::de('f'));
    EXPECT_EQ(m->crossfader(), 1);
}

TEST_F(Teclas, LaAnticipacionApartaLosAtajosDelMenu) {
    // Taken: a key that runs an action, and any combination while capturing.
    QKeyEvent f = tecla(QEvent::ShortcutOverride, codigo::de('f'));
    f.ignore();
    EXPECT_TRUE(QApplication::sendEvent(&vista, &f));
    EXPECT_TRUE(f.isAccepted());
    EXPECT_EQ(m->crossfader(), 0); // nothing runs before the key goes down

    QKeyEvent otra = tecla(QEvent::ShortcutOverride, codigo::de('o'), ctrl);
    otra.ignore();
    QApplication::sendEvent(&vista, &otra);
    EXPECT_FALSE(otra.isAccepted());

    atajos.ponerGrabandoPara("p0.play");
    QKeyEvent captura = tecla(QEvent::ShortcutOverride, codigo::de('o'), ctrl);
    captura.ignore();
    QApplication::sendEvent(&vista, &captura);
    EXPECT_TRUE(captura.isAccepted());
    EXPECT_EQ(atajos.grabandoPara(), "p0.play");
}

TEST_F(Teclas, InstalarDosVecesUnSoloFiltro) {
    atajos.instalar(m.motor());
    const bool antes = d1.keyLock();
    vista.pulsar(codigo::de('5'), alt | super);
    EXPECT_EQ(d1.keyLock(), !antes);
    EXPECT_TRUE(atajos.instalado());
}

// A change that cannot be saved (a full disk) is in force until the program ends, and the
// window says it was not kept; what was stored before stays.
TEST(Atajos, UnGuardadoFallidoLoDiceElAviso) {
    MotorPrueba m;
    Atajos atajos(m->almacen());
    atajos.ponerTeclado(distribucion("us"));
    atajos.instalar(m.motor());
    atajos.asignar("p0.sync", Atajo{"j", false, true});
    const QByteArray antes = guardado(m);
    m.ajustes->fallo = "No se pudo escribir ajustes.ini.";
    atajos.alternarActivos();
    EXPECT_FALSE(atajos.activos());
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudieron guardar los atajos: No se pudo escribir "
                                         "ajustes.ini."));
    EXPECT_EQ(guardado(m), antes);
    EXPECT_EQ(m.ajustes->texto(Atajos::claveActivos), QStringLiteral("true"));
}

TEST(Atajos, SinMotorLasTeclasSiguen) {
    Receptor vista;
    AlmacenMemoria almacen;
    Atajos atajos(almacen);
    atajos.ponerTeclado(distribucion("us"));
    {
        MotorPrueba m;
        atajos.instalar(m.motor());
    }
    vista.pulsar(codigo::de('1'));
    EXPECT_EQ(vista.recibidos, (std::vector{QEvent::KeyPress, QEvent::KeyRelease}));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
