// The self-test's checks of deck A on its own.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "selftest/PruebaMotor.h"
#include "selftest/Resultados.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// The loop's length in beats along the deck's grid.
double beatsDelLoop(const Deck& d) {
    // Converts each end to beats through the grid instead of dividing seconds by one beat length,
    // so the result holds where the tempo varies.
    return d.beatEn(d.loopFin()) - d.beatEn(d.loopIni());
}

} // namespace

// Presumes deck A stands near the start of its track, since nothing here seeks before playing:
// after the 2.2 s wait, 1.7 to 2.5 s passes.
void PruebaMotor::transporte() {
    Deck& a = a_;
    m_.ponerCrossfader(-1);
    a.reproducir();
    esperar(2.2);
    r_.ok(a.tocando() && std::abs(a.posicion() - 2.1) < 0.4,
          QString::asprintf("reproduce y avanza (%.2f s)", a.posicion()));

    r_.ok(a.reloj().nivel > 0.0001f, QStringLiteral("el medidor recibe audio"));

    a.ponerPitch(0.08);
    // Read after the pitch change, so the whole distance is covered at 1.08 times the speed: 2 s
    // of waiting gives 2.16 s of track.
    double p0 = a.posicion();
    esperar(2.0);
    const double d = a.posicion() - p0;
    r_.ok(std::abs(d - 2.16) < 0.25,
          QString::asprintf("pitch +8%% con key lock avanza %.2f s en 2 s", d));

    // The pitch returns to zero before the seek, so the wait adds plain seconds; 20.15 to 20.85
    // passes.
    a.ponerPitch(0);
    a.buscar(20);
    esperar(0.6);
    r_.ok(std::abs(a.posicion() - 20.5) < 0.35,
          QString::asprintf("salto a 20 s (%.2f)", a.posicion()));
}

void PruebaMotor::loops() {
    Deck& a = a_;
    a.autoLoop(2);
    const double s = a.loopIni();
    const double largo = 2 * a.duracionBeat();
    // Waits longer than three passes, so a deck that ignored the loop would be well outside it. At
    // 120 BPM two beats last 1 s: after 3.3 s the position must still lie between s - 0.15 and s +
    // 1.05.
    esperar(3 * largo + 0.3);
    const double p = a.posicion();
    r_.ok(a.loopActivo() && p >= s - 0.15 && p <= s + largo + 0.05,
          QString::asprintf("loop de 2 beats (%.2f en %.2f–%.2f)", p, s, s + largo));

    a.loopOff();
    const double p0 = a.posicion();
    esperar(1.5);
    r_.ok(!a.loopActivo() && a.posicion() > p0 + 1.2, QStringLiteral("sale del loop y sigue"));

    // Both loop lengths are read with no wait, so the ends must be in place when the call returns.
    // This loop stays on because loopMitad() works on it: 32 beats become 16.
    a.autoLoop(32);
    r_.ok(a.loopActivo() && std::abs(beatsDelLoop(a) - 32) < 0.01,
          QString::asprintf("loop de 32 beats (%.1f s)", a.loopFin() - a.loopIni()));

    a.loopMitad();
    r_.ok(std::abs(beatsDelLoop(a) - 16) < 0.01, QStringLiteral("loop ½ → 16 beats"));
}

void PruebaMotor::cues() {
    Deck& a = a_;
    // Releases a loop still on, such as the 16-beat one loops() leaves, before seeking elsewhere.
    a.loopOff();
    a.pausar(false);
    a.buscar(10);
    a.cueSet();
    r_.ok(std::abs(a.cue() - 10) < 0.6, QString::asprintf("CUE SET en %.2f", a.cue()));

    a.reproducir();
    esperar(1.0);
    a.cueJump(true, false);
    a.cueJump(false, false);
    esperar(0.3);
    r_.ok(a.tocando(), QStringLiteral("CUE JUMP sonando sigue sonando desde el cue"));

    a.pausar(false);
    esperar(0.2);
    a.cueJump(true, false);
    esperar(1.0);
    a.cueJump(false, false);
    esperar(0.3);
    r_.ok(!a.tocando() && std::abs(a.posicion() - a.cue()) < 0.2,
          QStringLiteral("CUE mantenido en pausa: suena y al soltar vuelve al cue"));

    // Cues land at 30, 32 and so on up to 44 s. Being 2 s apart, they cannot be confused within
    // the 0.3 s margin below; index 5 is the one at 40 s, and the seek to 80 starts the jump far
    // from them all.
    for (int i = 0; i < Deck::numCues; ++i) {
        a.buscar(30 + 2 * i);
        a.fijarHotCue(i);
    }
    a.buscar(80);
    a.hotCue(5);
    esperar(0.15);
    const auto& c = a.cues();
    const auto llenos = std::count_if(c.begin(), c.end(), [](const auto& x) { return x; });
    // The count comes first: only when every slot is filled does the && go on to dereference c[5].
    r_.ok(llenos == Deck::numCues && std::abs(a.posicion() - c[5]->tiempo) < 0.3,
          QStringLiteral("8 hot cues; saltar al 6"));
}

void PruebaMotor::rollos() {
    Deck& a = a_;
    a.borrarTodosLosCues();
    a.buscar(40);
    a.reproducir();
    esperar(0.6);
    const double p0 = a.posicion();
    a.bounce(0.5, true);
    esperar(1.5);
    a.bounce(0.5, false);
    esperar(0.3);
    // 1.5 s held plus 0.3 s after release: with slip the deck ends where it would be had it never
    // bounced. From 40.6 s that is 42.4 s, while a deck resuming from inside the half-beat roll
    // would be over a second behind at 120 BPM.
    const double e = p0 + 1.8;
    r_.ok(std::abs(a.posicion() - e) < 0.45,
          QString::asprintf("bounce + slip vuelve a la línea de tiempo (%.2f, esperado ≈ %.2f)",
                            a.posicion(), e));

    a.ponerSlicer(true);
    esperar(0.1);
    const double inicio = a.slicerInicio();
    a.slice(3, true);
    esperar(0.05);
    // Read while the slice is still held, before the release can affect the position. The slicer
    // stays on afterwards; sincronia() turns it off.
    const double p = a.posicion();
    a.slice(3, false);
    // The start of the fourth of eight equal slices.
    const double trozo = inicio + 3 * a.slicerBeats() * a.duracionBeat() * 0.125;
    r_.ok(std::abs(p - trozo) < 0.2, QStringLiteral("slicer salta al trozo 4"));
}

// Expects the deck to be playing on entry, since backspin() is called without a start; the brake
// and reverse parts start it themselves.
void PruebaMotor::vinilo() {
    Deck& a = a_;
    a.backspin();
    esperar(2.2);
    r_.ok(!a.tocando(), QStringLiteral("backspin para el plato"));

    a.reproducir();
    a.brake();
    esperar(1.6);
    r_.ok(!a.tocando(), QStringLiteral("brake para el plato"));

    a.reproducir();
    a.alternarReverse();
    const double p0 = a.posicion();
    esperar(1.0);
    r_.ok(a.posicion() < p0, QStringLiteral("reverse va hacia atrás"));
    // The call is a toggle, so this second one restores forward play for whatever runs next.
    a.alternarReverse();
    esperar(1.5);
}

} // namespace tarvela
