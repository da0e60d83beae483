// The effects kit "Esenciales": twelve recipes in pad order.

#include "fx/FXAzar.h"
#include "sampler/SonidosSampler.h"
#include "sampler/sintesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvela {

using namespace sintesis;

namespace {

// Sweeping band-passes are re-tuned every this many frames, not every frame.
constexpr int pasoAjuste = 32;

// The pitch swings between 620 and 1100 Hz every 1.25 s, with a 6 Hz vibrato of ±6 Hz on top. The
// 2.6 in the fade-out is the sound's length in seconds (114,660 frames) and must change with it:
// past that time the factor turns negative and grows.
void siren(Buffer b) {
    Seno tono;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double f =
            620 + 480 * (0.5 - 0.5 * std::cos(dosPi * t / 1.25)) + 6 * std::sin(dosPi * 6 * t);
        const double seno = tono(f);
        b[j] =
            f32(std::min(t / 0.05, 1.0) * std::min((2.6 - t) / 0.15, 1.0) * std::tanh(2.2 * seno));
    }
}

// Feedback echo: each frame from `retardo` on adds `ganancia` times the frame `retardo`
// before it, which already holds its own echo.
void eco(Buffer b, int retardo, double ganancia) {
    // Runs forwards and in place, which is what feeds the echo back: with a gain of 0.45 a lone 1
    // at frame 0 leaves 0.45 at frame 3307 and 0.2025 at 6614. A buffer no longer than the delay
    // is left unchanged.
    for (int i = retardo; i < int(b.size()); ++i)
        b[i] = f32(b[i] + ganancia * b[i - retardo]);
}

// Filters in place with a filter of its own, so nothing carries over from one channel to the
// other.
void pasoBajo(Buffer b, double f, double q) {
    FXSVF lp = filtro(f, q);
    for (size_t j = 0; j < b.size(); ++j)
        b[j] = lp.lp(b[j]);
}

void laser(Buffer l, Buffer r) {
    Fase fase;
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        // The pitch dives from 3010 towards 110 Hz. The phase is accumulated because the frequency
        // changes at each frame.
        const double p = fase.avanzar(110 + 2900 * std::exp(-10 * t));
        // The share of the cycle spent at +1 moves between 0.15 and 0.85, 23 times a second.
        const double d = 0.5 + 0.35 * std::sin(dosPi * 23 * t);
        l[j] = f32((p < d ? 1.0 : -1.0) * std::exp(-7 * t) * std::min(t / 0.002, 1.0));
    }
    // Copied while still dry, so that each channel gets its own echo below: about 75 ms on the
    // left and 82 ms on the right, which spreads the repeats across the stereo field.
    for (size_t j = 0; j < l.size(); ++j)
        r[j] = l[j];
    eco(l, 3307, 0.45);
    eco(r, 3616, 0.42);
    // Comes after the echo, so the repeats are softened along with the hard edges of the pulse.
    pasoBajo(l, 6000, 0.7);
    pasoBajo(r, 6000, 0.7);
}

// A four-note chord speeds up to six times its pitch while wobble and tremolo quicken. `dur` has
// to match the 66,150 frames the kit asks for, since both the speed curve and the fade-out are
// measured against it.
void rewind(Buffer l, Buffer r) {
    constexpr std::array<double, 4> f{261.6, 329.6, 392.0, 523.2};
    constexpr double dur = 1.5;
    FXAzar azar(77);
    FXSVF hp = filtro(5000, 0.8);
    std::array<SierraBL, 4> osc{};
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        // The speed goes from 1 to 6, slowly at first: halfway, at 0.75 s, it is about 2.65.
        const double a = 1 + 5 * std::pow(t / dur, 1.6);
        // The rate heard is the derivative of the phase, 8 + 60t, so this wobble runs from 8 to 98
        // Hz; the tremolo below goes from 14 to 134 Hz in the same way.
        const double b = 1 + 0.04 * std::sin(dosPi * (8 + 30 * t) * t);
        double suma = 0;
        // The cap holds each increment under half a cycle per frame. The highest here, 523.2 · 6 ·
        // 1.04 / sr, is about 0.074.
        for (size_t i = 0; i < f.size(); ++i)
            suma += osc[i].conIncremento(std::min(f[i] * a * b / sr, 0.45));
        const double s = 0.3 * suma;
        const double m = 0.6 + 0.4 * std::sin(dosPi * (14 + 40 * t) * t);
        const double z = 0.25 * hp.hp(azar.bip());
        const double env = std::min(t / 0.03, 1.0) * std::min((dur - t) / 0.2, 1.0);
        l[j] = f32(env * (m * s + z));
        r[j] = f32(env * (0.9 * m * s + 1.1 * z));
    }
}

// A record moved back and forth over a buzzing source.
void scratch(Buffer b) {
    const int n = int(b.size());
    FXAzar azar(91);
    SierraBL sierra;
    FXSVF b1 = filtro(750, 6), b2 = filtro(1150, 8), b3 = filtro(2500, 9);
    // The source is made frame by frame only as far as the record reaches into it, which is
    // a little over a third of it.
    std::vector<float> src;
    src.reserve(size_t(n));
    // Makes the source up to and including frame k. The oscillator, noise and filters carry state,
    // so frames are appended in order and kept: the record passes over them again on its way back.
    const auto hasta = [&](int k) {
        while (int(src.size()) <= k) {
            const float x = f32(sierra(135) + 0.15 * azar.bip());
            src.push_back(f32(b1.bp(x) + 0.6 * b2.bp(x) + 0.3 * b3.bp(x)));
        }
    };
    FXSVF lp;
    // Equals the position at t = 0, so the first frame sees no movement and is silent.
    double previa = 0.2;
    for (int j = 0; j < n; ++j) {
        const double t = tiempo(j);
        // The record goes from 0.2 s to 0.36 s of the source and back every 0.24 s.
        const double pos = 0.2 + 0.16 * (0.5 - 0.5 * std::cos(dosPi * t / 0.24));
        const double idx = pos * sr;
        // Stopping at n − 2 keeps the i + 1 read by the interpolation inside the source's length;
        // this needs n to be at least 2.
        const int i = std::clamp(static_cast<int>(idx), 0, n - 2);
        hasta(i + 1);
        const double y = src[i] + (src[i + 1] - src[i]) * (idx - i);
        // Source frames passed per output frame, at most about 2.1. It sets both brightness and
        // level: at that peak the low-pass opens to about 7,900 Hz, and at each turn of the record
        // the sound drops to silence.
        const double velocidad = std::fabs(pos - previa) * sr;
        lp.ajustar(f32(std::min(velocidad / 2.5, 1.0) * 9000 + 400), 0.7f, f32(sr));
        b[j] = f32(lp.lp(f32(y)) * std::min(1.2 * velocidad, 1.0));
        previa = pos;
    }
}

void riser(Buffer l, Buffer r) {
    FXAzar azar(5);
    FXSVF a, b;
    std::array<SierraBL, 3> osc{};
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        // Progress from 0 to 1 over the 4 s of the sound. It drives everything below: the saws
        // climb from 180 to 810 Hz, the noise bands from 300 to 8400 Hz, and the level along
        // q^1.8, still only 0.29 at the halfway point.
        const double q = t / 4;
        const double f = 180 * std::pow(4.5, q);
        const double s = 0.12 * (osc[0](f) + osc[1](1.01 * f) + osc[2](0.99 * f));
        // True at frame 0 too, so both filters are tuned before their first use.
        if (j % pasoAjuste == 0) {
            const double fc = 300 * std::pow(28.0, q);
            a.ajustar(f32(fc), f32(1.5 + 4 * q), f32(sr));
            b.ajustar(f32(1.05 * fc), f32(1.5 + 4 * q), f32(sr));
        }
        const double nivel = std::pow(q, 1.8);
        const double w = 1 - 0.3 * q * (0.5 - 0.5 * std::cos(dosPi * (4 + 20 * q) * t));
        const double izq = 2.5 * a.bp(azar.bip());
        const double der = 2.5 * b.bp(azar.bip());
        l[j] = f32(nivel * w * (izq + s));
        r[j] = f32(nivel * w * (s + der));
    }
}

// A shared core of falling sub-bass and a short noise crack sits in the centre. The rumble is
// filtered from separate draws for each side, which gives the tail its width. Three draws are
// taken per frame, in a fixed order.
void impact(Buffer l, Buffer r) {
    FXAzar azar(13);
    FXSVF lh = filtro(3000, 0.7), ll = filtro(700, 0.6), lr = filtro(760, 0.6);
    Seno sub;
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        const double grave = std::tanh(1.8 * sub(35 + 80 * std::exp(-t / 0.12)));
        const double h = lh.lp(azar.bip());
        const double rl = ll.lp(azar.bip());
        const double rr = lr.lp(azar.bip());
        const double nucleo = grave * std::exp(-t / 0.7) + 0.8 * h * std::exp(-t / 0.05);
        const double g = 0.5 * std::exp(-t / 0.8);
        l[j] = f32(nucleo + g * rl);
        r[j] = f32(nucleo + g * rr);
    }
}

void bell(Buffer l, Buffer r) {
    struct Parcial {
        double f, amplitud, tau;
    };
    // Partials of 523.25 Hz at 0.5, 1, 1.19, 1.5, 2 and on up to 5.43 times. The higher ones die
    // sooner, from 2.8 s for the lowest to 0.25 s for the highest, so the strike is bright and the
    // ring dark.
    constexpr std::array<Parcial, 10> parciales{{{261.625, 0.5, 2.8},
                                                 {523.25, 1.0, 2.2},
                                                 {622.6675, 0.6, 1.6},
                                                 {784.875, 0.45, 1.3},
                                                 {1046.5, 0.4, 1.0},
                                                 {1313.3575, 0.3, 0.7},
                                                 {1391.845, 0.25, 0.6},
                                                 {1574.9825, 0.2, 0.5},
                                                 {2181.9525, 0.15, 0.35},
                                                 {2841.2475, 0.1, 0.25}}};
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        double suma = 0;
        for (const Parcial& p : parciales)
            suma += p.amplitud * std::exp(-t / p.tau) * std::sin(dosPi * p.f * t);
        l[j] = f32(std::min(t / 0.002, 1.0) * suma);
    }
    // The right is the left with 8% of it taken 40 frames (0.9 ms) earlier. It reads the finished
    // left channel, and the first frames, with nothing far enough behind them, are plain copies.
    for (int j = 0; j < int(r.size()); ++j)
        r[j] = j <= 40 ? l[j] : f32(0.92 * l[j] + 0.08 * l[j - 40]);
}

void sweepDown(Buffer l, Buffer r) {
    constexpr double dur = 2.2;
    FXAzar azar(21);
    FXSVF a, b;
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        const double u = t / dur;
        if (j % pasoAjuste == 0) {
            // Falls by the same ratio in equal times, from 9000 to 150 Hz: halfway it is at about
            // 1162 Hz, not at the middle of the two.
            const double fc = 9000 * std::pow(1.0 / 60, u);
            a.ajustar(f32(fc), 4, f32(sr));
            b.ajustar(f32(1.03 * fc), 4, f32(sr));
        }
        // 1 − u must not go below zero, as pow would then give NaN; the 97,020 frames end just
        // before `dur`.
        const double env = std::min(t / 0.05, 1.0) * std::pow(1 - u, 0.7);
        l[j] = f32(a.bp(azar.bip()) * env);
        r[j] = f32(b.bp(azar.bip()) * env);
    }
}

void zap(Buffer b) {
    Fase moduladora, portadora;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double fc = 70 + 1900 * std::exp(-22 * t);
        // The modulator keeps to 1.5 times the carrier as both fall, so the timbre depends on the
        // index alone, which fades from 4 and leaves a plain sine.
        const double pm = moduladora.avanzar(1.5 * fc);
        const double pc = portadora.avanzar(fc);
        const double indice = 4 * std::exp(-15 * t);
        b[j] = f32(std::min(t / 0.001, 1.0) * std::exp(-9 * t) *
                   std::sin(dosPi * pc + indice * std::sin(dosPi * pm)));
    }
}

void boom(Buffer b) {
    FXAzar azar(3);
    Seno tono;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double seno = tono(38 + 50 * std::exp(-t / 0.08));
        // The pitch sinks from 88 to 38 Hz under heavy saturation, while the noise lasts only a
        // few milliseconds and marks the attack.
        b[j] = f32(std::tanh(2.5 * seno) * std::exp(-t / 0.9) +
                   0.4 * azar.bip() * std::exp(-t / 0.004));
    }
}

// Claps at random times, thickening and then thinning out, each a 30 ms burst of band-passed
// noise panned at random.
void applause(Buffer l, Buffer r) {
    constexpr int largo = 1323;
    const int n = int(l.size());
    FXAzar azar(1234);
    FXSVF bp;
    // Every clap decays along the same curve.
    std::array<double, largo> caida;
    // Falls by e every 264.6 frames (6 ms) and ends near 0.007, low enough to cut the clap there.
    for (int k = 0; k < largo; ++k)
        caida[k] = std::exp(-k / 264.6);
    double c = 0;
    for (;;) {
        // Claps per second: 10 at the start, 55 from 0.6 s to 2.4 s, then fewer, such as 32.5 at
        // 3.15 s.
        const double tasa =
            10 + 45 * std::min(c / 0.6, 1.0) * (c > 2.4 ? std::max(0.1, 1 - (c - 2.4) / 1.5) : 1.0);
        // Exponential gaps, as between independent events, averaging 1 / tasa. The floor keeps the
        // logarithm finite when the draw is 0.
        c += -std::log(std::max(static_cast<double>(azar.uni()), 0.000001)) / tasa;
        const int inicio = static_cast<int>(c * sr);
        // Stops before a burst that would run past the buffers, so the loop below needs no bounds
        // check.
        if (inicio + largo > n - 1) break;
        // One filter serves all the claps, so it is cleared to keep the last one from ringing into
        // the next.
        bp.limpiar();
        bp.ajustar(f32(900 + 1800.0 * azar.uni()), 1.4f, f32(sr));
        const double pan = azar.uni();
        const double g =
            (0.5 + 0.5 * azar.uni()) * (c > 2.4 ? std::max(0.15, 1 - (c - 2.4) / 1.6) : 1.0);
        for (int k = 0; k < largo; ++k) {
            const double v = caida[k] * bp.bp(azar.bip()) * g;
            // Adds to what is there, because bursts overlap when the claps are dense.
            l[inicio + k] = f32(l[inicio + k] + (1 - pan) * v);
            r[inicio + k] = f32(r[inicio + k] + pan * v);
        }
        if (c >= 3.9) break;
    }
}

void airHorn(Buffer l, Buffer r) {
    struct Parcial {
        double razon, amplitud;
    };
    // Three detuned fundamentals, then the octave, the fifth and the sub-octave.
    static constexpr std::array<Parcial, 6> parciales{
        {{1.0, 1}, {1.007, 1}, {0.993, 1}, {2.003, 0.4}, {1.497, 0.4}, {0.5, 0.4}}};
    struct Toque {
        double a, b;
    };
    // Two short blasts and a long one, in seconds. They are in order and do not overlap, so at
    // most one matches a given time; from 0.36 to 0.37 s none does and the envelope is 0.
    static constexpr std::array<Toque, 3> toques{{{0, 0.18}, {0.18, 0.36}, {0.37, 1.24}}};
    FXSVF lpL = filtro(4200, 0.7), lpR = filtro(4200, 0.7);
    FXSVF bpL = filtro(1500, 1.2), bpR = filtro(1600, 1.2);
    std::array<SierraBL, 6> osc{};
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        double env = 0, u = 0;
        for (const Toque& k : toques) {
            if (t < k.a || t >= k.b) continue;
            // Time since this blast began, so each one repeats the attack and the pitch scoop.
            u = t - k.a;
            env = std::min(u / 0.008, 1.0);
            if (t > k.b - 0.04) env *= std::max(0.0, 1 - (t - (k.b - 0.04)) / 0.04);
            break;
        }
        // Each blast starts 6% flat, at about 438 Hz, and slides up to 466 Hz.
        const double f0 = 466 * (1 - 0.06 * std::exp(-u / 0.03));
        std::array<double, 6> v;
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = parciales[i].amplitud * osc[i](f0 * parciales[i].razon);
        // Each side favours a different half of the partials, with the other half at 0.8, so the
        // detuning is heard as width.
        const double mezclaL = v[0] + v[2] + v[4] + 0.8 * (v[1] + v[3] + v[5]);
        const double mezclaR = v[1] + v[3] + v[5] + 0.8 * (v[0] + v[2] + v[4]);
        const float yl = f32(env * std::tanh(0.9 * mezclaL));
        const float yr = f32(env * std::tanh(0.9 * mezclaR));
        l[j] = f32(0.6 * lpL.lp(yl) + 0.8 * bpL.bp(yl));
        r[j] = f32(0.6 * lpR.lp(yr) + 0.8 * bpR.bp(yr));
    }
}

} // namespace

// Frame counts are the durations times 44,100, truncated.
KitSampler SonidosSampler::esenciales() {
    // Siren, Rewind, Riser and Sweep down also hold their length in seconds inside the recipe:
    // changing one of these counts means changing it there too.
    KitSampler kit{"Esenciales", {}};
    auto& k = kit.sonidos;
    k.push_back(estereo("Air horn", 55125, airHorn));
    k.push_back(mono("Siren", 114660, siren));
    k.push_back(estereo("Laser", 30869, laser));
    k.push_back(estereo("Rewind", 66150, rewind));
    k.push_back(mono("Scratch", 44100, scratch));
    k.push_back(estereo("Riser", 176400, riser));
    k.push_back(estereo("Impact", 114660, impact));
    k.push_back(estereo("Bell", 154350, bell));
    k.push_back(estereo("Sweep down", 97020, sweepDown));
    k.push_back(mono("Zap", 13230, zap));
    k.push_back(mono("Boom", 110250, boom));
    k.push_back(estereo("Applause", 176400, applause));
    return kit;
}

} // namespace tarvela
