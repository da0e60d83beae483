// Every test process runs in a temporary home of its own: data, caches, settings and
// music folders all live inside it and are removed at the end, so that tests never touch
// the user's files and can run in parallel.

#include "soporte/ControladoresGL.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path prepararEntorno() {
    char plantilla[] = "/tmp/tarvela-prueba-XXXXXX";
    const char* base = mkdtemp(plantilla);
    if (!base) std::abort();
    const std::filesystem::path raiz(base);
    const auto poner = [](const char* var, const std::filesystem::path& p) {
        std::filesystem::create_directories(p);
        setenv(var, p.c_str(), 1);
    };
    poner("HOME", raiz / "casa");
    poner("XDG_DATA_HOME", raiz / "casa/.local/share");
    poner("XDG_CACHE_HOME", raiz / "casa/.cache");
    poner("XDG_CONFIG_HOME", raiz / "casa/.config");
    poner("XDG_RUNTIME_DIR", raiz / "run");
    std::filesystem::permissions(raiz / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("TARVDJ_DATOS", (raiz / "datos").c_str(), 1);
    setenv("TZ", "UTC", 1);
    // Off screen, whatever display the shell has; the programs run under Xvfb (whose CTest
    // entries set TARVELA_XVFB) keep the display they were given.
    if (!std::getenv("TARVELA_XVFB")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return raiz;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path raiz = prepararEntorno();
    int codigo = 0;
    {
        // A widget application: the interface's tests draw widgets. The video views' GL
        // contexts share one family, as in the program.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        codigo = RUN_ALL_TESTS();
        tarvela::pruebas::retenerControladoresGL();
    }
    std::error_code ec;
    std::filesystem::remove_all(raiz, ec);
    return codigo;
}
