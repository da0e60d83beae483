// The fit and fill arithmetic every video view draws with.

#include "ui/video/EncuadreVideo.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// The frame keeps its proportions and is centred; fitting takes the smaller scale, filling the
// larger. For 1280×720 in 400×300 the scales are 0.3125 and about 0.4167: fitted it is 400×225
// with 37.5 above, filled about 533.3×300, starting at x = -66.7.
TEST(EncuadreVideo, AjustarYLlenar) {
    struct Caso {
        const char* nombre;
        QSizeF vista, cuadro;
        bool llenar;
        QRectF esperado;
    };
    // A view or frame with a side of zero gives an empty rectangle, even where the other side is
    // 400.
    const Caso casos[] = {
        {"720p en 400×300, ajustado", {400, 300}, {1280, 720}, false, {0, 37.5, 400, 225}},
        {"720p en 400×300, lleno", {400, 300}, {1280, 720}, true, {-200.0 / 3, 0, 1600.0 / 3, 300}},
        {"4:3 en 16:9, ajustado", {1280, 720}, {640, 480}, false, {160, 0, 960, 720}},
        {"4:3 en 16:9, lleno", {1280, 720}, {640, 480}, true, {0, -120, 1280, 960}},
        {"vista cuadrada, ajustado", {300, 300}, {1280, 720}, false, {0, 65.625, 300, 168.75}},
        {"vista cuadrada, lleno", {300, 300}, {1280, 720}, true, {-350.0 / 3, 0, 1600.0 / 3, 300}},
        {"mismo tamaño", {640, 360}, {640, 360}, false, {0, 0, 640, 360}},
        {"vista 0×0", {0, 0}, {1280, 720}, false, {}},
        {"vista 0×0, lleno", {0, 0}, {1280, 720}, true, {}},
        {"vista sin alto", {400, 0}, {1280, 720}, true, {}},
        {"cuadro vacío", {400, 300}, {0, 0}, false, {}},
    };
    for (const Caso& c : casos) {
        const QRectF r = encuadreVideo(c.vista, c.cuadro, c.llenar);
        SCOPED_TRACE(c.nombre);
        EXPECT_NEAR(r.x(), c.esperado.x(), 1e-9);
        EXPECT_NEAR(r.y(), c.esperado.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.esperado.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.esperado.height(), 1e-9);
        // Checked separately because a width such as 1e-10 would pass the tolerance without being
        // empty.
        EXPECT_EQ(r.isEmpty(), c.esperado.isEmpty());
    }
}

} // namespace
} // namespace tarvela
