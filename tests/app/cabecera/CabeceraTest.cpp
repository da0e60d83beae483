/*
 * Checks the application's header against a test engine: its row of controls, its warning, the
 * layout picker, the show/hide switches, the recording menu and the preferences button. Every test
 * builds its own scene, acts through clicks, emitted signals or triggered menu actions, and then
 * reads the engine and the local flags. Changes made straight on the engine must also come back to
 * the widgets, so the binding is tested both ways. Geometry is read after the header is shown,
 * because its layout places the children then.
 */
#include "app/cabecera/Cabecera.h"

#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/cabecera/AvisoCabecera.h"
#include "app/cabecera/MenuGrabacion.h"
#include "decks/Medidor.h"
#include "soporte/MotorPrueba.h"
#include "ui/controls/BotonFigura.h"
#include "ui/controls/Lienzo.h"
#include "ui/video/BotonSalidaVideo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The header over a test engine, its three switches bound to local flags.
struct EscenaCabecera {
    // The engine and the flags are declared before the header because members are built in order
    // and destroyed in reverse: the header is bound to them, so they must exist before it and
    // outlast it.
    MotorPrueba m;
    bool verSampler = true, verMic = true, verFX = true;
    Cabecera cabecera{m.motor(), enlazarLocal(&verSampler), enlazarLocal(&verMic),
                      enlazarLocal(&verFX)};

    EscenaCabecera() { cabecera.resize(1440, cabecera.sizeHint().height()); }
};

// The menu's items as "texto" or "(texto)" when disabled; "—" for a divider.
QStringList items(QMenu& menu) {
    QStringList r;
    // A divider is an action too, so it is asked about first; otherwise it would be listed by its
    // text like any other item.
    for (QAction* a : menu.actions())
        r << (a->isSeparator() ? QStringLiteral("—")
              : a->isEnabled() ? a->text()
                               : "(" + a->text() + ")");
    return r;
}

TEST(Cabecera, MuestraElNombreYLosControlesEnOrden) {
    EscenaCabecera e;
    QStringList textos;
    for (const QLabel* l : e.cabecera.findChildren<QLabel*>())
        textos << l->text();
    EXPECT_TRUE(textos.contains("Tarvela DJ"));
    EXPECT_TRUE(textos.contains(Cabecera::subtitulo));
    // The logo is optional: the header must have one exactly when the brand supplies it, so the
    // test holds either way.
    EXPECT_EQ(e.cabecera.logo() != nullptr, Marca::logo().has_value());
    // The header is not shown yet, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the warning itself is hidden.
    EXPECT_FALSE(e.cabecera.aviso().isVisibleTo(&e.cabecera));
    EXPECT_EQ(e.cabecera.selector().count(), 7);
    EXPECT_EQ(e.cabecera.selector().itemText(3), "2 platos · Ondas verticales");
    // 170 wide, or as wide as the longest layout's name needs.
    EXPECT_EQ(e.cabecera.selector().width(),
              std::max(Cabecera::anchoSelector, e.cabecera.selector().sizeHint().width()));
    EXPECT_EQ(e.cabecera.selector().toolTip(), "Disposición de la pantalla");
    EXPECT_EQ(e.cabecera.botonFX().toolTip(), "Mostrar la barra de efectos");
    EXPECT_EQ(e.cabecera.botonMic().toolTip(), "Micrófono");
    EXPECT_EQ(e.cabecera.grabacion().width(), 120);
    EXPECT_EQ(e.cabecera.preferencias().figura(), "gearshape");
    EXPECT_EQ(e.cabecera.preferencias().toolTip(), "Preferencias (Ctrl+,)");
    e.cabecera.show();
    // Left to right, as listed.
    const QWidget* orden[] = {&e.cabecera.selector(),    &e.cabecera.botonAutomix(),
                              &e.cabecera.botonFX(),     &e.cabecera.botonSampler(),
                              &e.cabecera.botonMic(),    &e.cabecera.grabacion(),
                              &e.cabecera.salidaVideo(), &e.cabecera.preferencias()};
    // QRect::right() is the last column inside the widget, hence the + 1: a control at x 100 and
    // 50 wide has right() 149, and the next one starts at 150 plus the separation.
    for (size_t i = 1; i < std::size(orden); ++i)
        EXPECT_EQ(orden[i]->x(), orden[i - 1]->geometry().right() + 1 + Cabecera::separacion) << i;
    EXPECT_EQ(e.cabecera.preferencias().geometry().right() + 1,
              e.cabecera.width() - Cabecera::margenLado);
}

// Long warnings keep their reason: the whole text shows in the room the header's row leaves,
// at a laptop's width and with the header folded; the cross clears it.
TEST(Cabecera, UnAvisoLargoSeVeEnteroYSuCruzLoQuita) {
    const QString mensajes[] = {
        "No se pudo mover «Mezcla 2024-05-01 22.14.09.m4a» a la papelera: la carpeta no "
        "permite cambios",
        "No se pudo renombrar «Mezcla 2024-05-01 22.14.09.m4a»: ya hay un archivo con ese nombre "
        "en la carpeta",
        "El pad 12 no suena: no se pudo leer «Grabación de ensayo del sábado por la noche.wav»: "
        "dura más de 10 minutos, lo más largo que admite un pad",
    };
    // On equal lengths the earlier message stays.
    const QString* largo = &mensajes[0];
    for (const QString& m : mensajes)
        if (m.size() > largo->size()) largo = &m;
    EscenaCabecera e;
    e.cabecera.show();
    AvisoCabecera& aviso = e.cabecera.aviso();
    for (int ancho : {1280, 1366, 1920})
        for (bool plegada : {false, true}) {
            SCOPED_TRACE(std::to_string(ancho) + (plegada ? " folded" : ""));
            e.cabecera.resize(ancho,
                              plegada ? e.cabecera.altoPlegado() : e.cabecera.altoCompleto());
            e.m->ponerAviso(*largo);
            // Layout changes are posted as events and no event loop runs here, so they are
            // delivered by hand; without this the checks below could read the geometry of the
            // previous size.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            ASSERT_TRUE(aviso.isVisible());
            EXPECT_TRUE(aviso.completo());
            // The lines are joined with single spaces, so the message is compared with its runs of
            // whitespace reduced to one.
            EXPECT_EQ(aviso.lineasVisibles().join(u' '), largo->simplified());
            EXPECT_FALSE(aviso.lineasVisibles().join(u' ').contains(u'…'));
            // Beside the picker, never over it, and within the header's height.
            EXPECT_LT(aviso.geometry().right(), e.cabecera.selector().x());
            EXPECT_LE(aviso.height(), e.cabecera.height());
            if (ancho == 1280 && plegada)
                guardar(pintar(e.cabecera, 1), "cabecera-aviso", "ventana");
        }

    clic(aviso.cruz(), QPointF(aviso.cruz().width() / 2.0, aviso.cruz().height() / 2.0));
    EXPECT_FALSE(e.m->aviso());
    EXPECT_FALSE(aviso.isVisible());
    e.m->ponerAviso(QStringLiteral("Corto"));
    EXPECT_TRUE(aviso.isVisible());
    EXPECT_EQ(aviso.lineasVisibles(), QStringList{"Corto"});
    EXPECT_LE(aviso.width(), AvisoCabecera::anchoMaximo);
}

TEST(Cabecera, ElSelectorEscribeLaDisposicionYLaSigue) {
    EscenaCabecera e;
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the signal
    // is emitted directly to stand for picking the sixth item.
    emit e.cabecera.selector().activated(5);
    EXPECT_EQ(e.m->disposicion(), Disposicion::video);
    e.m->ponerDisposicion(Disposicion::cuatro);
    EXPECT_EQ(e.cabecera.selector().currentText(), "4 platos");
}

TEST(Cabecera, LosInterruptoresConmutanSusIndicadoresYElIconoDelMicrofonoSigueAlMotor) {
    EscenaCabecera e;
    e.cabecera.show();
    clic(e.cabecera.botonFX(), {10, 10});
    EXPECT_FALSE(e.verFX);
    EXPECT_FALSE(e.cabecera.botonFX().iluminado());
    clic(e.cabecera.botonSampler(), {10, 10});
    EXPECT_FALSE(e.verSampler);
    EXPECT_TRUE(e.verMic);
    EXPECT_EQ(e.cabecera.botonMic().figura(), "mic");
    // The icon follows the engine's microphone and the click changes only the flag: turning the
    // microphone on leaves verMic as it was, and hiding its panel below leaves the microphone on.
    e.m->ponerMicActivo(true);
    EXPECT_EQ(e.cabecera.botonMic().figura(), "mic.fill");
    EXPECT_TRUE(e.verMic);
    clic(e.cabecera.botonMic(), {10, 10});
    EXPECT_FALSE(e.verMic);
    EXPECT_TRUE(e.m->micActivo());
    guardar(pintar(e.cabecera, 2), "cabecera-interruptores", "ventana");
}

TEST(Cabecera, ElMenuDeGrabacionSigueALaGrabacion) {
    EscenaCabecera e;
    MenuGrabacion& g = e.cabecera.grabacion();
    EXPECT_EQ(g.rotulo(), "Grabar");
    g.llenarMenu();
    EXPECT_EQ(items(g.menuGrabacion()), (QStringList{"Grabar audio", "Grabar video (con el audio)",
                                                     "—", "Abrir carpeta de grabaciones"}));

    e.m->ponerGrabando(ModoGrabacion::video);
    // 65.4 seconds read as 1:05, one minute and five seconds without the fraction.
    e.m->medidor().ponerGrabado(65.4);
    EXPECT_EQ(g.rotulo(), "Video 1:05");
    // The items are made for the state at filling time, so the menu is filled again after a change
    // before it is read or triggered.
    g.llenarMenu();
    EXPECT_EQ(items(g.menuGrabacion()),
              (QStringList{"(Grabar audio)", "(Grabar video (con el audio))", "Detener grabación",
                           "—", "Abrir carpeta de grabaciones"}));
    e.cabecera.show();
    guardar(pintar(e.cabecera, 1), "cabecera-grabando", "ventana");
    EXPECT_EQ(MenuGrabacion::rotulo(ModoGrabacion::audio, 65), "Audio 1:05");
    e.m->ponerGrabando(std::nullopt);
    EXPECT_EQ(g.rotulo(), "Grabar");

    // The items call the engine: a real audio recording starts and stops.
    g.llenarMenu();
    g.menuGrabacion().actions()[0]->trigger();
    ASSERT_EQ(e.m->grabando(), ModoGrabacion::audio);
    e.m.segundos(0.2);
    g.llenarMenu();
    // Index 2 is the stop item only in a menu filled while recording; in the idle menu that place
    // is the divider, which is why the start is asserted first.
    g.menuGrabacion().actions()[2]->trigger();
    EXPECT_FALSE(e.m->grabando());
    // The streamed text is evaluated only when the check fails, that is, when there is a warning
    // to dereference.
    EXPECT_FALSE(e.m->aviso()) << e.m->aviso()->toStdString();
}

TEST(Cabecera, ElBotonDePreferenciasSeLoPideALaAplicacion) {
    EscenaCabecera e;
    e.cabecera.show();
    int pedidos = 0;
    // The notification centre is shared and outlives the test; with the header as context object,
    // the connection ends with it and the lambda's reference to the local counter is not kept.
    QObject::connect(&Notificaciones::centro(), &Notificaciones::mostrarPreferencias, &e.cabecera,
                     [&] { ++pedidos; });
    clic(e.cabecera.preferencias(), {10, 10});
    EXPECT_EQ(pedidos, 1);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
