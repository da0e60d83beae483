#include "plataforma/UnidadTimePitch.h"

#include <rubberband/RubberBandStretcher.h>
#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

using RB = RubberBand::RubberBandStretcher;

// R3 with the short window: the finer engine at a cost a live deck can afford. The pitch
// scale stays at 1 for the life of the stretcher: changing it makes its internal resampler
// allocate, which the render thread must never do.
constexpr RB::Options opciones = RB::OptionProcessRealTime | RB::OptionEngineFiner |
                                 RB::OptionWindowShort | RB::OptionChannelsTogether;

// The stretched stream may be up to four times longer than its input (+2400 cents).
constexpr int capacidadEstirada = 4 * UnidadTimePitch::maxFrames;

} // namespace

std::unique_ptr<UnidadTimePitch> UnidadTimePitch::crear(double sr, Entrada entrada,
                                                        void* contexto) {
    try {
        std::unique_ptr<UnidadTimePitch> u(new UnidadTimePitch(sr, entrada, contexto));
        if (!u->conversor_) return nullptr;
        return u;
    } catch (...) {
        return nullptr;
    }
}

UnidadTimePitch::UnidadTimePitch(double sr, Entrada entrada, void* contexto)
    : sr_(sr), entrada_(entrada), contexto_(contexto), entL_(maxFrames), entR_(maxFrames),
      estL_(capacidadEstirada), estR_(capacidadEstirada), intercalado_(2 * capacidadEstirada),
      salida_(2 * maxFrames) {
    RB::setDefaultDebugLevel(0);
    estirador_ = std::make_unique<RB>(static_cast<size_t>(sr), 2, opciones, 1.0, 1.0);
    estirador_->setMaxProcessSize(maxFrames);
    int error = 0;
    conversor_ =
        src_callback_new(&UnidadTimePitch::alimentarConversor, SRC_SINC_FASTEST, 2, &error, this);
}

UnidadTimePitch::~UnidadTimePitch() {
    if (conversor_) src_delete(conversor_);
}

void UnidadTimePitch::ponerCents(float cents) {
    if (!std::isfinite(cents)) return;
    cents_ = std::clamp(cents, -maxCents, maxCents);
    factor_ = std::exp2(static_cast<double>(cents_) / 1200.0);
    estirador_->setTimeRatio(factor_);
}

void UnidadTimePitch::reiniciar() {
    estirador_->reset();
    src_reset(conversor_);
    arrancado_ = false;
    descartar_ = 0;
}

// The stretcher starts aligned when its input begins with its preferred padding of silence
// and the first getStartDelay() frames of its output are dropped.
void UnidadTimePitch::arrancar() {
    arrancado_ = true;
    size_t relleno = estirador_->getPreferredStartPad();
    descartar_ = estirador_->getStartDelay();
    std::fill(entL_.begin(), entL_.end(), 0.0f);
    std::fill(entR_.begin(), entR_.end(), 0.0f);
    const float* canales[2] = {entL_.data(), entR_.data()};
    while (relleno > 0) {
        const size_t k = std::min<size_t>(relleno, maxFrames);
        estirador_->process(canales, k, false);
        relleno -= k;
    }
}

bool UnidadTimePitch::renderizar(float* l, float* r, int n) {
    if (n <= 0) return true;
    n = std::min(n, maxFrames);
    if (!arrancado_) arrancar();
    const long hechos =
        std::max(0L, src_callback_read(conversor_, 1.0 / factor_, n, salida_.data()));
    for (long i = 0; i < hechos; ++i) {
        l[i] = salida_[2 * i];
        r[i] = salida_[2 * i + 1];
    }
    std::fill(l + hechos, l + n, 0.0f);
    std::fill(r + hechos, r + n, 0.0f);
    return hechos == n;
}

long UnidadTimePitch::alimentarConversor(void* yo, float** datos) {
    return static_cast<UnidadTimePitch*>(yo)->alimentar(datos);
}

// Hands the converter the next piece of stretched audio, pulling input through the
// stretcher as it needs it.
long UnidadTimePitch::alimentar(float** datos) {
    float* salidas[2] = {estL_.data(), estR_.data()};
    const float* entradas[2] = {entL_.data(), entR_.data()};
    for (int vueltas = 0; vueltas < 64; ++vueltas) {
        const int disponibles = estirador_->available();
        if (disponibles > 0) {
            const size_t k = estirador_->retrieve(
                salidas, std::min<size_t>(static_cast<size_t>(disponibles), capacidadEstirada));
            const size_t fuera = std::min(descartar_, k);
            descartar_ -= fuera;
            if (fuera == k) continue;
            for (size_t i = fuera; i < k; ++i) {
                intercalado_[2 * (i - fuera)] = estL_[i];
                intercalado_[2 * (i - fuera) + 1] = estR_[i];
            }
            *datos = intercalado_.data();
            return static_cast<long>(k - fuera);
        }
        size_t pedir = estirador_->getSamplesRequired();
        pedir = std::clamp<size_t>(pedir, 64, maxFrames);
        entrada_(contexto_, entL_.data(), entR_.data(), static_cast<int>(pedir));
        estirador_->process(entradas, pedir, false);
    }
    return 0;
}

} // namespace tarvela
