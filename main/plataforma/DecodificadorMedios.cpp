#include "plataforma/DecodificadorMedios.h"

#include "audio/Fallo.h"
#include "plataforma/entradaLocal.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace tarvela {

namespace {

constexpr int frecuenciaSalida = DecodificadorMedios::frecuencia;
constexpr int canalesSalida = 2;
// A decoder that keeps refusing frames while it drains is done: a decoder holds a few frames
// at the end, never thousands.
constexpr int maxDanosVaciando = 1000;

// The rates and channel counts of real audio. A damaged header can claim anything, and
// the resampler sizes its filters by the ratio of the rates: a claim of hundreds of MHz
// costs it a gigabyte and many seconds, one of a few Hz turns a small file into hours of
// output. 768 kHz is the highest rate recorders and interfaces offer; 1 kHz is far below
// any recording meant to be heard. 64 channels are the most an FFmpeg channel layout
// describes, and the most its resampler takes.
constexpr int frecuenciaMinima = 1000;
constexpr int frecuenciaMaxima = 768000;
constexpr int canalesMaximos = 64;

// 0 stands for "not known yet": the decoder then tells it with its first frame.
bool formatoCreible(int frecuencia, int canales) {
    return (frecuencia == 0 ||
            (frecuencia >= frecuenciaMinima && frecuencia <= frecuenciaMaxima)) &&
           canales >= 0 && canales <= canalesMaximos;
}

bool esPortada(const AVStream* s) {
    return (s->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

// The decoder's failures, of the kinds a caller words its own way.
Fallo falloNoEsAudio() {
    return Fallo("No se pudo leer el audio", TipoFallo::noEsAudio);
}
Fallo falloAudioDanado() {
    return Fallo("Error al convertir", TipoFallo::audioDanado);
}

struct BorrarFormato {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct BorrarCodec {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct BorrarRemuestreo {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct BorrarPaquete {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct BorrarCuadro {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

} // namespace

struct DecodificadorMedios::Estado {
    std::unique_ptr<AVFormatContext, BorrarFormato> formato;
    int flujoAudio = -1;

    // Created by the first leerAudio.
    bool iniciado = false;
    std::unique_ptr<AVCodecContext, BorrarCodec> codec;
    std::unique_ptr<SwrContext, BorrarRemuestreo> remuestreo;
    std::unique_ptr<AVPacket, BorrarPaquete> paquete;
    std::unique_ptr<AVFrame, BorrarCuadro> cuadro;
    // The input the resampler was set up for; a stream may change it midway.
    int formatoEntrada = -1;
    int frecuenciaEntrada = 0;
    AVChannelLayout canalesEntrada{};

    // Converted frames not yet handed out.
    std::vector<int16_t> pendiente;
    size_t inicioPendiente = 0; // in frames
    size_t framesPendientes = 0;
    int64_t entregados = 0;
    int64_t limite = std::numeric_limits<int64_t>::max();
    bool finLectura = false;  // the demuxer has no more packets
    bool vaciando = false;    // the decoder was told the end and is giving what it holds
    bool terminado = false;   // everything, the resampler's tail included, is out
    bool huboErrores = false; // some packet could not be decoded
    int danosVaciando = 0;    // frames refused while draining

    ~Estado() { av_channel_layout_uninit(&canalesEntrada); }

    void iniciar();
    void configurarRemuestreo(const AVFrame& f);
    void convertir(const uint8_t** entrada, int muestras);
    bool decodificarSiguiente();
};

Fallo falloSinAudio() {
    return Fallo("El archivo no tiene audio", TipoFallo::sinAudio);
}

DecodificadorMedios::DecodificadorMedios(const std::filesystem::path& archivo)
    : e_(std::make_unique<Estado>()) {
    AVFormatContext* f = abrirEntradaLocal(archivo);
    if (!f) {
        std::error_code ec;
        const auto tamano = std::filesystem::file_size(archivo, ec);
        if (!ec && tamano == 0) throw falloSinAudio();
        throw falloNoEsAudio();
    }
    e_->formato.reset(f);
    if (avformat_find_stream_info(f, nullptr) < 0) throw falloNoEsAudio();
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !esPortada(s)) {
            e_->flujoAudio = static_cast<int>(i);
            break;
        }
    }
    // Refused here, at once, so that neither the import nor a deck spends anything on it.
    if (e_->flujoAudio >= 0) {
        const AVCodecParameters& p = *f->streams[e_->flujoAudio]->codecpar;
        if (!formatoCreible(p.sample_rate, p.ch_layout.nb_channels)) throw falloNoEsAudio();
    }
}

DecodificadorMedios::~DecodificadorMedios() = default;

bool DecodificadorMedios::tieneAudio() const {
    return e_->flujoAudio >= 0;
}

bool DecodificadorMedios::tieneVideo() const {
    const AVFormatContext* f = e_->formato.get();
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !esPortada(s)) return true;
    }
    return false;
}

double DecodificadorMedios::duracion() const {
    const AVFormatContext* f = e_->formato.get();
    if (f->duration == AV_NOPTS_VALUE || f->duration <= 0) return 0;
    return static_cast<double>(f->duration) / AV_TIME_BASE;
}

std::string DecodificadorMedios::etiqueta(const char* nombre) const {
    const AVFormatContext* f = e_->formato.get();
    const AVDictionaryEntry* t = av_dict_get(f->metadata, nombre, nullptr, 0);
    // Some containers (Ogg, for one) keep the tags on the stream.
    if (!t && e_->flujoAudio >= 0)
        t = av_dict_get(f->streams[e_->flujoAudio]->metadata, nombre, nullptr, 0);
    return t ? std::string(t->value) : std::string();
}

void DecodificadorMedios::Estado::iniciar() {
    iniciado = true;
    if (flujoAudio < 0) throw falloSinAudio();
    AVStream* s = formato->streams[flujoAudio];
    // Only the audio stream is read: video packets are dropped by the demuxer.
    for (unsigned i = 0; i < formato->nb_streams; ++i)
        if (static_cast<int>(i) != flujoAudio) formato->streams[i]->discard = AVDISCARD_ALL;

    const AVCodec* decodificador = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decodificador) throw falloNoEsAudio();
    codec.reset(avcodec_alloc_context3(decodificador));
    paquete.reset(av_packet_alloc());
    cuadro.reset(av_frame_alloc());
    if (!codec || !paquete || !cuadro) throw falloNoEsAudio();
    if (avcodec_parameters_to_context(codec.get(), s->codecpar) < 0) throw falloNoEsAudio();
    codec->pkt_timebase = s->time_base;
    if (avcodec_open2(codec.get(), decodificador, nullptr) < 0) throw falloNoEsAudio();

    // FFmpeg drops the encoder's priming itself, but AAC in MP4 keeps the padding of its
    // last packet: the container's duration of the stream is where the audio ends. A
    // duration guessed from the bit rate is no such bound.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0 &&
        formato->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        limite = av_rescale_q_rnd(s->duration, s->time_base, AVRational{1, frecuenciaSalida},
                                  AV_ROUND_NEAR_INF);
}

void DecodificadorMedios::Estado::configurarRemuestreo(const AVFrame& f) {
    if (f.sample_rate == 0 || f.ch_layout.nb_channels == 0 ||
        !formatoCreible(f.sample_rate, f.ch_layout.nb_channels))
        throw falloNoEsAudio();
    AVChannelLayout canales{};
    if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&canales, f.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&canales, &f.ch_layout) < 0)
        throw falloAudioDanado();
    if (remuestreo && f.format == formatoEntrada && f.sample_rate == frecuenciaEntrada &&
        av_channel_layout_compare(&canales, &canalesEntrada) == 0) {
        av_channel_layout_uninit(&canales);
        return;
    }
    av_channel_layout_uninit(&canalesEntrada);
    canalesEntrada = canales;
    formatoEntrada = f.format;
    frecuenciaEntrada = f.sample_rate;

    AVChannelLayout estereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* s = nullptr;
    if (swr_alloc_set_opts2(&s, &estereo, AV_SAMPLE_FMT_S16, frecuenciaSalida, &canalesEntrada,
                            static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr) < 0 ||
        swr_init(s) < 0) {
        swr_free(&s);
        throw falloAudioDanado();
    }
    remuestreo.reset(s);
}

// Converts `muestras` input samples per channel (entrada null: the resampler's tail)
// and appends them to pendiente.
void DecodificadorMedios::Estado::convertir(const uint8_t** entrada, int muestras) {
    const int cabida = swr_get_out_samples(remuestreo.get(), muestras);
    if (cabida < 0) throw falloAudioDanado();
    // Compact what is pending before growing the buffer.
    if (inicioPendiente > 0) {
        std::memmove(pendiente.data(), pendiente.data() + inicioPendiente * canalesSalida,
                     framesPendientes * canalesSalida * sizeof(int16_t));
        inicioPendiente = 0;
    }
    const size_t necesario = (framesPendientes + static_cast<size_t>(cabida)) * canalesSalida;
    if (pendiente.size() < necesario) pendiente.resize(necesario);
    uint8_t* salida =
        reinterpret_cast<uint8_t*>(pendiente.data() + framesPendientes * canalesSalida);
    const int hechas = swr_convert(remuestreo.get(), &salida, cabida, entrada, muestras);
    if (hechas < 0) throw falloAudioDanado();
    framesPendientes += static_cast<size_t>(hechas);
}

// Decodes until some frames are pending or the stream has ended; false at the end.
bool DecodificadorMedios::Estado::decodificarSiguiente() {
    while (!terminado) {
        const int r = avcodec_receive_frame(codec.get(), cuadro.get());
        if (r == 0) {
            configurarRemuestreo(*cuadro);
            convertir(const_cast<const uint8_t**>(cuadro->extended_data), cuadro->nb_samples);
            av_frame_unref(cuadro.get());
            if (framesPendientes > 0) return true;
            continue;
        }
        if (r == AVERROR_EOF) {
            terminado = true;
            if (remuestreo) convertir(nullptr, 0);
            return framesPendientes > 0;
        }
        // A damaged packet is skipped, as players do; the rest of the file still plays.
        // Most decoders refuse it when it is sent, some (PCM among them: the partial frame
        // at the end of an interrupted copy) only when its frame is asked for. Either way
        // the decoder has dropped it, and the next packet follows. Once the stream has
        // opened, whatever code the decoder gives means damage: AAC refuses a corrupt
        // element with "invalid data", "patches welcome" or a bare -1 alike.
        const bool danado = r != AVERROR(EAGAIN);
        if (danado) huboErrores = true;

        if (finLectura) {
            // The drain goes on past a damaged frame, but not forever; a decoder that asks
            // for more after the end is treated as done.
            if (danado && vaciando && ++danosVaciando < maxDanosVaciando) continue;
            if (vaciando || avcodec_send_packet(codec.get(), nullptr) < 0) {
                terminado = true;
                if (remuestreo) convertir(nullptr, 0);
                return framesPendientes > 0;
            }
            vaciando = true;
            continue;
        }
        const int leido = av_read_frame(formato.get(), paquete.get());
        if (leido == AVERROR_EOF) {
            finLectura = true;
            continue;
        }
        if (leido < 0) throw falloAudioDanado();
        if (paquete->stream_index == flujoAudio) {
            const int enviado = avcodec_send_packet(codec.get(), paquete.get());
            if (enviado < 0 && enviado != AVERROR(EAGAIN)) huboErrores = true;
        }
        av_packet_unref(paquete.get());
    }
    return false;
}

size_t DecodificadorMedios::leerAudio(int16_t* destino, size_t maxFrames) {
    Estado& e = *e_;
    if (!e.iniciado) e.iniciar();
    size_t escritos = 0;
    while (escritos < maxFrames && e.entregados < e.limite) {
        if (e.framesPendientes == 0 && !e.decodificarSiguiente()) break;
        const size_t n = std::min({maxFrames - escritos, e.framesPendientes,
                                   static_cast<size_t>(e.limite - e.entregados)});
        std::memcpy(destino + escritos * canalesSalida,
                    e.pendiente.data() + e.inicioPendiente * canalesSalida,
                    n * canalesSalida * sizeof(int16_t));
        escritos += n;
        e.inicioPendiente += n;
        e.framesPendientes -= n;
        e.entregados += static_cast<int64_t>(n);
        if (e.framesPendientes == 0) e.inicioPendiente = 0;
    }
    // Nothing decodable at all is a broken stream, not a silent one.
    if (escritos == 0 && e.entregados == 0 && e.huboErrores) throw falloAudioDanado();
    return escritos;
}

} // namespace tarvela
