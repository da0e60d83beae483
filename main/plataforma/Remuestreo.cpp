/*
 * Converts stereo audio between a device's rate and frecuenciaFlujos with libsamplerate, under
 * opposite control in each direction. On output the device sets the pace: rellenar() reads
 * converted frames, and the library calls pedir() whenever it needs more engine audio. On input
 * the caller pushes blocks through convertir(), which hands each result on at once. Both
 * interleave the channels for the library and split them again afterwards, in buffers the
 * constructors allocate.
 */
#include "plataforma/Remuestreo.h"

#include "audio/Fallo.h"

#include <samplerate.h>

#include <algorithm>

namespace tarvela {

namespace {

void revisar(SRC_STATE* estado, int error) {
    if (!estado)
        throw Fallo(std::string("No se pudo crear el conversor de frecuencia: ") +
                    src_strerror(error));
}

} // namespace

// 512 frames at 48000 Hz come to 470.4, cut to 470, plus 64: 534.
int capacidadConversion(int n, double frecuencia) {
    return int(double(n) * frecuenciaFlujos / frecuencia) + 64;
}

RemuestreoSalida::RemuestreoSalida(double frecuenciaDispositivo, RellenoAudio relleno)
    : relleno_(std::move(relleno)), razon_(frecuenciaDispositivo / frecuenciaFlujos),
      l_(std::make_unique<float[]>(bloque)), r_(std::make_unique<float[]>(bloque)),
      entrada_(std::make_unique<float[]>(2 * bloque)),
      salida_(std::make_unique<float[]>(2 * bloque)) {
    int error = 0;
    // The converter keeps this pointer for its later calls to pedir(), so the object must stay
    // where it was built.
    estado_ = src_callback_new(&RemuestreoSalida::pedir, SRC_SINC_MEDIUM_QUALITY, 2, &error, this);
    revisar(estado_, error);
}

RemuestreoSalida::~RemuestreoSalida() {
    if (estado_) src_delete(estado_);
}

long RemuestreoSalida::pedir(void* yo, float** datos) {
    auto& s = *static_cast<RemuestreoSalida*>(yo);
    // A whole block whatever rellenar() was asked for: the converter holds what it has not used
    // for the next read.
    s.relleno_(s.l_.get(), s.r_.get(), bloque);
    for (int i = 0; i < bloque; ++i) {
        s.entrada_[2 * i] = s.l_[i];
        s.entrada_[2 * i + 1] = s.r_[i];
    }
    *datos = s.entrada_.get();
    return bloque;
}

void RemuestreoSalida::rellenar(float* l, float* r, int m) {
    int hecho = 0;
    while (hecho < m) {
        // salida_ holds one block, so m = 1200 is read as 512, 512 and 176 when each read comes
        // back full.
        const long pedidos = std::min(m - hecho, bloque);
        const long k = src_callback_read(estado_, razon_, pedidos, salida_.get());
        // Leaving on an error or an empty read keeps the loop from spinning; the fills below
        // silence the rest.
        if (k <= 0) break;
        for (long i = 0; i < k; ++i) {
            l[hecho + i] = salida_[2 * i];
            r[hecho + i] = salida_[2 * i + 1];
        }
        hecho += int(k);
    }
    std::fill(l + hecho, l + m, 0.0f);
    std::fill(r + hecho, r + m, 0.0f);
}

RemuestreoEntrada::RemuestreoEntrada(double frecuenciaDispositivo)
    : razon_(frecuenciaFlujos / frecuenciaDispositivo),
      capacidad_(capacidadConversion(bloque, frecuenciaDispositivo)),
      entrada_(std::make_unique<float[]>(2 * bloque)),
      salida_(std::make_unique<float[]>(2 * capacidad_)), l_(std::make_unique<float[]>(capacidad_)),
      r_(std::make_unique<float[]>(capacidad_)) {
    int error = 0;
    estado_ = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
    revisar(estado_, error);
}

RemuestreoEntrada::~RemuestreoEntrada() {
    if (estado_) src_delete(estado_);
}

void RemuestreoEntrada::convertir(const float* const* canales, int numCanales, int n,
                                  const CapturaAudio& captura) {
    if (numCanales <= 0) return;
    const float* cl = canales[0];
    const float* cr = numCanales > 1 ? canales[1] : canales[0];
    for (int hecho = 0; hecho < n;) {
        const int k = std::min(n - hecho, bloque);
        for (int i = 0; i < k; ++i) {
            entrada_[2 * i] = cl[hecho + i];
            entrada_[2 * i + 1] = cr[hecho + i];
        }
        // Zeroed, so end_of_input stays 0: the converter carries its filter's tail into the next
        // block, and an early call may give no frames.
        SRC_DATA d{};
        d.data_in = entrada_.get();
        d.data_out = salida_.get();
        d.input_frames = k;
        d.output_frames = capacidad_;
        d.src_ratio = razon_;
        // A conversion error leaves this block out; the next block tries again.
        if (src_process(estado_, &d) == 0 && d.output_frames_gen > 0) {
            const int g = int(d.output_frames_gen);
            for (int i = 0; i < g; ++i) {
                l_[i] = salida_[2 * i];
                r_[i] = salida_[2 * i + 1];
            }
            captura(l_.get(), r_.get(), g);
        }
        // The output has room for all of k input frames, so the converter takes them all.
        hecho += k;
    }
}

} // namespace tarvela
