#include "sampler/SonidosSampler.h"
#include "soporte/Huella.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Both kits are synthesised once for the whole file.
const KitSampler& kit(int i) {
    static const KitSampler esenciales = SonidosSampler::preset(0);
    static const KitSampler bateria = SonidosSampler::preset(1);
    return i == 1 ? bateria : esenciales;
}

size_t frames(const SonidoSintetico& s) {
    return s.muestras.size() / 2;
}

float izq(const SonidoSintetico& s, size_t j) {
    return s.muestras[2 * j];
}
float der(const SonidoSintetico& s, size_t j) {
    return s.muestras[2 * j + 1];
}

bool esMono(const SonidoSintetico& s) {
    for (size_t j = 0; j < frames(s); ++j)
        if (izq(s, j) != der(s, j)) return false;
    return true;
}

// Largest magnitude over both channels, and the frame where it first occurs.
std::pair<float, size_t> pico(const SonidoSintetico& s) {
    float p = 0;
    size_t donde = 0;
    for (size_t i = 0; i < s.muestras.size(); ++i)
        if (std::fabs(s.muestras[i]) > p) {
            p = std::fabs(s.muestras[i]);
            donde = i / 2;
        }
    return {p, donde};
}

struct Esperado {
    const char* nombre;
    size_t frames;
    bool mono;
};

constexpr Esperado esenciales[] = {
    {"Air horn", 55125, false}, {"Siren", 114660, true},  {"Laser", 30869, false},
    {"Rewind", 66150, false},   {"Scratch", 44100, true}, {"Riser", 176400, false},
    {"Impact", 114660, false},  {"Bell", 154350, false},  {"Sweep down", 97020, false},
    {"Zap", 13230, true},       {"Boom", 110250, true},   {"Applause", 176400, false},
};
constexpr Esperado bateria[] = {
    {"Kick", 26460, true},   {"Snare", 15434, true},    {"Clap", 22050, false},
    {"Hi-hat", 5733, true},  {"Open hat", 30869, true}, {"Tom", 26460, true},
    {"Rim", 4410, true},     {"Crash", 123479, false},  {"808", 70560, true},
    {"Shaker", 9702, false}, {"Cowbell", 19845, true},  {"Snap", 6615, true},
};

void comprobarKit(const KitSampler& k, const char* nombre, const Esperado (&tabla)[12]) {
    EXPECT_EQ(k.nombre, nombre);
    ASSERT_EQ(k.sonidos.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const SonidoSintetico& s = k.sonidos[i];
        const Esperado& e = tabla[i];
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(s.nombre, e.nombre);
        ASSERT_EQ(s.muestras.size(), 2 * e.frames);
        EXPECT_EQ(esMono(s), e.mono);
        // Normalised to 0.89125 with the peak before the fade; the last frame is silent.
        const auto [p, donde] = pico(s);
        EXPECT_LT(donde, e.frames - 176);
        EXPECT_FLOAT_EQ(p, 0.89125f);
        EXPECT_EQ(izq(s, e.frames - 1), 0.0f);
        EXPECT_EQ(der(s, e.frames - 1), 0.0f);
        for (float x : s.muestras)
            ASSERT_TRUE(std::isfinite(x));
    }
}

TEST(SonidosSampler, KitEsencialesNombresLongitudesPicosYFinal) {
    comprobarKit(kit(0), "Esenciales", esenciales);
}

TEST(SonidosSampler, KitBateriaNombresLongitudesPicosYFinal) {
    comprobarKit(kit(1), "Batería", bateria);
}

TEST(SonidosSampler, TotalDeFramesDeLosDosKits) {
    const auto total = [](const KitSampler& k) {
        size_t n = 0;
        for (const auto& s : k.sonidos)
            n += frames(s);
        return n;
    };
    EXPECT_EQ(total(kit(1)), 361617u);
    EXPECT_EQ(total(kit(0)) + total(kit(1)), 1514831u);
}

// Fingerprints of every sample's bits, recorded once: any change to how a sound is computed
// that moves a single sample fails here, however small. The values hold for x86-64 with the
// libm of this system's packages.
TEST(SonidosSampler, HuellaDeCadaSonido) {
    struct Caso {
        int kit;
        size_t pad;
        uint64_t huella;
    };
    constexpr Caso casos[] = {
        {0, 0, 0xfb1d085ab92c3a4aULL},  // Air horn
        {0, 1, 0x8fff3ed3e9c75e3bULL},  // Siren
        {0, 2, 0x74e7f0da10d88651ULL},  // Laser
        {0, 3, 0x4489f6549210f7faULL},  // Rewind
        {0, 4, 0xc11eda2d250873c4ULL},  // Scratch
        {0, 5, 0x7a96921a20eda838ULL},  // Riser
        {0, 6, 0x044185232cb91278ULL},  // Impact
        {0, 7, 0x62e0808d395cbb21ULL},  // Bell
        {0, 8, 0x0ec6ee46a7523531ULL},  // Sweep down
        {0, 9, 0x15029b25c47f0e94ULL},  // Zap
        {0, 10, 0x23b0fcba87f8bce1ULL}, // Boom
        {0, 11, 0xdaca22c24c6667c1ULL}, // Applause
        {1, 0, 0x044dae56767282c3ULL},  // Kick
        {1, 1, 0xbb145e8f600c6a39ULL},  // Snare
        {1, 2, 0xdc4c5dbecc9bbbe0ULL},  // Clap
        {1, 3, 0xd7ebd48096efb803ULL},  // Hi-hat
        {1, 4, 0x4ebeb9ce05860834ULL},  // Open hat
        {1, 5, 0x02743142385e202bULL},  // Tom
        {1, 6, 0xc5b66dd8fce2d303ULL},  // Rim
        {1, 7, 0x2750b163ac2afc05ULL},  // Crash
        {1, 8, 0x74ec58c341f52136ULL},  // 808
        {1, 9, 0x5114bed9fafa1d63ULL},  // Shaker
        {1, 10, 0xabfa3af35a662f22ULL}, // Cowbell
        {1, 11, 0xcaed5c9974bba3a6ULL}, // Snap
    };
    for (const Caso& c : casos) {
        const SonidoSintetico& s = kit(c.kit).sonidos[c.pad];
        pruebas::Huella h;
        h << s.muestras;
        EXPECT_EQ(h.valor(), c.huella) << s.nombre;
    }
}

TEST(SonidosSampler, CadaLlamadaDaLasMismasMuestras) {
    EXPECT_TRUE(SonidosSampler::preset(1) == kit(1));
    EXPECT_TRUE(SonidosSampler::preset(0) == kit(0));
}

TEST(SonidosSampler, CualquierIndiceSalvoUnoEsEsenciales) {
    for (int i : {2, -1})
        EXPECT_EQ(SonidosSampler::preset(i).nombre, "Esenciales") << i;
}

// Largest magnitude over frames [desde, hasta) of both channels.
float picoEntre(const SonidoSintetico& s, double desde, double hasta) {
    float p = 0;
    for (size_t j = size_t(desde * 44100); j < size_t(hasta * 44100) && j < frames(s); ++j)
        p = std::max({p, std::fabs(izq(s, j)), std::fabs(der(s, j))});
    return p;
}

TEST(SonidosSampler, LaBocinaCallaEntreToquesYAlFinal) {
    const SonidoSintetico& bocina = kit(0).sonidos[0];
    // Only the filters' last ringing remains where the blasts are off.
    EXPECT_LT(picoEntre(bocina, 0.362, 0.37), 0.01f);
    EXPECT_LT(picoEntre(bocina, 1.242, 1.25), 0.01f);
    // Each blast begins from zero level.
    EXPECT_LT(picoEntre(bocina, 0.0, 0.001), 0.05f);
    EXPECT_GT(picoEntre(bocina, 0.05, 0.15), 0.5f);
    EXPECT_GT(picoEntre(bocina, 0.2, 0.3), 0.5f);
    EXPECT_GT(picoEntre(bocina, 0.5, 1.1), 0.5f);
}

// The first frame from which the two channels differ.
size_t primeraDiferencia(const SonidoSintetico& s) {
    size_t j = 0;
    while (j < frames(s) && izq(s, j) == der(s, j))
        ++j;
    return j;
}

TEST(SonidosSampler, EcosDelLaserYRetardoDeLaCampana) {
    // The laser's channels share their source and filter; only the echoes part them, the
    // left one first. Its first frame is silent, so the left echo is heard from 3,308 on.
    const SonidoSintetico& laser = kit(0).sonidos[2];
    EXPECT_EQ(primeraDiferencia(laser), 3308u);
    // The bell's right channel mixes in the left from 40 frames back, from frame 41 on; the
    // first frames are silent-ish but exact copies.
    const SonidoSintetico& campana = kit(0).sonidos[7];
    EXPECT_EQ(primeraDiferencia(campana), 41u);
}

TEST(SonidosSampler, AcabadoNormalizaFundeYCortaAlMasCorto) {
    // 300 frames of 0.5 on the left and -0.25 on the right, the right one longer.
    const std::vector<float> l(300, 0.5f), r(310, -0.25f);
    const SonidoSintetico s = SonidosSampler::s("x", l, r);
    EXPECT_EQ(s.nombre, "x");
    ASSERT_EQ(frames(s), 300u);
    const double g = 0.89125 / 0.5;
    struct Caso {
        size_t j;
        double ganancia;
    } casos[] = {{0, g}, {123, g}, {124, g * 175 / 176}, {200, g * 99 / 176}, {299, 0}};
    for (const Caso& c : casos) {
        EXPECT_EQ(izq(s, c.j), static_cast<float>(0.5f * c.ganancia)) << c.j;
        EXPECT_EQ(der(s, c.j), static_cast<float>(-0.25f * c.ganancia)) << c.j;
    }
    // Shorter than the fade: the whole sound fades.
    const SonidoSintetico corto =
        SonidosSampler::s("c", std::vector<float>(3, 1.0f), std::vector<float>(3, 1.0f));
    EXPECT_EQ(corto.muestras, (std::vector<float>{float(0.89125 * 2 / 3), float(0.89125 * 2 / 3),
                                                  float(0.89125 / 3), float(0.89125 / 3), 0, 0}));
    // Silence is not blown up, and an empty pair gives no samples.
    const SonidoSintetico silencio =
        SonidosSampler::s("0", std::vector<float>(200, 0.0f), std::vector<float>(200, 0.0f));
    EXPECT_EQ(pico(silencio).first, 0.0f);
    EXPECT_TRUE(SonidosSampler::s("v", {}, std::vector<float>(5, 1.0f)).muestras.empty());
}

} // namespace
} // namespace tarvela
