#include "plataforma/DecodificadorMedios.h"
#include "audio/Fallo.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvela {
namespace {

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

} // namespace
} // namespace tarvela
