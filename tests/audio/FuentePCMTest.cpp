#include "audio/FuentePCM.h"
#include "audio/Fallo.h"
#include "audio/HiloRT.h"
#include "audio/Rutas.h"
#include "soporte/ContadorRT.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace tarvela {
namespace {

namespace fs = std::filesystem;

std::string mensajeDe(const fs::path& fuente) {
    try {
        FuentePCM::abrir(fuente);
    } catch (const Fallo& f) {
        return f.mensaje();
    }
    return "(sin fallo)";
}

void escribirBytes(const fs::path& p, const void* datos, size_t n) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(datos), static_cast<std::streamsize>(n));
}

// A source file whose cache entry is written by hand, as if it had been decoded.
fs::path fuenteConCache(const std::vector<int16_t>& muestras, size_t bytes = SIZE_MAX) {
    const fs::path fuente = pruebas::carpetaTemporal("fuente") / "tema.mp3";
    escribirBytes(fuente, "x", 1);
    const fs::path cache = Rutas::cache() / (Rutas::clave(fuente) + ".pcm");
    escribirBytes(cache, muestras.data(), std::min(bytes, muestras.size() * sizeof(int16_t)));
    return fuente;
}

// Every test starts from an empty caches folder.
class FuentePCMTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(Rutas::cache())) fs::remove_all(e.path());
    }
};

TEST_F(FuentePCMTest, LeeLaCacheEscritaYSusMedidas) {
    std::vector<int16_t> m(441000 / 2, 0);
    m[0] = -32768;
    m[1] = 32767;
    const auto f = FuentePCM::abrir(fuenteConCache(m));
    EXPECT_EQ(f->frames(), 110250);
    EXPECT_EQ(f->bytes(), 441000u);
    EXPECT_DOUBLE_EQ(f->duracion(), 2.5);
    EXPECT_EQ(f->base(), static_cast<const void*>(f->datos()));
    EXPECT_EQ(f->datos()[1], 32767);
    float l, r;
    f->muestra(0, l, r);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(r, 32767.0f / 32768.0f);
    EXPECT_EQ(f->url().extension(), ".pcm");

    // A trailing partial frame is not a frame.
    const auto g = FuentePCM::abrir(fuenteConCache({1, 2, 3, 4, 5}, 10));
    EXPECT_EQ(g->frames(), 2);
}

TEST_F(FuentePCMTest, MuestraPorPosicionFraccionaria) {
    // Left: a ramp, which the 4-point interpolation reproduces exactly. Right: one
    // step, whose interpolated value is exact in binary.
    const std::vector<int16_t> m = {0,    0, 1000, 0, 2000, 0,     3000, 16384,
                                    4000, 0, 5000, 0, 6000, 32767, 7000, -32768};
    const auto f = FuentePCM::abrir(fuenteConCache(m));
    ASSERT_EQ(f->frames(), 8);
    constexpr float u = 1.0f / 32768.0f;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double pos;
        float l, r;
    } casos[] = {
        {-0.5, 0, 0},
        {-1e30, 0, 0},
        {0.5, 0, 0}, // frame 0, never interpolated
        {1.0, 1000 * u, 0},
        {1.25, 1250 * u, -384 * u},
        {1.5, 1500 * u, -1024 * u},
        {2.5, 2500 * u, 9216 * u},
        {5.0, 5000 * u, 0},
        {6.5, 6000 * u, 32767 * u}, // within the last two frames: no interpolation
        {7.0, 7000 * u, -1.0f},
        {7.9, 7000 * u, -1.0f},
        {8.0, 0, 0},
        {1e30, 0, 0},
        {inf, 0, 0},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : casos) {
        float l = 9, r = 9;
        f->muestra(c.pos, l, r);
        EXPECT_EQ(l, c.l) << c.pos;
        EXPECT_EQ(r, c.r) << c.pos;
    }
}

TEST_F(FuentePCMTest, MuestraNoAsignaNiBloquea) {
    const auto f = FuentePCM::abrir(fuenteConCache(std::vector<int16_t>(2000, 7)));
    float suma = 0;
    pruebas::reiniciarConteoRT();
    {
        MarcaHiloRT rt;
        for (double p = -2; p < 1100; p += 0.37) {
            float l, r;
            f->muestra(p, l, r);
            suma += l + r;
        }
    }
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
    EXPECT_GT(suma, 0);
}

TEST_F(FuentePCMTest, CacheDeMenosDeUnFrameNoTieneAudio) {
    for (size_t n : {1, 2, 3}) {
        const fs::path fuente = fuenteConCache({1, 2}, n);
        EXPECT_EQ(mensajeDe(fuente), "El archivo no tiene audio") << n;
        EXPECT_EQ(mensajeDe(fuente), "El archivo no tiene audio") << n;
        // It stays: the cache never deletes what it did not decode just now.
        EXPECT_EQ(fs::file_size(Rutas::cache() / (Rutas::clave(fuente) + ".pcm")), n);
    }
}

TEST_F(FuentePCMTest, ArchivoInexistente) {
    const fs::path falta = pruebas::carpetaTemporal("falta") / "no.mp3";
    EXPECT_EQ(mensajeDe(falta), "No se encuentra el archivo");
    EXPECT_TRUE(fs::is_empty(Rutas::cache()));
}

TEST_F(FuentePCMTest, AbrirAnotaElAcceso) {
    const fs::path fuente = fuenteConCache({1, 2, 3, 4});
    const fs::path cache = Rutas::cache() / (Rutas::clave(fuente) + ".pcm");
    const timespec viejo[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, cache.c_str(), viejo, 0), 0);
    FuentePCM::abrir(fuente);
    struct stat st {};
    ASSERT_EQ(::stat(cache.c_str(), &st), 0);
    EXPECT_GT(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000); // only the access is recorded
}

TEST_F(FuentePCMTest, LimpiarCacheBorraLoMenosUsadoPrimero) {
    const fs::path c = Rutas::cache();
    struct Archivo {
        const char* nombre;
        size_t bytes;
        time_t acceso;
    };
    constexpr Archivo archivos[] = {
        {"b.pcm", 400, 3000}, {"a.pcm", 100, 1000}, {"c.pcm", 300, 2000},
        {"d.pcm", 200, 4000}, {"x.tmp", 5000, 1},   {"y.txt", 5000, 1},
    };
    const struct {
        int64_t limite;
        std::vector<std::string> quedan;
    } casos[] = {
        {5000, {"a.pcm", "b.pcm", "c.pcm", "d.pcm"}},
        {1000, {"a.pcm", "b.pcm", "c.pcm", "d.pcm"}}, // exactly at the limit
        {999, {"b.pcm", "c.pcm", "d.pcm"}},
        {601, {"b.pcm", "d.pcm"}},
        {600, {"b.pcm", "d.pcm"}},
        {599, {"d.pcm"}},
        {0, {}},
    };
    for (const auto& caso : casos) {
        for (const auto& a : archivos) {
            const std::string relleno(a.bytes, 'z');
            escribirBytes(c / a.nombre, relleno.data(), relleno.size());
            const timespec t[2] = {{a.acceso, 0}, {a.acceso, 0}};
            ::utimensat(AT_FDCWD, (c / a.nombre).c_str(), t, 0);
        }
        FuentePCM::limpiarCache(caso.limite);
        std::vector<std::string> quedan;
        for (const auto& e : fs::directory_iterator(c))
            if (e.path().extension() == ".pcm") quedan.push_back(e.path().filename());
        std::sort(quedan.begin(), quedan.end());
        EXPECT_EQ(quedan, caso.quedan) << caso.limite;
        EXPECT_TRUE(fs::exists(c / "x.tmp"));
        EXPECT_TRUE(fs::exists(c / "y.txt"));
    }
}

} // namespace
} // namespace tarvela
