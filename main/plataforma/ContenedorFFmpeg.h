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
    // formato: the muxer's short name ("wav", "ipod", "mov").
    ContenedorFFmpeg(const std::filesystem::path& ruta, const char* formato);
    ~ContenedorFFmpeg();
    ContenedorFFmpeg(const ContenedorFFmpeg&) = delete;
    ContenedorFFmpeg& operator=(const ContenedorFFmpeg&) = delete;

    // For adding streams before abrir().
    AVFormatContext* contexto() { return ctx_; }
    // Writes the header once every stream is added.
    void abrir();
    // Takes the packet's data (timestamps in the stream's codec time base are rescaled).
    void escribir(AVPacket* paquete);
    // Writes the trailer and closes the file.
    void cerrar();

    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
    AVFormatContext* ctx_ = nullptr;
    bool abierto_ = false;
    bool cerrado_ = false;
};

// FFmpeg's message for an error code.
std::string textoErrorFFmpeg(int codigo);

} // namespace tarvela
