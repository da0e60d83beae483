/*
 * Renders one deck block by block: samples come straight from the generator or through the
 * time-pitch unit, then pass the equaliser, filter, effects, pan and fader. The unit pulls its
 * input from the same generator, so the read head can run ahead of what is heard. A history of
 * marks ties output frames to track positions, and the position queries rest on it. Commands
 * mostly leave state for the next block: a hard jump waits in saltoDuro, and a stop while the unit
 * is in use sets cortarCola.
 */
#include "audio/DeckRT.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarvela {

namespace {

std::unique_ptr<float[]> bufer() {
    return std::make_unique<float[]>(DeckRT::maxFrames);
}

// The Q of a Butterworth section; two such sections in a row give a crossover that is 6 dB down at
// its corner.
constexpr double qBandas = 0.7071;
constexpr double qFiltro = 1.1;
constexpr int trozoFiltro = 32;

} // namespace

std::optional<AsignacionCrossfader> asignacionCrossfader(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<AsignacionCrossfader>(raw);
}

double DeckRT::relojMedios() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DeckRT::DeckRT(int id_)
    : id(id_), salidaL(bufer()), salidaR(bufer()), cueL(bufer()), cueR(bufer()), colaL(bufer()),
      colaR(bufer()), tmpL(bufer()), tmpR(bufer()) {
    bajoA.configurar(Biquad::Tipo::pasoBajo, 250, qBandas, sr);
    bajoB = bajoA;
    altoA.configurar(Biquad::Tipo::pasoAlto, 2500, qBandas, sr);
    altoB = altoA;
    // The unit calls back with this deck's address, which holds because a deck cannot be copied or
    // moved.
    au = UnidadTimePitch::crear(sr, &DeckRT::entradaTimePitch, this);
    if (au) latencia = au->latencia();
    desfase = 0;
}

DeckRT::~DeckRT() = default;

// ---- Commands ----

std::shared_ptr<const FuentePCM> DeckRT::cargar(std::shared_ptr<const FuentePCM> f) {
    std::shared_ptr<const FuentePCM> anterior = std::move(fuente);
    fuente = std::move(f);
    pos = 0;
    ultimoSalto = {};
    tocando = false;
    rampa = Rampa::ninguna;
    velRampa = 1;
    loopActivo = false;
    slipActivo = false;
    // A fade still running would read fadePos, a place in the old track, from the new source.
    fadeRest = 0;
    eventoFin = false;
    reverse = false;
    scratch = false;
    for (auto& e : fx)
        if (e) e->reiniciar();
    for (auto& e : instant)
        if (e) e->reiniciar();
    return anterior;
}

void DeckRT::reproducir() {
    if (!fuente) return;
    // The generator parks the head on the last frame when a track ends, so playing from there
    // starts over.
    if (pos >= double(fuente->frames()) - 1) pos = 0;
    tocando = true;
    // The unit holds audio of the old position: restart the chain at the read head.
    if (usandoAU && !saltoDuro) saltoDuro = pos;
    if (tiempoArranque > 0.01) {
        velRampa = 0;
        rampa = Rampa::arranque;
    } else {
        velRampa = 1;
        rampa = Rampa::ninguna;
    }
}

void DeckRT::pausar(bool conFrenado) {
    // A brake leaves tocando set; the generator clears it once the ramp reaches zero.
    if (conFrenado && tiempoFrenado > 0.01 && tocando) {
        rampa = Rampa::frenado;
        return;
    }
    if (tocando && usandoAU) {
        // The read head runs ahead of the output: stop where the listener is.
        pos = posEnSalida();
        saltoDuro.reset();
        // Makes the next block rebuild the chain, which fades out the audio still held by the
        // unit.
        cortarCola = true;
    }
    tocando = false;
    rampa = Rampa::ninguna;
    velRampa = 1;
}

void DeckRT::frenar(double segundos) {
    if (!std::isfinite(segundos) || !tocando) return;
    // The generator prefers this length to tiempoFrenado while it is above zero. velRampa is kept,
    // so braking out of a start ramp at 0.4 slows down from 0.4.
    tiempoFrenadoTemporal = segundos;
    rampa = Rampa::frenado;
}

void DeckRT::backspin() {
    if (!tocando) return;
    rampa = Rampa::backspin;
    velRampa = -3;
}

void DeckRT::forwardspin() {
    if (!tocando) return;
    rampa = Rampa::forwardspin;
    velRampa = 3;
}

void DeckRT::saltar(double x, bool duro) {
    if (!std::isfinite(x)) return;
    const double p = x >= 0 ? x : 0;
    // A hard jump is just noted here, because restarting the chain takes rendering, which procesar
    // does. Without a track there is nothing to restart and the head moves at once.
    if (duro && fuente) {
        saltoDuro = p;
        return;
    }
    if (fuente && (tocando || fadeRest > 0)) {
        // The old head runs on from here at the deck's speed while the new one fades in.
        fadePos = pos;
        fadeRest = fadeLen;
    }
    pos = p;
    // A generated frame g comes out at output frame g + desfase. While the unit is being primed
    // desfase still belongs to the old chain, so a mark would land on the wrong output frame.
    if (!cebando) {
        marcarEn(double(generadas) + desfase, p, tocando || scratch ? velActual : 0);
        ultimaMarca = generadas;
    }
}

void DeckRT::ponerLoop(double ini, double fin) {
    if (!std::isfinite(ini) || !std::isfinite(fin)) return;
    const double i = ini >= 0 ? ini : 0;
    // The minimum length also keeps the fmod divisor below above zero: 1000 to 1010 becomes 1000
    // to 1032.
    const double f = fin >= i + 32 ? fin : i + 32;
    loopIni = i;
    loopFin = f;
    loopActivo = true;
    if (pos >= f) {
        // Land where the heard position would be had it been looping.
        const double h = posEnSalida();
        // With a loop from 1000 to 2000 and the listener at 2300, the jump goes to 1300. A
        // listener still before the loop lands on its start.
        saltar(i + std::fmod(std::max(h - i, 0.0), f - i), true);
    }
}

// slipPos starts where the listener is, and procesar moves it on at plain speed while loops and
// jumps act on the real head. A repeated call keeps the first starting point.
void DeckRT::iniciarSlip(bool forzado) {
    if ((!forzado && !slip) || slipActivo) return;
    slipActivo = true;
    slipPos = posEnSalida();
}

void DeckRT::terminarSlip() {
    if (!slipActivo) return;
    slipActivo = false;
    saltar(std::max(slipPos, 0.0), true);
}

// ---- Output history ----

void DeckRT::marcarEn(double t, double p, double v) {
    // At one mark per 64 frames the 512 entries reach back about 0.74 s; jumps add marks and
    // shorten that.
    historial[hIndice] = {t, p, v};
    hIndice = (hIndice + 1) % int(historial.size());
}

// Searches from the newest mark back and extends the first one that starts at or before t. A mark
// at frame 1000 with position 5000 and speed 1.5 puts frame 1040 at 5060. If none fits, the read
// head is the answer.
double DeckRT::posicionEn(double t) const {
    const int n = int(historial.size());
    for (int k = 1; k <= n; ++k) {
        const Marca& m = historial[(hIndice - k + n) % n];
        // A time of -1 marks an entry not yet filled, so there is nothing older to look at.
        if (m.t < 0) break;
        if (m.t <= t) return std::max(0.0, m.pos + (t - m.t) * m.vel);
    }
    return std::max(pos, 0.0);
}

double DeckRT::posEnSalida() const {
    return saltoDuro ? *saltoDuro : posicionEn(double(salidas));
}

double DeckRT::posEnFrame(int64_t t) const {
    if (!saltoDuro) return posicionEn(double(t));
    // A pending jump starts at this deck's next frame and moves on at its speed.
    return std::max(0.0, *saltoDuro + double(t - salidas) * (tocando || scratch ? velActual : 0));
}

// Works back from x to where the jump must start: with salidas at 10000, t at 10100, speed 1 and x
// = 5000, the target is 4900, which reaches 5000 at t.
void DeckRT::saltarEnFrame(double x, int64_t t) {
    saltar(x - double(t - salidas) * (tocando || scratch ? velActual : 0), true);
}

double DeckRT::posicionOida() const {
    const double e = std::clamp(reloj() - ultimoRender, 0.0, 0.1);
    // With salidas 10512, a last block of 512, 5 ms elapsed and 10 ms of latency, the frame being
    // heard is 10000 + 220.5 - 441 = 9779.5.
    const double t = double(salidas - ultimoBloque) + e * sr - latenciaSalida * sr;
    // A jump is heard once the output gets to it. Until then the position is the jump's own
    // line traced back to now, so that a second jump, a loop or a cue counts the first one
    // and the head shows no step back to the old place meanwhile.
    if (saltoDuro) {
        const double v = tocando || scratch ? velActual : 0;
        return std::max(0.0, *saltoDuro - (double(salidas) - t) * v);
    }
    // Once the jump is rendered, the output before it is still being heard. Following the same
    // traced line keeps the position from stepping back when saltoDuro is cleared.
    if (t < ultimoSalto.t)
        return std::max(0.0, ultimoSalto.pos - (ultimoSalto.t - t) * ultimoSalto.vel);
    return posicionEn(t);
}

double DeckRT::beatActual() const {
    // At 120 bpm with the first beat at 0.5 s, a head at 2 s is on beat 3.
    if (bpm > 0) return bpm * (pos / sr - primerBeat) / 60;
    return 0;
}

float DeckRT::tomarPico() {
    const float p = pico;
    pico = 0;
    return p;
}

// ---- Sample generation ----

void DeckRT::entradaTimePitch(void* deck, float* l, float* r, int n) {
    if (l && r) static_cast<DeckRT*>(deck)->generar(l, r, n);
}

void DeckRT::generar(float* l, float* r, int n) {
    if (!fuente) {
        std::fill_n(l, n, 0.0f);
        std::fill_n(r, n, 0.0f);
        velActual = 0;
        // Counted even without a track, since desfase relates this counter to the output.
        generadas += n;
        ultimoRender = reloj();
        return;
    }
    const FuentePCM& f = *fuente;
    const double fin = double(f.frames()) - 1;
    double tf = tiempoFrenadoTemporal > 0 ? tiempoFrenadoTemporal : double(tiempoFrenado);
    // Keeps the divisor of the brake step above zero; a shorter brake takes 0.05 s.
    tf = std::max(tf, 0.05);
    ultimoRender = reloj();

    for (int i = 0; i < n; ++i) {
        const double s = tempo + bend;
        const double dir = reverse ? -1 : 1;
        double d = 0;
        if (scratch) {
            // Closes 0.4% of the gap per frame, a time constant of 250 frames or about 6 ms, so
            // the speed does not step when velScratch changes.
            d = velActual + (velScratch - velActual) * 0.004;
        } else if (tocando) {
            switch (rampa) {
            case Rampa::ninguna:
                d = s * dir;
                break;
            case Rampa::arranque:
                // A start time of 0.5 s takes 22050 equal steps from 0 to 1.
                velRampa += 1 / (std::max(double(tiempoArranque), 0.01) * sr);
                if (velRampa >= 1) acabarRampa();
                d = velRampa * s * dir;
                break;
            case Rampa::frenado:
                velRampa -= 1 / (sr * tf);
                if (velRampa <= 0) {
                    acabarRampa();
                    tocando = false;
                    tiempoFrenadoTemporal = 0;
                } else {
                    d = velRampa * s * dir;
                }
                break;
            case Rampa::backspin:
                // Decays exponentially, so it needs a threshold to end: from -3 to -0.05 takes
                // about 68000 frames, or 1.5 s.
                velRampa += (0 - velRampa) * 0.00006;
                if (std::fabs(velRampa) < 0.05) {
                    acabarRampa();
                    tocando = false;
                } else {
                    d = velRampa * s; // always backwards, whatever reverse says
                }
                break;
            case Rampa::forwardspin:
                // Eases from 3 towards 1 and snaps to 1 when within 0.01, after about 1.5 s.
                velRampa += (1 - velRampa) * 0.00008;
                if (std::fabs(velRampa - 1) < 0.01) acabarRampa();
                d = velRampa * s * dir;
                break;
            }
        }
        velActual = d;

        // Marked before pos moves, so the mark names the position of the sample about to be
        // written.
        if (generadas - ultimaMarca >= 64 && !cebando) {
            marcarEn(double(generadas) + desfase, pos, d);
            ultimaMarca = generadas;
        }

        float L = 0, R = 0;
        // A still head gives zeros, not a held sample, except while a fade is finishing.
        if (d != 0 || fadeRest > 0) {
            f.muestra(pos, L, R);
            if (fadeRest > 0) {
                float L2, R2;
                f.muestra(fadePos, L2, R2);
                // The old head's weight starts at 1 and is 0.5 after 110 of the 220 frames.
                const float w = float(fadeRest) / float(fadeLen);
                L = L2 * w + L * (1 - w);
                R = R2 * w + R * (1 - w);
                fadePos += d;
                fadeRest -= 1;
            }
        }
        l[i] = L;
        r[i] = R;

        pos += d;
        generadas += 1;

        // The overshoot is carried over so that the loop keeps its exact length: in a loop from
        // 1000 to 2000, position 2000.5 becomes 1000.5. This comes before the end check, so a loop
        // that ends on the last frame wraps instead of stopping the deck.
        if (loopActivo) {
            const double len = loopFin - loopIni;
            if (len > 0) {
                if (d > 0 && pos >= loopFin)
                    saltar(loopIni + std::fmod(pos - loopFin, len));
                else if (d < 0 && pos < loopIni)
                    saltar(loopFin - std::fmod(loopIni - pos, len));
            }
        }

        if (pos >= fin && d > 0) {
            pos = fin;
            // A scratch that hits the end holds the head there and leaves the playing state as it
            // was.
            if (!scratch) {
                tocando = false;
                eventoFin = true;
                rampa = Rampa::ninguna;
                velRampa = 1;
            }
        } else if (pos < 0) {
            pos = 0;
            // Reverse play waits at frame 0 still playing, whereas a backspin that gets there
            // stops the deck.
            if (rampa == Rampa::backspin) {
                rampa = Rampa::ninguna;
                velRampa = 1;
                tocando = false;
            }
        }
    }
}

void DeckRT::acabarRampa() {
    velRampa = 1;
    rampa = Rampa::ninguna;
}

// ---- Block processing ----

bool DeckRT::conEfectoActivo() const {
    for (const auto& e : fx)
        if (e && e->activo()) return true;
    for (const auto& e : instant)
        if (e && e->activo()) return true;
    for (const auto& e : fxTransicion)
        if (e && e->activo()) return true;
    return false;
}

// Works in place, so an effect hears the result of those before it; the order of the three chains
// is audible.
void DeckRT::efectos(int n, const ContextoFX& ctx) {
    float* l = salidaL.get();
    float* r = salidaR.get();
    for (auto& e : fx)
        if (e) e->procesar(l, r, n, ctx);
    for (auto& e : instant)
        if (e) e->procesar(l, r, n, ctx);
    for (auto& e : fxTransicion)
        if (e) e->procesar(l, r, n, ctx);
}

void DeckRT::procesar(int n) {
    n = std::clamp(n, 0, maxFrames);
    float* outL = salidaL.get();
    float* outR = salidaR.get();

    if (tocando || scratch || fadeRest != 0)
        quieto = 0;
    else
        quieto += n;

    // An active effect keeps the deck on the full path, with or without a track, because it may
    // still give sound from silent input.
    const bool efectoActivo = conEfectoActivo();
    if ((!fuente && !efectoActivo) || (fuente && !efectoActivo && quieto > int64_t(sr * 5))) {
        // Silent path: nothing to play, or still for more than 5 s.
        std::fill_n(outL, n, 0.0f);
        std::fill_n(outR, n, 0.0f);
        std::fill_n(cueL.get(), n, 0.0f);
        std::fill_n(cueR.get(), n, 0.0f);
        pico *= 0.99f;
        velActual = 0;
        if (generadas - ultimaMarca >= 64 && !cebando) {
            marcarEn(double(generadas) + desfase, pos, 0);
            ultimaMarca = generadas;
        }
        // Both counters move by the same n, so desfase stays valid through the silence.
        generadas += n;
        salidas += n;
        ultimoBloque = n;
        ultimoRender = reloj();
        return;
    }

    // While scratching or ramping the unit is left out and the pitch follows the speed, as on a
    // turntable.
    const bool u =
        au && !scratch && rampa == Rampa::ninguna &&
        ((keyLock && std::fabs(tempo - 1) > 0.000001) || std::fabs(transponer) > 0.000001);

    // The generator already moves the pitch with the speed; the unit moves it back and
    // adds the transposition.
    if (au) {
        // A tempo of 1.06 asks for about -101 cents; a transposition of 2 semitones makes that
        // +99. The floor of 0.05 keeps the logarithm finite when the speed is zero or negative.
        const double c =
            keyLock && !scratch ? -1200 * std::log2(std::max(tempo + bend, 0.05)) : 0.0;
        au->ponerCents(float(std::clamp(c + 100 * transponer, -2400.0, 2400.0)));
    }

    // The order matters here. The tail is rendered by the old chain while its state is intact;
    // then the head moves to y, the unit is cleared and primed, and last the new desfase and mark
    // are set.
    if (u != usandoAU || saltoDuro || cortarCola) {
        const bool salto = saltoDuro.has_value();
        const double y = salto ? *saltoDuro : posicionEn(double(salidas));
        // The tail continues exactly what the listener would have heard next.
        if (usandoAU && au) {
            // If the unit cannot render, the generator fills the buffer directly.
            if (!au->renderizar(colaL.get(), colaR.get(), colaLen))
                generar(colaL.get(), colaR.get(), colaLen);
        } else {
            generar(colaL.get(), colaR.get(), colaLen);
        }
        saltoDuro.reset();
        cortarCola = false;
        fadeRest = 0;
        pos = y;

        int64_t x = generadas;
        if (u && au) {
            au->reiniciar();
            // Priming renders and drops one latency of output, so that the next block begins with
            // the sound at y. That output stems from input frame g0, although the generator has
            // run further by then, and so desfase is counted from g0.
            const int64_t g0 = generadas;
            cebando = true;
            int64_t L = std::llround(latencia * sr);
            while (L > 0) {
                const int k = int(std::min<int64_t>(L, maxFrames));
                if (!au->renderizar(tmpL.get(), tmpR.get(), k)) generar(tmpL.get(), tmpR.get(), k);
                L -= k;
            }
            cebando = false;
            x = g0;
        }
        desfase = double(salidas) - double(x);
        usandoAU = u;
        // The newest mark wins in posicionEn, so this one overrides those the tail has just left
        // for the same output frames.
        marcarEn(double(salidas), y, tocando || scratch ? velActual : 0);
        // Kept for real jumps alone: switching the unit in or out carries on from the heard
        // position and needs no tracing back.
        if (salto) ultimoSalto = {double(salidas), y, tocando || scratch ? velActual : 0};
        ultimaMarca = generadas;
        colaPos = 0;
    }

    if (usandoAU && au) {
        if (!au->renderizar(outL, outR, n)) generar(outL, outR, n);
    } else {
        generar(outL, outR, n);
    }

    // colaPos lives on between blocks, so with blocks of 128 frames the tail spans two. At colaPos
    // 64 the new chain weighs 0.25 and the tail 0.75.
    for (int k = 0; k < n && colaPos < colaLen; ++k, ++colaPos) {
        const float w = float(colaPos) / float(colaLen);
        outL[k] = outL[k] * w + colaL[colaPos] * (1 - w);
        outR[k] = outR[k] * w + colaR[colaPos] * (1 - w);
    }

    salidas += n;
    ultimoBloque = n;

    if (slipActivo && tocando) slipPos += (tempo + bend) * n;

    ecualizar(n);
    filtrar(n);

    ContextoFX ctx{sr, 120, 0, tocando};
    if (bpm > 0) {
        // Effects get the tempo as played: a 120 bpm track at speed 1.05 counts as 126.
        ctx.bpm = std::fabs(tempo + bend) * bpm;
        ctx.beat = (pos / sr - primerBeat) * bpm / 60;
    }

    // Run here, effects are heard in the cue as well. With postFader they run after the fader, so
    // the cue stays without them and a closed fader does not cut what they still give out.
    if (!postFader) efectos(n, ctx);
    std::copy_n(outL, n, cueL.get());
    std::copy_n(outR, n, cueR.get());
    float picoBloque = 0;
    for (int k = 0; k < n; ++k)
        picoBloque = std::max({picoBloque, std::fabs(outL[k]), std::fabs(outR[k])});
    pico = std::max(pico * 0.999f, picoBloque);
    anilloNiveles.escribir(cueL.get(), cueR.get(), n);

    gFader.objetivo = ganFader;
    // Pan lowers the opposite side and leaves the other at full level: 0.25 gives 0.75 left and 1
    // right.
    const float gl = pan > 0 ? 1 - pan : 1.0f;
    const float gr = pan < 0 ? 1 + pan : 1.0f;
    for (int k = 0; k < n; ++k) {
        const float g = gFader.siguiente();
        outL[k] *= gl * g;
        outR[k] *= gr * g;
    }
    if (postFader) efectos(n, ctx);
}

// Three bands split by two fourth-order crossovers (250 Hz and 2500 Hz); a killed band's
// gain is 0. When flat and settled the band filters are bypassed and cleared.
void DeckRT::ecualizar(int n) {
    float* L = salidaL.get();
    float* R = salidaR.get();
    gGan.objetivo = ganancia;
    gB.objetivo = eqBajos;
    gM.objetivo = eqMedios;
    gA.objetivo = eqAgudos;
    const bool plano = gB.quieto() && gM.quieto() && gA.quieto() && eqBajos == 1.0f &&
                       eqMedios == 1.0f && eqAgudos == 1.0f;
    for (int k = 0; k < n; ++k) {
        const float g = gGan.siguiente();
        const float xl = L[k] * g;
        const float xr = R[k] * g;
        if (plano) {
            L[k] = xl;
            R[k] = xr;
            continue;
        }
        const float bajoL = bajoB.l(bajoA.l(xl));
        const float altoL = altoB.l(altoA.l(xl));
        // The middle band is what the other two leave, so with gains of 1 the bands add up to the
        // input again. That lets the bypass switch in and out without a step.
        const float medioL = xl - bajoL - altoL;
        const float bajoR = bajoB.r(bajoA.r(xr));
        const float altoR = altoB.r(altoA.r(xr));
        const float medioR = xr - bajoR - altoR;
        const float b = gB.siguiente();
        const float m = gM.siguiente();
        const float a = gA.siguiente();
        L[k] = b * bajoL + m * medioL + a * altoL;
        R[k] = b * bajoR + m * medioR + a * altoR;
    }
    for (Biquad* f : {&bajoA, &bajoB, &altoA, &altoB}) {
        if (plano)
            f->limpiar();
        else
            f->antiDenormal();
    }
}

// One knob: left of centre a low-pass sweeping down to 200 Hz, right of it a high-pass
// sweeping up to 3000 Hz, nothing within ±0.02. Recomputed every 32 frames.
void DeckRT::filtrar(int n) {
    // Both values must be near the centre, so that a knob snapped back to 0 lets filtroSuave glide
    // home before the filter drops out.
    if (std::fabs(filtro) < 0.02 && std::fabs(filtroSuave) < 0.02) {
        if (filtroActivo) {
            filtroA.limpiar();
            filtroActivo = false;
        }
        filtroSuave = filtro;
        return;
    }
    filtroActivo = true;
    float* L = salidaL.get();
    float* R = salidaR.get();
    for (int i = 0; i < n; i += trozoFiltro) {
        // Moves 8% of the way per piece of 32 frames, a time constant of roughly 9 ms.
        filtroSuave += (filtro - filtroSuave) * 0.08;
        // The sweep is exponential: -0.5 gives a low-pass at 2000 Hz and 0.5 a high-pass at about
        // 245 Hz. The filter state carries over from piece to piece.
        if (filtroSuave < 0)
            filtroA.configurar(Biquad::Tipo::pasoBajo,
                               20000 * std::pow(0.01, std::min(-filtroSuave, 1.0)), qFiltro, sr);
        else
            filtroA.configurar(Biquad::Tipo::pasoAlto,
                               20 * std::pow(150.0, std::min(filtroSuave, 1.0)), qFiltro, sr);
        const int fin = std::min(n, i + trozoFiltro);
        for (int k = i; k < fin; ++k) {
            L[k] = filtroA.l(L[k]);
            R[k] = filtroA.r(R[k]);
        }
    }
    filtroA.antiDenormal();
}

} // namespace tarvela
