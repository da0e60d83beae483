#include "selftest/PruebaLoop.h"
#include "selftest/PruebaSync.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::string leer(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += char(c);
    return s;
}

// An output that is one of the tracks would be replaced by the recording, an existing folder
// would be removed, and a log written into the recording's file would spoil both: the modes
// refuse them before anything runs, with the usage line and status 2, and leave them as they
// were.
TEST(SalidasModos, UnaPistaOUnaCarpetaNoSonSalida) {
    const fs::path c = pruebas::carpetaTemporal("salidas");
    const fs::path a = c / "a.wav", b = c / "b.wav", carpeta = c / "vacia", enlace = c / "enlace";
    std::ofstream(a) << "pista A";
    std::ofstream(b) << "pista B";
    fs::create_directory(carpeta);
    fs::create_symlink(a, enlace);
    const auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };
    const QString sobra = q(c / "salida.wav"), registro = q(c / "registro.txt");

    struct Caso {
        const char* nombre;
        std::function<int(std::FILE*)> modo;
        const char* motivo;
        const char* uso;
    };
    const Caso casos[] = {
        {"sync sobre la pista A", [&](std::FILE* f) { return pruebaSync(q(a), q(b), q(a), f); },
         "La salida es una de las pistas: ", usoPruebaSync},
        {"sync sobre la pista B", [&](std::FILE* f) { return pruebaSync(q(a), q(b), q(b), f); },
         "La salida es una de las pistas: ", usoPruebaSync},
        {"sync sobre A por otro camino",
         [&](std::FILE* f) { return pruebaSync(q(enlace), q(b), q(c / "." / "a.wav"), f); },
         "La salida es una de las pistas: ", usoPruebaSync},
        {"sync sobre una carpeta",
         [&](std::FILE* f) { return pruebaSync(q(a), q(b), q(carpeta), f); },
         "La salida es una carpeta: ", usoPruebaSync},
        {"loop sobre la pista", [&](std::FILE* f) { return pruebaLoop(q(a), q(a), registro, f); },
         "La salida es una de las pistas: ", usoPruebaLoop},
        {"registro sobre la pista", [&](std::FILE* f) { return pruebaLoop(q(a), sobra, q(a), f); },
         "La salida es una de las pistas: ", usoPruebaLoop},
        {"loop sobre una carpeta",
         [&](std::FILE* f) { return pruebaLoop(q(a), q(carpeta), registro, f); },
         "La salida es una carpeta: ", usoPruebaLoop},
        {"registro sobre una carpeta",
         [&](std::FILE* f) { return pruebaLoop(q(a), sobra, q(carpeta), f); },
         "La salida es una carpeta: ", usoPruebaLoop},
        {"registro en la salida", [&](std::FILE* f) { return pruebaLoop(q(a), sobra, sobra, f); },
         "Dos salidas son el mismo archivo: ", usoPruebaLoop},
        {"registro en la salida por otro camino",
         [&](std::FILE* f) {
             return pruebaLoop(q(a), sobra, q(c / "vacia" / ".." / "salida.wav"), f);
         },
         "Dos salidas son el mismo archivo: ", usoPruebaLoop},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::FILE* consola = std::tmpfile();
        ASSERT_NE(consola, nullptr);
        EXPECT_EQ(caso.modo(consola), 2);
        const std::string dicho = leer(consola);
        std::fclose(consola);
        EXPECT_EQ(dicho.rfind(caso.motivo, 0), 0u) << dicho;
        EXPECT_NE(dicho.find(std::string(caso.uso) + "\n"), std::string::npos) << dicho;
        EXPECT_EQ(leer(a), "pista A");
        EXPECT_EQ(leer(b), "pista B");
        EXPECT_TRUE(fs::is_directory(carpeta));
        EXPECT_TRUE(fs::is_empty(carpeta));
        EXPECT_FALSE(fs::exists(sobra.toStdString()));
    }
}

} // namespace
} // namespace tarvela
