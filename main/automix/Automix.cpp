// The Automix driver: switching on and off, choosing the next track and its start and end
// points, preloading the idle deck and starting the transition at the mix point.

#include "automix/Automix.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/Reloj.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Only tracks longer than this are chosen.
constexpr double duracionMinimaCandidata = 20; // seconds
// The preload starts this long plus one transition before the end point.
constexpr double antelacionPrecarga = 30; // seconds
// An idle deck this close to the end of its track has been played.
constexpr double margenFinal = 40; // seconds
// This close to the end point a ready next track is mixed in even before the mix point.
constexpr double ultimoMomento = 0.3; // seconds
// A start point this close to 0 is the track's beginning, without snapping to a bar.
constexpr double inicioMinimo = 0.05; // seconds
// A transition measured in beats lasts at most this long.
constexpr double transicionMaxima = 60; // seconds
// The slowest speed counted when track time is turned into wall-clock time.
constexpr double velocidadMinima = 0.1;
// Once the tick has found no next track it looks again only after this long: the library's
// current list is rebuilt and sorted at every look.
constexpr double esperaBusqueda = 1; // seconds

size_t azarSistema(size_t n) {
    return size_t(QRandomGenerator::global()->bounded(quint64(n)));
}

const QString sinCanciones =
    QStringLiteral("Agrega canciones a la biblioteca o a la cola para usar Automix");

} // namespace

Automix::Automix(Motor& motor) : motor_(motor), azar_(azarSistema) {
    connect(&motor.biblioteca(), &Biblioteca::cambio, this, [this] { prevista_.reset(); });
}

Automix::~Automix() = default;

Automix& acoplarAutomix(Motor& motor) {
    auto automix = std::make_unique<Automix>(motor);
    Automix& a = *automix;
    motor.acoplarAutomix(std::move(automix));
    return a;
}

Automix& automixDe(const Motor& motor) {
    return dynamic_cast<Automix&>(*motor.conductorMezcla());
}

void Automix::ponerAzar(Azar azar) {
    azar_ = azar ? std::move(azar) : Azar(azarSistema);
}

// ---- Published state ----

void Automix::ponerActivo(bool v) {
    const bool cambia = v != activo_;
    activo_ = v;
    emit cambio();
    if (!cambia) return;
    if (v)
        empezar();
    else
        detener();
}

void Automix::ponerTransicionando(bool v) {
    transicionando_ = v;
    emit cambio();
}

void Automix::ponerProgreso(double v) {
    progreso_ = v;
    emit cambio();
}

void Automix::ponerSiguiente(std::optional<Pista> v) {
    siguiente_ = std::move(v);
    emit cambio();
}

void Automix::ponerEstiloActual(std::optional<TransicionAutomix> v) {
    estiloActual_ = v;
    emit cambio();
}

// ---- Track choice and mix points ----

std::vector<Pista> Automix::fuente() const {
    const Biblioteca& b = motor_.biblioteca();
    if (!b.cola().empty()) {
        std::vector<Pista> r;
        r.reserve(b.cola().size());
        for (const QUuid& id : b.cola())
            if (std::optional<Pista> p = b.pista(id)) r.push_back(std::move(*p));
        return r;
    }
    std::vector<Pista> lista = b.lista();
    if (!lista.empty()) return lista;
    return b.pistas();
}

std::optional<Pista> Automix::proxima(const std::optional<Pista>& actual) const {
    std::vector<Pista> candidatas = fuente();
    std::erase_if(candidatas,
                  [](const Pista& p) { return !(p.duracion > duracionMinimaCandidata); });
    const auto valida = [this](const Pista& p) { return !descartadas_.contains(p.id); };

    if (motor_.prefs().automixShuffle) {
        std::vector<const Pista*> otras;
        for (const Pista& p : candidatas)
            if (valida(p) && (!actual || p.id != actual->id)) otras.push_back(&p);
        if (otras.empty()) {
            // The current track again, when it is the only one left.
            const auto it = std::ranges::find_if(candidatas, valida);
            if (it == candidatas.end()) return std::nullopt;
            return *it;
        }
        return *otras[std::min(azar_(otras.size()), otras.size() - 1)];
    }

    const size_t n = candidatas.size();
    size_t desde = 0;
    if (actual) {
        const auto it =
            std::ranges::find_if(candidatas, [&](const Pista& p) { return p.id == actual->id; });
        if (it != candidatas.end()) desde = size_t(it - candidatas.begin()) + 1;
    }
    for (size_t k = 0; k < n; ++k)
        if (const Pista& p = candidatas[(desde + k) % n]; valida(p)) return p;
    return std::nullopt;
}

std::optional<Pista> Automix::prevista() const {
    if (siguiente_) return siguiente_;
    const Deck* s = audible();
    if (!s && motor_.deck(0).pista()) return motor_.deck(0).pista();
    if (s) {
        const Deck& o = motor_.deck(1 - s->id);
        if (usable(*s, o)) return o.pista();
    }
    if (motor_.prefs().automixShuffle) return std::nullopt;
    std::optional<QUuid> actual;
    if (s && s->pista()) actual = s->pista()->id;
    if (!prevista_ || prevista_->first != actual)
        prevista_.emplace(actual, proxima(s ? s->pista() : std::nullopt));
    return prevista_->second;
}

double Automix::inicio(const Deck& d) const {
    if (!d.pista() || !d.analisis()) return 0;
    const Preferencias& pr = motor_.prefs();
    if (pr.automixUsarPuntos && d.pista()->inicioAutomix) return *d.pista()->inicioAutomix;
    if (pr.automixInicioAuto) return d.analisis()->inicioAudible;
    return pr.automixInicioSeg;
}

double Automix::fin(const Deck& d) const {
    if (!d.pista() || !d.analisis()) return d.duracion();
    const Preferencias& pr = motor_.prefs();
    // The track's own end point is kept whatever the limit.
    if (pr.automixUsarPuntos && d.pista()->finAutomix) return *d.pista()->finAutomix;
    const double e = pr.automixFinAuto ? d.analisis()->finAudible : d.duracion() - pr.automixFinSeg;
    if (pr.automixMaxMinutos > 0) return std::min(inicio(d) + pr.automixMaxMinutos * 60, e);
    return e;
}

void Automix::irAlInicio(Deck& d) {
    double a = inicio(d);
    if (!(a > inicioMinimo)) {
        d.buscar(0);
        return;
    }
    if (d.bpm() > 0) {
        // Back to the start of its four-beat bar.
        const double b = std::floor(d.beatEn(a) * 0.25) * 4;
        a = std::max(d.tiempoDe(std::max(b, 0.0)), 0.0);
    }
    d.buscar(a);
}

double Automix::duracionTransicion(const Deck* d) const {
    const Preferencias& pr = motor_.prefs();
    if (pr.automixDuracionAuto && d && d->bpmActual() > 0)
        return std::min(pr.automixTiempos * 60 / d->bpmActual(), transicionMaxima);
    return pr.automixSegundos;
}

double Automix::inicioMezcla(const Deck& d) const {
    const double f = fin(d);
    const Preferencias& pr = motor_.prefs();
    if (pr.automixDuracionAuto && d.bpm() > 0)
        return d.tiempoDe(std::floor((d.beatEn(f) - pr.automixTiempos) * 0.25) * 4);
    return f - std::max(d.velocidad(), velocidadMinima) * duracionTransicion(&d);
}

// ---- Switching on and off ----

void Automix::empezar() {
    // Switching on again gives every track another chance.
    descartadas_.clear();
    prevista_.reset();
    buscarDeNuevo_ = 0;
    Deck& d0 = motor_.deck(0);
    if (d0.tocando() || motor_.deck(1).tocando()) return;

    const std::optional<Pista> primera = d0.pista() ? d0.pista() : proxima(std::nullopt);
    if (!primera) {
        motor_.ponerAviso(sinCanciones);
        enviarA(motor_.principal(), QPointer<Automix>(this),
                [](Automix& a) { a.ponerActivo(false); });
        return;
    }
    motor_.ponerCrossfader(d0.asignacion() == AsignacionCrossfader::derecha ? 1.0 : -1.0);
    if (d0.pista() && d0.pista()->id == primera->id) {
        irAlInicio(d0);
        d0.reproducir();
        return;
    }
    d0.cargar(*primera, ModoCarga::todo, [yo = QPointer<Automix>(this), d = &d0] {
        if (!yo) return;
        yo->irAlInicio(*d);
        d->reproducir();
    });
}

void Automix::detener() {
    if (t_) {
        const Transicion t = *t_;
        terminar(t);
    }
    t_.reset();
    mezclaPendiente_.reset();
    ponerTransicionando(false);
    ponerSiguiente(std::nullopt);
}

// ---- The tick ----

Deck* Automix::audible() const {
    Deck* mejor = nullptr;
    double ganancia = 0;
    for (int i = 0; i < 2; ++i) {
        Deck& d = motor_.deck(i);
        if (!d.tocando()) continue;
        const double g = motor_.gananciaCrossfader(d);
        if (!mejor || g > ganancia) {
            mejor = &d;
            ganancia = g;
        }
    }
    return mejor;
}

bool Automix::admitida(const Deck& o) const {
    if (!o.pista()) return false;
    if (salida_ && salida_->deck == &o && salida_->carga == o.carga()) return false;
    if (preparado_ && preparado_->deck == &o && preparado_->id == o.pista()->id) return true;
    const std::vector<QUuid>& cola = motor_.biblioteca().cola();
    return cola.empty() || std::ranges::find(cola, o.pista()->id) != cola.end();
}

bool Automix::usable(const Deck& s, const Deck& o) const {
    if (!admitida(o)) return false;
    // A deck standing at or past its own mix point has been played: mixing into it would
    // hand straight back (a track that ends early by its end point or the length limit
    // stops far from the end of its file).
    if (!(o.posicion() < inicioMezcla(o))) return false;
    // What Automix itself loaded for this track counts, also when it is the same track (the
    // only candidate) or shorter than the margin: loading it again would never end.
    if (preparado_ && preparado_->deck == &o && preparado_->id == o.pista()->id) return true;
    return o.posicion() < o.duracion() - margenFinal &&
           (!s.pista() || s.pista()->id != o.pista()->id);
}

void Automix::tick() {
    retirarVencidos();
    revisarPrecarga();

    if (mezclaPendiente_) {
        auto [s, o] = *mezclaPendiente_;
        if (!o->cargando() || !o->pista()) {
            mezclaPendiente_.reset();
            if (o->pista() && s->tocando() && !o->tocando()) transicionar(*s, *o, false);
        }
    }

    if (t_) {
        avanzar(*t_);
        return;
    }
    if (!activo_) return;
    Deck* s = audible();
    if (!s) return;
    Deck& o = motor_.deck(1 - s->id);
    if (o.tocando() || o.cargando()) return;

    const double dur = duracionTransicion(s);
    const double falta = (fin(*s) - s->posicion()) / std::max(s->velocidad(), velocidadMinima);

    if (usable(*s, o)) {
        if (siguiente_ != o.pista()) ponerSiguiente(o.pista());
        if (s->posicion() >= inicioMezcla(*s) || falta <= ultimoMomento) transicionar(*s, o, false);
        return;
    }

    if (!(falta < dur + antelacionPrecarga) || preparando_) return;
    // Automix's own preload, left standing past its mix point: never loaded again.
    if (preparado_ && preparado_->deck == &o && o.pista() && o.pista()->id == preparado_->id)
        return;
    const double ahora = motor_.reloj().monotono();
    if (ahora < buscarDeNuevo_) return;
    const std::optional<Pista> p = proxima(s->pista());
    if (!p) {
        buscarDeNuevo_ = ahora + esperaBusqueda;
        return;
    }
    precargar(o, *p);
}

void Automix::precargar(Deck& o, const Pista& p) {
    preparando_ = true;
    precarga_ = Precarga{&o, p.id};
    ponerSiguiente(p);
    o.cargar(p, ModoCarga::todo, [yo = QPointer<Automix>(this), d = &o, id = p.id] {
        if (!yo) return;
        yo->preparando_ = false;
        yo->precarga_.reset();
        yo->preparado_ = Precarga{d, id};
        yo->irAlInicio(*d);
    });
    // A refused load starts nothing and never calls back.
    if (precarga_ && !o.cargando()) {
        descartadas_.insert(p.id);
        prevista_.reset();
        precarga_.reset();
        preparando_ = false;
        ponerSiguiente(std::nullopt);
    }
}

void Automix::revisarPrecarga() {
    if (!precarga_) return;
    const Deck& d = *precarga_->deck;
    const bool suya = d.pista() && d.pista()->id == precarga_->id;
    if (suya && d.cargando()) return;
    // The load ended without its completion: a failed one leaves the deck empty; a newer
    // load or an eject says nothing against the track.
    if (!d.pista() && !d.cargando()) {
        descartadas_.insert(precarga_->id);
        prevista_.reset();
    }
    precarga_.reset();
    preparando_ = false;
    if (siguiente_ && !t_) ponerSiguiente(std::nullopt);
}

void Automix::pistaTermino(Deck& d) {
    if (!activo_ || t_) return;
    Deck& o = motor_.deck(1 - std::min(d.id, 1));
    if (!o.pista() || o.tocando() || o.cargando() || !admitida(o)) return;
    preparado_.reset();
    o.reproducir();
    motor_.ponerCrossfader(o.asignacion() == AsignacionCrossfader::izquierda ? -1.0 : 1.0);
}

void Automix::adelantar() {
    Deck* s = nullptr;
    for (int i = 0; i < 2 && !s; ++i)
        if (motor_.deck(i).tocando()) s = &motor_.deck(i);
    if (!s) return;
    Deck& o = motor_.deck(1 - s->id);

    // A deck still loading cannot start: the mix waits for its load to end.
    if (o.pista() && o.cargando()) {
        mezclaPendiente_.emplace(s, &o);
        return;
    }
    // A track that may not come in (one mixed out, or not of the queue) gives way to the
    // next one, as an empty deck does.
    if (o.pista() && (o.tocando() || admitida(o))) {
        transicionar(*s, o, false);
        return;
    }
    const std::optional<Pista> p = proxima(s->pista());
    if (!p) {
        // Towards the empty deck: the playing track fades out and stops.
        transicionar(*s, o, false);
        return;
    }
    o.cargar(*p, ModoCarga::todo, [yo = QPointer<Automix>(this), s, d = &o] {
        if (!yo) return;
        yo->irAlInicio(*d);
        yo->transicionar(*s, *d, false);
    });
}

std::optional<double> Automix::faltaParaMezcla() const {
    if (!activo_ || t_) return std::nullopt;
    const Deck* s = audible();
    if (!s) return std::nullopt;
    const double f = (inicioMezcla(*s) - s->posicion()) / std::max(s->velocidad(), velocidadMinima);
    return f > 0 ? f : 0.0;
}

} // namespace tarvela
