#pragma once

// One thread at a time.

#include <filesystem>
#include <string>

struct AVFormatContext;
struct AVPacket;

namespace tarvela {

// An output file of FFmpeg's muxers. The file is created new (an existing file is never
// overwritten); if the header cannot be written the file is removed again.
class ContenedorFFmpeg {
public:
    // formato: the muxer's short name ("wav", "ipod", "mov"). An MP4 or QuickTime container
    // may be written in fragments (Mp4Fragmentado.h), so that an interruption keeps what was
    // written before it.
    ContenedorFFmpeg(const std::filesystem::path& ruta, const char* formato,
                     bool enFragmentos = false);
    ~ContenedorFFmpeg();
    ContenedorFFmpeg(const ContenedorFFmpeg&) = delete;
    ContenedorFFmpeg& operator=(const ContenedorFFmpeg&) = delete;

    // For adding streams before abrir().
    AVFormatContext* contexto() { return ctx_; }
    // Writes the header once every stream is added.
    void abrir();
    // Takes the packet's data (timestamps in the stream's codec time base are rescaled).
    void escribir(AVPacket* paquete);
    // Hands what the muxer has written to the file, so that a kill of the process does not
    // take it along.
    void vaciar();
    // Writes the trailer and closes the file: it is whole and playable from here on.
    void cerrar();
    // After cerrar(), for a file in fragments: makes it an ordinary one (hacerOrdinario).
    // The file is whole either way: a failure leaves it in fragments, and its reason goes to
    // the standard error, since nothing of the recording is lost by it.
    void terminarIndice();

    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
    bool enFragmentos_;
    // The file as created, kept open by a file in fragments for terminarIndice(): the same
    // file even if it is renamed meanwhile.
    int fd_ = -1;
    AVFormatContext* ctx_ = nullptr;
    bool abierto_ = false;
    bool cerrado_ = false;
};

// FFmpeg's message for an error code.
std::string textoErrorFFmpeg(int codigo);

} // namespace tarvela
