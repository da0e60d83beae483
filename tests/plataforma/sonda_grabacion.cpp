// A recording that never ends, for the tests that kill it: writes <segundos> seconds of a known
// signal into a new file with the program's own writers (m4a, wav or mov), says "listo" on its
// standard output once everything it was given has been handed to the file, and then waits to
// be killed.
//
//   sonda_grabacion m4a|wav|mov <archivo> <segundos>
//
// The sound: in a WAV, frame t carries ((t mod 65536) - 32768) / 2^23 on the left and its
// negative on the right (exact in 24-bit PCM); elsewhere a 440 Hz sine of amplitude 0.5.

#include "plataforma/EscritorM4a.h"
#include "plataforma/EscritorWav.h"
#include "plataforma/GrabadorVideo.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarvela;

constexpr int frecuencia = 44100;

void senal(bool contador, int64_t t0, std::vector<float>& l, std::vector<float>& r) {
    for (size_t i = 0; i < l.size(); ++i) {
        const int64_t t = t0 + int64_t(i);
        if (contador) {
            l[i] = float((t % 65536) - 32768) / 8388608.0f;
            r[i] = -l[i];
        } else {
            l[i] = r[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(t) / frecuencia));
        }
    }
}

void audio(EscritorAudio& e, bool contador, int segundos) {
    // Blocks of a tenth of a second, as the recorder drains them.
    std::vector<float> l(frecuencia / 10), r(frecuencia / 10);
    for (int64_t t = 0; t < int64_t(segundos) * frecuencia; t += int64_t(l.size())) {
        senal(contador, t, l, r);
        e.escribir(l.data(), r.data(), int(l.size()));
    }
}

void pelicula(const std::filesystem::path& ruta, int segundos) {
    double reloj = 0;
    GrabadorVideo g(ruta, 320, 180, [&] { return reloj; });
    constexpr int ancho = 320, alto = 180, porSegundo = 30;
    std::vector<float> l(frecuencia / porSegundo), r(frecuencia / porSegundo);
    for (int k = 0; k < segundos * porSegundo; ++k) {
        senal(false, int64_t(k) * int64_t(l.size()), l, r);
        g.agregarAudio(l.data(), r.data(), int(l.size()));
        auto pixeles = std::make_shared<std::vector<uint8_t>>(size_t(ancho * alto * 4),
                                                              uint8_t(16 + (k % 8) * 32));
        ImagenBGRA i{pixeles, pixeles->data(), ancho, alto, ancho * 4};
        g.agregarVideo(std::move(i), double(k) / porSegundo);
        // Once the writer lets the picture go it has encoded it, and the sound before it.
        while (pixeles.use_count() > 1)
            std::this_thread::yield();
    }
    std::puts("listo");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string formato = argv[1];
    const std::filesystem::path ruta = argv[2];
    const int segundos = std::atoi(argv[3]);
    if (formato == "mov") pelicula(ruta, segundos);
    std::unique_ptr<EscritorAudio> e;
    if (formato == "wav")
        e = std::make_unique<EscritorWav>(ruta);
    else
        e = std::make_unique<EscritorM4a>(ruta);
    audio(*e, formato == "wav", segundos);
    std::puts("listo");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
