/*
 * Pins each visualization's text value and its place in the list, converting both ways.
 */
#include "video/Visualizacion.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Visualizacion, NombresEnElOrdenDeLosPaneles) {
    const char* nombres[] = {"Cube", "Halos", "Levels", "Particles", "Triangles", "Painting"};
    // Fatal on mismatch, so the loop never indexes past a shorter list.
    ASSERT_EQ(todasLasVisualizaciones.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(valorCrudo(todasLasVisualizaciones[i]), nombres[i]);
        EXPECT_EQ(visualizacionDesdeValor(nombres[i]), todasLasVisualizaciones[i]);
    }
    // Case matters: "Halos" converts above, "halos" must not.
    EXPECT_FALSE(visualizacionDesdeValor("halos"));
    EXPECT_FALSE(visualizacionDesdeValor(""));
}

} // namespace
} // namespace tarvela
