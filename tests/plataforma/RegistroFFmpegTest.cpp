#include "plataforma/RegistroFFmpeg.h"

#include "audio/Fallo.h"
#include "plataforma/DecodificadorMedios.h"
#include "soporte/Temporal.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// What FFmpeg says while the file is opened and read.
std::string dichoAlLeer(const fs::path& archivo) {
    testing::internal::CaptureStderr();
    try {
        DecodificadorMedios d(archivo);
        std::vector<int16_t> b(2 * 4096);
        while (d.leerAudio(b.data(), 4096) > 0) {
        }
    } catch (const Fallo&) {
    }
    return testing::internal::GetCapturedStderr();
}

// FFmpeg's own notes reach standard error through our log only, at error level, as lines of
// ours; quiet, they reach nothing.
TEST(RegistroFFmpeg, PasaPorElNuestroOCalla) {
    // A text file named as an MP3: FFmpeg's MP3 reader complains.
    const fs::path mp3 = pruebas::carpetaTemporal("registro") / "texto.mp3";
    std::ofstream(mp3) << "no es audio";
    const std::string dicho = dichoAlLeer(mp3);
    EXPECT_EQ(dicho.find("[mp3 @"), std::string::npos) << dicho;
    EXPECT_NE(dicho.find("Tarvela DJ: FFmpeg (mp3): Failed to read frame size"), std::string::npos)
        << dicho;
    EXPECT_EQ(av_log_get_level(), AV_LOG_ERROR);

    silenciarRegistroFFmpeg(true);
    testing::internal::CaptureStderr();
    av_log(nullptr, AV_LOG_ERROR, "callado\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    silenciarRegistroFFmpeg(false);
    testing::internal::CaptureStderr();
    av_log(nullptr, AV_LOG_ERROR, "dicho\n");
    av_log(nullptr, AV_LOG_ERROR, "dicho\n");
    av_log(nullptr, AV_LOG_WARNING, "un aviso\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tarvela DJ: FFmpeg: dicho\n");
}

} // namespace
} // namespace tarvela
