#include "plataforma/ContenedorFFmpeg.h"

#include "audio/Fallo.h"
#include "plataforma/Mp4Fragmentado.h"
#include "plataforma/RegistroFFmpeg.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvela {

std::string textoErrorFFmpeg(int codigo) {
    char t[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(codigo, t, sizeof t);
    return t;
}

ContenedorFFmpeg::ContenedorFFmpeg(const std::filesystem::path& ruta, const char* formato,
                                   bool enFragmentos)
    : ruta_(ruta), enFragmentos_(enFragmentos) {
    // The encoders' progress notes are not for the user's console.
    encauzarRegistroFFmpeg();
    const std::string nombre = ruta.filename().string();
    // O_EXCL: the file is ours from here on, and nobody else's file is replaced.
    const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) throw Fallo("Ya existe el archivo " + nombre);
        throw Fallo("No se pudo crear " + nombre + ": " + std::strerror(errno));
    }
    if (enFragmentos_)
        fd_ = fd;
    else
        ::close(fd);
    const int e = avformat_alloc_output_context2(&ctx_, nullptr, formato, ruta.c_str());
    if (e < 0 || !ctx_) {
        if (fd_ >= 0) ::close(fd_);
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
        throw Fallo("No se pudo preparar " + nombre + ": " + textoErrorFFmpeg(e));
    }
}

ContenedorFFmpeg::~ContenedorFFmpeg() {
    if (abierto_ && !cerrado_) {
        av_write_trailer(ctx_);
        avio_closep(&ctx_->pb);
    }
    if (ctx_) {
        if (!abierto_ && ctx_->pb) avio_closep(&ctx_->pb);
        avformat_free_context(ctx_);
    }
    if (!abierto_) {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    if (fd_ >= 0) ::close(fd_);
}

void ContenedorFFmpeg::abrir() {
    const std::string nombre = ruta_.filename().string();
    AVDictionary* opciones = nullptr;
    if (enFragmentos_) {
        // A fragment every second (and at every key picture) after a header without samples,
        // each fragment placing its samples relative to itself. The header waits for the
        // first fragment: it then knows the audio encoder's priming and where each track
        // starts (its edit list), as an ordinary file's header does.
        av_dict_set(&opciones, "movflags", "+frag_keyframe+empty_moov+delay_moov+default_base_moof",
                    0);
        av_dict_set(&opciones, "frag_duration", "1000000", 0);
    }
    int e = avio_open(&ctx_->pb, ruta_.c_str(), AVIO_FLAG_WRITE);
    if (e >= 0) e = avformat_write_header(ctx_, &opciones);
    av_dict_free(&opciones);
    if (e < 0) throw Fallo("No se pudo crear " + nombre + ": " + textoErrorFFmpeg(e));
    abierto_ = true;
}

void ContenedorFFmpeg::escribir(AVPacket* paquete) {
    int e = av_interleaved_write_frame(ctx_, paquete);
    // The muxers do not always pass on a failed write; the I/O context keeps it.
    if (e >= 0 && ctx_->pb && ctx_->pb->error < 0) e = ctx_->pb->error;
    if (e < 0)
        throw Fallo("Error al escribir " + ruta_.filename().string() + ": " + textoErrorFFmpeg(e));
}

void ContenedorFFmpeg::vaciar() {
    if (!abierto_ || cerrado_ || !ctx_->pb) return;
    avio_flush(ctx_->pb);
    if (ctx_->pb->error < 0)
        throw Fallo("Error al escribir " + ruta_.filename().string() + ": " +
                    textoErrorFFmpeg(ctx_->pb->error));
}

void ContenedorFFmpeg::terminarIndice() {
    if (!enFragmentos_ || !cerrado_ || fd_ < 0) return;
    try {
        hacerOrdinario(fd_, ruta_.filename().string());
    } catch (const Fallo& f) {
        const std::string linea = "Tarvela DJ: " + f.mensaje() + "\n";
        std::fwrite(linea.data(), 1, linea.size(), stderr);
    }
}

void ContenedorFFmpeg::cerrar() {
    if (cerrado_ || !abierto_) return;
    cerrado_ = true;
    int e = av_write_trailer(ctx_);
    // A write error earlier in the file is kept by the I/O context until here.
    if (e >= 0 && ctx_->pb && ctx_->pb->error < 0) e = ctx_->pb->error;
    const int c = avio_closep(&ctx_->pb);
    if (e >= 0) e = c;
    if (e < 0)
        throw Fallo("Error al cerrar " + ruta_.filename().string() + ": " + textoErrorFFmpeg(e));
}

} // namespace tarvela
