#include "plataforma/DecodificadorMedios.h"
#include "audio/Fallo.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

const std::vector<std::string> tono = {"-f", "lavfi", "-i",
                                       "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):"
                                       "s=48000:d=1"};
const std::vector<std::string> etiquetas = {
    "-metadata", "title=Canción de prueba", "-metadata", "artist=Los Ñandúes",
    "-metadata", "album=Primero",           "-metadata", "genre=Cumbia"};

TEST(DecodificadorMedios, FlujosEtiquetasYDuracion) {
    const fs::path portada = pruebas::generarMedio(
        "portada.png", {{"-f", "lavfi", "-i", "color=c=blue:s=16x16", "-frames:v", "1"}});
    const std::vector<std::string> video = {"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"};
    const struct {
        fs::path archivo;
        bool audio, video;
    } casos[] = {
        // Cover art is a picture stream, not video.
        {pruebas::generarMedio("a.mp3",
                               {tono,
                                {"-i", portada.string(), "-map", "0", "-map", "1", "-c:a",
                                 "libmp3lame", "-c:v", "png", "-disposition:v", "attached_pic"},
                                etiquetas}),
         true, false},
        {pruebas::generarMedio("a.m4a", {tono, {"-c:a", "aac"}, etiquetas}), true, false},
        {pruebas::generarMedio("a.mp4", {tono, video, {"-c:a", "aac", "-c:v", "mpeg4"}, etiquetas}),
         true, true},
        {pruebas::generarMedio("v.mp4", {video, {"-c:v", "mpeg4"}, etiquetas}), false, true},
    };
    for (const auto& c : casos) {
        DecodificadorMedios d(c.archivo);
        EXPECT_EQ(d.tieneAudio(), c.audio) << c.archivo;
        EXPECT_EQ(d.tieneVideo(), c.video) << c.archivo;
        EXPECT_NEAR(d.duracion(), 1.0, 0.06) << c.archivo;
        EXPECT_EQ(d.etiqueta("title"), "Canción de prueba") << c.archivo;
        EXPECT_EQ(d.etiqueta("artist"), "Los Ñandúes") << c.archivo;
        EXPECT_EQ(d.etiqueta("album"), "Primero") << c.archivo;
        EXPECT_EQ(d.etiqueta("genre"), "Cumbia") << c.archivo;
        EXPECT_EQ(d.etiqueta("composer"), "") << c.archivo;
    }
    DecodificadorMedios soloVideo(casos[3].archivo);
    int16_t m[4];
    try {
        soloVideo.leerAudio(m, 2);
        ADD_FAILURE() << "sin fallo";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.mensaje(), "El archivo no tiene audio");
    }
}

TEST(DecodificadorMedios, LeerEnTrozosDaLoMismoQueLaHerramienta) {
    // 48 kHz AAC: resampled, primed and padded; read in pieces that never match its packets.
    const fs::path archivo = pruebas::generarMedio("a.m4a", {tono, {"-c:a", "aac"}});
    DecodificadorMedios d(archivo);
    std::vector<int16_t> leido;
    std::vector<int16_t> trozo(2 * 777);
    while (const size_t n = d.leerAudio(trozo.data(), 777))
        leido.insert(leido.end(), trozo.begin(), trozo.begin() + 2 * n);
    EXPECT_EQ(d.leerAudio(trozo.data(), 777), 0u);
    ASSERT_EQ(leido.size(), 2u * 44100);
    const std::vector<int16_t> ffmpeg = pruebas::pcmDeFfmpeg(archivo);
    ASSERT_GE(ffmpeg.size(), leido.size());
    for (size_t i = 0; i < leido.size(); ++i)
        ASSERT_LE(std::abs(leido[i] - ffmpeg[i]), 1) << i;
}

// The audio packets of a file, in order: where each starts in the file and its bytes.
struct Paquete {
    int64_t pos;
    std::vector<uint8_t> datos;
};

struct Paquetes {
    std::vector<Paquete> v;
    AVCodecParameters* parametros = avcodec_parameters_alloc();
    ~Paquetes() { avcodec_parameters_free(&parametros); }
};

void leerPaquetes(const fs::path& archivo, Paquetes& r) {
    AVFormatContext* f = nullptr;
    ASSERT_GE(avformat_open_input(&f, archivo.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
    avcodec_parameters_copy(r.parametros, f->streams[0]->codecpar);
    AVPacket* p = av_packet_alloc();
    while (av_read_frame(f, p) >= 0) {
        r.v.push_back({p->pos, std::vector<uint8_t>(p->data, p->data + p->size)});
        av_packet_unref(p);
    }
    av_packet_free(&p);
    avformat_close_input(&f);
}

// What a fresh decoder answers to `ultimo` after the packets `antes`: 0 when it takes it and
// gives its frame, else its error.
int respuesta(const AVCodecParameters* parametros, const std::vector<const Paquete*>& antes,
              const std::vector<uint8_t>& ultimo) {
    const AVCodec* codec = avcodec_find_decoder(parametros->codec_id);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, parametros);
    avcodec_open2(c, codec, nullptr);
    AVFrame* cuadro = av_frame_alloc();
    AVPacket* p = av_packet_alloc();
    int r = 0;
    const auto enviar = [&](const std::vector<uint8_t>& datos) {
        av_new_packet(p, int(datos.size()));
        std::memcpy(p->data, datos.data(), datos.size());
        r = avcodec_send_packet(c, p);
        av_packet_unref(p);
        for (int e = 0; e == 0;) {
            e = avcodec_receive_frame(c, cuadro);
            if (e < 0 && e != AVERROR(EAGAIN)) r = e;
        }
    };
    for (const Paquete* a : antes)
        enviar(a->datos);
    enviar(ultimo);
    av_packet_free(&p);
    av_frame_free(&cuadro);
    avcodec_free_context(&c);
    return r;
}

// A damaged stretch of AAC: the decoder refuses one packet with "patches welcome" (an element
// type it does not handle), as corruption often makes it do. Like any packet refused after
// the stream has opened, it is skipped and the rest of the track plays.
TEST(DecodificadorMedios, UnPaqueteRechazadoConCualquierCodigoSeSalta) {
    const fs::path sano = pruebas::generarMedio(
        "sano.m4a",
        {{"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=4"},
         {"-c:a", "aac"}});
    Paquetes paquetes;
    leerPaquetes(sano, paquetes);
    ASSERT_GT(paquetes.v.size(), 100u);
    // The first packet whose first syntax element, given another type, the decoder refuses
    // that way.
    std::optional<std::pair<size_t, uint8_t>> dano;
    for (size_t k = 10; k < paquetes.v.size() && !dano; ++k)
        for (uint8_t tipo = 0; tipo < 8 && !dano; ++tipo) {
            std::vector<uint8_t> d = paquetes.v[k].datos;
            d[0] = uint8_t((d[0] & 0x1f) | (tipo << 5));
            if (respuesta(paquetes.parametros, {&paquetes.v[k - 2], &paquetes.v[k - 1]}, d) ==
                AVERROR_PATCHWELCOME)
                dano.emplace(k, d[0]);
        }
    ASSERT_TRUE(dano) << "ningún paquete rechazado así";
    std::ifstream entrada(sano, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(entrada)), {});
    bytes[size_t(paquetes.v[dano->first].pos)] = char(dano->second);
    const fs::path danado = sano.parent_path() / "danado.m4a";
    std::ofstream(danado, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    DecodificadorMedios d(danado);
    std::vector<int16_t> trozo(2 * 4096);
    size_t frames = 0;
    while (const size_t n = d.leerAudio(trozo.data(), 4096))
        frames += n;
    // All of it but the damaged packet's 1024 frames, and the decoder's recovery after it.
    EXPECT_LE(frames, 4u * 44100);
    EXPECT_GE(frames, 4u * 44100 - 3 * 1024);
}

} // namespace
} // namespace tarvela
