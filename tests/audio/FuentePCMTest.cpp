/*
 * Checks that opening an audio file yields 16-bit stereo samples at 44100 Hz read from a cache
 * entry, and that an opening that fails reports the right message and kind. The source path
 * becomes a key, the key names a .pcm file in the cache folder, and that file is used if present
 * or written by decoding if not. The first group of tests plants the .pcm by hand, so samples are
 * known and nothing is decoded; the second generates real media and compares the result with
 * ffmpeg's. They share the cache folder, which is emptied before each test, so two tests using the
 * same folder at once would delete each other's entries.
 */
#include "audio/FuentePCM.h"
#include "audio/Fallo.h"
#include "audio/HiloRT.h"
#include "audio/Rutas.h"
#include "plataforma/DecodificadorMedios.h"
#include "soporte/ContadorRT.h"
#include "soporte/Medios.h"
#include "soporte/SinSombra.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// The failure of opening the source, as the user reads it and as callers tell it apart.
struct FalloDicho {
    // Stays in place when the opening succeeds, so an unexpected success shows up as a mismatched
    // message instead of an empty one.
    std::string mensaje = "(sin fallo)";
    TipoFallo tipo = TipoFallo::otro;
};

// Opens the source only for its failure and drops the result. Only Fallo is caught: another
// exception type leaves the function and fails the test that called it.
FalloDicho falloDe(const fs::path& fuente) {
    try {
        FuentePCM::abrir(fuente);
    } catch (const Fallo& f) {
        return {f.mensaje(), f.tipo()};
    }
    return {};
}

std::string mensajeDe(const fs::path& fuente) {
    return falloDe(fuente).mensaje;
}

void escribirBytes(const fs::path& p, const void* datos, size_t n) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(datos), static_cast<std::streamsize>(n));
}

// A source file whose cache entry is written by hand, as if it had been decoded.
fs::path fuenteConCache(const std::vector<int16_t>& muestras, size_t bytes = SIZE_MAX) {
    const fs::path fuente = pruebas::carpetaTemporal("fuente") / "tema.mp3";
    // The source must exist before its key is taken, because the key depends on the file's
    // modification time. Its single byte is never decoded while the planted entry is there.
    escribirBytes(fuente, "x", 1);
    const fs::path cache = Rutas::cache() / (Rutas::clave(fuente) + ".pcm");
    // The size is capped at what the vector holds, so the SIZE_MAX default writes it whole. Asking
    // for 3 bytes of two samples writes min(3, 4) = 3 and leaves a cut sample.
    escribirBytes(cache, muestras.data(), std::min(bytes, muestras.size() * sizeof(int16_t)));
    return fuente;
}

// Every test starts from an empty caches folder.
class FuentePCMTest : public testing::Test {
protected:
    // Also runs for the decoding tests, whose fixture derives from this one and which count on
    // finding only their own entries.
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(Rutas::cache()))
            fs::remove_all(e.path());
    }
};

TEST_F(FuentePCMTest, LeeLaCacheEscritaYSusMedidas) {
    // 220500 samples are 110250 stereo frames, 441000 bytes, and at 44100 frames a second 2.5
    // seconds.
    std::vector<int16_t> m(441000 / 2, 0);
    m[0] = -32768;
    m[1] = 32767;
    const auto f = FuentePCM::abrir(fuenteConCache(m));
    EXPECT_EQ(f->frames(), 110250);
    EXPECT_EQ(f->bytes(), 441000u);
    EXPECT_DOUBLE_EQ(f->duracion(), 2.5);
    // The samples start at the very beginning of the entry: the .pcm has no header to skip.
    EXPECT_EQ(f->base(), static_cast<const void*>(f->datos()));
    EXPECT_EQ(f->datos()[1], 32767);
    float l, r;
    f->muestra(0, l, r);
    // Samples are divided by 32768, so the lowest value gives exactly -1 while the highest, 32767,
    // stays just under 1.
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(r, 32767.0f / 32768.0f);
    EXPECT_EQ(f->url().extension(), ".pcm");

    // A trailing partial frame is not a frame.
    const auto g = FuentePCM::abrir(fuenteConCache({1, 2, 3, 4, 5}, 10));
    // Five samples take 10 bytes; at 4 bytes a frame that is two frames and 2 bytes left over.
    EXPECT_EQ(g->frames(), 2);
}

// The read-ahead of the load thread: the whole track is mapped in afterwards (the render's
// first pass does not fault) and the samples are the file's, for one frame, a trailing
// partial frame, one page and a little more.
TEST_F(FuentePCMTest, PrecargarTraeLaPistaSinCambiarla) {
    // In bytes these are 4, 10, 4096, 4100 and 600002. With 4 KiB pages, 2048 samples fill one
    // page exactly and 2050 push a single frame into the next; the odd counts end in half a frame.
    for (const size_t muestras :
         {size_t(2), size_t(5), size_t(2048), size_t(2050), size_t(300001)}) {
        SCOPED_TRACE(muestras);
        std::vector<int16_t> m(muestras);
        // The arithmetic is unsigned and the cast keeps the low 16 bits, so k = 0 gives -20000. As
        // 37 is odd, the values repeat only every 65536 samples, and a page mapped in the wrong
        // place would not match.
        for (size_t k = 0; k < muestras; ++k)
            m[k] = static_cast<int16_t>(k * 37 - 20000);
        const auto f = FuentePCM::abrir(fuenteConCache(m));
        f->precargar();
        rusage antes{}, despues{};
        // Counts the page faults of this thread alone, so other threads cannot disturb the
        // figures.
        getrusage(RUSAGE_THREAD, &antes);
        // This read touches the whole track between the two measurements. The result is kept in a
        // variable and checked after the second one, so that the test framework's own memory use
        // is not counted. The vector was filled earlier, so its pages are already present.
        const bool iguales = pruebas::igualesSinSombra(f->datos(), m.data(),
                                                       2 * size_t(f->frames()) * sizeof(int16_t));
        getrusage(RUSAGE_THREAD, &despues);
        EXPECT_TRUE(iguales);
        EXPECT_EQ(despues.ru_minflt + despues.ru_majflt, antes.ru_minflt + antes.ru_majflt);
        // A second preload of a track already in memory must be harmless.
        f->precargar();
        EXPECT_TRUE(std::equal(f->datos(), f->datos() + 2 * f->frames(), m.begin()));
    }
}

// Interpolating needs one frame before the position and two after it, so with 8 frames it applies
// from frame 1 to frame 5. Elsewhere inside the track the frame at the whole part of the position
// is returned as it is, and outside the track the result is silence.
TEST_F(FuentePCMTest, MuestraPorPosicionFraccionaria) {
    // Left: a ramp, which the 4-point interpolation reproduces exactly. Right: one
    // step, whose interpolated value is exact in binary.
    const std::vector<int16_t> m = {0,    0, 1000, 0, 2000, 0,     3000, 16384,
                                    4000, 0, 5000, 0, 6000, 32767, 7000, -32768};
    const auto f = FuentePCM::abrir(fuenteConCache(m));
    ASSERT_EQ(f->frames(), 8);
    constexpr float u = 1.0f / 32768.0f;
    const double inf = std::numeric_limits<double>::infinity();
    // Right channel, with its step of 16384 at frame 3: at 1.5 that frame is the farthest of the
    // four points and weighs -1/16, giving -1024; at 1.25 it weighs -3/128, giving -384; at 2.5 it
    // is a near neighbour and weighs 9/16, giving 9216. At 0.5 the left ramp would give 500 if it
    // were interpolated, so the 0 shows that it is not.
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
        // 9 is outside the range of any sample, so an output left unwritten fails, even where
        // silence is expected.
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
        // The mark covers only the loop. Opening the source comes before it and the checks after
        // it, since both may allocate.
        MarcaHiloRT rt;
        // The source has 1000 frames, so the positions run from before the start, through the
        // interpolated middle and the last two frames, to well past the end.
        for (double p = -2; p < 1100; p += 0.37) {
            float l, r;
            f->muestra(p, l, r);
            suma += l + r;
        }
    }
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
    // Proves that real samples were read, so the zero counts do not come from a loop that returned
    // silence throughout.
    EXPECT_GT(suma, 0);
}

TEST_F(FuentePCMTest, CacheDeMenosDeUnFrameNoTieneAudio) {
    for (size_t n : {1, 2, 3}) {
        const fs::path fuente = fuenteConCache({1, 2}, n);
        EXPECT_EQ(mensajeDe(fuente), "El archivo no tiene audio") << n;
        // The repeat is deliberate. Had the first failure removed the entry, this opening would go
        // on to decode the one-byte source instead of finding the short entry again.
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
    // The first element is the access time and the second the modification time; both start in
    // 1970 so that a change to either one shows.
    const timespec viejo[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, cache.c_str(), viejo, 0), 0);
    FuentePCM::abrir(fuente);
    struct stat st {};
    ASSERT_EQ(::stat(cache.c_str(), &st), 0);
    // Far above the planted 1000 and below any present-day clock, so the check needs no exact
    // time.
    EXPECT_GT(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000); // only the access is recorded
}

// The .pcm files add up to 1000 bytes and go in order of access: a (100), c (300), b (400), d
// (200). A limit of 999 removes a and leaves 900; 601 and 600 also remove c and leave 600, which
// still fits; 599 must remove b as well, leaving 200.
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
        // The files are written again for each limit because the previous one deleted some. The
        // times are set after writing, which would otherwise replace them with the current time.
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
        // Directory iteration has no defined order, so the names are sorted before comparing.
        std::sort(quedan.begin(), quedan.end());
        EXPECT_EQ(quedan, caso.quedan) << caso.limite;
        // These two are the least recently used and the largest. They would go first if other
        // extensions were eligible, and they must not count towards the total either, or the limit
        // of 1000 would delete .pcm files.
        EXPECT_TRUE(fs::exists(c / "x.tmp"));
        EXPECT_TRUE(fs::exists(c / "y.txt"));
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// One second of a different tone on each side, so that a swapped or mixed channel shows.
const std::vector<std::string> tonoEstereo = {
    "-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=1"};

class DecodificacionTest : public FuentePCMTest {
protected:
    // Lists every entry whatever its extension, so a leftover temporary file is noticed as well as
    // a finished one.
    static std::vector<fs::path> enCache() {
        std::vector<fs::path> v;
        for (const auto& e : fs::directory_iterator(Rutas::cache()))
            v.push_back(e.path());
        return v;
    }
};

TEST_F(DecodificacionTest, IgualQueLaHerramientaFfmpeg) {
    const std::vector<std::string> video = {"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"};
    // Adds a second input after the tone, so the .mp4 and .mov hold a picture stream that the
    // decoder has to pass over.
    std::vector<std::string> conVideo = tonoEstereo;
    conVideo.insert(conVideo.end(), video.begin(), video.end());
    const struct {
        const char* nombre;
        std::vector<std::string> entrada, opciones;
        int64_t frames; // the stream's own length; 0: as the tool decodes it
    } casos[] = {
        {"a.wav", tonoEstereo, {}, 44100},
        {"a.aiff", tonoEstereo, {}, 44100},
        {"a.caf", tonoEstereo, {}, 44100},
        {"a.flac", tonoEstereo, {}, 44100},
        {"a.mp3", tonoEstereo, {"-c:a", "libmp3lame"}, 44100},
        {"a.m4a", tonoEstereo, {"-c:a", "aac"}, 44100},
        {"a.mp4", conVideo, {"-c:a", "aac", "-c:v", "mpeg4"}, 44100},
        {"a.mov", conVideo, {"-c:a", "aac", "-c:v", "mpeg4"}, 44100},
        {"a.ogg", tonoEstereo, {"-c:a", "libvorbis"}, 0},
        {"mono48k.wav", tonoEstereo, {"-ac", "1", "-ar", "48000"}, 44100},
        {"seis.wav", tonoEstereo, {"-ac", "6", "-ar", "22050"}, 44100},
    };
    for (const auto& c : casos) {
        const fs::path archivo = pruebas::generarMedio(c.nombre, {c.entrada, c.opciones});
        const auto f = FuentePCM::abrir(archivo);
        // Reads the cache file itself, not the samples in memory, so the check covers what was
        // really written.
        const std::vector<int16_t> nuestro = pruebas::leerMuestras(f->url());
        const std::vector<int16_t> ffmpeg = pruebas::pcmDeFfmpeg(archivo);
        // The tool's samples are interleaved stereo, hence the division by two. The 48000 Hz mono
        // and 22050 Hz six-channel files also last one second, so after conversion they too give
        // 44100 frames.
        EXPECT_EQ(f->frames(), c.frames ? c.frames : static_cast<int64_t>(ffmpeg.size() / 2))
            << c.nombre;
        EXPECT_EQ(f->frames(), static_cast<int64_t>(nuestro.size() / 2));
        // The tool keeps AAC's trailing padding; everything before it must match.
        ASSERT_LE(nuestro.size(), ffmpeg.size()) << c.nombre;
        // One step of 16-bit rounding is tolerated. The length check above must stop the test
        // first, since the loop indexes the tool's samples by our length.
        int maxDiferencia = 0;
        for (size_t i = 0; i < nuestro.size(); ++i)
            maxDiferencia = std::max(maxDiferencia, std::abs(nuestro[i] - ffmpeg[i]));
        EXPECT_LE(maxDiferencia, 1) << c.nombre;
    }
}

TEST_F(DecodificacionTest, SeDecodificaUnaSolaVezPorContenido) {
    const fs::path archivo = pruebas::generarMedio("a.flac", {tonoEstereo, {}});
    const auto primera = FuentePCM::abrir(archivo);
    struct stat antes {};
    ASSERT_EQ(::stat(primera->url().c_str(), &antes), 0);
    const auto segunda = FuentePCM::abrir(archivo);
    struct stat despues {};
    ASSERT_EQ(::stat(segunda->url().c_str(), &despues), 0);
    EXPECT_EQ(segunda->url(), primera->url());
    EXPECT_EQ(segunda->frames(), primera->frames());
    // A file written anew and moved into place would have another inode; one rewritten in place
    // would have another modification time.
    EXPECT_EQ(despues.st_ino, antes.st_ino); // not written again
    EXPECT_EQ(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);

    // Touching the source gives it a new key: decoded again; the old entry stays.
    const timespec t[2] = {{0, UTIME_OMIT}, {12345, 0}};
    // Only the modification time changes, the content does not, and that is enough to give another
    // key.
    ASSERT_EQ(::utimensat(AT_FDCWD, archivo.c_str(), t, 0), 0);
    const auto tercera = FuentePCM::abrir(archivo);
    EXPECT_NE(tercera->url(), primera->url());
    EXPECT_EQ(tercera->frames(), primera->frames());
    EXPECT_EQ(enCache().size(), 2u);
}

TEST_F(DecodificacionTest, EntradaMalaNoDejaNada) {
    const fs::path d = pruebas::carpetaTemporal("malos");
    const auto texto = [&](const char* nombre, const std::string& contenido) {
        escribirBytes(d / nombre, contenido.data(), contenido.size());
        return d / nombre;
    };
    std::string azar(20000, 0);
    // A fixed seed and 32-bit wrapping arithmetic give the same noise on every run. The top byte
    // is taken because the low bits of such a generator repeat in short cycles.
    uint32_t x = 12345;
    for (char& c : azar)
        c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    const fs::path entero = pruebas::generarMedio("entero.m4a", {tonoEstereo, {"-c:a", "aac"}});
    const auto tamano = fs::file_size(entero);
    fs::resize_file(entero, tamano / 2); // its index is at the end
    using T = TipoFallo;
    // The kind separates a source with nothing to play (an empty file, or video alone) from one
    // that cannot be read as media at all.
    const struct {
        fs::path fuente;
        const char* mensaje;
        TipoFallo tipo;
    } casos[] = {
        {d / "no-existe.mp3", "No se encuentra el archivo", T::noExiste},
        {texto("vacio.mp3", ""), "El archivo no tiene audio", T::sinAudio},
        {pruebas::generarMedio("video.mp4", {{"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"},
                                             {"-c:v", "mpeg4"}}),
         "El archivo no tiene audio", T::sinAudio},
        {entero, "No se pudo leer el audio", T::noEsAudio},
        {texto("texto.mp3", std::string(5000, 'a')), "No se pudo leer el audio", T::noEsAudio},
        {texto("azar.mp3", azar), "No se pudo leer el audio", T::noEsAudio},
        {d, "No se pudo leer el audio", T::noEsAudio}, // a folder
    };
    for (const auto& c : casos) {
        const FalloDicho f = falloDe(c.fuente);
        EXPECT_EQ(f.mensaje, c.mensaje) << c.fuente;
        EXPECT_EQ(f.tipo, c.tipo) << c.fuente;
        // Checked after each case, so neither a finished entry nor a temporary one may remain from
        // any failure.
        EXPECT_TRUE(enCache().empty()) << c.fuente;
    }
}

TEST_F(DecodificacionTest, ArchivoIlegible) {
    // Permission bits do not stop root from reading, so the failure expected here would not
    // happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root lee cualquier archivo";
    const fs::path archivo = pruebas::generarMedio("a.wav", {tonoEstereo, {}});
    fs::permissions(archivo, fs::perms::none);
    EXPECT_EQ(mensajeDe(archivo), "No se pudo leer el audio");
    EXPECT_TRUE(enCache().empty());
}

TEST_F(DecodificacionTest, ArchivoCortadoSeLeeHastaDondeLlega) {
    const fs::path archivo =
        pruebas::generarMedio("b.m4a", {tonoEstereo, {"-c:a", "aac", "-movflags", "+faststart"}});
    // With faststart the index sits at the front and survives the cut, so the audio before it can
    // still be decoded. The same cut without that option is expected to fail, in
    // EntradaMalaNoDejaNada.
    fs::resize_file(archivo, fs::file_size(archivo) / 2);
    const auto f = FuentePCM::abrir(archivo);
    // The cut is made in bytes, not in time, so the bounds are loose; the comparison with the tool
    // below is the exact one.
    EXPECT_GT(f->frames(), 10000);
    EXPECT_LT(f->frames(), 44100);
    EXPECT_EQ(pruebas::leerMuestras(f->url()), pruebas::pcmDeFfmpeg(archivo));
}

// An interrupted copy: the data ends inside a frame, and the header may still claim the
// whole length. Every whole frame the tool decodes is kept; the damaged tail is dropped.
TEST_F(DecodificacionTest, DatosQueAcabanEnUnFrameParcial) {
    const std::vector<std::string> corto = {
        "-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=0.05"};
    const struct {
        const char* nombre;
        std::vector<std::string> entrada, opciones;
        int64_t bytes;  // 0: half the file and one byte
        int64_t frames; // 0: as the tool decodes it
    } casos[] = {
        {"corto.wav", corto, {}, 7899, 1955},
        {"mitad.wav", tonoEstereo, {}, 0, 0},
        {"mitad.aiff", tonoEstereo, {}, 0, 0},
        {"mono24.wav", tonoEstereo, {"-ac", "1", "-c:a", "pcm_s24le"}, 0, 0},
    };
    for (const auto& c : casos) {
        const fs::path archivo = pruebas::generarMedio(c.nombre, {c.entrada, c.opciones});
        const auto tamano = static_cast<int64_t>(fs::file_size(archivo));
        fs::resize_file(archivo, c.bytes ? c.bytes : tamano / 2 + 1);
        std::shared_ptr<const FuentePCM> f;
        // Caught inside the loop so that a case that fails to open is reported by name and the
        // others still run.
        try {
            f = FuentePCM::abrir(archivo);
        } catch (const Fallo& e) {
            ADD_FAILURE() << c.nombre << ": " << e.mensaje();
            continue;
        }
        const std::vector<int16_t> ffmpeg = pruebas::pcmDeFfmpeg(archivo);
        // Keeps the comparison below from passing on two empty or nearly empty results. The
        // shortest case has 1955 * 2 = 3910 samples.
        EXPECT_GT(ffmpeg.size(), 2000u) << c.nombre;
        if (c.frames) {
            EXPECT_EQ(f->frames(), c.frames) << c.nombre;
        }
        EXPECT_EQ(pruebas::leerMuestras(f->url()), ffmpeg) << c.nombre;
    }
}

// A damaged header that claims a rate or a channel count no real audio has: refused when
// the file is opened, before any decoder or resampler is set up for it.
TEST_F(DecodificacionTest, FrecuenciaOCanalesImposibles) {
    const fs::path bueno = pruebas::generarMedio(
        "bueno.wav", {{"-f", "lavfi", "-i", "sine=f=440:d=0.015:r=44100"}, {"-ac", "2"}});
    std::string cabecera;
    {
        std::ifstream f(bueno, std::ios::binary);
        // Holds the whole file, samples included, so each case below is a complete WAV with only
        // some header fields changed.
        cabecera.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The chunks are searched for by name, so another chunk between them does not upset the
    // offsets used below.
    const size_t fmt = cabecera.find("fmt ");
    const size_t datos = cabecera.find("data");
    ASSERT_NE(fmt, std::string::npos);
    ASSERT_NE(datos, std::string::npos);
    // Writes the lowest byte first, as WAV fields require: 44100 is 0xAC44 and is stored as 44 AC.
    // It overwrites in place, so the positions found above stay valid.
    const auto poner = [](std::string& s, size_t en, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s[en + i] = static_cast<char>(v >> (8 * i));
    };
    // The accepted cases matter as much as the refused ones: 1000 Hz, 768000 Hz and 8 channels are
    // unusual but must still open.
    const struct {
        const char* nombre;
        uint32_t frecuencia, canales;
        bool rechazado;
    } casos[] = {
        {"687MHz.wav", 687194767, 2, true}, {"1Hz.wav", 1, 2, true},
        {"768kHz.wav", 768000, 2, false},   {"1kHz.wav", 1000, 2, false},
        {"8canales.wav", 44100, 8, false},  {"65canales.wav", 44100, 65, true},
    };
    const fs::path d = pruebas::carpetaTemporal("cabeceras");
    for (const auto& c : casos) {
        std::string bytes = cabecera;
        // fmt chunk: tag, channels, rate, byte rate, block align, bits. The data chunk
        // claims the most a WAV can hold, as a streamed one does.
        poner(bytes, datos + 4, 0xFFFFFFFF, 4);
        poner(bytes, fmt + 10, c.canales, 2);
        poner(bytes, fmt + 12, c.frecuencia, 4);
        poner(bytes, fmt + 16, c.frecuencia * 2 * c.canales, 4);
        // Two bytes for each channel's sample. It has to agree with the byte rate above, so that
        // the rate or the channel count is the only thing wrong with the header.
        poner(bytes, fmt + 20, 2 * c.canales, 2);
        const fs::path archivo = d / c.nombre;
        escribirBytes(archivo, bytes.data(), bytes.size());
        if (c.rechazado) {
            EXPECT_EQ(mensajeDe(archivo), "No se pudo leer el audio") << c.nombre;
            // The import's reader of tags and duration refuses it too.
            try {
                DecodificadorMedios m(archivo);
                ADD_FAILURE() << c.nombre << ": abierto";
            } catch (const Fallo& f) {
                EXPECT_EQ(f.mensaje(), "No se pudo leer el audio") << c.nombre;
            }
        } else {
            // Only more than zero is asked for, as the count varies with the header: with 8
            // channels the same samples make a quarter of the frames.
            EXPECT_GT(FuentePCM::abrir(archivo)->frames(), 0) << c.nombre;
        }
        // Finished entries from the accepted cases pile up during the loop, so only temporary
        // files are looked for.
        for (const fs::path& p : enCache())
            EXPECT_NE(p.extension(), ".tmp") << c.nombre;
    }
}

TEST_F(DecodificacionTest, FalloDeEscrituraBorraElTemporal) {
    const fs::path archivo = pruebas::generarMedio("a.wav", {tonoEstereo, {}});
    // A file-size limit makes the writes fail part-way, as a full disk would.
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    // By default this signal ends the process. It must be ignored before the limit is set, so that
    // the write returns an error instead.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limitado = antes;
    // 64 KiB is less than the 176400 bytes that one second of decoded audio needs. Only the soft
    // limit is lowered, so it can be raised again without privileges.
    limitado.rlim_cur = 65536;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limitado), 0);
    const FalloDicho fallo = falloDe(archivo);
    ::setrlimit(RLIMIT_FSIZE, &antes);
    // The limit and the signal are restored before any check, since a failed check could itself
    // write to a file.
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(fallo.mensaje, "No se pudo escribir la caché");
    EXPECT_EQ(fallo.tipo, TipoFallo::cacheNoEscrita);
    EXPECT_TRUE(enCache().empty());
    EXPECT_EQ(FuentePCM::abrir(archivo)->frames(), 44100); // the next open tries again
}

TEST_F(DecodificacionTest, SinCarpetaDeCacheNoSePuedeEscribir) {
    const fs::path archivo = pruebas::generarMedio("a.wav", {tonoEstereo, {}});
    const fs::path cache = Rutas::cache();
    fs::remove_all(cache);
    escribirBytes(cache, "x", 1); // a file where the folder should be
    // The message is kept and checked only once the folder is back: the tests that follow list it
    // in SetUp and would fail if it were missing.
    const std::string mensaje = mensajeDe(archivo);
    fs::remove(cache);
    fs::create_directories(cache);
    EXPECT_EQ(mensaje, "No se pudo escribir la caché");
}

TEST_F(DecodificacionTest, DosDecodificacionesALaVez) {
    const fs::path archivo = pruebas::generarMedio("a.mp3", {tonoEstereo, {"-c:a", "libmp3lame"}});
    // Each thread assigns its own element and the vector does not grow afterwards, so no lock is
    // needed; the joins make the results visible here.
    std::vector<std::shared_ptr<const FuentePCM>> fuentes(4);
    std::vector<std::thread> hilos;
    for (auto& f : fuentes)
        hilos.emplace_back([&f, &archivo] { f = FuentePCM::abrir(archivo); });
    for (auto& h : hilos)
        h.join();
    const std::vector<int16_t> esperado = pruebas::pcmDeFfmpeg(archivo);
    for (const auto& f : fuentes) {
        ASSERT_EQ(f->frames(), 44100);
        EXPECT_TRUE(std::equal(f->datos(), f->datos() + 2 * f->frames(), esperado.begin()));
    }
    // Four simultaneous openings of one source must end in a single finished entry, with no
    // temporary file left by any of them.
    const auto quedan = enCache();
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].extension(), ".pcm");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
