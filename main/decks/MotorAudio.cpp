// The engine's audio routing: preferences, volumes, output and headphones into the
// real-time side.

#include "audio/Dispositivos.h"
#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/SalidaAudio.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "fx/CatalogoFX.h"

#include <utility>

namespace tarvela {

// Carries the engine's settings into the mixer and decks that the render thread works on, taking
// each object's own lock just for the handover. aplicarPrefs compares the new preferences with the
// earlier set, so that output, headphones, microphone and photos are touched only on a change;
// with no earlier set it returns before them. A new output goes through iniciarAudio, which ends
// by routing the headphones again. Devices are kept as uids and looked up by dispositivoPorUid at
// each use.
void Motor::aplicarPrefs(const Preferencias* anterior) {
    const Preferencias& p = prefs_;
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] {
        m.curva = p.curva;
        m.limitador = p.limitador;
    });
    for (const auto& d : decks_) {
        DeckRT& rt = d->rt();
        rt.candado.con([&] {
            rt.tiempoArranque = p.tiempoArranque;
            rt.tiempoFrenado = p.tiempoFrenado;
        });
        // A deck in sync keeps the range it widened to.
        if ((!anterior || anterior->rangoPitch != p.rangoPitch) && !d->sync())
            d->ponerRango(p.rangoPitch);
        d->aplicarMezcla();
    }
    if (!anterior) return;

    if (p.dispositivoSalida != anterior->dispositivoSalida) {
        // The decks are paused before the output restarts. The headphone test below can be skipped
        // then, since iniciarAudio ends in aplicarAuriculares.
        for (const auto& d : decks_)
            d->pausar(false);
        iniciarAudio();
    } else if (p.preescucha != anterior->preescucha ||
               p.dispositivoAuriculares != anterior->dispositivoAuriculares) {
        aplicarAuriculares();
    }
    // With the microphone off a new device needs no action: aplicarMic reads the preference each
    // time it runs.
    if (p.dispositivoMic != anterior->dispositivoMic && micActivo_) aplicarMic();
    if (p.carpetaFotos != anterior->carpetaFotos) video_->cargarFotos();
}

// Collects the values in local arrays first, so that the lock is not held during the walk over the
// decks. Entries past the last deck stay at zero, and decks_ must not outgrow maxDecks. A fader at
// 0.5 gives a volume of 0.25.
void Motor::aplicarVolumenes() {
    std::array<float, MezcladorRT::maxDecks> volumenes{};
    std::array<AsignacionCrossfader, MezcladorRT::maxDecks> lados{};
    std::array<bool, MezcladorRT::maxDecks> cues{};
    for (size_t i = 0; i < decks_.size(); ++i) {
        const Deck& d = *decks_[i];
        // The fader is a square-law control.
        volumenes[i] = float(d.volumen() * d.volumen());
        lados[i] = d.asignacion();
        cues[i] = d.cueAuriculares();
    }
    const double x = controles_->crossfader();
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] {
        m.volumenes = volumenes;
        m.asignacion = lados;
        m.cueActivo = cues;
        m.crossfader = x;
    });
}

// An empty uid and one that no listed device has both give nullopt. Output and microphone then
// pass 0, while the headphones go without a device and a notice asks for a choice.
std::optional<uint32_t> Motor::dispositivoPorUid(const QString& uid) const {
    // No device has an empty uid: the default needs no look at the device list, which
    // the audio system builds afresh each time.
    if (uid.isEmpty()) return std::nullopt;
    const std::string u = uid.toStdString();
    for (const DispositivoAudio& d : Dispositivos::todos(*audio_))
        if (d.uid == u) return d.id;
    return std::nullopt;
}

void Motor::iniciarAudio() {
    try {
        salida_->iniciar(dispositivoPorUid(prefs_.dispositivoSalida).value_or(0));
    } catch (const Fallo& e) {
        ponerAviso(QStringLiteral("No se pudo iniciar el audio: ") +
                   QString::fromStdString(e.mensaje()));
    }
    // A failed start only leaves a notice, so the decks get a latency and the headphones their
    // routing either way.
    const double lat = salida_->latencia();
    for (const auto& d : decks_) {
        DeckRT& rt = d->rt();
        rt.candado.con([&] { rt.latenciaSalida = lat; });
    }
    aplicarAuriculares();
}

void Motor::asegurarAudio() {
    if (!salida_->enMarcha()) salida_->reanudar();
}

void Motor::aplicarAuriculares() {
    const ModoPreescucha modo = prefs_.preescucha;
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.preescucha = modo; });
    if (modo != ModoPreescucha::dispositivo) {
        salida_->auriculares(std::nullopt);
        return;
    }
    if (const auto id = dispositivoPorUid(prefs_.dispositivoAuriculares)) {
        salida_->auriculares(*id);
    } else {
        salida_->auriculares(std::nullopt);
        ponerAviso(QStringLiteral("Elige el dispositivo de auriculares en Preferencias > Audio"));
    }
}

void Motor::aplicarMic() {
    const bool activo = micActivo_;
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.micActivo = activo; });
    salida_->microfono(activo, dispositivoPorUid(prefs_.dispositivoMic).value_or(0));
}

// anterior holds the slots before the change, fxMaster_ the new ones. A slot whose name stays
// keeps its instance and just gets the three settings again.
void Motor::aplicarFXMaster(const std::array<SlotFX, 2>& anterior) {
    MezcladorRT& m = *mezclador_;
    for (size_t i = 0; i < fxMaster_.size(); ++i) {
        const SlotFX& s = fxMaster_[i];
        if (s.nombre != anterior[i].nombre) {
            // Made here, outside the lock; a new name always brings a fresh effect.
            std::shared_ptr<EfectoAudio> e;
            if (s.nombre) e = CatalogoFX::crear(s.nombre->toStdString());
            std::shared_ptr<EfectoAudio> fuera =
                m.candado.con([&] { return std::exchange(m.fxMaster[i], e); });
            // Mixer and engine share ownership. This drops the engine's hold on the old effect,
            // which fuera keeps alive until the reset.
            instanciasMaster_[i] = std::move(e);
            // The replaced effect goes here, on the main thread, never on the render thread.
            fuera.reset();
        }
        // Null for an empty slot. The setters run under the mixer's lock because the render thread
        // may be using the same effect.
        if (EfectoAudio* e = instanciasMaster_[i].get()) {
            const bool activo = s.activo;
            const auto mezcla = float(s.mezcla);
            const auto parametro = float(s.parametro);
            m.candado.con([&] {
                e->ponerActivo(activo);
                e->ponerMezcla(mezcla);
                e->ponerParametro(parametro);
            });
        }
    }
}

} // namespace tarvela
