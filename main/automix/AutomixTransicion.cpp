// Automix transitions: the crossfader curve and the deck actions of each style, the tempo
// matched or glided between the two decks, and the clean-up that leaves both decks neutral
// with the outgoing one paused.

#include "automix/Automix.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "plataforma/Reloj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvela {

namespace {

// The crossfader's share of its way at progress p: `factor` × (smoothstep of p, or p
// itself), and all of it from `corte` on (0: never). The styles whose outgoing deck does
// something audible before the cut act first and move the crossfader after.
struct Curva {
    bool suave;
    double factor;
    double corte;
    bool accionesPrimero;
};

// Indexed by TransicionAutomix; automatica and aleatoria are resolved before use.
constexpr std::array<Curva, 11> curvas{{
    {true, 1, 0, false},       // automatica
    {true, 1, 0, false},       // fade
    {true, 1, 0, false},       // eq
    {true, 1, 0, false},       // filtro
    {false, 1.6, 0, false},    // eco
    {false, 1.4, 0, false},    // brake
    {true, 0.5, 0.7, true},    // reverse
    {true, 0.6, 0.5, true},    // backspin
    {false, 0.15, 0.92, true}, // riser
    {true, 1, 0, true},        // waves
    {true, 1, 0, false},       // aleatoria
}};

// What a random style chooses from.
constexpr std::array concretos{
    TransicionAutomix::fade,     TransicionAutomix::eq,    TransicionAutomix::filtro,
    TransicionAutomix::eco,      TransicionAutomix::brake, TransicionAutomix::reverse,
    TransicionAutomix::backspin, TransicionAutomix::riser, TransicionAutomix::waves};

// Tempos within this fraction of each other (after the octave) are matched.
constexpr double toleranciaTempo = 0.12;
// The glide keeps both decks' pitch within this.
constexpr double pitchMaximo = 0.75;
// The filter positions of the Filter and Riser styles.
constexpr double filtroBarrido = 0.85;
constexpr double filtroRiser = 0.6;

double suavizar(double p) {
    return (3 - 2 * p) * p * p;
}

} // namespace

Automix::Encaje Automix::encaje(double bpmSaliente, double bpmSalienteOido, double bpmEntrante) {
    Encaje e;
    if (!(bpmSaliente > 0) || !(bpmEntrante > 0)) return e;
    const double r = bpmSalienteOido;
    // Strictly nearer only: on a tie 1 beats 0.5, and the earlier choice beats 2.
    if (std::fabs(0.5 * bpmEntrante - r) < std::fabs(bpmEntrante - r)) e.octava = 0.5;
    if (std::fabs(2 * bpmEntrante - r) < std::fabs(e.octava * bpmEntrante - r)) e.octava = 2;
    e.compatibles = std::fabs(bpmEntrante * e.octava / r - 1) <= toleranciaTempo;
    return e;
}

void Automix::transicionar(Deck& s, Deck& e, bool manual) {
    // A deck cannot hand over to itself.
    if (&s == &e) return;
    if (t_) {
        const Transicion previa = *t_;
        terminar(previa);
    }
    const Preferencias pr = motor_.prefs();
    const Encaje en = encaje(s.bpm(), s.bpmActual(), e.bpm());
    const bool ajustar = pr.automixTempo != AjusteTempoAutomix::no && en.compatibles && s.tocando();

    TransicionAutomix estilo = pr.automixTransicion;
    if (estilo == TransicionAutomix::aleatoria)
        estilo = concretos[std::min(azar_(concretos.size()), concretos.size() - 1)];
    else if (estilo == TransicionAutomix::automatica)
        estilo = ajustar ? TransicionAutomix::eq : TransicionAutomix::fade;

    const double duracion = duracionTransicion(&s);
    const double nativo = e.bpm();
    if (ajustar) e.sincronizarTempo(s);
    if (!e.tocando()) {
        if (e.posicion() >= e.duracion() - 1) irAlInicio(e);
        e.reproducir();
        if (ajustar) e.alinearBeats(s);
    }

    double hasta = 0;
    if (e.asignacion() == AsignacionCrossfader::izquierda) hasta = -1;
    if (e.asignacion() == AsignacionCrossfader::derecha) hasta = 1;

    t_ = Transicion{&s,
                    &e,
                    estilo,
                    motor_.reloj().monotono(),
                    duracion,
                    motor_.crossfader(),
                    hasta,
                    s.bpmActual(),
                    nativo * en.octava,
                    en.octava,
                    ajustar && pr.automixTempo == AjusteTempoAutomix::morph,
                    0};
    // From here the incoming deck is the one playing: what was prepared for the outgoing
    // deck's track is spent. A track Automix mixes out never comes back in; one the DJ mixes
    // out with the arrows may, as the DJ's own choice.
    preparado_.reset();
    if (manual)
        salida_.reset();
    else
        salida_ = Salida{&s, s.carga()};
    ponerTransicionando(true);
    ponerEstiloActual(estilo);

    switch (estilo) {
    case TransicionAutomix::eq:
        e.ponerKillBajos(true);
        break;
    case TransicionAutomix::filtro:
        e.ponerFiltro(-filtroBarrido);
        break;
    case TransicionAutomix::riser:
        s.ponerEfectoTransicion(0, "Riser", 0.5);
        break;
    case TransicionAutomix::waves:
        s.ponerEfectoTransicion(0, "Waves", 0.4);
        e.ponerEfectoTransicion(0, "Waves", 0.4);
        break;
    default:
        break;
    }
}

void Automix::avanzar(Transicion& actual) {
    Transicion t = actual;
    const double transcurrido = motor_.reloj().monotono() - t.inicio;
    // A length that is not positive ends the transition at once.
    double p = t.duracion > 0 ? std::min(transcurrido / t.duracion, 1.0) : 1.0;
    if (std::isnan(p)) p = 1;
    ponerProgreso(p);
    const double s = suavizar(p);
    Deck& sal = *t.saliente;
    Deck& ent = *t.entrante;

    const Curva& c = curvas[size_t(t.estilo)];
    const auto cruzar = [&] {
        double k = (c.corte > 0 && p >= c.corte) ? 1 : c.factor * (c.suave ? s : p);
        k = std::isnan(k) ? 1 : std::clamp(k, 0.0, 1.0);
        motor_.ponerCrossfader(t.cfDesde + (t.cfHasta - t.cfDesde) * k);
    };
    const auto unaVez = [&](Accion a, double umbral) {
        if (p < umbral || (t.hecho & a)) return false;
        t.hecho |= a;
        return true;
    };

    if (!c.accionesPrimero) cruzar();
    switch (t.estilo) {
    case TransicionAutomix::eq:
        if (unaVez(cambioGraves, 0.5)) {
            ent.ponerKillBajos(false);
            sal.ponerKillBajos(true);
        }
        break;
    case TransicionAutomix::filtro:
        sal.ponerFiltro(filtroBarrido * s);
        ent.ponerFiltro(-filtroBarrido * (1 - s));
        break;
    case TransicionAutomix::eco:
        if (unaVez(eco, 0.45)) sal.instant(0, true);
        if (unaVez(ecoCorte, 0.6)) sal.instant(0, false);
        break;
    case TransicionAutomix::brake:
        if (unaVez(freno, 0.55)) sal.brake();
        break;
    case TransicionAutomix::reverse:
        if (unaVez(rev, 0.35)) sal.censor(true);
        break;
    case TransicionAutomix::backspin:
        if (unaVez(spin, 0.5)) sal.backspin();
        break;
    case TransicionAutomix::riser:
        sal.ajustarEfectoTransicion(0, std::min(1.1 * p, 1.0), true);
        sal.ponerFiltro(filtroRiser * p);
        break;
    case TransicionAutomix::waves: {
        const double w = std::sin(std::numbers::pi * p);
        sal.ajustarEfectoTransicion(0, w, true);
        ent.ajustarEfectoTransicion(0, w, true);
        break;
    }
    default:
        break;
    }
    if (c.accionesPrimero) cruzar();

    // Morph: both decks travel together from the outgoing tempo to the incoming deck's own.
    if (t.morph && t.bpmEntranteNativo > 0 && sal.bpm() > 0 && ent.bpm() > 0) {
        const double objetivo = t.bpmSaliente + s * (t.bpmEntranteNativo - t.bpmSaliente);
        ent.ponerPitch(
            std::clamp(objetivo / (ent.bpm() * t.octava) - 1, -pitchMaximo, pitchMaximo));
        if (sal.tocando())
            sal.ponerPitch(std::clamp(objetivo / sal.bpm() - 1, -pitchMaximo, pitchMaximo));
    }

    if (t_) t_->hecho = t.hecho;
    if (p >= 1) terminar(t);
}

void Automix::terminar(const Transicion& t) {
    Deck& sal = *t.saliente;
    Deck& ent = *t.entrante;
    motor_.ponerCrossfader(t.cfHasta);
    ent.ponerKillBajos(false);
    ent.ponerFiltro(0);
    sal.ponerKillBajos(false);
    sal.ponerFiltro(0);
    sal.instant(0, false);
    if (t.estilo == TransicionAutomix::reverse) sal.censor(false);
    quitarExtra(sal);
    quitarExtra(ent);
    if (sal.tocando()) sal.pausar(false);

    if (motor_.prefs().automixQuitarAlSonar && sal.pista()) {
        std::vector<QUuid> cola = motor_.biblioteca().cola();
        std::erase(cola, sal.pista()->id);
        motor_.biblioteca().ponerCola(std::move(cola));
    }
    if (t.morph) {
        ent.resetTempo();
        sal.resetTempo();
    }

    t_.reset();
    ponerTransicionando(false);
    ponerProgreso(0);
    ponerEstiloActual(std::nullopt);
    ponerSiguiente(std::nullopt);
}

void Automix::quitarExtra(Deck& d) {
    Retiro r{&d, motor_.reloj().monotono() + retiroEfectos, d.efectosTransicion()};
    if (std::ranges::any_of(r.efectos, [](const auto& e) { return !e.expired(); }))
        retiros_.push_back(std::move(r));
    d.apagarEfectosTransicion();
}

void Automix::retirarVencidos() {
    if (retiros_.empty()) return;
    const double ahora = motor_.reloj().monotono();
    std::vector<Retiro> vencidos;
    for (auto it = retiros_.begin(); it != retiros_.end();) {
        if (ahora < it->vence) {
            ++it;
            continue;
        }
        vencidos.push_back(std::move(*it));
        it = retiros_.erase(it);
    }
    // Only what nothing has replaced since: a later transition's effect stays.
    for (const Retiro& r : vencidos)
        r.deck->vaciarEfectosTransicion(r.efectos);
}

} // namespace tarvela
