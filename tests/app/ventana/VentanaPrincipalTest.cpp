#include "app/ventana/VentanaPrincipal.h"

#include "plataforma/AlmacenAjustes.h"
#include "soporte/MotorPrueba.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The first start opens maximised; a later one where and as large as the DJ left the window
// when it closed, and a place on no screen (a monitor gone since) comes back within one.
TEST(VentanaPrincipal, MaximizadaLaPrimeraVezDespuesDondeSeDejo) {
    MotorPrueba m;
    QRect dejada;
    QByteArray fuera;
    {
        VentanaPrincipal v(m.motor());
        v.mostrar();
        EXPECT_TRUE(v.isMaximized());
        EXPECT_FALSE(m.ajustes->datos(VentanaPrincipal::claveGeometria));
        v.showNormal();
        const QRect libre = v.screen()->availableGeometry();
        v.setGeometry(QRect(libre.topLeft() + QPoint(30, 20), v.minimumSize() + QSize(20, 10)));
        dejada = v.geometry();
        v.close();
        ASSERT_TRUE(m.ajustes->datos(VentanaPrincipal::claveGeometria));
        v.show();
        v.move(libre.right() + 2000, libre.bottom() + 1500);
        fuera = v.saveGeometry();
    }
    {
        VentanaPrincipal v(m.motor());
        v.mostrar();
        EXPECT_FALSE(v.isMaximized());
        EXPECT_EQ(v.geometry(), dejada);
    }
    m.ajustes->ponerDatos(VentanaPrincipal::claveGeometria, fuera.toBase64());
    VentanaPrincipal v(m.motor());
    v.mostrar();
    EXPECT_TRUE(v.screen()->availableGeometry().intersects(v.geometry()));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
