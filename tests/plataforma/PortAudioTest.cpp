#include "plataforma/PortAudio.h"
#include "plataforma/Prioridad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace tarvela {
namespace {

// An output on ALSA's null device (declared in the test's own home, read when PortAudio
// starts in this process): its callback thread runs in real time wherever the process may
// raise its threads; elsewhere it plays all the same. The host raises the thread just after
// starting it, so a first block may run before that (on a busy machine): then the callback
// hands its thread to the real-time helper, and a later block runs in real time.
TEST(PortAudio, LaLlamadaDeSalidaCorreEnTiempoReal) {
    std::ofstream(std::filesystem::path(std::getenv("HOME")) / ".asoundrc")
        << "pcm.!default { type null }\n";
    const bool permitido = [] {
        bool r = false;
        std::thread([&r] { r = TiempoReal::mediosSistema().propio(0, prioridadAudio); }).join();
        return r;
    }();
    std::promise<void> primera, enTiempoReal;
    int llamadas = 0;
    bool visto = false;
    auto f = proveedorSistema().abrirSalida(-1, [&](float* l, float* r, int n) {
        std::fill(l, l + n, 0.0f);
        std::fill(r, r + n, 0.0f);
        if (llamadas++ == 0) primera.set_value();
        if (!visto && esTiempoReal()) {
            visto = true;
            enTiempoReal.set_value();
        }
    });
    f->iniciar();
    primera.get_future().get();
    // The bound only keeps a broken build from hanging; a working one is done at once.
    if (permitido) {
        EXPECT_EQ(enTiempoReal.get_future().wait_for(std::chrono::seconds(60)),
                  std::future_status::ready);
    }
    f->detener();
}

} // namespace
} // namespace tarvela
