#include "plataforma/FFTReal.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace tarvela {

namespace {

// FFTW's planner is not thread-safe, its execution with new arrays is. Analyses run in
// parallel, so plans are made here, once per size, and kept for the life of the program.
// FFTW_ESTIMATE keeps the chosen algorithm, and so every result, the same from run to run.
// The table is never destroyed: a thread still analysing at exit keeps valid plans, and the
// plans stay reachable, so the leak checker does not report them as lost.
fftwf_plan planPara(std::size_t n) {
    static std::mutex candado;
    static auto& planes = *new std::map<std::size_t, fftwf_plan>;
    std::lock_guard guarda(candado);
    if (auto it = planes.find(n); it != planes.end()) return it->second;
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    fftwf_plan plan = nullptr;
    if (in && out) plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE);
    fftwf_free(in);
    fftwf_free(out);
    if (plan) planes.emplace(n, plan);
    return plan;
}

} // namespace

void FFTReal::LiberaFFTW::operator()(void* p) const {
    fftwf_free(p);
}

std::optional<FFTReal> FFTReal::crear(std::size_t n) {
    if (n < 2 || n % 2 != 0 || n > (1u << 30)) return std::nullopt;
    fftwf_plan plan = planPara(n);
    if (!plan) return std::nullopt;
    FFTReal f(n, plan);
    if (!f.entrada_ || !f.salida_) return std::nullopt;
    return f;
}

// Buffers come from fftwf_malloc, so they share the alignment of the arrays the plan was
// made with, as FFTW requires for executing a plan on other arrays.
FFTReal::FFTReal(std::size_t n, void* plan)
    : n_(n), plan_(plan), entrada_(fftwf_alloc_real(n)),
      salida_(reinterpret_cast<float*>(fftwf_alloc_complex(n / 2 + 1))) {
    if (entrada_)
        for (std::size_t i = 0; i < n; ++i)
            entrada_.get()[i] = 0.0f;
    if (salida_)
        for (std::size_t i = 0; i < n + 2; ++i)
            salida_.get()[i] = 0.0f;
}

void FFTReal::transformar() {
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(plan_), entrada_.get(),
                          reinterpret_cast<fftwf_complex*>(salida_.get()));
}

float FFTReal::real(std::size_t k) const {
    return 2.0f * salida_.get()[2 * k];
}

float FFTReal::imag(std::size_t k) const {
    // Bin 0 carries the Nyquist term, whose transform is real, in place of its zero part.
    return k == 0 ? 2.0f * salida_.get()[n_] : 2.0f * salida_.get()[2 * k + 1];
}

void FFTReal::potencias(std::span<float> destino) const {
    const std::size_t m = std::min(destino.size(), n_ / 2);
    if (m == 0) return;
    const float re0 = real(0), im0 = imag(0);
    destino[0] = re0 * re0 + im0 * im0;
    // Bin 0 aside, the loop runs straight over the interleaved values, in vector registers.
    const float* s = salida_.get();
    for (std::size_t k = 1; k < m; ++k) {
        const float re = 2.0f * s[2 * k], im = 2.0f * s[2 * k + 1];
        destino[k] = re * re + im * im;
    }
}

} // namespace tarvela
