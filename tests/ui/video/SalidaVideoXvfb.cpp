// The projector output on an Xvfb display with two screens: full size on the chosen screen,
// one output at most, Esc, a screen that goes away, and the menu for the screens attached.

#include "ui/video/SalidaVideo.h"

#include "../controls/Lienzo.h"
#include "EscenaVideo.h"
#include "Pantallas.h"
#include "ui/video/BotonSalidaVideo.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/VentanaSalida.h"
#include "ui/video/VistaMetal.h"
#include "video/SalidaPantalla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

namespace tarvela {
namespace {

using namespace pruebas;

class SalidaVideoXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        pantallas = QGuiApplication::screens();
        ASSERT_EQ(pantallas.size(), 2) << "the CTest entry starts Xvfb with two screens";
    }
    void TearDown() override { SalidaVideo::compartida().cerrar(); }

    QList<QScreen*> pantallas;
    SalidaVideo& s = SalidaVideo::compartida();
};

TEST_F(SalidaVideoXvfb, PantallaCompletaEnLaPantallaElegida) {
    EscenaVideo e;
    e.cuadro();
    s.abrir(pantallas[1]);
    ASSERT_TRUE(s.abierta());
    VentanaSalida* v = s.ventana();
    ASSERT_TRUE(esperarQue([&] { return v->windowHandle() && v->windowHandle()->isExposed(); }));
    EXPECT_EQ(v->screen(), pantallas[1]);
    EXPECT_EQ(v->geometry(), pantallas[1]->geometry());
    EXPECT_TRUE(v->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(v->isFullScreen());
    EXPECT_EQ(s.pantalla(), pantallas[1]);
    EXPECT_TRUE(SalidaPantalla::compartida().abierta());

    // The engine's master fills the screen's height, fitted.
    PantallaVideo& p = v->pantalla();
    EXPECT_EQ(p.size(), pantallas[1]->geometry().size());
    EXPECT_TRUE(esperarQue([&] { return p.cuadro() != nullptr; }));
    const QImage img = p.vistaGL() ? p.vistaGL()->grabFramebuffer() : p.grab().toImage();
    guardar(img, "salida-pantalla-2", "video");
    EXPECT_TRUE(cerca(img.pixelColor(img.width() / 2, img.height() / 2), EscenaVideo::verde, 1));

    // Opening again, on the same screen or another, leaves exactly one output.
    s.abrir(pantallas[1]);
    EXPECT_EQ(ventanasSalida(), 1);
    s.abrir(pantallas[0]);
    EXPECT_EQ(ventanasSalida(), 1);
    EXPECT_EQ(s.ventana()->geometry(), pantallas[0]->geometry());
    EXPECT_EQ(s.ventana()->screen(), pantallas[0]);

    // Esc closes it.
    pulsarEsc(s.ventana());
    EXPECT_FALSE(s.abierta());
    EXPECT_FALSE(SalidaPantalla::compartida().abierta());
    EXPECT_EQ(ventanasSalida(), 0);
}

TEST_F(SalidaVideoXvfb, EnUnaVentana) {
    s.abrir(nullptr);
    VentanaSalida* v = s.ventana();
    ASSERT_TRUE(v);
    ASSERT_TRUE(esperarQue([&] { return v->windowHandle() && v->windowHandle()->isExposed(); }));
    EXPECT_EQ(v->size(), QSize(960, 540));
    EXPECT_EQ(v->windowTitle(), "Tarvela DJ · Salida de video");
    EXPECT_FALSE(v->isFullScreen());
    // Centred on the screen.
    EXPECT_EQ(v->frameGeometry().center().x() / 10,
              pantallas[0]->availableGeometry().center().x() / 10);
    pulsarEsc(v);
    EXPECT_TRUE(s.abierta()) << "Esc is the full-screen window's only";
    v->resize(500, 400);
    EXPECT_EQ(v->pantalla().size(), QSize(500, 400));
    v->close();
    EXPECT_FALSE(s.abierta());
}

TEST_F(SalidaVideoXvfb, UnaPantallaQueSeVaCierraLaSalida) {
    s.abrir(pantallas[1]);
    ASSERT_TRUE(s.abierta());
    emit qApp->screenRemoved(pantallas[0]);
    EXPECT_TRUE(s.abierta()) << "another screen went";
    emit qApp->screenRemoved(pantallas[1]);
    EXPECT_FALSE(s.abierta());
    EXPECT_EQ(ventanasSalida(), 0);

    // A window is not a screen's: Qt moves it.
    s.abrir(nullptr);
    emit qApp->screenRemoved(pantallas[0]);
    EXPECT_TRUE(s.abierta());
}

TEST_F(SalidaVideoXvfb, MenuDeLasPantallasConectadas) {
    BotonSalidaVideo b;
    b.menuSalida().aboutToShow();
    QStringList t;
    for (const QAction* a : b.menuSalida().actions())
        t << (a->isSeparator() ? QStringLiteral("—") : a->text());
    // Xvfb names its screens "screen", without manufacturer or model; no window has the
    // focus, so the primary one is this one.
    EXPECT_EQ(t, QStringList({"Pantalla 1: screen (esta) — pantalla completa",
                              "Pantalla 2: screen — pantalla completa", "En una ventana"}));

    b.menuSalida().actions()[1]->trigger();
    ASSERT_TRUE(s.abierta());
    EXPECT_EQ(s.pantalla(), pantallas[1]);
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Video: activo");
    b.menuSalida().aboutToShow();
    const QList<QAction*> acciones = b.menuSalida().actions();
    ASSERT_EQ(acciones.size(), 5);
    EXPECT_TRUE(acciones[3]->isSeparator());
    EXPECT_EQ(acciones[4]->text(), "Cerrar salida de video");
    acciones[4]->trigger();
    EXPECT_FALSE(s.abierta());
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Salida de video");
}

} // namespace
} // namespace tarvela
