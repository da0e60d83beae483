#include "plataforma/FlujoSilencioso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using Instante = RelojFlujo::Instante;
using Duracion = Instante::duration;

// A clock that moves only when the stream sleeps: each sleep ends at its deadline, plus
// whatever lateness the test gives that sleep. It records the deadlines, and after `limite`
// of them it holds the stream until soltar().
class RelojGuiado {
public:
    explicit RelojGuiado(size_t limite) : limite_(limite) {}

    RelojFlujo reloj() {
        return {[this] {
                    std::lock_guard g(m_);
                    return ahora_;
                },
                [this](Instante t) { dormir(t); }};
    }

    // The sleep number i (from 0) ends `retraso` after its deadline.
    void retrasar(size_t i, Duracion retraso) { retrasos_[i] = retraso; }

    // The first `limite` deadlines, once the stream has reached them.
    std::vector<Instante> plazos() {
        std::unique_lock l(m_);
        EXPECT_TRUE(
            cv_.wait_for(l, std::chrono::seconds(60), [&] { return plazos_.size() >= limite_; }));
        return {plazos_.begin(),
                plazos_.begin() + std::ptrdiff_t(std::min(limite_, plazos_.size()))};
    }

    void soltar() {
        std::lock_guard g(m_);
        suelto_ = true;
        cv_.notify_all();
    }

    static constexpr Instante origen{std::chrono::hours(1)};

private:
    void dormir(Instante t) {
        std::unique_lock l(m_);
        const auto it = retrasos_.find(plazos_.size());
        ahora_ = std::max(ahora_, t) + (it != retrasos_.end() ? it->second : Duracion{});
        plazos_.push_back(t);
        cv_.notify_all();
        cv_.wait(l, [&] { return suelto_ || plazos_.size() < limite_; });
    }

    const size_t limite_;
    std::mutex m_;
    std::condition_variable cv_;
    Instante ahora_ = origen;
    std::map<size_t, Duracion> retrasos_;
    std::vector<Instante> plazos_;
    bool suelto_ = false;
};

// The silent output stands in for a sound card: its pace is the engine's clock. Blocks of
// 512 frames fall due every 512/44100 s from one origin, so the pace does not drift; a
// late block is caught up, a long stall is not made up in a burst.
TEST(FlujoSilencioso, RindeBloquesDe512AlPasoDelReloj) {
    TiempoReal normal({[](pid_t, int) { return false; }, [](pid_t, int) { return false; },
                       [](const std::string&) {}});
    constexpr size_t limite = 20;
    RelojGuiado guia(limite);
    const Duracion periodo = std::chrono::duration_cast<Duracion>(
        std::chrono::duration<double>(double(FlujoSilencioso::bloque) / 44100.0));
    guia.retrasar(3, 3 * periodo);   // late, within reach: the grid holds
    guia.retrasar(10, 20 * periodo); // a stall: the grid starts again from there

    std::atomic<int> otroTamano{0};
    FlujoSilencioso f(
        [&](float* l, float* r, int n) {
            if (n != FlujoSilencioso::bloque) ++otroTamano;
            l[0] = r[0] = 0;
        },
        normal, guia.reloj());
    EXPECT_FALSE(f.activo());
    EXPECT_DOUBLE_EQ(f.latencia(), 512.0 / 44100.0);
    f.iniciar();
    EXPECT_TRUE(f.activo());
    const std::vector<Instante> plazos = guia.plazos();
    // Held in the last sleep: every block so far, and one more right after the stall.
    EXPECT_EQ(f.cuadros(), int64_t(limite + 1) * FlujoSilencioso::bloque);
    guia.soltar();
    f.detener();
    EXPECT_FALSE(f.activo());
    EXPECT_FALSE(f.perdido());
    EXPECT_EQ(otroTamano.load(), 0);

    ASSERT_EQ(plazos.size(), limite);
    const Instante o = RelojGuiado::origen;
    for (size_t i = 0; i <= 10; ++i)
        EXPECT_EQ(plazos[i], o + int64_t(i + 1) * periodo) << i;
    // Sleep 10 ended at its deadline (11 periods) plus 20: the next block is rendered at once
    // and the one after it falls due a period later.
    for (size_t i = 11; i < limite; ++i)
        EXPECT_EQ(plazos[i], o + int64_t(31 + i - 10) * periodo) << i;
}

} // namespace
} // namespace tarvela
