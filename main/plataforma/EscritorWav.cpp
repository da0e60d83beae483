/*
 * Closes a WAV recording and, if that throws, rebuilds its header from the bytes on disk. The base
 * class closes the file first; terminarCabeceraWav() then opens it again by path, walks its
 * chunks, trims the tail and patches both sizes. conservado_ keeps the outcome, and the failure
 * still reaches the caller.
 */
#include "plataforma/EscritorWav.h"

#include "audio/Fallo.h"
#include "plataforma/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tarvela {

namespace {

constexpr uint64_t maxTamanoRiff = 0xFFFFFFFF;

bool leer(int fd, void* destino, size_t n, uint64_t pos) {
    return ::pread(fd, destino, n, off_t(pos)) == ssize_t(n);
}

uint32_t entero32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool escribir32(int fd, uint32_t v, uint64_t pos) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return ::pwrite(fd, b, 4, off_t(pos)) == 4;
}

} // namespace

void EscritorWav::cerrar() {
    try {
        EscritorSoloAudio::cerrar();
    } catch (const Fallo&) {
        conservado_ = terminarCabeceraWav(ruta_);
        throw;
    }
}

bool terminarCabeceraWav(const std::filesystem::path& ruta) {
    const Descriptor d(ruta);
    const int fd = d.fd();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    const uint64_t tamano = uint64_t(st.st_size);
    std::array<unsigned char, 12> riff{};
    if (!leer(fd, riff.data(), riff.size(), 0) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return false;
    // The chunks before the samples were written whole; their sizes lead to "data".
    uint64_t pos = 12;
    uint32_t bloque = 0;
    for (;;) {
        std::array<unsigned char, 8> cabecera{};
        // Each step advances at least 8 bytes, so a file with no data chunk ends in a failed read
        // here.
        if (!leer(fd, cabecera.data(), cabecera.size(), pos)) return false;
        const uint32_t n = entero32(cabecera.data() + 4);
        if (std::memcmp(cabecera.data(), "data", 4) == 0) break;
        if (std::memcmp(cabecera.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 2> alineacion{};
            // The frame size is the two bytes at offset 12 of the chunk's body, hence at least 14.
            if (n < 14 || !leer(fd, alineacion.data(), 2, pos + 8 + 12)) return false;
            bloque = uint32_t(alineacion[0]) | uint32_t(alineacion[1]) << 8;
        }
        // An odd chunk has a pad byte its size leaves out: n = 5 moves pos by 14.
        pos += 8 + uint64_t(n) + (n & 1);
    }
    if (bloque == 0) return false;
    const uint64_t inicio = pos + 8;
    if (tamano < inicio) return false;
    // Whole frames only, an even count of bytes (no pad byte), within what RIFF can say.
    uint64_t datos = std::min(tamano - inicio, maxTamanoRiff - (inicio - 8));
    datos -= datos % bloque;
    // Odd only when bloque is odd: with 3, 9 bytes become 6.
    if (datos % 2) datos -= bloque;
    // The RIFF size leaves out the first 8 bytes: inicio 44 and datos 600 give 636.
    return ::ftruncate(fd, off_t(inicio + datos)) == 0 &&
           escribir32(fd, uint32_t(datos), inicio - 4) &&
           escribir32(fd, uint32_t(inicio + datos - 8), 4);
}

} // namespace tarvela
