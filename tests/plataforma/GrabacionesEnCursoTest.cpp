#include "plataforma/GrabacionesEnCurso.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// The marks of one run: held while recording, gone once the file is whole, and left behind
// (unheld) by a run that ends without finishing. Another copy of the program, recording at
// the same time, holds its own.
TEST(GrabacionesEnCurso, MarcasDeLasGrabacionesSinTerminar) {
    const fs::path datos = pruebas::carpetaTemporal("datos");
    const fs::path grabaciones = pruebas::carpetaTemporal("grabaciones");
    const fs::path a = grabaciones / "Mezcla a.m4a", b = grabaciones / "Mezcla b.wav",
                   c = grabaciones / "Mezcla c.mov";
    for (const fs::path& p : {a, b, c})
        std::ofstream(p) << "x";
    GrabacionesEnCurso otra(datos);
    {
        GrabacionesEnCurso esta(datos);
        esta.empezada(a);
        esta.empezada(b);
        esta.empezada(c);
        // Held by a live recording: not interrupted, for this copy as for another.
        EXPECT_TRUE(otra.interrumpidas().empty());
        EXPECT_TRUE(esta.interrumpidas().empty());
        esta.terminada(a);
        EXPECT_FALSE(fs::exists(datos / "Grabaciones en curso" / "Mezcla a.m4a"));
        fs::remove(c);
        // This run ends with b and c not finished.
    }
    // c is gone: its mark goes too.
    using Marca = GrabacionesEnCurso::Marca;
    EXPECT_EQ(otra.interrumpidas(), (std::vector<Marca>{{b, {}}}));
    EXPECT_FALSE(fs::exists(datos / "Grabaciones en curso" / "Mezcla c.mov"));

    // A repair holds the mark: nobody else lists it or repairs it meanwhile; its note stays
    // for the next start.
    {
        std::optional<GrabacionesEnCurso::Reparacion> r = otra.reparar(b);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->nota(), "");
        EXPECT_TRUE(GrabacionesEnCurso(datos).interrumpidas().empty());
        EXPECT_FALSE(GrabacionesEnCurso(datos).reparar(b));
        r->anotar("reparando 10 2 abcd");
        r->anotar("resultado");
    }
    EXPECT_EQ(otra.interrumpidas(), (std::vector<Marca>{{b, "resultado"}}));
    otra.reparar(b)->olvidar();
    EXPECT_TRUE(otra.interrumpidas().empty());
    EXPECT_FALSE(otra.reparar(b));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
