#include "plataforma/ReproductorClip.h"

#include "plataforma/Reloj.h"
#include "plataforma/RelojClip.h"
#include "plataforma/ReservaImagenes.h"
#include "plataforma/entradaLocal.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvela {

namespace {

// Times closer than this are the same instant: a clip time computed as k / rate must fall
// on frame k, not on the end of frame k − 1.
constexpr double eps = 1e-6;
// A seek this little ahead of the last decoded frame decodes forward instead: cheaper than
// going back to the keyframe, and what a player following a deck asks for most.
constexpr double avanceSinSalto = 0.5;
// Pictures of the player's own pool: the read-ahead, the one on screen and two held by
// the caller (the one drawn and the one being composed).
constexpr int imagenesPropias = ReproductorClip::adelanto + 3;

struct BorrarFormato {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct BorrarCodec {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct BorrarPaquete {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct BorrarCuadro {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct BorrarEscala {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using Cuadro = ReproductorClip::Cuadro;

// A scaled frame in the read-ahead: it covers the clip's times [pts, fin).
struct Pendiente {
    ImagenBGRA imagen;
    double pts = 0;
    double fin = 0;
};

double relojSistema() {
    static const RelojSistema r;
    return r.monotono();
}

// The pixels outside the fitted picture: opaque black.
void rellenarNegro(const ImagenBGRA& d, int x0, int y0, int w, int h) {
    constexpr uint8_t negro[4] = {0, 0, 0, 255};
    for (int y = 0; y < d.alto; ++y) {
        uint8_t* fila = d.fila(y);
        const bool dentro = y >= y0 && y < y0 + h;
        for (int x = 0; x < d.ancho; ++x) {
            if (dentro && x == x0) {
                x += w - 1;
                continue;
            }
            std::copy(negro, negro + 4, fila + 4 * x);
        }
    }
}

} // namespace

struct ReproductorClip::Estado {
    const std::filesystem::path archivo;
    const Ahora ahora;
    ReservaImagenes reserva{imagenesPropias};
    FabricaImagenes fabrica;

    // Shared with the callers, under m.
    std::mutex m;
    std::condition_variable cv;         // wakes the decoder
    std::condition_variable cvInactivo; // wakes esperarInactivo
    RelojClip reloj;
    std::function<void()> avisoBusqueda;
    std::deque<Pendiente> cola; // in the direction of play
    bool colaReversa = false;   // the read-ahead runs backwards
    Cuadro actual;
    std::optional<double> busqueda{0.0};
    uint64_t generacion = 0; // changes whenever the read-ahead is thrown away
    bool agotado = false;    // the read-ahead reached the end of the clip in its direction
    bool ocupado = true;     // the decoder is working
    bool terminado = false;  // the decoder thread has ended
    int ancho;
    int alto;
    std::atomic<bool> fin{false};
    std::atomic<bool> listo{false};
    std::atomic<bool> fallido{false};
    std::atomic<bool> reversa{false};
    std::atomic<double> duracion{std::numeric_limits<double>::infinity()};

    // The decoder thread's own.
    std::unique_ptr<AVFormatContext, BorrarFormato> formato;
    std::unique_ptr<AVCodecContext, BorrarCodec> codec;
    std::unique_ptr<AVPacket, BorrarPaquete> paquete;
    std::unique_ptr<AVFrame, BorrarCuadro> cuadro;
    std::unique_ptr<AVFrame, BorrarCuadro> previo; // the frame decoded before `cuadro`
    std::unique_ptr<SwsContext, BorrarEscala> escala;
    int flujo = -1;
    double base = 0;    // seconds per tick of the stream
    int64_t inicio = 0; // the stream's first timestamp: time 0 of the clip
    double durCuadro = 1.0 / 25;
    bool finLectura = false;
    bool vaciando = false;
    bool hayPosicion = false; // the decoder's position follows a decoded frame
    double ultimoFin = 0;     // end of the last decoded frame
    double ultimoPtsReverso = 0;
    double saltarHasta = -1; // the target of the seek under way

    std::thread hilo;

    Estado(const std::filesystem::path& a, int w, int h, FabricaImagenes f, Ahora t)
        : archivo(a), ahora(t ? std::move(t) : Ahora(relojSistema)), ancho(w), alto(h) {
        fabrica = f ? std::move(f) : reserva.fabrica();
    }

    // Callers' side, under m.
    void tirarAdelanto(double objetivo, bool reverso);
    // Decoder side.
    void trabajar();
    bool abrir();
    bool leer(AVFrame* f);
    void tiempos(const AVFrame* f, double& pts, double& fin) const;
    std::optional<Pendiente> buscarCuadro(double t, int w, int h);
    std::optional<Pendiente> siguiente(double reloj, int w, int h);
    std::optional<Pendiente> anterior(double reloj, int w, int h);
    std::optional<Pendiente> convertir(const AVFrame* f, double pts, double fin, int w, int h);
};

ReproductorClip::ReproductorClip(const std::filesystem::path& archivo, int ancho, int alto,
                                 FabricaImagenes fabrica, Ahora ahora)
    : e_(std::make_unique<Estado>(archivo, ancho, alto, std::move(fabrica), std::move(ahora))) {
    e_->hilo = std::thread([e = e_.get()] { e->trabajar(); });
}

ReproductorClip::~ReproductorClip() {
    {
        std::lock_guard g(e_->m);
        e_->fin = true;
    }
    e_->cv.notify_all();
    e_->hilo.join();
}

bool ReproductorClip::listo() const {
    return e_->listo;
}

bool ReproductorClip::fallido() const {
    return e_->fallido;
}

bool ReproductorClip::puedeReversa() const {
    return e_->reversa;
}

double ReproductorClip::duracion() const {
    return e_->duracion;
}

double ReproductorClip::tiempo() const {
    std::lock_guard g(e_->m);
    return e_->reloj.tiempo(e_->ahora());
}

double ReproductorClip::velocidad() const {
    std::lock_guard g(e_->m);
    return e_->reloj.velocidad(e_->ahora());
}

double ReproductorClip::velocidadPedida() const {
    std::lock_guard g(e_->m);
    return e_->reloj.velocidadPedida();
}

void ReproductorClip::Estado::tirarAdelanto(double objetivo, bool reverso) {
    cola.clear();
    colaReversa = reverso;
    busqueda = objetivo;
    ++generacion;
    agotado = false;
    cv.notify_all();
}

void ReproductorClip::ponerVelocidad(double v) {
    Estado& e = *e_;
    std::lock_guard g(e.m);
    const double t = e.ahora();
    e.reloj.ponerVelocidad(v, t);
    // A read-ahead in the other direction holds nothing the clip will show next.
    if ((v < 0) != e.colaReversa) e.tirarAdelanto(e.reloj.tiempo(t), v < 0);
}

void ReproductorClip::buscar(double segundos) {
    Estado& e = *e_;
    std::unique_lock g(e.m);
    e.reloj.anclar(segundos, e.ahora());
    const double t = e.reloj.tiempo(e.ahora());
    const bool reverso = e.reloj.velocidadPedida() < 0;
    // A target inside the forward read-ahead needs no decoding: the frames before it go.
    if (!reverso && !e.colaReversa && !e.busqueda) {
        while (!e.cola.empty() && e.cola.front().fin <= t + eps)
            e.cola.pop_front();
        if (!e.cola.empty() && e.cola.front().pts <= t + eps) {
            e.cv.notify_all();
            const std::function<void()> aviso = e.avisoBusqueda;
            g.unlock();
            if (aviso) aviso();
            return;
        }
    }
    e.tirarAdelanto(t, reverso);
}

void ReproductorClip::ponerAvisoBusqueda(std::function<void()> aviso) {
    std::lock_guard g(e_->m);
    e_->avisoBusqueda = std::move(aviso);
}

void ReproductorClip::ponerTamano(int ancho, int alto) {
    Estado& e = *e_;
    std::lock_guard g(e.m);
    if (ancho == e.ancho && alto == e.alto) return;
    e.ancho = ancho;
    e.alto = alto;
    e.tirarAdelanto(e.reloj.tiempo(e.ahora()), e.colaReversa);
}

ReproductorClip::Cuadro ReproductorClip::cuadroPara(double anfitrion) {
    Estado& e = *e_;
    std::lock_guard g(e.m);
    const double c = e.reloj.tiempo(anfitrion) + eps;
    auto& cola = e.cola;
    const size_t antes = cola.size();
    // Frames the clock has passed are dropped: forwards those followed by a frame that is
    // already due, backwards those that start after the clock.
    if (!e.colaReversa)
        while (cola.size() >= 2 && cola[1].pts <= c)
            cola.pop_front();
    else
        while (cola.size() >= 2 && cola.front().pts > c)
            cola.pop_front();
    if (!cola.empty() && cola.front().pts <= c) {
        e.actual.imagen = cola.front().imagen;
        e.actual.tiempo = cola.front().pts;
    }
    if (cola.size() != antes) e.cv.notify_all();
    return e.actual;
}

void ReproductorClip::esperarInactivo() {
    Estado& e = *e_;
    std::unique_lock g(e.m);
    e.cvInactivo.wait(g, [&] {
        return e.terminado ||
               (!e.ocupado && !e.busqueda && (e.agotado || int(e.cola.size()) >= adelanto));
    });
}

// --- The decoder thread ---

void ReproductorClip::Estado::trabajar() {
    // At normal priority, not the background's: following a deck keeps pace with the music
    // (as the movie writer does), and at nice 10 loads, analysis and any other busy program
    // left the picture behind the sound and a jump's frame waiting for a share of the cores.
    pthread_setname_np(pthread_self(), "dj.clip");
    const bool abierto = abrir();
    std::unique_lock g(m);
    if (!abierto) {
        fallido = true;
        terminado = true;
        ocupado = false;
        cvInactivo.notify_all();
        return;
    }
    reloj.ponerDuracion(duracion);
    listo = true;
    for (;;) {
        ocupado = false;
        cvInactivo.notify_all();
        cv.wait(g, [&] { return fin || busqueda || (!agotado && int(cola.size()) < adelanto); });
        if (fin) break;
        ocupado = true;
        const uint64_t gen = generacion;
        const int w = ancho, h = alto;
        const bool reverso = colaReversa;
        if (busqueda) {
            const double t = *busqueda;
            busqueda.reset();
            g.unlock();
            auto p = buscarCuadro(t, w, h);
            g.lock();
            if (p) ultimoPtsReverso = p->pts;
            bool nueva = false;
            if (gen == generacion) {
                nueva = p.has_value();
                if (p)
                    cola.push_back(std::move(*p));
                else
                    agotado = true;
            } else if (p && w == ancho && h == alto) {
                // Overtaken by a newer seek: still a better picture than the old one while
                // the newer one decodes (a scratch shows its way, not a frozen frame).
                actual.imagen = p->imagen;
                actual.tiempo = p->pts;
                nueva = true;
            }
            if (nueva && avisoBusqueda) {
                // Outside the lock: the one told may ask for the picture at once.
                const std::function<void()> aviso = avisoBusqueda;
                g.unlock();
                aviso();
                g.lock();
            }
            continue;
        }
        const double c = reloj.tiempo(ahora());
        g.unlock();
        auto p = reverso ? anterior(c, w, h) : siguiente(c, w, h);
        g.lock();
        if (gen != generacion) continue;
        if (!p) {
            agotado = true;
            continue;
        }
        cola.push_back(std::move(*p));
    }
    terminado = true;
    cvInactivo.notify_all();
}

bool ReproductorClip::Estado::abrir() {
    formato.reset(abrirEntradaLocal(archivo));
    if (!formato || avformat_find_stream_info(formato.get(), nullptr) < 0) return false;
    AVFormatContext* f = formato.get();
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        if (flujo < 0 && s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            flujo = int(i);
    }
    if (flujo < 0) return false;
    // Time 0 of the clip is where the file's sound starts, the deck's position 0; a file
    // without sound starts at its first picture. Sound stamped before 0 is the encoder's
    // priming, which the audio decoder drops: it starts at 0 then.
    AVStream* s = f->streams[flujo];
    inicio = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* a = f->streams[i];
        if (a->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && a->start_time != AV_NOPTS_VALUE) {
            inicio = av_rescale_q(std::max<int64_t>(a->start_time, 0), a->time_base, s->time_base);
            break;
        }
    }
    // Muted: only the picture is read; the demuxer drops every other packet.
    for (unsigned i = 0; i < f->nb_streams; ++i)
        if (int(i) != flujo) f->streams[i]->discard = AVDISCARD_ALL;
    const AVCodec* decodificador = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decodificador) return false;
    codec.reset(avcodec_alloc_context3(decodificador));
    paquete.reset(av_packet_alloc());
    cuadro.reset(av_frame_alloc());
    previo.reset(av_frame_alloc());
    if (!codec || !paquete || !cuadro || !previo) return false;
    if (avcodec_parameters_to_context(codec.get(), s->codecpar) < 0) return false;
    codec->pkt_timebase = s->time_base;
    // One thread per clip: frame threading would add a frame of delay per thread to every
    // seek, and the clips of two decks already run on two threads.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decodificador, nullptr) < 0) return false;

    base = av_q2d(s->time_base);
    const AVRational fps = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (fps.num > 0 && fps.den > 0) durCuadro = av_q2d(av_inv_q(fps));
    double d = std::numeric_limits<double>::infinity();
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        d = double((s->start_time != AV_NOPTS_VALUE ? s->start_time : inicio) - inicio +
                   s->duration) *
            base;
    else if (f->duration != AV_NOPTS_VALUE && f->duration > 0)
        d = double(f->duration) / AV_TIME_BASE;
    duracion = d;
    const AVCodecDescriptor* desc = avcodec_descriptor_get(s->codecpar->codec_id);
    reversa = desc && (desc->props & AV_CODEC_PROP_INTRA_ONLY);
    return true;
}

// The next decoded frame into f; false at the end of the stream (or when it breaks).
bool ReproductorClip::Estado::leer(AVFrame* f) {
    for (;;) {
        const int r = avcodec_receive_frame(codec.get(), f);
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN)) return false;
        if (finLectura) {
            if (vaciando || avcodec_send_packet(codec.get(), nullptr) < 0) return false;
            vaciando = true;
            continue;
        }
        if (av_read_frame(formato.get(), paquete.get()) < 0) {
            finLectura = true;
            continue;
        }
        if (paquete->stream_index == flujo) {
            // On the way to a seek's target, frames that nothing refers to and that end
            // before the target need not be decoded at all.
            AVDiscard saltar = AVDISCARD_DEFAULT;
            if (saltarHasta >= 0 && paquete->pts != AV_NOPTS_VALUE) {
                const double p = double(paquete->pts - inicio) * base;
                const double d =
                    paquete->duration > 0 ? double(paquete->duration) * base : durCuadro;
                if (p + d < saltarHasta - eps) saltar = AVDISCARD_NONREF;
            }
            codec->skip_frame = saltar;
            // A damaged packet is skipped, as players do.
            avcodec_send_packet(codec.get(), paquete.get());
        }
        av_packet_unref(paquete.get());
    }
}

void ReproductorClip::Estado::tiempos(const AVFrame* f, double& pts, double& fin) const {
    const int64_t p = f->best_effort_timestamp;
    pts = p != AV_NOPTS_VALUE ? double(p - inicio) * base : (hayPosicion ? ultimoFin : 0);
    const double d = f->pkt_duration > 0 ? double(f->pkt_duration) * base : durCuadro;
    fin = pts + d;
}

std::optional<Pendiente> ReproductorClip::Estado::buscarCuadro(double t, int w, int h) {
    AVFrame* f = cuadro.get();
    av_frame_unref(previo.get());
    saltarHasta = t;
    struct Fin {
        double& s;
        ~Fin() { s = -1; }
    } restaurar{saltarHasta};
    const bool seguir =
        hayPosicion && !finLectura && t >= ultimoFin - eps && t < ultimoFin + avanceSinSalto;
    if (!seguir) {
        // To the keyframe at or before the target. Some containers index their keyframes by
        // decoding time, which with reordered frames can land just after the target, and
        // those without an index (transport streams) only guess: then again from further
        // back, and at last from the file's first byte.
        for (double atras = 0;; atras = atras == 0 ? 1 : atras * 4) {
            const double desde = std::max(t - atras, 0.0);
            const int64_t ts = inicio + int64_t(std::floor(desde / base));
            const bool primerByte = atras > 0 && desde == 0 &&
                                    av_seek_frame(formato.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0;
            if (!primerByte && av_seek_frame(formato.get(), flujo, ts, AVSEEK_FLAG_BACKWARD) < 0)
                av_seek_frame(formato.get(), flujo, inicio, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(codec.get());
            finLectura = vaciando = false;
            hayPosicion = false;
            double pts = 0, fin = 0;
            const bool leido = leer(f);
            if (leido) tiempos(f, pts, fin);
            if (leido && pts <= t + eps) break;
            if (desde == 0 && atras > 0) {
                if (!leido) return std::nullopt;
                break; // the picture starts after the target
            }
            av_frame_unref(f);
        }
    } else if (!leer(f)) {
        return std::nullopt;
    }
    // Forward to the frame that covers the target; past the end, the last frame.
    for (;;) {
        double pts, fin;
        tiempos(f, pts, fin);
        hayPosicion = true;
        ultimoFin = fin;
        if (fin > t + eps) return convertir(f, pts, fin, w, h);
        av_frame_unref(previo.get());
        av_frame_move_ref(previo.get(), f);
        if (!leer(f)) break;
    }
    if (!previo->data[0]) return std::nullopt;
    double pts, fin;
    tiempos(previo.get(), pts, fin);
    return convertir(previo.get(), pts, fin, w, h);
}

std::optional<Pendiente> ReproductorClip::Estado::siguiente(double reloj, int w, int h) {
    AVFrame* f = cuadro.get();
    av_frame_unref(previo.get());
    while (leer(f)) {
        double pts, fin;
        tiempos(f, pts, fin);
        hayPosicion = true;
        ultimoFin = fin;
        // Late: the clock has already passed it; not worth scaling.
        if (fin < reloj - eps) {
            av_frame_unref(f);
            continue;
        }
        return convertir(f, pts, fin, w, h);
    }
    return std::nullopt;
}

std::optional<Pendiente> ReproductorClip::Estado::anterior(double reloj, int w, int h) {
    // The frame just before the last one given, or the clock's own when it is further
    // back (frames the clock has passed are skipped).
    const double objetivo = std::min(ultimoPtsReverso - 1e-3, reloj);
    if (objetivo < 0) return std::nullopt;
    hayPosicion = false; // always by a seek: backwards there is no reading on
    auto p = buscarCuadro(objetivo, w, h);
    if (!p || p->pts >= ultimoPtsReverso - eps) return std::nullopt;
    ultimoPtsReverso = p->pts;
    return p;
}

std::optional<Pendiente> ReproductorClip::Estado::convertir(const AVFrame* f, double pts,
                                                            double fin, int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    ImagenBGRA d;
    // The pool is full while the caller holds many pictures: wait for one to come back.
    while (!(d = fabrica(w, h))) {
        if (this->fin) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Fitted: the whole frame, its display aspect kept, centred on black.
    AVRational sar = f->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) sar = formato->streams[flujo]->sample_aspect_ratio;
    const double aspecto = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
    const double anchoVisto = f->width * aspecto;
    const double k = std::min(w / anchoVisto, double(h) / f->height);
    const int rw = std::clamp(int(std::lround(anchoVisto * k)), 1, w);
    const int rh = std::clamp(int(std::lround(f->height * k)), 1, h);
    const int x0 = (w - rw) / 2, y0 = (h - rh) / 2;

    const auto fmt = static_cast<AVPixelFormat>(f->format);
    escala.reset(sws_getCachedContext(escala.release(), f->width, f->height, fmt, rw, rh,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!escala) return std::nullopt;
    // The clip's own colour matrix and range; unstated, HD is BT.709 and SD BT.601.
    int espacio = f->colorspace;
    if (espacio == AVCOL_SPC_UNSPECIFIED || espacio == AVCOL_SPC_RGB)
        espacio = f->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(fmt);
    const bool yuv = desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    const bool completo = f->color_range == AVCOL_RANGE_JPEG || fmt == AV_PIX_FMT_YUVJ420P ||
                          fmt == AV_PIX_FMT_YUVJ422P || fmt == AV_PIX_FMT_YUVJ444P;
    if (yuv)
        sws_setColorspaceDetails(escala.get(), sws_getCoefficients(espacio), completo,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    uint8_t* destino[4] = {d.fila(y0) + 4 * x0, nullptr, nullptr, nullptr};
    const int pasos[4] = {int(d.paso), 0, 0, 0};
    sws_scale(escala.get(), f->data, f->linesize, 0, f->height, destino, pasos);
    // Opaque: a clip's alpha (if any) is not composited here.
    if (desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA))
        for (int y = y0; y < y0 + rh; ++y)
            for (int x = x0; x < x0 + rw; ++x)
                d.fila(y)[4 * x + 3] = 255;
    rellenarNegro(d, x0, y0, rw, rh);
    return Pendiente{std::move(d), pts, fin};
}

} // namespace tarvela
