#include "app/AplicacionSegura.h"
#include "app/cabecera/Cabecera.h"
#include "app/menus/Menus.h"
#include "app/ventana/Principal.h"
#include "app/ventana/VisibilidadZonas.h"
#include "audio/Fallo.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/MotorPrueba.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Lienzo.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The window over an engine whose settings store refuses every write (a full disk, a file
// owned by another user), with the visibility flags over such a store too.
struct EscenaSinDisco {
    MotorPrueba m;
    AlmacenMemoria zonasAlmacen;
    VisibilidadZonas zonas{zonasAlmacen};
    Diseno& diseno = Diseno::de(m.motor());
    Principal ventana{m.motor(), zonas};
    QMenuBar barra;

    EscenaSinDisco() {
        llenarMenus(barra, ventana, m.motor());
        ventana.resize(1440, 900);
        m.ajustes->fallo = "No se pudo escribir ajustes.ini.";
        zonasAlmacen.fallo = "No se pudo escribir ajustes.ini.";
    }
    QAction& item(const QString& titulo) const {
        for (QAction* a : barra.actions())
            if (a->menu())
                for (QAction* i : a->menu()->actions())
                    if (i->text() == titulo) return *i;
        throw std::logic_error(titulo.toStdString());
    }
    QString aviso() const { return m->aviso().value_or(QString()); }
};

// Each control that writes the store goes on, keeps the change for this run and says once
// why it was not stored; nothing leaves its handler.
TEST(AlmacenQueFalla, CadaControlQueGuardaSigueYLoDice) {
    EscenaSinDisco e;
    Divisor& d = e.ventana.divisorBiblioteca();
    const double alto = e.diseno.altoBiblioteca();
    arrastrar(d, {100, 3}, {100, -7});
    EXPECT_EQ(e.diseno.altoBiblioteca(), alto + 10);
    EXPECT_EQ(e.aviso(), "No se pudieron guardar los tamaños de las zonas: "
                         "No se pudo escribir ajustes.ini.");
    e.m->ponerAviso(std::nullopt);
    arrastrar(d, {100, 3}, {100, -7});
    e.diseno.guardarYa();
    EXPECT_EQ(e.aviso(), "") << "said once while the store keeps refusing";

    e.item("Restablecer diseño (tamaños de las zonas)").trigger();
    EXPECT_EQ(e.diseno.altoBiblioteca(), Diseno::porDefecto().value("altoBiblioteca"));

    clic(e.ventana.cabecera().botonSampler(), {5, 5});
    EXPECT_FALSE(e.zonas.verSampler());
    EXPECT_TRUE(e.aviso().startsWith("No se pudo guardar qué zonas de la ventana se muestran: "))
        << e.aviso().toStdString();

    e.m->ponerAviso(std::nullopt);
    e.m->ponerDisposicion(Disposicion::cuatro);
    EXPECT_EQ(e.m->disposicion(), Disposicion::cuatro);
    EXPECT_EQ(e.aviso(), "No se pudo guardar la disposición: No se pudo escribir ajustes.ini.");

    // The disk is freed: the changes that waited are written, and nothing is said.
    e.m->ponerAviso(std::nullopt);
    e.m.ajustes->fallo.reset();
    e.zonasAlmacen.fallo.reset();
    e.diseno.ponerAltoBiblioteca(260);
    e.diseno.guardarYa();
    EXPECT_EQ(e.m.ajustes->texto("diseno.altoBiblioteca"), "260");
    clic(e.ventana.cabecera().botonSampler(), {5, 5});
    EXPECT_EQ(e.zonasAlmacen.texto(VisibilidadZonas::claveSampler), "true");
    EXPECT_EQ(e.aviso(), "");
    // A failure after a success is said again.
    e.zonasAlmacen.fallo = "Disco lleno.";
    clic(e.ventana.cabecera().botonSampler(), {5, 5});
    EXPECT_EQ(e.aviso(), "No se pudo guardar qué zonas de la ventana se muestran: Disco lleno.");
}

TEST(AplicacionSegura, UnaExcepcionQueLlegaAlBucleSeDice) {
    struct Caso {
        std::exception_ptr e;
        const char* mensaje;
    };
    const Caso casos[] = {
        {std::make_exception_ptr(Fallo("No se pudo escribir ajustes.ini.")),
         "No se pudo escribir ajustes.ini."},
        {std::make_exception_ptr(std::runtime_error("bad thing")), "Error inesperado: bad thing"},
        {std::make_exception_ptr(42), "Error inesperado."},
    };
    MotorPrueba m;
    for (const Caso& c : casos) {
        EXPECT_EQ(mensajeExcepcion(c.e), c.mensaje);
        decirExcepcion(c.e);
        EXPECT_EQ(m->aviso().value_or(""), c.mensaje);
        m->ponerAviso(std::nullopt);
    }
    // From another thread: set on the main thread, at its next turn.
    std::thread([] {
        decirExcepcion(std::make_exception_ptr(Fallo("Fallo en una cola.")));
    }).join();
    EXPECT_FALSE(m->aviso());
    QCoreApplication::processEvents();
    EXPECT_EQ(m->aviso().value_or(""), "Fallo en una cola.");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
