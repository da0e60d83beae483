#include "plataforma/revisionRuta.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// Each kind of thing a path may name, and a pipe with no writer, which must not hold the
// look (opening it for reading without O_NONBLOCK waits forever).
TEST(RevisionRuta, CadaClaseDeRuta) {
    const fs::path dir = pruebas::carpetaTemporal("revision");
    std::ofstream(dir / "tema.wav") << "datos";
    fs::create_symlink(dir / "tema.wav", dir / "enlace.wav");
    fs::create_directory(dir / "Discos");
    ASSERT_EQ(::mkfifo((dir / "tubería.wav").c_str(), 0644), 0);
    const bool raiz = ::geteuid() == 0; // root opens everything
    std::ofstream(dir / "cerrado.wav") << "datos";
    fs::permissions(dir / "cerrado.wav", fs::perms::none);
    fs::create_directory(dir / "Cerrada");
    fs::permissions(dir / "Cerrada", fs::perms::none);

    const struct {
        fs::path ruta;
        EstadoRuta estado;
    } casos[] = {
        {dir / "tema.wav", EstadoRuta::archivo},
        {dir / "enlace.wav", EstadoRuta::archivo},
        {dir / "ido.wav", EstadoRuta::noExiste},
        {dir / "tema.wav" / "dentro.wav", EstadoRuta::noExiste},
        {dir / "Discos", EstadoRuta::carpeta},
        {dir / "Cerrada", EstadoRuta::carpeta},
        {dir / "tubería.wav", EstadoRuta::especial},
        {dir / "cerrado.wav", raiz ? EstadoRuta::archivo : EstadoRuta::sinPermiso},
    };
    for (const auto& c : casos)
        EXPECT_EQ(revisarRuta(c.ruta), c.estado) << c.ruta;
    fs::permissions(dir / "Cerrada", fs::perms::owner_all);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
