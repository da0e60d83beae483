#include "video/imagen/MemoriaRender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr std::size_t MB = std::size_t(1) << 20;

// Fills the block with a pattern of its own and tells whether it still holds it.
void llenar(uint8_t* p, std::size_t n, uint8_t semilla) {
    for (std::size_t i = 0; i < n; ++i)
        p[i] = uint8_t(semilla + i * 7);
}
bool intacto(const uint8_t* p, std::size_t n, uint8_t semilla) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != uint8_t(semilla + i * 7)) return false;
    return true;
}

// The blocks of one render are aligned and apart (each keeps what was written into it while
// the others are written), and the next render gets the same memory again: nothing new is
// touched by a render like the last. Sizes mix small, odd and large ones, and one larger
// than all that was prepared, which the range grows for and keeps.
TEST(MemoriaRender, BloquesDeUnRenderSeparadosYLaMemoriaSeReusa) {
    MemoriaRender m;
    m.preparar(4 * MB, 0, 0);
    const std::vector<std::size_t> tamanos{100, 3 * MB + 5, 64, 1, 7 * MB, 4096};
    std::vector<uint8_t*> primera;
    for (int render = 0; render < 2; ++render) {
        std::vector<uint8_t*> bloques;
        for (std::size_t k = 0; k < tamanos.size(); ++k) {
            uint8_t* p = m.tomar(tamanos[k]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
            llenar(p, tamanos[k], uint8_t(k));
            bloques.push_back(p);
        }
        for (std::size_t k = 0; k < tamanos.size(); ++k)
            EXPECT_TRUE(intacto(bloques[k], tamanos[k], uint8_t(k))) << k;
        m.terminar();
        if (render == 0)
            primera = bloques;
        else
            EXPECT_EQ(bloques, primera);
    }
    m.esperarPreparacion();
    // More than the 4 MB prepared: what the render used, in whole huge pages.
    EXPECT_GE(m.retenida(), 10 * MB + 4096);
    EXPECT_LE(m.retenida(), 12 * MB + 4096);
}

// What is held follows what was asked for: the scratch and the ready pictures once prepared;
// a smaller size gives back scratch beyond it (also what a render grew it to) and the
// pictures of the old size.
TEST(MemoriaRender, LoRetenidoSigueALoPreparado) {
    MemoriaRender m;
    EXPECT_EQ(m.retenida(), 0u);
    m.preparar(8 * MB, MB / 4, 3); // pictures of 1 MB: one huge page each
    m.esperarPreparacion();
    EXPECT_EQ(m.retenida(), 8 * MB + 3 * 2 * MB);

    ASSERT_NE(m.tomar(20 * MB), nullptr);
    m.terminar();
    EXPECT_EQ(m.retenida(), 20 * MB + 3 * 2 * MB);

    m.preparar(2 * MB, MB, 1); // pictures of 4 MB
    m.esperarPreparacion();
    EXPECT_EQ(m.retenida(), 2 * MB + 4 * MB);
    m.preparar(0, 0, 0);
    m.esperarPreparacion();
    EXPECT_EQ(m.retenida(), 0u);
}

// Pictures come from the ready ones, which are made again in the background after some were
// taken; a picture let go while as many are ready as were asked for, or of another size, is
// given back; a picture may outlive the memory it came from.
TEST(MemoriaRender, LasImagenesListasNoPasanDeLasPedidas) {
    auto m = std::make_unique<MemoriaRender>();
    m->preparar(0, MB / 4, 2);
    m->esperarPreparacion();
    const std::size_t preparada = m->retenida();
    ASSERT_EQ(preparada, 2 * 2 * MB);

    std::shared_ptr<float[]> a = m->imagen(MB / 4), b = m->imagen(MB / 4);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a[0] = 1;
    b[MB / 4 - 1] = 2;       // the whole block is writable
    m->esperarPreparacion(); // two more made ready in their place
    EXPECT_EQ(m->retenida(), preparada);
    a.reset();
    b.reset();
    EXPECT_EQ(m->retenida(), preparada);

    std::shared_ptr<float[]> c = m->imagen(MB / 4);
    std::shared_ptr<float[]> otra = m->imagen(3 * MB);
    ASSERT_TRUE(c && otra);
    otra[3 * MB - 1] = 3;
    otra.reset();
    m->esperarPreparacion();
    EXPECT_EQ(m->retenida(), preparada);

    m.reset();
    c[0] = 4;
    EXPECT_EQ(c[0], 4);
}

// Pages made ready in the background while a render writes the same range leave what the
// render wrote as it is.
TEST(MemoriaRender, PrepararNoCambiaLoQueUnRenderEscribe) {
    MemoriaRender m;
    m.preparar(48 * MB, 0, 0);
    uint8_t* p = m.tomar(40 * MB);
    ASSERT_NE(p, nullptr);
    llenar(p, 40 * MB, 9);
    m.esperarPreparacion();
    EXPECT_TRUE(intacto(p, 40 * MB, 9));
    m.terminar();
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
