#include "video/imagen/PoolBuffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(PoolBuffers, ReusaLosBuffersQueNadieRetiene) {
    PoolBuffers pool(64, 36);
    std::shared_ptr<BufferBGRA> a = pool.tomar();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ancho(), 64);
    EXPECT_EQ(a->alto(), 36);
    EXPECT_EQ(a->paso() % 64, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a->datos()) % 64, 0u);
    const uint8_t* memoria = a->datos();
    a.reset();
    EXPECT_EQ(pool.libres(), 1);
    std::shared_ptr<BufferBGRA> b = pool.tomar();
    EXPECT_EQ(b->datos(), memoria);
    EXPECT_EQ(pool.creados(), 1);
}

// A published buffer is never handed out again while anyone holds it, so its pixels stay as
// they were rendered while later frames render into other buffers.
TEST(PoolBuffers, UnBufferPublicadoNoSeVuelveAEscribir) {
    PoolBuffers pool(8, 8);
    std::shared_ptr<const BufferBGRA> publicado;
    {
        std::shared_ptr<BufferBGRA> b = pool.tomar();
        std::memset(b->datos(), 7, std::size_t(b->paso() * b->alto()));
        publicado = b; // published: from here on only read
    }
    for (int cuadro = 0; cuadro < 20; ++cuadro) {
        std::shared_ptr<BufferBGRA> otro = pool.tomar();
        EXPECT_NE(otro->datos(), publicado->datos());
        std::memset(otro->datos(), cuadro, std::size_t(otro->paso() * otro->alto()));
    }
    for (int i = 0; i < publicado->paso() * publicado->alto(); ++i)
        ASSERT_EQ(publicado->datos()[i], 7) << i;
    EXPECT_EQ(pool.creados(), 2);
}

TEST(PoolBuffers, SobreviveAlPoolYSeSuelteEnOtroHilo) {
    std::shared_ptr<const BufferBGRA> retenido;
    {
        PoolBuffers pool(4, 4);
        retenido = pool.tomar();
        for (int i = 0; i < PoolBuffers::maxLibres + 3; ++i)
            std::thread([b = pool.tomar()] {}).join(); // dropped on another thread
        EXPECT_LE(pool.libres(), PoolBuffers::maxLibres);
    }
    EXPECT_EQ(retenido->ancho(), 4); // still valid after the pool is gone
    retenido.reset();
}

TEST(PoolBuffers, TamanoInutilizableNoDaBuffer) {
    EXPECT_FALSE(PoolBuffers(0, 10).tomar());
    EXPECT_FALSE(PoolBuffers(10, -1).tomar());
    EXPECT_FALSE(BufferBGRA::crear(1 << 16, 1));
}

} // namespace
} // namespace tarvela
