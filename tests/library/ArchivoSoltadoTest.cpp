/*
 * Checks the reason given for refusing a dropped file or folder, and the wording of the notice
 * shown for it. The first test builds real files, folders, links, permissions and a pipe on disk,
 * then compares the reason for each with a table, where no value means usable. The second needs no
 * files, since the notices are made from a path, a reason and a count.
 */
#include "library/archivoSoltado.h"

#include "soporte/Medios.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

// Hands over the raw bytes of the path. Going through QString would lose names that are not valid
// UTF-8, which some cases depend on.
QByteArray bytes(const fs::path& p) {
    return QByteArray::fromStdString(p.native());
}

// Each kind of thing a user may drop, and why it cannot be used (none: it can).
TEST(ArchivoSoltado, MotivoDeCadaClase) {
    const fs::path dir = pruebas::carpetaTemporal("soltado");
    const fs::path bien =
        pruebas::generarMedio("soltado.wav", {{"-f", "lavfi", "-i", "sine=duration=0.5"}, {}});
    std::ofstream(dir / "notas.txt") << "hola";
    fs::create_directories(dir / "Vacía" / ".oculta");
    std::ofstream(dir / "Vacía" / "notas.txt") << "hola";
    // A playable file inside a hidden folder: if the search entered it, "Vacía" would wrongly
    // count as usable.
    fs::copy_file(bien, dir / "Vacía" / ".oculta" / "tema.wav");
    fs::create_directories(dir / "Discos" / "Uno");
    fs::copy_file(bien, dir / "Discos" / "Uno" / "tema.wav");
    fs::copy_file(bien, dir / "cortado.wav");
    // 20 bytes end inside the WAV header, before any sample.
    fs::resize_file(dir / "cortado.wav", 20);
    std::ofstream(dir / "falso.mp3") << "esto no es audio";
    fs::copy_file(bien, dir / "mal\xff.wav");
    fs::create_symlink(bien, dir / "enlace\xff.wav");
    fs::copy_file(bien, dir / "cerrado.wav");
    fs::permissions(dir / "cerrado.wav", fs::perms::none);
    // The folder is filled before it is closed, and its content is playable, so the permission is
    // the only reason left to refuse it.
    fs::create_directories(dir / "Cerrada" / "Uno");
    fs::copy_file(bien, dir / "Cerrada" / "Uno" / "tema.wav");
    fs::permissions(dir / "Cerrada", fs::perms::none);
    // A pipe with a media name: reading it would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((dir / "tubería.mp3").c_str(), 0644), 0);
    const bool raiz = ::geteuid() == 0; // root reads everything

    // `carpetas` says whether a folder is acceptable at all. When it is not, that reason comes
    // first: "Cerrada" is then refused as a folder, not for its permissions.
    const struct {
        fs::path ruta;
        bool carpetas;
        std::optional<QString> motivo;
    } casos[] = {
        {bien, true, std::nullopt},
        {dir / "Discos", true, std::nullopt},
        {dir / "Discos", false, u"es una carpeta"_s},
        {dir / "enlace\xff.wav", true, std::nullopt}, // a link is its target
        {dir / "notas.txt", true, u"no es audio ni video"_s},
        {dir / "Vacía", true, u"no tiene audio ni video"_s}, // hidden files are not looked at
        {dir / "cortado.wav", true, u"está dañado o incompleto"_s},
        {dir / "falso.mp3", true, u"está dañado o incompleto"_s},
        {dir / "ido.wav", true, u"ya no existe"_s},
        {dir / "mal\xff.wav", true, u"su nombre no es UTF-8 válido"_s},
        {dir / "tubería.mp3", true, u"no es audio ni video"_s},
        {dir / "cerrado.wav", true,
         raiz ? std::nullopt : std::optional(u"no hay permiso para leerlo"_s)},
        {dir / "Cerrada", true,
         raiz ? std::nullopt : std::optional(u"no hay permiso para leerla"_s)},
        {dir / "Cerrada", false, u"es una carpeta"_s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(motivoInservible(bytes(c.ruta), c.carpetas), c.motivo) << c.ruta;
    // Without these permissions a user other than root could not list or empty the folder later.
    // The closed file needs no such step, as deleting it depends on its parent folder.
    fs::permissions(dir / "Cerrada", fs::perms::owner_all);
}

TEST(ArchivoSoltado, Avisos) {
    // The byte that is not UTF-8 appears as the visible escape \xFF, and below a trailing slash
    // does not leave the name empty. The count in avisoVarios is of the other items: 0 adds
    // nothing, 1 has its own wording.
    EXPECT_EQ(avisoInservible("/m/mal\xff.wav", u"su nombre no es UTF-8 válido"_s),
              u"No se puede usar «mal\\xFF.wav»: su nombre no es UTF-8 válido"_s);
    EXPECT_EQ(avisoInservible("/m/Vacía/", u"no tiene audio ni video"_s),
              u"No se puede usar «Vacía»: no tiene audio ni video"_s);
    EXPECT_EQ(avisoVarios(u"A"_s, 0), u"A"_s);
    EXPECT_EQ(avisoVarios(u"A"_s, 1), u"A (y otro más)"_s);
    EXPECT_EQ(avisoVarios(u"A"_s, 3), u"A (y 3 más)"_s);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
