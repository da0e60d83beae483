#include "plataforma/RegistroFFmpeg.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace tarvela {

namespace {

std::atomic<bool> silencio{false};

std::mutex mutexUltima;
std::string ultima; // the last line said, under mutexUltima

void alRegistrar(void* contexto, int nivel, const char* formato, va_list argumentos) {
    if (nivel > AV_LOG_ERROR || silencio.load(std::memory_order_relaxed)) return;
    char texto[1024];
    std::vsnprintf(texto, sizeof texto, formato, argumentos);
    size_t n = std::strlen(texto);
    while (n > 0 && (texto[n - 1] == '\n' || texto[n - 1] == '\r'))
        texto[--n] = '\0';
    if (n == 0) return;

    std::string linea = "Tarvela DJ: FFmpeg";
    // The context's class names the demuxer, decoder or encoder, as FFmpeg's own prefix does.
    const AVClass* clase = contexto ? *static_cast<const AVClass* const*>(contexto) : nullptr;
    if (clase && clase->item_name) {
        linea += " (";
        linea += clase->item_name(contexto);
        linea += ')';
    }
    linea += ": ";
    linea.append(texto, n);
    linea += '\n';

    std::lock_guard g(mutexUltima);
    if (linea == ultima) return;
    ultima = linea;
    std::fwrite(linea.data(), 1, linea.size(), stderr);
}

} // namespace

void encauzarRegistroFFmpeg() {
    static std::once_flag una;
    std::call_once(una, [] {
        // FFmpeg then skips composing what would be dropped anyway.
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(alRegistrar);
    });
}

void silenciarRegistroFFmpeg(bool s) {
    encauzarRegistroFFmpeg();
    silencio.store(s, std::memory_order_relaxed);
}

} // namespace tarvela
