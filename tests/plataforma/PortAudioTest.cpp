#include "plataforma/PortAudio.h"
#include "plataforma/Prioridad.h"
#include "soporte/AudioPrueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// An output on ALSA's null device (declared in the test's own home, read when PortAudio
// starts in this process), which takes frames as fast as they come: no sound card, and a
// callback that never waits. Where the process may raise its threads, the callback starts
// in real time (the host raises it, or the real-time helper after its first block); within
// its first window of audio it is found running away, goes on at normal priority and at
// the pace of the clock, and that is said once on standard error. On one core, too: the
// test thread must get to stop it.
TEST(PortAudio, UnDispositivoQueNoEsperaSigueAPrioridadNormalYLoDiceUnaVez) {
    std::ofstream(std::filesystem::path(std::getenv("HOME")) / ".asoundrc")
        << "pcm.!default { type null }\n";
    const bool permitido = [] {
        bool r = false;
        std::thread([&r] { r = TiempoReal::mediosSistema().propio(0, prioridadAudio); }).join();
        return r;
    }();
    testing::internal::CaptureStderr();
    std::atomic<bool> algunaEnTiempoReal{false};
    std::atomic<int> normalesSeguidas{0};
    auto f = proveedorSistema().abrirSalida(-1, [&](float* l, float* r, int n) {
        std::fill(l, l + n, 0.0f);
        std::fill(r, r + n, 0.0f);
        if (esTiempoReal()) {
            algunaEnTiempoReal = true;
            normalesSeguidas = 0;
        } else {
            ++normalesSeguidas;
        }
    });
    f->iniciar();
    const bool visto = pruebas::girarHasta(
        [&] { return (!permitido || algunaEnTiempoReal) && normalesSeguidas >= 50; });
    f->detener();
    f.reset();
    const std::string dicho = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(visto);
    const std::string frase = "toma el audio mucho más rápido que el tiempo real";
    const auto primera = dicho.find(frase);
    EXPECT_NE(primera, std::string::npos) << dicho;
    if (primera != std::string::npos) {
        EXPECT_EQ(dicho.find(frase, primera + 1), std::string::npos) << dicho;
    }
}

} // namespace
} // namespace tarvela
