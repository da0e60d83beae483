/*
 * Checks how the self-test modes judge their output paths before any work starts. The first test
 * builds a folder with two tracks, a link, an empty folder and one closed to writing, runs the
 * modes with one bad output at a time, and looks at the status, the message and the state of the
 * folder. The second calls the shared check directly and maps the recording's extension to a
 * format. Messages go to a temporary stream that is read back.
 */
#include "selftest/PruebaLoop.h"
#include "selftest/PruebaSync.h"

#include "selftest/Arnes.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", so a track that was removed also fails the comparison
// with its old content.
std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Rewinds first, since the position is at the end after writing. The character is kept in an int
// so that EOF stays distinct from a 0xFF byte.
std::string leer(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += char(c);
    return s;
}

// An output that is one of the tracks would be replaced by the recording, an existing folder
// would be removed, a log written into the recording's file would spoil both, an output whose
// folder is missing or closed would be lost after the whole run, and one named for another
// format would hold what its name does not say: the modes refuse them before anything runs,
// with the reason and the usage line and status 2, and leave everything as it was.
TEST(SalidasModos, LasSalidasMalasSeRechazanAntesDeEmpezar) {
    const fs::path c = pruebas::carpetaTemporal("salidas");
    const fs::path a = c / "a.wav", b = c / "b.wav", carpeta = c / "vacia", enlace = c / "enlace";
    // The tracks are plain text, not audio. A mode that tried to open them before checking its
    // outputs would give another reason than the one expected. The temporary streams close at the
    // end of their statements, so the content is on disk before the cases run.
    std::ofstream(a) << "pista A";
    std::ofstream(b) << "pista B";
    fs::create_directory(carpeta);
    // A second name for track A: the modes have to compare the files behind the paths, not the
    // path texts.
    fs::create_symlink(a, enlace);
    // A folder where nothing can be written (for the superuser too: the kernel's own).
    const fs::path cerrada = geteuid() == 0 ? fs::path("/proc") : c / "cerrada";
    if (geteuid() != 0) {
        fs::create_directory(cerrada);
        // Read and execute stay, so the folder can still be found and entered, and only writing is
        // refused.
        fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
    }
    const auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };
    // Two outputs that are acceptable and do not exist yet. They fill the other argument of a loop
    // case, so that a single path is at fault.
    const QString sobra = q(c / "salida.wav"), registro = q(c / "registro.txt");
    const QString sinCarpeta = q(c / "no-existe" / "salida.wav");
    const QString enCerrada = q(cerrada / "salida.wav");

    struct Caso {
        const char* nombre;
        std::function<int(std::FILE*)> modo;
        const char* motivo;
        const char* uso;
    };
    // pruebaSync takes track A, track B, the output and the console; pruebaLoop takes the track,
    // the recording, the log and the console. The lambdas capture the paths by reference and run
    // in the loop below, while those are still in scope.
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
             // Neither path exists yet, so the two must be recognised as one file without a file
             // to look at: "vacia/.." leads back to the same folder.
             return pruebaLoop(q(a), sobra, q(c / "vacia" / ".." / "salida.wav"), f);
         },
         "Dos salidas son el mismo archivo: ", usoPruebaLoop},
        {"sync en una carpeta que no existe",
         [&](std::FILE* f) { return pruebaSync(q(a), q(b), sinCarpeta, f); },
         "No existe la carpeta de la salida: ", usoPruebaSync},
        {"sync en una carpeta cerrada",
         [&](std::FILE* f) { return pruebaSync(q(a), q(b), enCerrada, f); },
         "No se puede escribir en la carpeta de la salida: ", usoPruebaSync},
        {"sync en MP3", [&](std::FILE* f) { return pruebaSync(q(a), q(b), q(c / "s.mp3"), f); },
         "La grabación debe terminar en .wav o .m4a: ", usoPruebaSync},
        {"sync sin extensión",
         [&](std::FILE* f) { return pruebaSync(q(a), q(b), q(c / "salida"), f); },
         "La grabación debe terminar en .wav o .m4a: ", usoPruebaSync},
        {"loop en una carpeta que no existe",
         [&](std::FILE* f) { return pruebaLoop(q(a), sinCarpeta, registro, f); },
         "No existe la carpeta de la salida: ", usoPruebaLoop},
        {"registro en una carpeta que no existe",
         [&](std::FILE* f) { return pruebaLoop(q(a), sobra, q(c / "no-existe" / "r.txt"), f); },
         "No existe la carpeta de la salida: ", usoPruebaLoop},
        {"registro en una carpeta cerrada",
         [&](std::FILE* f) { return pruebaLoop(q(a), sobra, q(cerrada / "r.txt"), f); },
         "No se puede escribir en la carpeta de la salida: ", usoPruebaLoop},
        {"loop en un registro de texto",
         [&](std::FILE* f) { return pruebaLoop(q(a), q(c / "loop.txt"), registro, f); },
         "La grabación debe terminar en .wav o .m4a: ", usoPruebaLoop},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::FILE* consola = std::tmpfile();
        ASSERT_NE(consola, nullptr);
        // A refusal returns 2, the status of wrong usage.
        EXPECT_EQ(caso.modo(consola), 2);
        const std::string dicho = leer(consola);
        std::fclose(consola);
        // Searching backwards from position 0 can only match at the start, so the reason has to be
        // the first thing said.
        EXPECT_EQ(dicho.rfind(caso.motivo, 0), 0u) << dicho;
        EXPECT_NE(dicho.find(std::string(caso.uso) + "\n"), std::string::npos) << dicho;
        // Checked after each case, as the folder is shared by all of them and damage from one
        // would spoil the next.
        EXPECT_EQ(leer(a), "pista A");
        EXPECT_EQ(leer(b), "pista B");
        EXPECT_TRUE(fs::is_directory(carpeta));
        EXPECT_TRUE(fs::is_empty(carpeta));
        // Nothing written, nothing left of asking whether the folder can be written.
        std::vector<std::string> hay;
        for (const auto& e : fs::directory_iterator(c))
            hay.push_back(e.path().filename().string());
        // A directory iterator gives its entries in no set order, so they are sorted before the
        // comparison.
        std::sort(hay.begin(), hay.end());
        std::vector<std::string> habia{"a.wav", "b.wav", "enlace", "vacia"};
        // Index 2 falls between "b.wav" and "enlace", which keeps the expected list sorted. For
        // the superuser the closed folder is /proc, outside this one, and is not listed.
        if (geteuid() != 0) habia.insert(habia.begin() + 2, "cerrada");
        EXPECT_EQ(hay, habia);
    }
}

// The recording's format follows the extension of its output, in any case.
TEST(SalidasModos, LaExtensionEligeElFormato) {
    const fs::path c = pruebas::carpetaTemporal("formatos");
    const auto q = [&](const char* nombre) {
        return QString::fromStdString((c / nombre).string());
    };
    struct Caso {
        const char* salida;
        std::optional<Grabadora::Formato> formato;
    };
    // Only the last extension counts, so "mezcla.wav.txt" is refused although it contains ".wav".
    const Caso casos[] = {
        {"mezcla.wav", Grabadora::Formato::wav},
        {"MEZCLA.WAV", Grabadora::Formato::wav},
        {"mezcla.m4a", Grabadora::Formato::aac},
        {"mezcla.M4a", Grabadora::Formato::aac},
        {"mezcla.mp3", std::nullopt},
        {"mezcla.wav.txt", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.salida);
        std::FILE* consola = std::tmpfile();
        ASSERT_NE(consola, nullptr);
        // The recording goes first and the log second: "registro.txt" is accepted there, so the
        // extension rule applies to the first output alone. The track is not on disk either, and
        // that does not prevent an answer.
        EXPECT_EQ(
            formatoDeSalidas({q(caso.salida), q("registro.txt")}, {q("pista.wav")}, "Uso", consola),
            caso.formato);
        // The console stays silent when a format is returned and gets a message when there is
        // none.
        EXPECT_EQ(leer(consola).empty(), caso.formato.has_value());
        std::fclose(consola);
    }
    // Asking for the format creates no output and leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(c));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
