/*
 * Opens a media file by handing FFmpeg an absolute "file:" URL and a one-entry option dictionary.
 */
#include "plataforma/entradaLocal.h"

#include "plataforma/RegistroFFmpeg.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

namespace tarvela {

AVFormatContext* abrirEntradaLocal(const std::filesystem::path& archivo, int* error) {
    encauzarRegistroFFmpeg();
    const std::string url = "file:" + std::filesystem::absolute(archivo).string();
    AVDictionary* opciones = nullptr;
    av_dict_set(&opciones, "protocol_whitelist", "file", 0);
    AVFormatContext* f = nullptr;
    const int r = avformat_open_input(&f, url.c_str(), nullptr, &opciones);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed after success and
    // failure alike.
    av_dict_free(&opciones);
    if (error) *error = r;
    return r < 0 ? nullptr : f;
}

} // namespace tarvela
