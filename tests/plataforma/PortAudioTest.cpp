#include "plataforma/PortAudio.h"
#include "plataforma/Prioridad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace tarvela {
namespace {

// An output on ALSA's null device (declared in the test's own home, read when PortAudio
// starts in this process): its callback thread is real-time from the first block wherever
// the process may raise its threads; elsewhere it plays all the same.
TEST(PortAudio, LaLlamadaDeSalidaCorreEnTiempoReal) {
    std::ofstream(std::filesystem::path(std::getenv("HOME")) / ".asoundrc")
        << "pcm.!default { type null }\n";
    const bool permitido = [] {
        bool r = false;
        std::thread([&r] { r = TiempoReal::mediosSistema().propio(0, prioridadAudio); }).join();
        return r;
    }();
    std::promise<bool> primera;
    int llamadas = 0;
    auto f = proveedorSistema().abrirSalida(-1, [&](float* l, float* r, int n) {
        std::fill(l, l + n, 0.0f);
        std::fill(r, r + n, 0.0f);
        if (llamadas++ == 0) primera.set_value(esTiempoReal());
    });
    f->iniciar();
    EXPECT_EQ(primera.get_future().get(), permitido);
    f->detener();
}

} // namespace
} // namespace tarvela
