/*
 * Checks the link that lets a control read, write and follow a value without knowing where it
 * lives. The value may be a model's member, a conversion over another link, a constant or a local
 * variable. Writes go through to the source, and listeners hear changes however they were made,
 * until the receiver or the model is gone.
 */
#include "ui/controls/Enlace.h"
#include "soporte/ModeloPrueba.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::ModeloPrueba;

TEST(Enlace, MiembroDeUnModeloLeeEscribeYOyeSusCambios) {
    // Held by a smart pointer so that the model can be destroyed while the link still exists.
    auto m = std::make_unique<ModeloPrueba>();
    const Enlace<double> e = enlazar(m.get(), &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel);
    QObject receptor;
    int oidos = 0;
    EXPECT_TRUE(e.seguir(&receptor, [&] { ++oidos; }));

    e.escribir(0.25);
    EXPECT_EQ(m->nivel(), 0.25);
    EXPECT_EQ(e.leer(), 0.25);
    m->ponerNivel(0.5); // a change made elsewhere is heard too
    EXPECT_EQ(oidos, 2);

    // A model that is gone reads the type's zero and takes no writes.
    m.reset();
    EXPECT_EQ(e.leer(), 0.0);
    e.escribir(1);
}

TEST(Enlace, EnlaceConvertidoMuestraYGuardaPorSusFunciones) {
    ModeloPrueba m;
    m.ponerNivel(6); // dB
    const Enlace<double> db = enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel);
    // The first function converts for reading and the second for writing: 6 dB reads as 0.5, and
    // writing -1 stores -12.
    const Enlace<double> perilla =
        db.mapeado([](double v) { return v / 12; }, [](double n) { return n * 12; });
    EXPECT_EQ(perilla.leer(), 0.5);
    perilla.escribir(-1);
    EXPECT_EQ(m.nivel(), -12);
    QObject receptor;
    int oidos = 0;
    perilla.seguir(&receptor, [&] { ++oidos; });
    m.ponerNivel(0);
    EXPECT_EQ(oidos, 1);
}

TEST(Enlace, ConstantesYValoresLocales) {
    const Enlace<bool> fijo = true;
    EXPECT_TRUE(fijo.leer());
    EXPECT_FALSE(fijo.escribible());
    // A constant ignores the write, and following it returns false because it has no changes to
    // report.
    fijo.escribir(false);
    EXPECT_TRUE(fijo.leer());
    QObject receptor;
    EXPECT_FALSE(fijo.seguir(&receptor, [] {}));

    double v = 0.3;
    const Enlace<double> local = enlazarLocal(&v);
    local.escribir(0.7);
    EXPECT_EQ(v, 0.7);

    const Enlace<std::optional<QString>> vacio;
    EXPECT_FALSE(vacio.leer().has_value());
}

TEST(Enlace, LaEscuchaTerminaConElReceptor) {
    ModeloPrueba m;
    const Enlace<bool> e = enlazar(&m, &ModeloPrueba::kill, &ModeloPrueba::ponerKill);
    int oidos = 0;
    {
        QObject receptor;
        e.seguir(&receptor, [&] { ++oidos; });
        e.escribir(true);
    }
    e.escribir(false);
    EXPECT_EQ(oidos, 1);
    EXPECT_EQ(m.escrituras, 2);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
