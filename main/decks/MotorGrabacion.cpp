// The engine's headphone preview of library tracks and the control of mix recordings:
// their file names, start, stop and fate.

#include "audio/Fallo.h"
#include "audio/FuentePCM.h"
#include "audio/Grabadora.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/GrabadorVideo.h"
#include "plataforma/Reloj.h"
#include "video/GrabadorPrograma.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

namespace tarvela {

namespace {

// The preview starts this far into the track, but never later than inicioMaximoPreview.
constexpr double fraccionPreview = 0.3;
constexpr double inicioMaximoPreview = 30; // seconds
// Names tried for one recording before giving up.
constexpr int maxNombres = 1000;

QString comoTexto(const std::filesystem::path& p) {
    return QFile::decodeName(QByteArray(p.c_str()));
}

// Makes the recording's file with `crear`, under the first name of the series "base.ext",
// "base (2).ext", "base (3).ext"... that no file has. `crear` makes its file exclusively
// and removes it again when it fails, so a name that another file took in the meantime is
// one that exists after the failure: the next name is tried then.
template <class F>
std::filesystem::path crearSinReemplazar(const std::filesystem::path& carpeta,
                                         const std::string& base, const std::string& ext, F crear) {
    for (int k = 1;; ++k) {
        const std::string sufijo = k > 1 ? " (" + std::to_string(k) + ")" : "";
        const std::filesystem::path ruta = carpeta / (base + sufijo + "." + ext);
        std::error_code ec;
        const bool ocupado = std::filesystem::exists(ruta, ec);
        if (ocupado && k < maxNombres) continue;
        try {
            crear(ruta);
            return ruta;
        } catch (const Fallo&) {
            if (!ocupado && k < maxNombres && std::filesystem::exists(ruta, ec)) continue;
            throw;
        }
    }
}

} // namespace

void Motor::escuchaPrevia(std::optional<Pista> pista) {
    ponerPreviewPista(pista);
    DeckRT& pv = *mezclador_->preview;
    if (!pista) {
        // The track goes here, outside the lock.
        std::shared_ptr<const FuentePCM> fuera = pv.candado.con([&] { return pv.cargar(nullptr); });
        return;
    }
    if (prefs_.preescucha == ModoPreescucha::apagado)
        ponerAviso(QStringLiteral(
            "Activa la preescucha (auriculares) en Preferencias > Audio para escuchar antes"));
    const std::filesystem::path archivo(QFile::encodeName(pista->ruta).toStdString());
    fondo_->enviar([abrir = carga_.abrir, archivo, id = pista->id, nombre = pista->url().fileName(),
                    principal = principal_, yo = QPointer<Motor>(this)] {
        std::shared_ptr<const FuentePCM> fuente;
        try {
            fuente = abrir(archivo);
            fuente->precargar();
        } catch (const std::exception& e) {
            // Not heard, and the window says why, unless another preview was asked since.
            enviarA(*principal, yo,
                    [id, texto = QStringLiteral("No se pudo escuchar ") + nombre +
                                 QStringLiteral(": ") +
                                 QString::fromStdString(e.what())](Motor& m) {
                        if (m.previewPista_ && m.previewPista_->id == id) m.ponerAviso(texto);
                    });
            return;
        }
        enviarA(*principal, yo, [id, fuente = std::move(fuente)](Motor& m) mutable {
            m.instalarPreview(id, std::move(fuente));
        });
    });
}

void Motor::instalarPreview(const QUuid& id, std::shared_ptr<const FuentePCM> fuente) {
    if (!previewPista_ || previewPista_->id != id) return;
    DeckRT& pv = *mezclador_->preview;
    const double inicio = std::min(inicioMaximoPreview, fraccionPreview * fuente->duracion());
    std::shared_ptr<const FuentePCM> fuera = pv.candado.con([&] {
        std::shared_ptr<const FuentePCM> anterior = pv.cargar(std::move(fuente));
        pv.saltar(inicio * pv.sr, false);
        pv.reproducir();
        return anterior;
    });
}

void Motor::alternarGrabacion(ModoGrabacion modo, std::optional<Grabadora::Formato> pedido) {
    if (grabando_) {
        terminarGrabacion();
        return;
    }
    const auto ms = std::llround((reloj_->pared() + segundosHastaReferencia) * 1000);
    const std::string nombre = "Mezcla " + QDateTime::fromMSecsSinceEpoch(ms)
                                               .toLocalTime()
                                               .toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))
                                               .toStdString();
    const std::filesystem::path carpeta = Rutas::grabaciones();
    std::filesystem::path ruta;
    try {
        if (modo == ModoGrabacion::video) {
            const QSize t = tamano(prefs_.calidadVideo);
            std::shared_ptr<GrabadorVideo> escritor;
            // The writer's time zero and the frames' times are both on the engine's clock.
            ruta = crearSinReemplazar(carpeta, nombre, "mov", [&](const std::filesystem::path& r) {
                escritor = std::make_shared<GrabadorVideo>(
                    r, t.width(), t.height(), [reloj = reloj_] { return reloj->monotono(); });
            });
            grabacionVideo_ = escritor;
            video_->ponerGrabador(std::make_shared<GrabadorPrograma>(escritor));
            grabadora_->receptorExtra = [debil = std::weak_ptr<GrabadorVideo>(escritor)](
                                            const float* l, const float* r, int64_t n) {
                if (const auto e = debil.lock()) e->agregarAudio(l, r, int(n));
            };
            grabadora_->empezarSoloReceptor();
        } else {
            const Grabadora::Formato formato = pedido.value_or(prefs_.formatoGrabacion);
            const char* ext = formato == Grabadora::Formato::aac ? "m4a" : "wav";
            ruta = crearSinReemplazar(carpeta, nombre, ext, [&](const std::filesystem::path& r) {
                grabadora_->empezar(r, formato);
            });
        }
    } catch (const Fallo& e) {
        ponerAviso(QStringLiteral("No se pudo grabar: ") + QString::fromStdString(e.mensaje()));
        return;
    }
    // Marked until its file is whole, so that the next start knows it for an interrupted
    // one if this process never gets there.
    biblioteca_->grabacionEmpezada(ruta);
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.grabando = true; });
    archivoGrabacion_ = ruta;
    inicioGrabacion_ = reloj_->monotono();
    ponerGrabando(modo);
}

void Motor::terminarGrabacion() {
    if (!grabando_) return;
    MezcladorRT& m = *mezclador_;
    m.candado.con([&] { m.grabando = false; });
    std::optional<QString> fallo;
    try {
        // Drains the rest of the mix: into the audio file, or into the movie.
        grabadora_->terminar();
    } catch (const Fallo& e) {
        fallo = QString::fromStdString(e.mensaje());
    }
    grabadora_->receptorExtra = nullptr;
    const bool pelicula = grabacionVideo_ != nullptr;
    if (pelicula) {
        video_->ponerGrabador(nullptr);
        std::shared_ptr<GrabadorVideo> escritor = std::move(grabacionVideo_);
        peliculasTerminando_.push_back(escritor);
        escritor->terminar([principal = principal_, yo = QPointer<Motor>(this),
                            clave = escritor.get()](std::optional<Fallo> f) {
            std::optional<QString> fallo;
            if (f) fallo = QString::fromStdString(f->mensaje());
            enviarA(*principal, yo,
                    [clave, fallo](Motor& m) { m.peliculaTerminada(clave, fallo); });
        });
    }
    ponerGrabando(std::nullopt);
    biblioteca_->refrescarGrabaciones();
    if (!pelicula && archivoGrabacion_) grabacionLista(*archivoGrabacion_, fallo);
}

void Motor::peliculaTerminada(const GrabadorVideo* escritor, std::optional<QString> fallo) {
    const auto it = std::find_if(peliculasTerminando_.begin(), peliculasTerminando_.end(),
                                 [&](const auto& e) { return e.get() == escritor; });
    if (it == peliculasTerminando_.end()) return;
    const std::shared_ptr<GrabadorVideo> e = std::move(*it);
    peliculasTerminando_.erase(it);
    biblioteca_->refrescarGrabaciones();
    grabacionLista(e->url(), std::move(fallo));
}

void Motor::grabacionLista(const std::filesystem::path& ruta, std::optional<QString> fallo) {
    biblioteca_->grabacionCerrada(ruta);
    if (fallo)
        ponerAviso(QStringLiteral("No se pudo grabar: ") + *fallo);
    else if (mostrarArchivo_)
        mostrarArchivo_(ruta);
    emit grabacionTerminada(comoTexto(ruta), !fallo);
}

} // namespace tarvela
