// Which path the video views take: painted off screen, and where OpenGL is drawn in software.

#include "ui/video/CaminoVideo.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(CaminoVideo, RenderizadoresPorSoftware) {
    const struct {
        const char* nombre;
        bool porSoftware;
    } casos[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"zink (lavapipe)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // A graphics card whose driver names the compiler it uses.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(renderizadorPorSoftware(QString::fromLatin1(c.nombre)), c.porSoftware)
            << c.nombre;
}

// Off screen there is no OpenGL for the views, even when asked for.
TEST(CaminoVideo, FueraDePantallaPintado) {
    EXPECT_FALSE(hayOpenGL());
    EXPECT_EQ(caminoPorDefecto(), CaminoVideo::pintado);
    aceptarOpenGLPorSoftware(true);
    EXPECT_EQ(caminoPorDefecto(), CaminoVideo::pintado);
    aceptarOpenGLPorSoftware(false);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
