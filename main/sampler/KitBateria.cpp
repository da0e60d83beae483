// The drum kit "Batería": twelve recipes in pad order.

#include "fx/FXAzar.h"
#include "sampler/SonidosSampler.h"
#include "sampler/sintesis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

using namespace sintesis;

namespace {

// The pitch falls from 178 Hz to about 96 Hz after 31 ms and settles at 48 Hz. The tanh is taken
// before the decay, so the drive stays the same while the level fades. The noise click is nearly
// gone after 10 ms, where exp(−5) is about 0.007.
void kick(Buffer b) {
    FXAzar azar(8);
    FXSVF hp = filtro(3000, 0.7);
    Seno cuerpo;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double click = 0.5 * hp.hp(azar.bip()) * std::exp(-t / 0.002);
        const double seno = cuerpo(48 + 130 * std::exp(-32 * t));
        b[j] = f32(click + std::tanh(1.4 * seno) * std::exp(-5.5 * t));
    }
}

void snare(Buffer b) {
    FXAzar azar(9);
    FXSVF hp = filtro(1400, 0.7), lp = filtro(5000, 0.8);
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double ruido = lp.lp(hp.hp(azar.bip()));
        // The tone decays almost twice as fast as the noise: at 50 ms it is down to 0.25 of its
        // level and the noise to 0.47, so the tail is mostly noise.
        const double tono = std::sin(dosPi * 185 * t) + 0.5 * std::sin(dosPi * 330 * t);
        b[j] = f32(1.4 * ruido * std::exp(-15 * t) + 0.6 * tono * std::exp(-28 * t));
    }
}

// Three quick slaps and a tail.
double envolventeClap(double t) {
    // Each slap adds to what is left of the one before: at 0.011 s the first is down to 0.089 and
    // e jumps to 1.089. The last term decays at 14 instead of 220, which makes the tail.
    double e = std::exp(-220 * t);
    if (t >= 0.011) e += std::exp(-220 * (t - 0.011));
    if (t >= 0.022) e += std::exp(-220 * (t - 0.022));
    if (t >= 0.034) e += std::exp(-14 * (t - 0.034));
    return e;
}

void clap(Buffer l, Buffer r) {
    FXAzar azar(10);
    FXSVF bl = filtro(1150, 1.5), br = filtro(1250, 1.5);
    for (int j = 0; j < int(l.size()); ++j) {
        const double env = envolventeClap(tiempo(j));
        // Left draws before right from one generator, so the channels carry different noise under
        // the same envelope.
        l[j] = f32(bl.bp(azar.bip()) * env);
        r[j] = f32(br.bp(azar.bip()) * env);
    }
}

// The sum of six band-limited squares at inharmonic frequencies, over six; `dt` holds their
// phase increments.
template <size_t N> double metal(std::array<CuadradaBL, N>& osc, const std::array<double, N>& dt) {
    // Each call moves the oscillators on by one frame, so a recipe calls this once per frame.
    double suma = 0;
    for (size_t i = 0; i < N; ++i)
        suma += osc[i].conIncremento(dt[i]);
    return suma / N;
}

void tom(Buffer b) {
    FXAzar azar(14);
    FXSVF bp = filtro(600, 1.0);
    Seno tono;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        // The pitch drops from 175 towards 105 Hz; the noise fades about six times as fast as this
        // tone and only colours the attack.
        const double s = std::exp(-6.5 * t) * tono(105 + 70 * std::exp(-14 * t));
        b[j] = f32(s + 0.4 * std::exp(-40 * t) * bp.bp(azar.bip()));
    }
}

void rim(Buffer b) {
    FXAzar azar(15);
    FXSVF hp = filtro(2500, 0.7);
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        // Both sines start at zero, so the very first frames are the 3 ms noise burst.
        b[j] = f32(std::exp(-70 * t) * std::sin(dosPi * 1700 * t) +
                   0.7 * std::exp(-45 * t) * std::sin(dosPi * 460 * t) +
                   0.6 * std::exp(-t / 0.003) * hp.hp(azar.bip()));
    }
}

void crash(Buffer l, Buffer r) {
    constexpr std::array<double, 6> f{472.19, 700.12, 850.08, 1202.21, 1242.0, 1840.0};
    constexpr auto dt = incrementos(f);
    FXAzar azar(16);
    FXSVF hl = filtro(4200, 0.7), hr = filtro(4500, 0.7);
    std::array<CuadradaBL, 6> osc{};
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        // Computed once and shared by both channels: a second call in the same frame would advance
        // the oscillators twice and double their pitch.
        const double m = 0.4 * metal(osc, dt);
        // Starts at 2.5 and sheds the extra 1.5 quickly, down to about 0.95 at 0.1 s.
        const double env = std::exp(-1.7 * t) * (1 + 1.5 * std::exp(-25 * t));
        l[j] = f32(hl.hp(f32(azar.bip() + m)) * env);
        r[j] = f32(hr.hp(f32(azar.bip() + m)) * env);
    }
}

void ochoCeroOcho(Buffer b) {
    Seno tono;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double seno = tono(49 + 45 * std::exp(-20 * t));
        // The 1 ms ramp softens the onset, and the tanh acts before the decay so that the
        // saturation holds as the note fades.
        b[j] = f32(std::min(t / 0.001, 1.0) * std::exp(-2.1 * t) * std::tanh(1.7 * seno));
    }
}

void shaker(Buffer l, Buffer r) {
    FXAzar azar(17);
    FXSVF hl = filtro(6000, 0.9), hr = filtro(6500, 0.9);
    for (int j = 0; j < int(l.size()); ++j) {
        const double t = tiempo(j);
        // Both branches give 1 at 0.018 s, so the rise meets the decay without a step.
        const double env = t < 0.018 ? t / 0.018 : std::exp(-28 * (t - 0.018));
        l[j] = f32(hl.hp(azar.bip()) * env);
        r[j] = f32(hr.hp(azar.bip()) * env);
    }
}

void cowbell(Buffer b) {
    FXSVF bp = filtro(950, 2.0);
    CuadradaBL a, c;
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        const double x = 0.5 * (a(540) + c(800));
        // The two decays start at 0.6 + 0.4 = 1; at 0.1 s the fast one has left 0.03 and the slow
        // one 0.20.
        b[j] = f32(bp.bp(f32(x)) * (0.6 * std::exp(-30 * t) + 0.4 * std::exp(-7 * t)));
    }
}

void snap(Buffer b) {
    FXAzar azar(18);
    FXSVF bp = filtro(2300, 3.0);
    for (int j = 0; j < int(b.size()); ++j) {
        const double t = tiempo(j);
        b[j] = f32(0.35 * std::exp(-120 * t) * std::sin(dosPi * 1850 * t) +
                   1.6 * std::exp(-85 * t) * bp.bp(azar.bip()));
    }
}

void hat(bool abierto, Buffer b) {
    constexpr std::array<double, 6> f{328.48, 487.04, 591.36, 836.32, 864.0, 1280.0};
    constexpr auto dt = incrementos(f);
    FXAzar azar(abierto ? 11 : 12);
    // At 0.1 s the open hat keeps 0.52 of its level and the closed one 0.008.
    const double k = abierto ? 6.5 : 48;
    FXSVF hp = filtro(7500, 0.8), bp = filtro(10500, 1.2);
    std::array<CuadradaBL, 6> osc{};
    for (int j = 0; j < int(b.size()); ++j) {
        const double x = 0.3 * azar.bip() + metal(osc, dt);
        const float h = hp.hp(f32(x));
        // Fed by the high-pass output, not by x, so the band adds to what that filter let through.
        const float banda = bp.bp(h);
        b[j] = f32(std::exp(-k * tiempo(j)) * (0.7 * h + banda));
    }
}

} // namespace

// Frame counts are the durations times 44,100, truncated.
KitSampler SonidosSampler::bateria() {
    KitSampler kit{"Batería", {}};
    auto& k = kit.sonidos;
    k.push_back(mono("Kick", 26460, kick));
    k.push_back(mono("Snare", 15434, snare));
    k.push_back(estereo("Clap", 22050, clap));
    k.push_back(mono("Hi-hat", 5733, [](Buffer b) { hat(false, b); }));
    k.push_back(mono("Open hat", 30869, [](Buffer b) { hat(true, b); }));
    k.push_back(mono("Tom", 26460, tom));
    k.push_back(mono("Rim", 4410, rim));
    k.push_back(estereo("Crash", 123479, crash));
    k.push_back(mono("808", 70560, ochoCeroOcho));
    k.push_back(estereo("Shaker", 9702, shaker));
    k.push_back(mono("Cowbell", 19845, cowbell));
    k.push_back(mono("Snap", 6615, snap));
    return kit;
}

} // namespace tarvela
