// The projector output in a window (the offscreen platform has one screen; the full-screen
// output on a second screen is tested under Xvfb).

#include "ui/video/SalidaVideo.h"

#include "EscenaVideo.h"
#include "Pantallas.h"
#include "ui/video/BotonSalidaVideo.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/VentanaSalida.h"
#include "video/SalidaPantalla.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(SalidaVideo, EnUnaVentana) {
    EscenaVideo e;
    e.m->ponerDisposicion(Disposicion::vinilo); // nothing but the output needs frames
    e.m.paso();
    EXPECT_FALSE(e.video().necesitado());
    SalidaVideo& s = SalidaVideo::compartida();
    int avisos = 0;
    QObject contexto;
    QObject::connect(&SalidaPantalla::compartida(), &SalidaPantalla::cambio, &contexto,
                     [&] { ++avisos; });

    s.cerrar(); // nothing open: nothing happens
    EXPECT_EQ(avisos, 0);
    EXPECT_FALSE(s.abierta());

    s.abrir(nullptr);
    ASSERT_TRUE(s.abierta());
    EXPECT_TRUE(SalidaPantalla::compartida().abierta());
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Video: activo");
    EXPECT_EQ(avisos, 1);
    VentanaSalida* v = s.ventana();
    EXPECT_EQ(v->windowTitle(), "Tarvela DJ · Salida de video");
    EXPECT_EQ(v->size(), QSize(960, 540));
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(s.pantalla(), nullptr);
    // Its content: the master, fitted, over the whole window.
    EXPECT_EQ(v->pantalla().fuente().tipo, VideoMotor::Fuente::Tipo::master);
    EXPECT_FALSE(v->pantalla().llenar());
    EXPECT_EQ(v->pantalla().size(), v->size());

    // The engine renders while the output is open, and the window shows its frames.
    e.cuadro();
    EXPECT_TRUE(e.video().necesitado());
    EXPECT_TRUE(v->pantalla().tomarCuadro());
    EXPECT_EQ(v->pantalla().cuadro(), e.video().ultimoBuffer(VideoMotor::Fuente::master()));

    // Esc is the full-screen window's only.
    pulsarEsc(v);
    EXPECT_TRUE(s.abierta());

    // Opening again replaces it.
    s.abrir(nullptr);
    EXPECT_NE(s.ventana(), v);
    EXPECT_EQ(ventanasSalida(), 1);
    EXPECT_TRUE(s.abierta());

    // Its close button (the window closes itself) clears the output.
    s.ventana()->close();
    EXPECT_FALSE(s.abierta());
    EXPECT_FALSE(SalidaPantalla::compartida().abierta());
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Salida de video");
    EXPECT_EQ(ventanasSalida(), 0);

    s.abrir(nullptr);
    s.cerrar();
    EXPECT_FALSE(s.abierta());
    EXPECT_EQ(ventanasSalida(), 0);
    e.m.paso();
    EXPECT_FALSE(e.video().necesitado());
}

} // namespace
} // namespace tarvela
