#include "video/CacheFotos.h"

#include "soporte/ColaManual.h"
#include "soporte/Temporal.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::ColaManual;

struct Fotos {
    std::shared_ptr<ColaManual> principal = std::make_shared<ColaManual>();
    ColaManual fondo;
    CacheFotos cache{principal, fondo, QSize(64, 36)};
    std::vector<QString> rutas;

    // n small photos, the one at `rota` (if any) a file that is no picture.
    explicit Fotos(int n, int rota = -1) {
        const auto c = pruebas::carpetaTemporal("fotos");
        for (int i = 0; i < n; ++i) {
            const auto ruta = c / ("f" + std::to_string(i) + ".png");
            if (i == rota) {
                std::ofstream(ruta) << "no es una imagen";
            } else {
                QImage img(8, 6, QImage::Format_RGB32);
                img.fill(QColor(i, 0, 0));
                img.save(QString::fromStdString(ruta.string()), "PNG");
            }
            rutas.push_back(QString::fromStdString(ruta.string()));
        }
        cache.ponerLista(rutas);
    }

    // The decodings run, then their results arrive on the main thread.
    void terminar() {
        fondo.ejecutarTodo();
        principal->ejecutarTodo();
    }
};

TEST(CacheFotos, DecodificaAparteYGuardaLaActualYLaSiguiente) {
    Fotos f(10);
    // Nothing is decoded where it is asked for: the answer comes once the background job
    // and its reply have run.
    EXPECT_FALSE(f.cache.foto(0));
    EXPECT_FALSE(f.cache.foto(1));
    EXPECT_FALSE(f.cache.foto(0)); // under way: asked once
    EXPECT_EQ(f.fondo.pendientes(), 2u);
    f.fondo.ejecutarTodo();
    EXPECT_FALSE(f.cache.foto(0));
    EXPECT_EQ(f.fondo.pendientes(), 0u);
    f.principal->ejecutarTodo();
    const auto cero = f.cache.foto(0);
    ASSERT_TRUE(cero);
    EXPECT_EQ(cero->extension(), Rectangulo::de(0, 0, 8, 6));
    EXPECT_TRUE(f.cache.foto(1));
    EXPECT_FALSE(f.cache.foto(10));
    EXPECT_FALSE(f.cache.foto(-1));
    EXPECT_EQ(f.fondo.pendientes(), 0u);

    // A slideshow through all ten: at most seven stay decoded, and the two asked for last
    // are never dropped.
    for (int k = 1; k < 9; ++k) {
        f.cache.foto(k);
        f.cache.foto(k + 1);
        f.terminar();
        EXPECT_TRUE(f.cache.foto(k)) << k;
        EXPECT_TRUE(f.cache.foto(k + 1)) << k;
        EXPECT_EQ(f.fondo.pendientes(), 0u) << k;
    }
    // The first ones went when the cache filled up: asked again, decoded again.
    EXPECT_FALSE(f.cache.foto(0));
    EXPECT_EQ(f.fondo.pendientes(), 1u);
}

TEST(CacheFotos, UnaFotoRotaNoSeReintentaHastaOlvidarFallos) {
    Fotos f(3, 1);
    f.cache.foto(1);
    f.terminar();
    EXPECT_FALSE(f.cache.foto(1));
    EXPECT_TRUE(f.cache.fallida(1));
    EXPECT_EQ(f.fondo.pendientes(), 0u);
    f.cache.olvidarFallos();
    EXPECT_FALSE(f.cache.fallida(1));
    EXPECT_FALSE(f.cache.foto(1));
    EXPECT_EQ(f.fondo.pendientes(), 1u);
}

TEST(CacheFotos, UnaListaNuevaOlvidaLoDecodificadoYLoQueVaEnCamino) {
    Fotos f(3, 2);
    f.cache.foto(0);
    f.cache.foto(2);
    f.terminar();
    ASSERT_TRUE(f.cache.foto(0));
    f.cache.foto(1); // under way when the list changes
    f.fondo.ejecutarTodo();
    f.cache.ponerLista({f.rutas[1], f.rutas[0]});
    f.principal->ejecutarTodo();
    EXPECT_FALSE(f.cache.fallida(2));
    // Index 0 is now another file: decoded afresh, and the old result for 1 was dropped.
    EXPECT_FALSE(f.cache.foto(0));
    EXPECT_FALSE(f.cache.foto(1));
    EXPECT_EQ(f.fondo.pendientes(), 2u);
    f.terminar();
    EXPECT_TRUE(f.cache.foto(0));
    EXPECT_TRUE(f.cache.foto(1));
    f.cache.ponerLista({});
    EXPECT_FALSE(f.cache.foto(0));
    EXPECT_EQ(f.fondo.pendientes(), 0u);
}

TEST(CacheFotos, LaCacheMuereAntesQueSuTrabajo) {
    auto principal = std::make_shared<ColaManual>();
    ColaManual fondo;
    Fotos f(1);
    {
        CacheFotos c(principal, fondo, QSize(64, 36));
        c.ponerLista(f.rutas);
        c.foto(0);
    }
    fondo.ejecutarTodo();
    EXPECT_EQ(principal->ejecutarTodo(), 1); // the reply finds nobody and does nothing
}

} // namespace
} // namespace tarvela
