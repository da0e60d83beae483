#pragma once

// Any thread; no shared state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvela {

// The boxes of ISO base media files (MP4, M4A, QuickTime): a size, a four-character type and
// a payload that is either raw data or more boxes.

constexpr uint32_t tipoCaja(std::string_view t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

// Reads big-endian numbers from a block of bytes. Reading past its end gives zeros and marks
// the reader as failed, so that a damaged box is seen once, at the end of its parsing.
class LectorBE {
public:
    LectorBE(const uint8_t* datos, size_t n) : p_(datos), n_(n) {}
    explicit LectorBE(const std::vector<uint8_t>& v) : LectorBE(v.data(), v.size()) {}

    uint8_t u8() { return uint8_t(leer(1)); }
    uint16_t u16() { return uint16_t(leer(2)); }
    uint32_t u24() { return uint32_t(leer(3)); }
    uint32_t u32() { return uint32_t(leer(4)); }
    uint64_t u64() { return leer(8); }
    void saltar(size_t n);
    size_t posicion() const { return pos_; }
    size_t quedan() const { return n_ - pos_; }
    bool fallido() const { return fallido_; }

private:
    uint64_t leer(size_t bytes);

    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool fallido_ = false;
};

// Appends big-endian numbers.
class EscritorBE {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { escribir(v, 2); }
    void u32(uint32_t v) { escribir(v, 4); }
    void u64(uint64_t v) { escribir(v, 8); }
    void datos(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }

    std::vector<uint8_t> bytes;

private:
    void escribir(uint64_t v, int n);
};

// One box in memory. The known containers (movie, track, media, media information, sample
// table, edit, data information, movie extends, fragment, track fragment) hold their boxes in
// `hijas`; every other box keeps its payload in `datos` as it was.
struct Caja {
    uint32_t tipo = 0;
    std::vector<uint8_t> datos;
    std::vector<Caja> hijas;

    static bool esContenedora(uint32_t tipo);
    // The first child of that type, if any.
    Caja* hija(uint32_t t);
    const Caja* hija(uint32_t t) const;
};

// The box that starts at `bytes` and fills all `n` of them; none when the sizes inside do not
// fit together.
std::optional<Caja> leerCaja(const uint8_t* bytes, size_t n);
// The box with its header (a 64-bit size only where 32 bits do not reach), ready for a file.
std::vector<uint8_t> bytesDeCaja(const Caja& c);
// A leaf box with that payload.
Caja cajaHoja(uint32_t tipo, std::vector<uint8_t> datos);

// Boxes in a file, read with pread at their offsets.

struct CabeceraCaja {
    uint64_t pos = 0;
    uint64_t tamano = 0; // header included
    uint32_t tipo = 0;
    uint32_t largo = 8; // of the header
};

// The `n` bytes at `pos`; false when the file ends before them, or cannot be read.
bool leerExacto(int fd, void* destino, size_t n, uint64_t pos);
// The box that starts at `pos`, when its header is whole and the box ends within `fin`.
std::optional<CabeceraCaja> cabeceraEn(int fd, uint64_t pos, uint64_t fin);

// A header or a fragment's index larger than this is no recording's: the file is damaged.
constexpr uint64_t maxIndice = 64 << 20;

// The whole box that `c` names, when it fits together and is no larger than maxIndice.
std::optional<Caja> leerCajaEn(int fd, const CabeceraCaja& c);

} // namespace tarvela
