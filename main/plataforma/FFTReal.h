#pragma once

// Any thread, never the render thread: each FFTReal belongs to the thread that uses it (it
// owns its buffers); the plans behind it are shared and made once per size under a lock.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace tarvela {

// Forward real FFT of n points (n even) with the packing and scale the analysis code
// expects: bins k = 1 … n/2 − 1 hold twice the discrete Fourier transform X_k, and bin 0
// packs twice the DC term as its real part and twice the Nyquist term as its imaginary
// part. The squared magnitudes are therefore 4·|X_k|², with bin 0 = 4·(X_0² + X_n/2²).
class FFTReal {
public:
    // No value when the transform cannot be set up (n odd or below 2, or FFTW refuses).
    static std::optional<FFTReal> crear(std::size_t n);

    std::size_t tamano() const { return n_; }
    // The n samples to transform; left untouched by transformar().
    std::span<float> entrada() { return {entrada_.get(), n_}; }
    void transformar();
    // Packed bin k (0 … n/2 − 1) of the last transform, at the scale described above.
    float real(std::size_t k) const;
    float imag(std::size_t k) const;
    // Squared magnitudes of the n/2 packed bins of the last transform.
    void potencias(std::span<float> destino) const;

private:
    struct LiberaFFTW {
        void operator()(void* p) const;
    };
    FFTReal(std::size_t n, void* plan);

    std::size_t n_;
    void* plan_; // shared fftwf_plan, owned by the plan table, never freed
    std::unique_ptr<float, LiberaFFTW> entrada_;
    std::unique_ptr<float, LiberaFFTW> salida_; // n/2 + 1 interleaved complex values
};

} // namespace tarvela
