#pragma once

// Built on the main thread; convertir()/rellenar() run on the stream's thread and
// allocate nothing.

#include "plataforma/FlujoAudio.h"

#include <memory>

struct SRC_STATE_tag;

namespace tarvela {

// Frames that one captured block of n frames at `frecuencia` can give at 44100 Hz, with
// room for the converter's rounding.
int capacidadConversion(int n, double frecuencia);

// For a device that refuses 44100 Hz: pulls the engine's stereo frames at 44100 Hz and
// delivers them at the device's rate.
class RemuestreoSalida {
public:
    RemuestreoSalida(double frecuenciaDispositivo, RellenoAudio relleno);
    ~RemuestreoSalida();
    RemuestreoSalida(const RemuestreoSalida&) = delete;
    RemuestreoSalida& operator=(const RemuestreoSalida&) = delete;

    // m frames at the device's rate.
    void rellenar(float* l, float* r, int m);

private:
    static long pedir(void* yo, float** datos);

    static constexpr int bloque = 512;
    RellenoAudio relleno_;
    double razon_;
    SRC_STATE_tag* estado_ = nullptr;
    std::unique_ptr<float[]> l_, r_, entrada_, salida_;
};

// Converts captured blocks (1 or more channels, any rate) to stereo at 44100 Hz: a single
// channel goes to both sides, channels beyond the second are ignored.
class RemuestreoEntrada {
public:
    static constexpr int bloque = 512;

    explicit RemuestreoEntrada(double frecuenciaDispositivo);
    ~RemuestreoEntrada();
    RemuestreoEntrada(const RemuestreoEntrada&) = delete;
    RemuestreoEntrada& operator=(const RemuestreoEntrada&) = delete;

    // Converts n captured frames (read from canales[0] and canales[1 if present]) and
    // hands the result to captura, in pieces of at most capacidadConversion(bloque).
    void convertir(const float* const* canales, int numCanales, int n, const CapturaAudio& captura);

private:
    double razon_;
    int capacidad_;
    SRC_STATE_tag* estado_ = nullptr;
    std::unique_ptr<float[]> entrada_, salida_, l_, r_;
};

} // namespace tarvela
