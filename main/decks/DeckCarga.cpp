// The deck's load pipeline: the checks and the reset on the main thread, decoding and
// analysis in a background job, and the installation of the newest load's result.

#include "decks/Deck.h"

#include "audio/Fallo.h"
#include "decks/Motor.h"
#include "decks/ProcesoCarga.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"
#include "plataforma/Ejecutor.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tarvela {

namespace {

std::optional<QUrl> clipDe(const Pista& p) {
    if (!p.esVideo) return std::nullopt;
    return p.url();
}

// Where a deck without an engine sends its work: the real executors.
std::shared_ptr<Ejecutor> fondoPropio() {
    static const auto e = std::make_shared<EjecutorFondo>();
    return e;
}
std::shared_ptr<Ejecutor> principalPropio() {
    static const auto e = std::make_shared<EjecutorPrincipal>();
    return e;
}

// The first eight slots of a stored list, padded with empty ones.
template <class T>
std::array<std::optional<T>, Deck::numCues>
ochoPrimeros(const std::optional<std::vector<std::optional<T>>>& v) {
    std::array<std::optional<T>, Deck::numCues> r{};
    if (v) std::copy_n(v->begin(), std::min(v->size(), r.size()), r.begin());
    return r;
}

} // namespace

void Deck::cargar(const Pista& p, ModoCarga modo, std::function<void()> alListo) {
    if (modo == ModoCarga::soloVideo) {
        ponerVideoURL(clipDe(p));
        if (motor_) motor_->video().recargar(*this);
        return;
    }

    if (protegido()) {
        ponerMensaje(QStringLiteral("Plato ") + numero() +
                     QStringLiteral(" está sonando: páusalo para cargar otra pista"));
        return;
    }

    const uint64_t token = ++cargaID_;
    // The old source is let go here, after the lock, never by the render thread.
    std::shared_ptr<const FuentePCM> anterior =
        rt_->candado.con([&] { return rt_->cargar(nullptr); });
    anterior.reset();

    ponerCargando(true);
    ponerMensaje(std::nullopt);
    ponerPista(p);
    ponerAnalisis(std::nullopt);
    rejilla_.reset();
    ponerPicos({});
    ponerBandas({});
    ponerPosicion(0);
    ponerDuracion(p.duracion);
    ponerTocando(false);
    ponerLoopActivo(false);
    ponerSliceActivo(std::nullopt);
    // The player drops its loop and slip with the track, so a roll held now ends here.
    bounceActivo_ = false;
    loopAntesDeBounce_.reset();
    ponerReverse(false);
    registradoEnHistorial_ = false;
    tiempoSonando_ = 0;
    if (modo == ModoCarga::todo) ponerVideoURL(clipDe(p));
    if (motor_ && motor_->prefs().reiniciarAlCargar) reiniciarControles();
    if (!motor_ || !motor_->prefs().mantenerSyncAlCargar) ponerSync(false);
    ponerPitch(0);
    ponerTransponer(0);
    ponerBend(0);
    if (motor_) motor_->video().recargar(*this);

    const ProcesoCarga proceso = motor_ ? motor_->procesoCarga() : ProcesoCarga::real();
    std::shared_ptr<Ejecutor> principal =
        motor_ ? motor_->principalCompartido() : principalPropio();
    Ejecutor& fondo = motor_ ? motor_->fondo() : *fondoPropio();
    const std::filesystem::path archivo(QFile::encodeName(p.ruta).toStdString());
    fondo.enviar([proceso, principal = std::move(principal), archivo, token, p, modo,
                  alListo = std::move(alListo), yo = QPointer<Deck>(this)]() mutable {
        // The engine's background executor runs this at background priority (never lower a
        // thread of a shared pool here: its later jobs would all run low).
        std::shared_ptr<const FuentePCM> fuente;
        Analisis analisis;
        try {
            fuente = proceso.abrir(archivo);
            // Every page in memory now, so that the render never waits on the disk for it.
            fuente->precargar();
            analisis = proceso.analizar(*fuente, archivo);
        } catch (const std::exception& e) {
            enviarA(*principal, yo,
                    [token, p, modo, razon = QString::fromStdString(e.what())](Deck& d) {
                        d.fallarCarga(token, p, modo, razon);
                    });
            return;
        }
        enviarA(*principal, yo,
                [token, p, fuente = std::move(fuente), analisis = std::move(analisis),
                 alListo = std::move(alListo)](Deck& d) mutable {
                    d.terminarCarga(token, std::move(fuente), std::move(analisis), p, alListo);
                });
    });
}

bool Deck::protegido() const {
    return tocando_ && motor_ && motor_->prefs().protegerPlatoActivo && motor_->platoAudible(*this);
}

void Deck::fallarCarga(uint64_t token, const Pista& p, ModoCarga modo, const QString& razon) {
    if (token != cargaID_) return;
    ponerCargando(false);
    ponerPista(std::nullopt);
    ponerDuracion(0);
    // The clip came with the track: it goes with it (and its player stops decoding).
    if (modo == ModoCarga::todo && videoURL_) {
        ponerVideoURL(std::nullopt);
        if (motor_) motor_->video().recargar(*this);
    }
    ponerMensaje(QStringLiteral("No se pudo abrir ") + p.url().fileName() + QStringLiteral(": ") +
                 razon);
}

void Deck::terminarCarga(uint64_t token, std::shared_ptr<const FuentePCM> fuente, Analisis analisis,
                         const Pista& p, const std::function<void()>& alListo) {
    if (token != cargaID_) return;
    instalar(std::move(fuente), std::move(analisis), p);
    if (alListo) alListo();
}

void Deck::instalar(std::shared_ptr<const FuentePCM> fuente, Analisis analisis, const Pista& dada) {
    if (motor_) motor_->biblioteca().aplicarAnalisis(dada.id, analisis);
    std::optional<Pista> guardada = motor_ ? motor_->biblioteca().pista(dada.id) : std::nullopt;
    const Pista p = guardada ? *guardada : dada;
    ponerPista(p);
    ponerAnalisis(std::move(analisis));
    actualizarRejilla();
    ponerPicos(analisis_->picos);
    ponerBandas(analisis_->bandas);
    ponerDuracion(fuente->duracion());
    ponerCue(p.cue.value_or(0));
    ponerCues(ochoPrimeros(p.cues));
    ponerLoops(ochoPrimeros(p.loops));

    const double b = bpm();
    const double pb = primerBeat();
    const double arranque = motor_ ? motor_->prefs().tiempoArranque : 0;
    const double frenado = motor_ ? motor_->prefs().tiempoFrenado : 0;
    std::shared_ptr<const FuentePCM> anterior = rt_->candado.con([&] {
        auto a = rt_->cargar(std::move(fuente));
        rt_->bpm = b;
        rt_->primerBeat = pb;
        rt_->tiempoArranque = arranque;
        rt_->tiempoFrenado = frenado;
        return a;
    });
    anterior.reset();

    ponerCargando(false);
    aplicarMezcla();
    aplicarTempo();

    double inicio = 0;
    if (p.inicioAutomix)
        inicio = *p.inicioAutomix;
    else if (motor_ && motor_->prefs().automixInicioAuto)
        inicio = analisis_->inicioAudible;
    if (motor_ && motor_->prefs().saltarAlInicio && inicio > 0.05)
        buscar(inicio);
    else if (cue_ > 0)
        buscar(cue_);

    if (!motor_) return;
    if (motor_->prefs().autoSyncAlCargar)
        if (Deck* m = motor_->master(); m && m != this && m->bpm() > 0) sincronizarTempo(*m);
    motor_->video().recargar(*this);
    if (motor_->prefs().reproducirAlCargar) reproducir();
}

void Deck::reiniciarControles() {
    MezclaPlato& m = *mezcla_;
    m.ponerGananciaDB(0);
    m.ponerBajos(0);
    m.ponerMedios(0);
    m.ponerAgudos(0);
    m.ponerKillBajos(false);
    m.ponerKillMedios(false);
    m.ponerKillAgudos(false);
    m.ponerFiltro(0);
    m.ponerPan(0);
    // The slots are switched off and keep their choices (and effect objects).
    SlotsFX f = fx_;
    for (SlotFX& s : f)
        s.activo = false;
    ponerFx(f);
    SlotsVisuales v = visuales_;
    for (SlotVisual& s : v)
        s.activo = false;
    ponerVisuales(v);
}

} // namespace tarvela
