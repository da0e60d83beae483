/*
 * Runs the application object over a test engine: its dark look, its single preferences window and
 * its shutdown. Requests reach it through the notification centre or by direct calls, and the
 * shutdown test runs the real event loop with ejecutar(). The notification centre, the video
 * output and the shortcuts are shared by the whole process, so what one test leaves in them is
 * seen by the next.
 */
#include "app/TarvelaDJ.h"

#include "app/Notificaciones.h"
#include "app/atajos/Atajos.h"
#include "app/preferencias/VentanaPreferencias.h"
#include "app/ventana/VentanaPrincipal.h"
#include "soporte/MotorPrueba.h"
#include "ui/controls/Color.h"
#include "ui/video/SalidaVideo.h"

#include <QApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(TarvelaDJ, AspectoOscuroFusion) {
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    TarvelaDJ::prepararAspecto(app);
    // The application's style has to be a proxy with Fusion beneath it; a bare Fusion style would
    // make this cast null.
    auto* estilo = qobject_cast<QProxyStyle*>(app.style());
    ASSERT_TRUE(estilo && estilo->baseStyle());
    EXPECT_EQ(estilo->baseStyle()->name(), "fusion");
    EXPECT_EQ(app.palette().color(QPalette::Window), Color::fondo);
    EXPECT_EQ(app.palette().color(QPalette::Base), Color::panel2);
    EXPECT_EQ(app.palette().color(QPalette::WindowText), Color::blanco);
}

TEST(TarvelaDJ, LasPreferenciasUnaSolaVez) {
    MotorPrueba m;
    TarvelaDJ a(m.motor());
    a.ventana().show();
    EXPECT_FALSE(a.conPreferencias());
    Notificaciones::centro().pedirPreferencias();
    ASSERT_TRUE(a.conPreferencias());
    VentanaPreferencias* p = &a.preferencias();
    EXPECT_TRUE(p->isVisible());
    // Over the middle of the main window (within a few pixels: its size is known once shown).
    const QRect libre = a.ventana().screen()->availableGeometry();
    EXPECT_TRUE(libre.contains(p->frameGeometry())) << libre.width() << " × " << libre.height();
    // Horizontal and vertical offsets are added together, so 3 pixels each way just passes.
    EXPECT_LE(
        (p->frameGeometry().center() - a.ventana().frameGeometry().center()).manhattanLength(), 6)
        << p->frameGeometry().x() << "," << p->frameGeometry().y() << " " << p->width() << "x"
        << p->height() << " over " << a.ventana().frameGeometry().x() << ","
        << a.ventana().frameGeometry().y() << " " << a.ventana().width() << "x"
        << a.ventana().height();
    p->close();
    Notificaciones::centro().pedirPreferencias();
    // The same address after closing and asking again shows that the window was kept, with p still
    // valid.
    EXPECT_EQ(&a.preferencias(), p);
    EXPECT_TRUE(p->isVisible());
}

// However the program ends (the window closed, a signal), the projector output and the
// preferences close with it and the loop ends with status 0.
TEST(TarvelaDJ, CerrarLaVentanaCierraTodo) {
    // Both ways of ending run in one process, so the second pass also shows that a new instance
    // can start after the first has shut down.
    for (const bool porSenal : {false, true}) {
        SCOPED_TRACE(porSenal ? "SIGTERM" : "closed");
        MotorPrueba m;
        TarvelaDJ a(m.motor());
        bool vista = false;
        // A zero timer fires only once events are processed, so this body runs inside ejecutar(),
        // with the window already up.
        QTimer::singleShot(0, &a, [&] {
            vista = a.ventana().isVisible();
            a.mostrarPreferencias();
            SalidaVideo::compartida().abrir(nullptr);
            if (porSenal)
                std::raise(SIGTERM);
            else
                a.ventana().close();
        });
        EXPECT_EQ(a.ejecutar(), 0);
        // Without this check the test could pass though the window had never been visible.
        EXPECT_TRUE(vista);
        EXPECT_EQ(a.ventana().windowTitle(), "Tarvela DJ");
        EXPECT_FALSE(a.ventana().isVisible());
        EXPECT_FALSE(a.preferencias().isVisible());
        EXPECT_FALSE(SalidaVideo::compartida().abierta());
        EXPECT_TRUE(Atajos::compartido().instalado());
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
