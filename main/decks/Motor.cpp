/*
 * Builds the engine's parts, links them, paces the tick and holds the published state.
 * Construction runs from storage and preferences through decks and mixer to the output, and sets
 * the tick going last; destruction first cuts the parts' ways back to the engine. Setters store
 * and emit before they apply, so a directly connected observer sees the new value while the sound
 * may still be the old one. Values the render thread uses are copied into the mixer inside its
 * lock, and failed saves become warnings instead of exceptions.
 */
#include "decks/Motor.h"

#include "audio/Fallo.h"
#include "audio/Grabadora.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "audio/SalidaAudio.h"
#include "audio/ajustes.h"
#include "decks/ConductorMezcla.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Medidor.h"
#include "decks/VideoMotor.h"
#include "library/ArchivoBiblioteca.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/GrabadorVideo.h"
#include "plataforma/MostrarEnCarpeta.h"
#include "plataforma/Reloj.h"
#include "plataforma/TemporalesGuardado.h"
#include "sampler/ArchivoSampler.h"
#include "sampler/Sampler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>
#include <utility>
#include <vector>

namespace tarvela {

namespace {

// The static is made on first use, so it does not depend on the initialisation order of other
// globals.
QPointer<Motor>& motorActual() {
    static QPointer<Motor> m;
    return m;
}

} // namespace

// Whatever the environment leaves out is replaced by the system's own. Its smart pointers are
// moved from here, so the body must use the members; plain fields such as relojRT and temporizador
// are still read from e below.
Motor::Motor(EntornoMotor e)
    : reloj_(e.reloj ? std::move(e.reloj) : std::make_shared<RelojSistema>()),
      principal_(e.principal ? std::move(e.principal) : std::make_shared<EjecutorPrincipal>()),
      fondo_(e.fondo ? std::move(e.fondo) : std::make_shared<EjecutorFondo>()),
      almacen_(e.ajustes ? std::move(e.ajustes)
                         : std::make_shared<AlmacenQSettings>(archivoAjustes())),
      audio_(e.audio ? e.audio : &proveedorSistema()),
      carpetaDatos_(e.carpetaDatos ? *e.carpetaDatos : Rutas::soporte()),
      carga_(e.carga.completado()) {
    mostrarArchivo_ = e.mostrarArchivo ? std::move(e.mostrarArchivo) : mostrarEnCarpeta;
    // What saves killed half-way left beside the data files goes before anything reads them.
    quitarTemporalesDeGuardado(carpetaDatos_, {archivoBiblioteca::nombre, archivoSampler::nombre});
    biblioteca_ = std::make_unique<Biblioteca>(carpetaDatos_, nullptr, fondo_);
    medidor_ = std::make_unique<Medidor>();
    controles_ = std::make_unique<ControlesMezcla>();
    ultimoTick_ = inicioGrabacion_ = reloj_->monotono();

    prefs_ = Preferencias::cargar(*almacen_);
    const QString guardada =
        almacen_->texto(QString::fromLatin1(claveDisposicion)).value_or(QString());
    // A stored text that names no layout falls back to vinilo.
    disposicion_ = desdeValorCrudo<Disposicion>(guardada).value_or(Disposicion::vinilo);

    for (int i = 0; i < numDecks; ++i) {
        decks_[static_cast<size_t>(i)] = std::make_unique<Deck>(i);
        // Nothing renders yet: the players are not in a mixer.
        deck(i).rt().reloj = e.relojRT;
    }
    // The mixer shares ownership of the players, in deck order.
    std::vector<std::shared_ptr<DeckRT>> rts;
    for (const auto& d : decks_)
        rts.push_back(d->rtCompartido());
    mezclador_ = std::make_unique<MezcladorRT>(std::move(rts));
    mezclador_->preview->reloj = e.relojRT;
    salida_ = std::make_unique<SalidaAudio>(*mezclador_, *audio_);
    grabadora_ = std::make_unique<Grabadora>(mezclador_->anilloGrabacion);

    // Decks learn of the engine only now that mixer, output and recorder exist: with an engine
    // set, a change to a channel strip calls aplicarVolumenes() on it.
    for (const auto& d : decks_)
        d->ponerMotor(this);
    controles_->ponerMotor(this);

    video_ = std::make_unique<VideoMotor>(
        *this, VideoMotor::Opciones{e.temporizador, std::move(e.logo), e.hilosVideo});
    sampler_ = std::make_unique<Sampler>(
        EntornoSampler{*reloj_, principal_, *fondo_, *mezclador_, carpetaDatos_,
                       [this](const QString& aviso) { ponerAviso(aviso); }});

    motorActual() = this;

    // The output keeps this callback, so it holds a guarded pointer and not a bare one; the
    // destructor also clears it.
    salida_->alPerderSalida = [yo = QPointer<Motor>(this)](const std::string& texto) {
        if (yo) yo->ponerAviso(QString::fromStdString(texto));
    };
    connect(biblioteca_.get(), &Biblioteca::guardadoFallido, this, [this](const QString& m) {
        ponerAviso(QStringLiteral("No se pudo guardar la biblioteca: ") + m);
    });

    // Settings and gains go in before the output starts, so that the first sound rendered already
    // has them.
    aplicarPrefs(nullptr);
    aplicarVolumenes();
    iniciarAudio();

    // Menus and drags run nested event loops on the main thread, which go on dispatching
    // timers: the tick keeps firing while a menu is open or a control is dragged.
    temporizador_ = std::make_unique<QTimer>();
    // Single shot, because programarTick() works out a new wait for every slot.
    temporizador_->setTimerType(Qt::PreciseTimer);
    temporizador_->setSingleShot(true);
    connect(temporizador_.get(), &QTimer::timeout, this, [this] {
        // The next slot is booked before the work, so the time a tick takes is not added to the
        // interval.
        programarTick();
        tick();
    });
    // The timer object exists even when it is not started, which lets the destructor stop it
    // unconditionally.
    if (e.temporizador) {
        cronometro_.start();
        proximoTick_ = 0;
        programarTick();
    }
}

Motor::~Motor() {
    // The parts go before this object stops being a QObject: cut their ways back to it
    // first, so that nothing reaches a half-destroyed engine.
    temporizador_->stop();
    // An engine built later may have taken the place, and must keep it. The reset is needed
    // because a QPointer clears itself only in the QObject destructor, after this body and the
    // members are gone.
    if (motorActual() == this) motorActual() = nullptr;
    salida_->alPerderSalida = nullptr;
    controles_->ponerMotor(nullptr);
    for (const auto& d : decks_)
        d->ponerMotor(nullptr);
}

void Motor::acoplarAutomix(std::unique_ptr<ConductorMezcla> automix) {
    // Replacing an Automix destroys the earlier one; null detaches it.
    automix_ = std::move(automix);
}

Motor* Motor::actual() {
    return motorActual();
}

// Ticks land on a fixed grid of 1/60 s of the process clock, so that the rate does not
// drift with the timer's whole milliseconds; a late tick skips the slots it missed rather
// than catching up.
void Motor::programarTick() {
    // Integer division gives 16,666,666 ns.
    constexpr qint64 periodo = 1'000'000'000 / 60;
    const qint64 ahora = cronometro_.nsecsElapsed();
    proximoTick_ += periodo;
    // With the slot due at 33,333,332 ns and the clock at 60,000,000, the delay is 26,666,668,
    // which leaves 10,000,002 over whole periods; the next slot is 66,666,664, exactly four
    // periods. A tick landing right on its slot moves one full period on, so the wait is never
    // zero.
    if (proximoTick_ <= ahora) proximoTick_ = ahora + periodo - (ahora - proximoTick_) % periodo;
    // Rounded up to whole milliseconds, so that the timer is not asked to fire before its slot:
    // 6,666,664 ns becomes 7 ms.
    const qint64 espera = (proximoTick_ - ahora + 999'999) / 1'000'000;
    temporizador_->start(static_cast<int>(espera));
}

void Motor::ponerPrefs(Preferencias v) {
    // The argument is evaluated before the exchange, so fields that are not finite are filled from
    // the old record. The comparison below then sees the repaired one: a record whose only
    // difference was a NaN is neither saved nor applied, though both signals have gone out.
    Preferencias anterior = std::exchange(prefs_, v.conFinitosDe(prefs_));
    emit prefsCambiadas();
    emit cambio();
    if (prefs_ == anterior) return;
    try {
        prefs_.guardar(*almacen_);
    } catch (const Fallo& f) {
        // A failed save only warns; the new preferences still apply for this session.
        ponerAviso(QStringLiteral("No se pudieron guardar las preferencias: ") +
                   QString::fromStdString(f.mensaje()));
    }
    aplicarPrefs(&anterior);
}

void Motor::ponerDisposicion(Disposicion d) {
    disposicion_ = d;
    try {
        // The layout is already in force here, so a failed write loses it only for the next start.
        almacen_->ponerTexto(QString::fromLatin1(claveDisposicion), textoCrudo(d));
    } catch (const Fallo& f) {
        ponerAviso(QStringLiteral("No se pudo guardar la disposición: ") +
                   QString::fromStdString(f.mensaje()));
    }
    emit disposicionCambiada();
    emit cambio();
}

void Motor::ponerAviso(std::optional<QString> v) {
    const double ahora = reloj_->monotono();
    // Both calls tell whether the warning on show changed. One that merely joins the queue emits
    // nothing, and a dismissal may bring up the next in line.
    if (v ? avisos_.poner(std::move(*v), ahora) : avisos_.descartar(ahora)) avisoMostrado();
}

void Motor::avisoMostrado() {
    emit avisoCambiado();
    emit cambio();
}

void Motor::ponerSepararAV(bool v) {
    separarAV_ = v;
    emit cambio();
}

void Motor::ponerTransicionVideo(TransicionVideo v) {
    transicionVideo_ = v;
    emit cambio();
}

void Motor::ponerGrabando(std::optional<ModoGrabacion> v) {
    grabando_ = v;
    emit cambio();
}

void Motor::ponerMasterID(std::optional<int> v) {
    masterID_ = v;
    emit cambio();
}

void Motor::ponerMasterFijo(std::optional<int> v) {
    masterFijo_ = v;
    emit cambio();
}

void Motor::ponerMicActivo(bool v) {
    const bool cambia = v != micActivo_;
    micActivo_ = v;
    emit cambio();
    // Observers hear of every assignment, but the input device is touched only on a real change.
    if (cambia) aplicarMic();
}

void Motor::ponerMicVolumen(double v) {
    if (!std::isfinite(v)) return;
    micVolumen_ = v;
    emit cambio();
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.micVolumen = float(v); });
}

void Motor::ponerMicEco(double v) {
    if (!std::isfinite(v)) return;
    micEco_ = v;
    emit cambio();
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.micEco = float(v); });
}

void Motor::ponerMicEcoTiempo(double v) {
    if (!std::isfinite(v)) return;
    micEcoTiempo_ = v;
    emit cambio();
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.micEcoTiempo = v; });
}

void Motor::ponerMicPitch(double v) {
    if (!std::isfinite(v)) return;
    micPitch_ = v;
    emit cambio();
    // The render thread reads it without the lock; the lock keeps the mixer's one rule.
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.micPitch.store(v, std::memory_order_relaxed); });
}

void Motor::ponerFxMaster(std::array<SlotFX, 2> v) {
    const std::array<SlotFX, 2> anterior = std::exchange(fxMaster_, std::move(v));
    emit cambio();
    // fxMaster_ already holds the new slots, so the old ones are passed along for comparison.
    aplicarFXMaster(anterior);
}

void Motor::ponerPreviewPista(std::optional<Pista> v) {
    previewPista_ = std::move(v);
    emit cambio();
}

double Motor::crossfader() const {
    return controles_->crossfader();
}
void Motor::ponerCrossfader(double v) {
    controles_->ponerCrossfader(v);
}
double Motor::crossfaderVideo() const {
    return controles_->crossfaderVideo();
}
void Motor::ponerCrossfaderVideo(double v) {
    controles_->ponerCrossfaderVideo(v);
}
double Motor::maestro() const {
    return controles_->maestro();
}
void Motor::ponerMaestro(double v) {
    controles_->ponerMaestro(v);
}
double Motor::cueMezcla() const {
    return controles_->cueMezcla();
}
void Motor::ponerCueMezcla(double v) {
    controles_->ponerCueMezcla(v);
}
double Motor::cueVolumen() const {
    return controles_->cueVolumen();
}
void Motor::ponerCueVolumen(double v) {
    controles_->ponerCueVolumen(v);
}

Deck* Motor::master() const {
    // ponerMasterID() stores whatever it is given, so the range is checked here: 4 gives null
    // instead of reading past the last deck.
    if (!masterID_ || *masterID_ < 0 || *masterID_ >= numDecks) return nullptr;
    return decks_[static_cast<size_t>(*masterID_)].get();
}

void Motor::detenerTodo() {
    // Comes first, so that a movie stopped here is among those waited for below.
    if (grabando_) terminarGrabacion();
    // The process may end right after this: a movie still being finished is waited for.
    std::vector<std::filesystem::path> peliculas;
    // The paths are copied out because clearing the list lets go of the writers that hold them. A
    // writer finishes its file as it is destroyed, so the library is told only after the clear.
    for (const auto& e : peliculasTerminando_)
        peliculas.push_back(e->url());
    peliculasTerminando_.clear();
    for (const auto& ruta : peliculas)
        biblioteca_->grabacionCerrada(ruta);
    // Saved after those calls, so that anything they change in the library is written too.
    biblioteca_->guardarAlSalir();
    salida_->detener();
}

void Motor::pistaTermino(Deck& d) {
    // The picture learns of the stop before Automix can drive the decks again.
    video_->alCambiarTransporte(d);
    if (automix_) automix_->pistaTermino(d);
}

} // namespace tarvela
