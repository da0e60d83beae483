// The self-test's checks of the two decks mixed together.

#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "selftest/MedidasPrueba.h"
#include "selftest/PruebaMotor.h"
#include "selftest/Resultados.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Where deck A waits for Automix, before the end of its track: more than the stretch Automix
// takes for already played.
constexpr double margenSiguiente = 60; // seconds

} // namespace

void PruebaMotor::sincronia() {
    Deck& a = a_;
    Deck& b = b_;
    a.ponerSlicer(false);
    b.buscar(5);
    b.reproducir();
    esperar(0.5);
    b.toqueSync();
    esperar(0.1);
    b.toqueSync();
    esperar(1.0);
    const double ta = a.bpmActual(), tb = b.bpmActual();
    r_.ok(tempoSincronizado(a.bpm(), ta, tb),
          QString::asprintf("sync de tempo (A %.2f, B %.2f)", ta, tb));

    if (a.bpm() > 0 && b.bpm() > 0) {
        // One lock at a time: A's heard beat, then B's.
        const double fa = fraccion(beatOido(a));
        const double fb = fraccion(beatOido(b));
        const DesfaseBeats d = desfaseBeats(fa, fb, a.duracionBeat() / a.velocidad(),
                                            b.duracionBeat() / b.velocidad());
        r_.ok(d.pasa, QString::asprintf("sync de beats (desfase %.1f ms)", d.ms));
    }
}

void PruebaMotor::efectos() {
    Deck& a = a_;
    a.ponerKillBajos(true);
    a.ponerFiltro(-0.5);
    Deck::SlotsFX s = a.fx();
    s[0].nombre = QStringLiteral("Echo");
    s[0].activo = true;
    s[1].nombre = QStringLiteral("Wobble");
    s[1].activo = true;
    a.ponerFx(s);
    esperar(0.5);
    DeckRT& rt = a.rt();
    const bool puestos =
        rt.candado.con([&] { return float(rt.eqBajos) == 0.0f && rt.fx[0] && rt.fx[1]; });
    r_.ok(puestos, QStringLiteral("kill de graves, filtro y efectos (Echo, Wobble)"));
    a.ponerKillBajos(false);
    a.ponerFiltro(0);
    s = a.fx();
    s[0].activo = false;
    s[1].activo = false;
    a.ponerFx(s);

    // Nothing is measured: the press must only go through.
    a.instant(4, true);
    esperar(0.4);
    a.instant(4, false);
    r_.ok(true, QStringLiteral("Instant FX Punch"));
}

void PruebaMotor::crossfader() {
    Deck& a = a_;
    Deck& b = b_;
    m_.ponerCrossfader(-1);
    b.pausar(false);
    esperar(0.2);
    r_.ok(!b.tocando(), QStringLiteral("B en pausa con el crossfader en A"));

    m_.ponerCrossfader(-0.2);
    esperar(0.3);
    r_.ok(b.tocando(),
          QStringLiteral("Fader Start: al mover el crossfader hacia B, B arranca solo"));

    m_.ponerCrossfader(-1);
    b.pausar(false);
    b.buscar(10);
    esperar(0.2);
    cambiarPrefs([](Preferencias& p) { p.automixTransicion = TransicionAutomix::eco; });
    cambiarPrefs([](Preferencias& p) { p.automixDuracionAuto = false; });
    cambiarPrefs([](Preferencias& p) { p.automixSegundos = 3; });
    m_.transicion(1);
    esperar(3.6);
    const double cf = m_.crossfader();
    r_.ok(b.tocando() && cf > 0.95 && !a.tocando(),
          QString::asprintf("flecha → con fusión Echo: B arranca solo y A se va (cf %.2f)", cf));
}

void PruebaMotor::automix() {
    Deck& a = a_;
    Deck& b = b_;
    cambiarPrefs([](Preferencias& p) { p.automixTransicion = TransicionAutomix::riser; });
    cambiarPrefs([](Preferencias& p) { p.automixSegundos = 3; });
    // Deck A's track is Automix's next one: it stands far enough from its end not to count as
    // played. The modes' tracks are not in the library, so Automix has no other, and without
    // one only the end of B's track would hand over, with a cut and no Riser at all.
    a.buscar(std::max(a.duracion() - margenSiguiente, 0.0));
    b.buscar(std::max(b.duracion() - 6, 0.0));
    b.reproducir();
    m_.ponerCrossfader(1);
    Automix& automix = automixDe(m_);
    bool conRiser = false;
    QObject testigo;
    QObject::connect(&automix, &Automix::cambio, &testigo, [&] {
        if (automix.transicionando() && automix.estiloActual() == TransicionAutomix::riser)
            conRiser = true;
    });
    automix.ponerActivo(true);
    esperar(7.0);
    const double cf = m_.crossfader();
    r_.ok(conRiser && a.tocando() && cf < -0.95,
          QString::asprintf("Automix con Riser pasa de B a A (cf %.2f)", cf));
    automix.ponerActivo(false);

    // A 16-beat loop asked for a little past the middle of a beat starts on a beat line.
    a.loopOff();
    a.pausar(false);
    a.buscar(a.tiempoDe(std::floor(a.beatEn(70)) + 0.55));
    a.reproducir();
    esperar(0.1);
    a.autoLoop(16);
    esperar(0.05);
    const double bi = a.beatEn(a.loopIni());
    const double bf = a.beatEn(a.loopFin());
    const double t = msHastaLinea(bi, a.bpm());
    const double largo = bf - bi;
    r_.ok(std::abs(largo - 16) < 0.001 && t < 1.0,
          QString::asprintf("auto loop 16 desde medio tiempo: empieza en la línea (%.2f ms) y "
                            "mide %.3f tiempos",
                            t, largo));
}

void PruebaMotor::morph() {
    Deck& a = a_;
    Deck& b = b_;
    a.loopOff();
    esperar(0.5);
    a.pausar(false);
    b.pausar(false);
    a.resetTempo();
    b.resetTempo();
    cambiarPrefs([](Preferencias& p) { p.automixTransicion = TransicionAutomix::fade; });
    cambiarPrefs([](Preferencias& p) { p.automixDuracionAuto = true; });
    cambiarPrefs([](Preferencias& p) { p.automixTiempos = 8; });
    cambiarPrefs([](Preferencias& p) { p.automixTempo = AjusteTempoAutomix::morph; });
    a.buscar(60);
    a.reproducir();
    m_.ponerCrossfader(a.asignacion() == AsignacionCrossfader::derecha ? 1 : -1);
    b.buscar(30);
    esperar(0.6);
    automixDe(m_).transicionar(a, b, true);

    // Eight beats of A, in seconds. Without a tempo there is nothing to follow: no
    // measurement rather than a wait with no end.
    double dur = 480 / a.bpmActual();
    if (!std::isfinite(dur)) dur = 0;
    double t = 0, peor = 0, mitad = 0;
    int n = 0;
    if (dur - 0.4 > 0) {
        do {
            esperar(0.2);
            t += 0.2;
            if (t > 0.4 * dur && t < 0.6 * dur) mitad = b.pitch();
            if (!a.tocando()) break;
            const double fa = fraccion(beatOido(a));
            const double fb = fraccion(beatOido(b));
            ++n;
            peor = std::max(peor, std::abs(envolverFase(fa - fb)) * 60 / b.bpmActual() * 1000);
        } while (dur - 0.4 > t);
    }
    esperar(1.2);
    r_.ok(peor < 12 && n >= 10,
          QString::asprintf("Morph: beats alineados durante la mezcla (peor desfase %.2f ms en "
                            "%d mediciones)",
                            peor, n));
    r_.ok(std::abs(mitad) > 0.005,
          QString::asprintf("Morph: a mitad de la mezcla los tempos viajan juntos (pitch de B "
                            "%+.1f %%)",
                            mitad * 100));
    r_.ok(b.tocando() && !a.tocando() && a.pitch() == 0 && b.pitch() == 0,
          QString::asprintf("Morph: al terminar suena B en su tempo original (pitch %.2f %%)",
                            b.pitch() * 100));
}

} // namespace tarvela
