#include "library/Biblioteca.h"
#include "plataforma/EscritorM4a.h"
#include "plataforma/GrabacionesEnCurso.h"
#include "soporte/AudioPrueba.h"
#include "soporte/ColaManual.h"
#include "soporte/Temporal.h"
#include "soporteBiblioteca.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;
using Estado = GrabacionInterrumpida::Estado;

QString texto(const fs::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.native()));
}

// An M4A of `segundos` seconds of the test sine, in fragments, cut `corte` bytes before its
// end (0: whole, never made ordinary).
void m4aCortado(const fs::path& ruta, int segundos, size_t corte) {
    {
        pruebas::MezclaPrueba m;
        EscritorM4a e(ruta);
        pruebas::escribirMezcla(m, e, segundos * 44100);
        e.cerrar();
    }
    fs::resize_file(ruta, fs::file_size(ruta) - corte);
}

// Recordings an earlier run left unfinished: listed at once as being recovered, then as what
// became of each, in the background; the mark of one that plays goes, the mark of one that
// does not stays, so that the next start says so again, without trying again.
TEST(GrabacionesEnCurso, LaBibliotecaRecuperaLasInterrumpidasAlCargar) {
    const fs::path datos = pruebas::carpetaTemporal("datos");
    const fs::path g = pruebas::carpetaTemporal("grabaciones");
    const fs::path cortada = g / "cortada.m4a", entera = g / "entera.m4a", vacia = g / "vacia.m4a";
    m4aCortado(cortada, 3, 30000);
    m4aCortado(entera, 1, 0);
    std::ofstream(vacia) << "";
    {
        GrabacionesEnCurso run(datos);
        for (const fs::path& p : {cortada, entera, vacia})
            run.empezada(p);
    }
    const auto fondo = std::make_shared<pruebas::ColaManual>();
    Biblioteca b(datos, nullptr, fondo);
    EXPECT_EQ(b.interrumpidas(),
              (QHash<QString, GrabacionInterrumpida>{
                  {texto(cortada), {}}, {texto(entera), {}}, {texto(vacia), {}}}));
    fondo->ejecutarTodo();
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.interrumpidas().size() == 2; }));
    const GrabacionInterrumpida rc = b.interrumpidas().value(texto(cortada));
    EXPECT_EQ(rc.estado, Estado::recuperada);
    EXPECT_GT(rc.segundos, 1.5);
    EXPECT_LT(rc.segundos, 3.0);
    const GrabacionInterrumpida rv = b.interrumpidas().value(texto(vacia));
    EXPECT_EQ(rv.estado, Estado::irrecuperable);
    EXPECT_EQ(rv.motivo, "se cortó antes de su primer segundo");
    const std::vector<GrabacionesEnCurso::Marca> quedan = GrabacionesEnCurso(datos).interrumpidas();
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].grabacion, vacia);

    Biblioteca otra(datos, nullptr, fondo);
    fondo->ejecutarTodo();
    ASSERT_TRUE(pruebas::esperarHasta(
        [&] { return otra.interrumpidas().value(texto(vacia)).estado == Estado::irrecuperable; }));
    EXPECT_EQ(otra.interrumpidas(), (QHash<QString, GrabacionInterrumpida>{{texto(vacia), rv}}));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
