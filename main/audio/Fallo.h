#pragma once

#include <exception>
#include <string>

namespace tarvela {

// What went wrong, for the callers that word a failure their own way (a pad's message gives
// the reason after the file's name) and so must tell failures apart; they test this, never
// the message. Most failures are only shown, and stay `otro`.
enum class TipoFallo {
    otro,
    noExiste,       // the file is not there
    noEsAudio,      // it does not open as media whose audio can be decoded
    sinAudio,       // it opens, and holds no audio
    audioDanado,    // its audio breaks off while it is decoded
    sinMemoria,     // its audio does not fit in memory
    cacheNoEscrita, // its decoded audio could not be written into the cache
    cacheNoAbierta, // its decoded audio in the cache could not be opened
};

// The program's one error type. Its message is Spanish, meant for the user, and is also
// its description; callers that show it may put a context prefix before it.
class Fallo : public std::exception {
public:
    explicit Fallo(std::string mensaje, TipoFallo tipo = TipoFallo::otro)
        : mensaje_(std::move(mensaje)), tipo_(tipo) {}
    const std::string& mensaje() const { return mensaje_; }
    TipoFallo tipo() const { return tipo_; }
    const char* what() const noexcept override { return mensaje_.c_str(); }

private:
    std::string mensaje_;
    TipoFallo tipo_;
};

} // namespace tarvela
