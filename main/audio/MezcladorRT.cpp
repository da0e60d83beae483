/*
 * Turns one audio callback into a finished stereo block. render() copies the mix parameters once
 * under the mixer's lock, then sums decks, pads and microphone into a master bus (mL, mR) and cued
 * decks and the preview into a cue bus (cL, cR). The master bus goes through the effects and the
 * final stage before recording and output. The steps hand data to each other through member
 * buffers allocated at construction, so their order matters and only one thread at a time may run
 * render().
 */
#include "audio/MezcladorRT.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvela {

namespace {

std::unique_ptr<float[]> buffer(int frames) {
    return std::make_unique<float[]>(frames);
}

void sumar(float* destino, const float* fuente, int n) {
    for (int k = 0; k < n; ++k)
        destino[k] += fuente[k];
}

// render() clamps to the deck limit while its callers may slice by the mixer limit; if the two
// differed, the tail of a slice could go unfilled.
static_assert(FuenteMezcla::maxFrames == DeckRT::maxFrames);

} // namespace

MezcladorRT::MezcladorRT(std::vector<std::shared_ptr<DeckRT>> ds)
    : decks(std::move(ds)), preview(std::make_unique<DeckRT>(9)),
      pitchMic(std::make_unique<PitchMic>(anilloMic)), mL(buffer(DeckRT::maxFrames)),
      mR(buffer(DeckRT::maxFrames)), cL(buffer(DeckRT::maxFrames)), cR(buffer(DeckRT::maxFrames)),
      tL(buffer(DeckRT::maxFrames)), tR(buffer(DeckRT::maxFrames)), capturaL(buffer(capturaMax)),
      capturaR(buffer(capturaMax)) {
    // Keeps deck indices inside the per-deck arrays and leaves capture source 4 free for the
    // microphone, since deck numbers then end at 3.
    if (decks.size() > maxDecks) throw std::invalid_argument("MezcladorRT: demasiados decks");
    preview->keyLock = false;
}

float MezcladorRT::ganancia(CurvaCrossfader c, double x, AsignacionCrossfader lado) {
    switch (lado) {
    case AsignacionCrossfader::centro:
        return 1;
    case AsignacionCrossfader::izquierda:
        return gananciaCurva(c, x);
    case AsignacionCrossfader::derecha:
        // The right side reads the same curve mirrored: at x = 0.25 it gets the gain a left deck
        // has at 0.75.
        return gananciaCurva(c, 1 - x);
    }
    return 1;
}

float MezcladorRT::tomarPicoMaestro() {
    return candado.con([&] { return picoMaestro.exchange(0, std::memory_order_relaxed); });
}

void MezcladorRT::empezarCaptura(int fuente) {
    candado.con([&] {
        capturaPos = 0;
        capturando = fuente;
    });
}

std::vector<float> MezcladorRT::terminarCaptura() {
    const int m = candado.con([&] {
        capturando = -1;
        return capturaPos;
    });
    // Copying needs no lock: with the source at -1, capturar() returns before touching the
    // buffers. Three frames give six floats, frame 2 landing at indices 4 and 5.
    std::vector<float> v(2 * static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        v[2 * i] = capturaL[i];
        v[2 * i + 1] = capturaR[i];
    }
    return v;
}

void MezcladorRT::render(float* l, float* r, int frames) {
    const int n = std::clamp(frames, 0, DeckRT::maxFrames);
    // Taken and released before any deck is locked, which respects the lock order and keeps later
    // uses of these values in the block consistent.
    const Instantanea s = instantanea();
    std::fill_n(mL.get(), n, 0.0f);
    std::fill_n(mR.get(), n, 0.0f);
    std::fill_n(cL.get(), n, 0.0f);
    std::fill_n(cR.get(), n, 0.0f);
    mezclarDecks(n, s);
    mezclarPreview(n);
    const AjustesMic mic = mezclarPads(n);
    microfono(n, mic);
    // Runs after microfono(), which fills tL and tR, and before the effects, so a captured master
    // carries neither them nor the master volume.
    capturar(n);
    efectosMaestros(n);

    float reduccion = 0;
    const float pico = etapa.procesar(mL.get(), mR.get(), n, s.maestro, s.limitador, reduccion);
    // A reset by tomarPicoMaestro() between the load and the store may be lost; the meter
    // then shows the previous peak decayed once, which it tolerates.
    picoMaestro.store(std::max(picoMaestro.load(std::memory_order_relaxed) * 0.999f, pico),
                      std::memory_order_relaxed);
    reduccionLimitador.store(reduccion, std::memory_order_relaxed);

    if (grabando.load(std::memory_order_relaxed)) anilloGrabacion.escribir(mL.get(), mR.get(), n);
    salida(l, r, n, s);
}

MezcladorRT::Instantanea MezcladorRT::instantanea() {
    return candado.con([&] {
        return Instantanea{crossfader, curva,   volumenes, asignacion, cueActivo,
                           preescucha, maestro, limitador, cueMezcla,  cueVolumen};
    });
}

void MezcladorRT::mezclarDecks(int n, const Instantanea& s) {
    // Maps -1 ... 1 to the 0 ... 1 that ganancia() expects: 0.5 becomes 0.75.
    const double x = (s.crossfader + 1) * 0.5;
    for (std::size_t i = 0; i < decks.size(); ++i) {
        DeckRT& d = *decks[i];
        d.candado.lock();
        d.ganFader = s.volumenes[i] * ganancia(s.curva, x, s.asignacion[i]);
        d.procesar(n);
        sumar(mL.get(), &d.salidaL[0], n);
        sumar(mR.get(), &d.salidaR[0], n);
        if (s.cueActivo[i]) {
            sumar(cL.get(), &d.cueL[0], n);
            sumar(cR.get(), &d.cueR[0], n);
        }
        d.candado.unlock();
    }
}

void MezcladorRT::mezclarPreview(int n) {
    DeckRT& p = *preview;
    p.candado.lock();
    if (p.tocando) {
        p.ganFader = 0;
        p.procesar(n);
        const float v = candado.con([&] { return previewVolumen; });
        for (int k = 0; k < n; ++k) {
            cL[k] += p.cueL[k] * v;
            cR[k] += p.cueR[k] * v;
        }
    }
    p.candado.unlock();
}

MezcladorRT::AjustesMic MezcladorRT::mezclarPads(int n) {
    return candado.con([&] {
        for (PadRT& pad : pads)
            pad.sumar(mL.get(), mR.get(), n, samplerVolumen);
        return AjustesMic{micActivo, micVolumen, micEco, EcoMic::retardo(sr, micEcoTiempo)};
    });
}

void MezcladorRT::microfono(int n, const AjustesMic& mic) {
    if (!mic.activo) {
        // Input that arrived while the channel was off is never played later, and a capture
        // of the microphone hears silence, not the last block the channel played.
        if (anilloMic.disponibles() > 0) anilloMic.vaciar();
        std::fill_n(tL.get(), n, 0.0f);
        std::fill_n(tR.get(), n, 0.0f);
        return;
    }
    const double semitonos = micPitch.load(std::memory_order_relaxed);
    // Shifts of at most 0.05 semitones (5 cents) either way bypass the pitch unit and read the
    // ring directly.
    if (std::fabs(semitonos) > 0.05 && pitchMic)
        pitchMic->render(tL.get(), tR.get(), n, semitonos);
    else
        anilloMic.leer(tL.get(), tR.get(), n);
    eco.mezclar(tL.get(), tR.get(), mL.get(), mR.get(), n, mic.volumen, mic.eco, mic.retardo);
}

void MezcladorRT::capturar(int n) {
    // The whole step runs under the lock that guards `capturando` and `capturaPos`: a
    // capture started between reading the source and advancing the position would
    // otherwise begin at a stale offset, and terminarCaptura() must never copy frames that
    // are still being written.
    candado.con([&] {
        const int fuente = capturando;
        if (fuente < 0 || capturaPos >= capturaMax) return;
        // With 529000 frames stored and n = 512 just 200 are copied; later blocks then stop at the
        // check above.
        const int t = std::min(capturaMax - capturaPos, n);
        const float* l = mL.get();
        const float* r = mR.get();
        if (fuente < static_cast<int>(decks.size())) {
            l = &decks[fuente]->cueL[0];
            r = &decks[fuente]->cueR[0];
        } else if (fuente == 4) {
            l = tL.get();
            r = tR.get();
        }
        std::copy_n(l, t, capturaL.get() + capturaPos);
        std::copy_n(r, t, capturaR.get() + capturaPos);
        capturaPos += t;
    });
}

void MezcladorRT::efectosMaestros(int n) {
    candado.con([&] {
        const ContextoFX ctx{sr, bpmMaster, beatMaster, tocandoMaster};
        // The lock is held while the effects run, so a swap cannot destroy one in mid-block; the
        // second slot processes what the first left.
        for (auto& fx : fxMaster)
            if (fx) fx->procesar(mL.get(), mR.get(), n, ctx);
    });
}

void MezcladorRT::salida(float* l, float* r, int n, const Instantanea& s) {
    // The cue bus holds silence when nothing is cued: the headphones then get the master
    // share only.
    if (s.preescucha != ModoPreescucha::apagado) {
        for (int k = 0; k < n; ++k) {
            // With cue 0.4, master 0.8, cueMezcla 0.25 and cueVolumen 0.5 the result is (0.3 +
            // 0.2) * 0.5 = 0.25.
            cL[k] = ((1 - s.cueMezcla) * cL[k] + s.cueMezcla * mL[k]) * s.cueVolumen;
            cR[k] = ((1 - s.cueMezcla) * cR[k] + s.cueMezcla * mR[k]) * s.cueVolumen;
        }
    }
    switch (s.preescucha) {
    case ModoPreescucha::apagado:
        std::copy_n(mL.get(), n, l);
        std::copy_n(mR.get(), n, r);
        break;
    case ModoPreescucha::dividido:
        for (int k = 0; k < n; ++k) {
            // Left carries the cue in mono, right the master. Halving the sum keeps two full-scale
            // channels within 1; the clamp is for cued decks, which add up without going through
            // the master stage.
            l[k] = std::clamp(0.5f * (cL[k] + cR[k]), -1.0f, 1.0f);
            r[k] = 0.5f * (mL[k] + mR[k]);
        }
        break;
    case ModoPreescucha::dispositivo:
        anilloAuriculares.escribir(cL.get(), cR.get(), n);
        std::copy_n(mL.get(), n, l);
        std::copy_n(mR.get(), n, r);
        break;
    }
}

} // namespace tarvela
