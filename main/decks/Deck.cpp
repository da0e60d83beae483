// The deck record: construction, published members and their reactions, the derived tempo,
// key and beat grid, and the channel strip's push into the player.

#include "decks/Deck.h"

#include "analysis/AnalisisMusical.h"
#include "audio/unidades.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "fx/CatalogoFX.h"
#include "library/hiloPrincipal.h"
#include "plataforma/Ejecutor.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Below this confidence the key found is no key.
constexpr double confianzaMinimaTono = 0.1;

// Gain of one equaliser band: −24 dB at −1, +6 dB at +1, silence when killed.
float gananciaBanda(double posicion, bool kill) {
    if (kill) return 0;
    // Position −0.5 gives −12 dB and +0.5 gives +3 dB; both slopes meet at 0 dB in the centre.
    return dbALineal(posicion < 0 ? posicion * 24 : posicion * 6);
}

} // namespace

Deck::Deck(int id_)
    : id(id_), rt_(std::make_shared<DeckRT>(id_)), mezcla_(std::make_unique<MezclaPlato>()) {
    // The strip has no deck yet, so this assignment only publishes.
    mezcla_->ponerAsignacion(id % 2 == 0 ? AsignacionCrossfader::izquierda
                                         : AsignacionCrossfader::derecha);
    mezcla_->ponerDeck(this);

    for (const TipoFX* t : CatalogoFX::instant()) {
        std::shared_ptr<EfectoAudio> e;
        // A catalogue entry without a type, or whose crear gives nothing, still adds a null, so
        // each index here keeps matching its catalogue entry.
        if (t) e = t->crear(frecuenciaMotor);
        if (e) {
            e->ponerMezcla(1.0f);
            e->ponerParametro(0.5f);
        }
        instanciasInstant_.push_back(std::move(e));
    }
    // Without the lock: no mixer renders this player yet.
    rt_->instant = instanciasInstant_;
}

Deck::~Deck() {
    // The strip is declared before most members and so destroyed after them; it must let go of the
    // deck before those members are gone.
    mezcla_->ponerDeck(nullptr);
}

Motor* Deck::motor() const {
    return motor_;
}

void Deck::ponerMotor(Motor* m) {
    motor_ = m;
}

// ---- Published members ----

void Deck::ponerPista(std::optional<Pista> v) {
    publicar(pista_, std::move(v));
}
void Deck::ponerAnalisis(std::optional<Analisis> v) {
    publicar(analisis_, std::move(v));
}
void Deck::ponerPicos(std::vector<uint8_t> v) {
    publicar(picos_, std::move(v));
}
void Deck::ponerBandas(std::vector<uint8_t> v) {
    publicar(bandas_, std::move(v));
}
void Deck::ponerCargando(bool v) {
    publicar(cargando_, v);
}
void Deck::ponerTocando(bool v) {
    publicar(tocando_, v);
}
void Deck::ponerDuracion(double v) {
    publicar(duracion_, v);
}
void Deck::ponerMensaje(std::optional<QString> v) {
    publicar(mensaje_, std::move(v));
}

void Deck::ponerPosicion(double v) {
    // Emits relojMovido on every call, also for an unchanged value, so staying quiet while the
    // deck rests is up to the callers. cambio is left out because the playhead moves too often for
    // it.
    posicion_ = v;
    reloj_.posicion = v;
    emit relojMovido();
}

void Deck::ponerNivel(float v) {
    nivel_ = v;
    reloj_.nivel = v;
    emit relojMovido();
}

void Deck::ponerPitch(double v) {
    // An unchanged pitch must return here: going on would end the sync of a deck whose pitch was
    // merely assigned again.
    if (!std::isfinite(v) || v == pitch_) return;
    publicar(pitch_, v);
    aplicarTempo();
    if (motor_ && esMaster()) return;
    // Sync survives only if it was on and the sync machinery made this change; a change by hand,
    // with the flag false, turns it off. Without an engine no deck counts as master, so this line
    // runs then too.
    ponerSync(sync_ && cambioPorSync_);
}

void Deck::ponerRango(double v) {
    publicar(rango_, v);
}
void Deck::ponerSync(bool v) {
    publicar(sync_, v);
}

void Deck::ponerKeyLock(bool v) {
    publicar(keyLock_, v);
    rt_->candado.con([&] { rt_->keyLock = v; });
}

void Deck::ponerTransponer(int v) {
    publicar(transponer_, v);
    rt_->candado.con([&] { rt_->transponer = double(v); });
}

void Deck::ponerBend(double v) {
    if (!std::isfinite(v)) return;
    // Only publishes; aplicarTempo is what copies the bend into the player.
    publicar(bend_, v);
}

void Deck::ponerCue(double v) {
    publicar(cue_, v);
}
void Deck::ponerCues(const Cues& v) {
    publicar(cues_, v);
}
void Deck::ponerLoops(const Loops& v) {
    publicar(loops_, v);
}
void Deck::ponerLoopActivo(bool v) {
    publicar(loopActivo_, v);
}
void Deck::ponerLoopIni(double v) {
    publicar(loopIni_, v);
}
void Deck::ponerLoopFin(double v) {
    publicar(loopFin_, v);
}
void Deck::ponerLoopBeats(double v) {
    publicar(loopBeats_, v);
}

void Deck::ponerSlip(bool v) {
    publicar(slip_, v);
    // The flag and the end of the slip share one lock, so the render thread never sees slip off
    // with its return still pending.
    rt_->candado.con([&] {
        rt_->slip = v;
        if (!v) rt_->terminarSlip();
    });
}

void Deck::ponerReverse(bool v) {
    publicar(reverse_, v);
}
void Deck::ponerSaltoBeats(double v) {
    publicar(saltoBeats_, v);
}

void Deck::ponerSlicer(bool v) {
    publicar(slicer_, v);
    if (v) fijarRegionSlicer();
}

void Deck::ponerSlicerBeats(double v) {
    publicar(slicerBeats_, v);
    fijarRegionSlicer();
}

void Deck::ponerSlicerLoop(bool v) {
    publicar(slicerLoop_, v);
}
void Deck::ponerSlicerInicio(double v) {
    publicar(slicerInicio_, v);
}
void Deck::ponerSliceActivo(std::optional<int> v) {
    publicar(sliceActivo_, v);
}
void Deck::ponerEditandoCues(bool v) {
    publicar(editandoCues_, v);
}

void Deck::ponerVideoURL(std::optional<QUrl> v) {
    // Compared before publicar, which moves v away and overwrites the old value.
    const bool cambia = v != videoURL_;
    publicar(videoURL_, std::move(v));
    if (cambia && motor_) emit motor_->cambio();
}

// ---- Derived values ----

QString Deck::numero() const {
    return QString::number(id + 1);
}

bool Deck::esMaster() const {
    return motor_ && motor_->master() == this;
}

int Deck::octava() const {
    return pista_ && pista_->octava ? *pista_->octava : 0;
}

double Deck::bpm() const {
    if (pista_ && pista_->bpmManual) return *pista_->bpmManual;
    // The octave scales only the analysed tempo: 87 with octave 1 gives 174, with −1 gives 43.5. A
    // manual tempo returns above as stored.
    return (analisis_ ? analisis_->bpm : 0) * std::ldexp(1.0, octava());
}

double Deck::primerBeat() const {
    if (pista_ && pista_->primerBeatManual) return *pista_->primerBeatManual;
    return analisis_ ? analisis_->primerBeat : 0;
}

double Deck::duracionBeat() const {
    const double b = bpm();
    // The fallback also keeps beatEn from dividing by zero on a deck without a tempo.
    return b > 0 ? 60 / b : 0.5;
}

double Deck::restante() const {
    return std::max(duracion_ - posicion_, 0.0);
}

std::optional<int> Deck::tonica() const {
    // Written as a negated comparison so that a NaN confidence also counts as no key.
    if (!analisis_ || !(analisis_->confianzaTono >= confianzaMinimaTono)) return std::nullopt;
    return analisis_->tonica;
}

std::optional<QString> Deck::tonoActual() const {
    if (!tonica()) return std::nullopt;
    // C++ remainders keep the sign, hence the second step: tonic 2 shifted by −5 gives −3, then 9.
    const int t = ((analisis_->tonica + transponer_) % 12 + 12) % 12;
    const bool camelot = motor_ && motor_->prefs().notacion == NotacionTono::camelot;
    const std::optional<std::string> texto = camelot ? AnalisisMusical::camelot(t, analisis_->menor)
                                                     : AnalisisMusical::nombre(t, analisis_->menor);
    if (!texto) return std::nullopt;
    return QString::fromStdString(*texto);
}

double Deck::beatEn(double t) const {
    if (rejilla_) return rejilla_->beat(t);
    // With the first beat at 0.2 s and 120 beats a minute, 1.2 s is beat 2. Times before the first
    // beat give negative indexes.
    return (t - primerBeat()) / duracionBeat();
}

double Deck::tiempoDe(double b) const {
    if (rejilla_) return rejilla_->tiempo(b);
    return primerBeat() + b * duracionBeat();
}

// ---- Tempo, grid, slicer, loop ----

void Deck::aplicarTempo() {
    // The player gets tempo and bend under one lock, before the video engine and the engine are
    // told, so whatever they do in response finds the new rate in place. Without an engine the
    // player is still updated.
    const double tempo = 1 + pitch_;
    const double b = bend_;
    rt_->candado.con([&] {
        rt_->tempo = tempo;
        rt_->bend = b;
    });
    if (!motor_) return;
    motor_->video().alCambiarTransporte(*this);
    motor_->alCambiarTempo(*this);
}

void Deck::actualizarRejilla() {
    // A manual tempo or first beat puts the deck on the straight grid.
    if (pista_ && (pista_->bpmManual || pista_->primerBeatManual)) {
        // Without a grid, beatEn and tiempoDe fall back to the straight line from primerBeat and
        // bpm. ponerPista and ponerAnalisis do not call this function, so a change of tempo, first
        // beat, octave or analysis needs it afterwards.
        rejilla_.reset();
        return;
    }
    if (!analisis_ || analisis_->beats.size() < 8) {
        rejilla_.reset();
        return;
    }
    rejilla_.emplace(RejillaBeats::conOctava(analisis_->beats, octava()));
    // An octave setting that halves a short list can leave too few beats for a grid.
    if (!rejilla_->valida()) rejilla_.reset();
}

void Deck::fijarRegionSlicer() {
    // Without a tempo the region stays where it was.
    if (!(bpm() > 0)) return;
    const double b = beatEn(posicionAhora());
    // Rounds down to a whole multiple of the region length, counted from beat 0: at beat 13.4 with
    // 8 beats the region starts at beat 8. Before the first beat the multiple is negative and its
    // time may be too, which the last line raises to 0.
    const double b0 = std::floor(b / slicerBeats_) * slicerBeats_;
    const double t = tiempoDe(b0);
    ponerSlicerInicio(t > 0 ? t : 0);
}

void Deck::leerLoop() {
    bool activo = false;
    double ini = 0, fin = 0;
    // The player keeps its loop in frames. The limits and the sample rate are read under one lock,
    // so that the seconds come from values that belong together.
    rt_->candado.con([&] {
        activo = rt_->loopActivo;
        ini = rt_->loopIni / rt_->sr;
        fin = rt_->loopFin / rt_->sr;
    });
    // The setters notify on every assignment, and this follows the player tick after tick, so only
    // real changes are passed on.
    if (activo != loopActivo_) ponerLoopActivo(activo);
    if (ini != loopIni_) ponerLoopIni(ini);
    if (fin != loopFin_) ponerLoopFin(fin);
}

// ---- Channel strip ----

void Deck::aplicarMezcla() {
    const MezclaPlato& m = *mezcla_;
    const bool autoGain = motor_ && motor_->prefs().autoGain;
    double automatica = 0;
    if (autoGain && analisis_ && analisis_->lufs > -60)
        automatica = std::clamp(-14 - (analisis_->lufs + 3.5), -12.0, 9.0);
    // Stays true for an analysis too quiet to correct, at −60 or below: auto gain then shows as
    // active with 0 dB.
    const bool activa = autoGain && analisis_.has_value();

    // A loudness of −8 gives −14 − (−4.5) = −9.5 dB, and −30 gives 12.5, cut to 9. Changes of 0.01
    // dB or less are not republished, yet they still reach the player, since the gain below uses
    // the fresh value.
    if (std::fabs(automatica - m.autoGainDB()) > 0.01 || activa != m.autoGainActivo()) {
        // Published after the current call returns, as views may be inside an update.
        const auto publicarAuto = [automatica, activa](Deck& d) {
            d.mezcla().ponerAutoGainDB(automatica);
            d.mezcla().ponerAutoGainActivo(activa);
        };
        // The call runs later, when the deck may be gone, hence the QPointer; the two values are
        // captured by copy.
        if (motor_)
            enviarA(motor_->principal(), QPointer<Deck>(this), publicarAuto);
        else
            enHiloPrincipal(QPointer<Deck>(this), publicarAuto);
    }

    // Trim and automatic gain add up in dB, which multiplies them as linear factors. Everything is
    // worked out before the lock, so the render thread waits only for the stores.
    const float ganancia = dbALineal(m.gananciaDB() + automatica);
    const float bajos = gananciaBanda(m.bajos(), m.killBajos());
    const float medios = gananciaBanda(m.medios(), m.killMedios());
    const float agudos = gananciaBanda(m.agudos(), m.killAgudos());
    const bool postFader = motor_ && motor_->prefs().fxPostFader;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        r.ganancia = ganancia;
        r.eqBajos = bajos;
        r.eqMedios = medios;
        r.eqAgudos = agudos;
        r.postFader = postFader;
    });
}

void Deck::alCambiarVolumenPublico(double anterior) {
    // Volumes go first, so that a deck started below is already at its new level.
    if (motor_) motor_->aplicarVolumenes();
    // Only an upward crossing of 0.03 starts the deck: 0.01 to 0.5 does, 0.05 to 0.5 does not. A
    // fader resting above the threshold therefore never restarts a paused deck.
    if (!(anterior < 0.03 && mezcla_->volumen() >= 0.03)) return;
    if (!motor_ || !motor_->prefs().faderStartCanal) return;
    if (!pista_) return;
    // A deck already playing is left alone.
    if (!tocando_) reproducir();
}

} // namespace tarvela
