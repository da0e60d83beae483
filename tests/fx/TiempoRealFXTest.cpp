/*
 * Runs effects and their building blocks through long processing sessions while counting
 * allocations and blocking operations, and expects both counts to be zero. Sesion owns the audio
 * buffers and drives one effect at a time, feeding each output back as part of the next input. The
 * order in each test matters: objects are built first, the counter is reset, the marker lives only
 * around the processing, and the counts are checked after it has gone. Construction may therefore
 * allocate.
 */
#include "fx/CatalogoFX.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXAzar.h"
#include "fx/FXReverb.h"
#include "fx/FXSVF.h"
#include "fx/FXTranspositor.h"
#include "fx/utilidadesFX.h"

#include "audio/HiloRT.h"
#include "soporte/ContadorRT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::conteoRT;
using pruebas::reiniciarConteoRT;

// A slice effect that moves its head on every slice: back, held, reversed, and gated.
class TrozosInquietos : public EfectoTrozos {
public:
    TrozosInquietos() : EfectoTrozos(44100, {"Inquieto", "Extra", true, 3, true}) {}

protected:
    double tamTrozo() override { return 0.125; }
    // The four patterns have periods 5, 4, 3 and 2, so the same combination returns only after 60
    // slices. For k = 7 the jump is 2 * muestras, the speed 0.5, the gate 1 and vivo 0.3.
    void nuevoTrozo(int64_t k, double muestras) override {
        const double vel[] = {1, 0, -1, 0.5};
        cinta.saltar(muestras * static_cast<double>(fxMod(k, 5)), vel[fxMod(k, 4)]);
        gTrozo = fxMod(k, 3) == 2 ? 0.0f : 1.0f;
        vivo = fxMod(k, 2) * 0.3f;
    }
    float puerta(float x) override { return 1 - x; }
};

// Everything an owner may do to an effect, call after call, with the buffers it owns.
class Sesion {
public:
    // 8192 is the largest block correr asks for. llenar and procesar do not check n, so a longer
    // block needs longer buffers here.
    Sesion() : l_(8192), r_(8192) {}

    void correr(EfectoAudio& e) {
        llenar(8192);
        procesar(e, 512, 120); // off and asleep
        e.ponerActivo(true);
        e.ponerParametro(0.3f);
        e.ponerMezcla(0.8f);
        for (int k : {1, 7, 32, 33, 512, 8192, 100, 4096})
            procesar(e, k, 120);
        for (double bpm : {0.0, -5.0, double(NAN), double(INFINITY), 20.0, 400.0, 93.0})
            procesar(e, 777, bpm);
        for (int i = 0; i <= 20; ++i) {
            e.ponerParametro(static_cast<float>(i) / 20);
            procesar(e, 512, 128);
        }
        e.ponerParametro(1.7f);
        e.ponerMezcla(-0.2f);
        procesar(e, 2048, 128);
        e.ponerMezcla(1);
        llenar(8192);
        l_[100] = NAN; // a non-finite block clears the effect
        procesar(e, 512, 128);
        llenar(8192);
        beat_ -= 3.5; // a jump backwards, as a loop makes
        procesar(e, 8192, 128);
        e.reiniciar();
        procesar(e, 8192, 128);
        e.ponerActivo(false);
        for (int i = 0; i < 40; ++i)
            procesar(e, 8192, 128); // rings out and sleeps
        e.reiniciar();
        e.ponerActivo(true);
        procesar(e, 4096, 128);
    }

private:
    void llenar(int n) {
        for (int i = 0; i < n; ++i) {
            l_[i] = 0.5f * azar_.bip();
            r_[i] = 0.5f * azar_.bip();
        }
    }
    void procesar(EfectoAudio& e, int n, double bpm) {
        e.procesar(l_.data(), r_.data(), n, ContextoFX{44100, bpm, beat_, true});
        // The effect receives bpm as given, but the session's own beat falls back to 120 when it
        // is not finite and positive. Otherwise one NaN or infinite tempo would spoil beat_ for
        // every later call. At 120 bpm, 777 frames add about 0.035 beats.
        beat_ += n * (std::isfinite(bpm) && bpm > 0 ? bpm : 120) / (60 * 44100.0);
        for (int i = 0; i < n; ++i) { // keep the signal alive for the next call
            l_[i] = 0.5f * l_[i] + 0.25f * azar_.bip();
            r_[i] = 0.5f * r_[i] + 0.25f * azar_.bip();
        }
    }

    std::vector<float> l_, r_;
    FXAzar azar_;
    double beat_ = 0.2;
};

// No effect allocates or blocks on the render thread, from creation-time buffers alone.
TEST(TiempoRealFX, NingunEfectoAsignaNiBloquea) {
    std::vector<std::pair<std::string, std::unique_ptr<EfectoAudio>>> efectos;
    for (const TipoFX& t : CatalogoFX::todos())
        if (auto e = t.crear()) efectos.emplace_back(std::string(t.nombre()), std::move(e));
    efectos.emplace_back("trozos", std::make_unique<TrozosInquietos>());
    // Guards against a nearly empty catalogue, with which the loop below would pass without
    // testing much: one entry is the local slice effect, so at least five must come from the
    // catalogue.
    ASSERT_GE(efectos.size(), 6u);
    for (auto& [nombre, e] : efectos) {
        Sesion sesion;
        reiniciarConteoRT();
        {
            MarcaHiloRT marca;
            sesion.correr(*e);
        }
        const auto c = conteoRT();
        EXPECT_EQ(c.asignaciones, 0) << nombre;
        EXPECT_EQ(c.bloqueos, 0) << nombre;
    }
}

TEST(TiempoRealFX, BloquesSinAsignar) {
    FXReverb reverb(44100);
    FXTranspositor transpositor(44100);
    FXSVF filtro;
    FXAzar azar;
    float suma = 0;
    reiniciarConteoRT();
    {
        MarcaHiloRT marca;
        for (int i = 0; i < 44100; ++i) {
            const float x = azar.bip();
            // Retuned on every sample, from 200 to 5199 Hz, while the ratio below sweeps from 0.5
            // to 1.49, so changing settings is covered as well as steady processing.
            filtro.ajustar(200 + i % 5000, 0.7f, 44100);
            transpositor.razon = 0.5f + (i % 100) / 100.0f;
            const auto r = reverb.procesar(x, -x);
            const auto t = transpositor.procesar(r.l, r.r);
            suma += filtro.bp(t.l + t.r);
        }
        reverb.limpiar();
        transpositor.limpiar();
    }
    EXPECT_TRUE(std::isfinite(suma));
    EXPECT_EQ(conteoRT().asignaciones, 0);
    EXPECT_EQ(conteoRT().bloqueos, 0);
}

} // namespace
} // namespace tarvela
