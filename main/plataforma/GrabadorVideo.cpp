#include "plataforma/GrabadorVideo.h"

#include "plataforma/ContenedorFFmpeg.h"
#include "plataforma/PistaAudioFFmpeg.h"
#include "plataforma/PistaVideoFFmpeg.h"
#include "plataforma/grabacionSinAudio.h"
#include "plataforma/Reloj.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {

namespace {

double relojSistema() {
    static const RelojSistema r;
    return r.monotono();
}

} // namespace

// The queue keeps the normal priority, unlike the background work: the encoder must keep
// up with real time beside the interface and the composition, or pictures are dropped and
// the sound waiting for it piles up. The audio itself runs real-time and is not at stake.
GrabadorVideo::GrabadorVideo(const std::filesystem::path& url, int ancho, int alto, Ahora ahora)
    : url_(url), inicio_(ahora ? ahora() : relojSistema()),
      cola_("dj.grabador.video", ColaSerie::Prioridad::normal) {
    auto contenedor = std::make_unique<ContenedorFFmpeg>(url, "mov", true);
    auto video = std::make_unique<PistaVideoFFmpeg>(*contenedor, ancho, alto, bitRateVideo(ancho),
                                                    cuadrosPorSegundo, hilosVideo(ancho));
    auto audio = std::make_unique<PistaAudioFFmpeg>(*contenedor, "aac", bitRateAudio);
    contenedor->abrir();
    contenedor_ = std::move(contenedor);
    video_ = std::move(video);
    audio_ = std::move(audio);
}

GrabadorVideo::~GrabadorVideo() {
    if (!terminando_) terminar({});
    // cola_ is destroyed first and runs what is left.
}

void GrabadorVideo::fallar(const Fallo& f) {
    if (!fallo_) fallo_ = f;
    fallido_ = true;
}

void GrabadorVideo::agregarVideo(ImagenBGRA imagen, double tiempo) {
    if (terminando_ || !imagen) return;
    // The encoder is behind: this picture is dropped rather than queued.
    if (cuadrosEnCola_.fetch_add(1) >= maxCuadrosEnCola) {
        cuadrosEnCola_.fetch_sub(1);
        return;
    }
    const double segundos = std::max(tiempo - inicio_, 0.0);
    const int64_t pts = std::llround(segundos * PistaVideoFFmpeg::ticksPorSegundo);
    cola_.enviar([this, imagen = std::move(imagen), pts]() mutable {
        if (!cerrado_ && !fallo_ && pts > ultimoPts_) {
            try {
                video_->escribir(imagen, pts);
                ultimoPts_ = pts;
                contenedor_->vaciar();
            } catch (const Fallo& f) {
                fallar(f);
            }
        }
        // The picture goes back to its owner before the next one is taken.
        imagen = {};
        cuadrosEnCola_.fetch_sub(1);
    });
}

void GrabadorVideo::agregarAudio(const float* l, const float* r, int n) {
    if (terminando_ || n <= 0) return;
    std::vector<float> izq(l, l + n), der(r, r + n);
    cola_.enviar([this, izq = std::move(izq), der = std::move(der)] {
        if (cerrado_ || fallo_) return;
        try {
            audio_->escribir(izq.data(), der.data(), int(izq.size()));
            contenedor_->vaciar();
        } catch (const Fallo& f) {
            fallar(f);
        }
    });
}

void GrabadorVideo::terminar(Completado alTerminar) {
    if (terminando_.exchange(true)) return;
    cola_.enviar([this, alTerminar = std::move(alTerminar)] {
        cerrado_ = true;
        // After a failure the movie is still closed, so that what was written before it
        // stays playable; the failure is what the recording reports.
        const auto paso = [this](auto&& accion) {
            try {
                accion();
            } catch (const Fallo& f) {
                fallar(f);
            }
        };
        if (!fallo_) {
            paso([this] { video_->terminar(); });
            paso([this] { audio_->terminar(); });
        }
        paso([this] { contenedor_->cerrar(); });
        if (!fallo_ || !quitarGrabacionSinAudio(url_)) contenedor_->terminarIndice();
        if (alTerminar) alTerminar(fallo_);
    });
}

} // namespace tarvela
