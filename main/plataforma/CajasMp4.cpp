/*
 * Converts MP4 boxes between big-endian bytes and a tree of Caja. From a file, cabeceraEn checks a
 * box's header and extent, and leerCajaEn loads the box and parses it recursively: containers fill
 * hijas, the rest keep their bytes in datos. bytesDeCaja goes the other way and works out sizes
 * afresh. Malformed input gives no value.
 */
#include "plataforma/CajasMp4.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarvela {

void LectorBE::saltar(size_t n) {
    if (n > quedan()) {
        // Moving to the end makes later non-empty reads fail too, so a caller can read several
        // fields and check once.
        fallido_ = true;
        pos_ = n_;
        return;
    }
    pos_ += n;
}

uint64_t LectorBE::leer(size_t bytes) {
    if (bytes > quedan()) {
        fallido_ = true;
        pos_ = n_;
        return 0;
    }
    uint64_t v = 0;
    // The bytes 01 02 give 1 << 8 | 2 = 258.
    for (size_t i = 0; i < bytes; ++i)
        v = v << 8 | p_[pos_ + i];
    pos_ += bytes;
    return v;
}

void EscritorBE::escribir(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i)
        bytes.push_back(uint8_t(v >> (8 * i)));
}

bool Caja::esContenedora(uint32_t tipo) {
    static constexpr uint32_t contenedoras[] = {
        tipoCaja("moov"), tipoCaja("trak"), tipoCaja("mdia"), tipoCaja("minf"), tipoCaja("stbl"),
        tipoCaja("edts"), tipoCaja("dinf"), tipoCaja("mvex"), tipoCaja("moof"), tipoCaja("traf")};
    return std::find(std::begin(contenedoras), std::end(contenedoras), tipo) !=
           std::end(contenedoras);
}

Caja* Caja::hija(uint32_t t) {
    for (Caja& c : hijas)
        if (c.tipo == t) return &c;
    return nullptr;
}

const Caja* Caja::hija(uint32_t t) const {
    return const_cast<Caja*>(this)->hija(t);
}

namespace {

// Deeper than any file of ours nests its boxes.
constexpr int maxProfundidad = 16;

std::optional<Caja> leerCaja(const uint8_t* bytes, size_t n, int profundidad) {
    // The limit keeps deeply nested input from exhausting the stack.
    if (profundidad > maxProfundidad) return std::nullopt;
    LectorBE l(bytes, n);
    uint64_t tamano = l.u32();
    Caja c;
    c.tipo = l.u32();
    if (tamano == 1) tamano = l.u64();
    if (tamano == 0) tamano = n;
    // The size counts the header (8 bytes, or 16 with a 64-bit size) and must match the given
    // bytes exactly.
    if (l.fallido() || tamano != n || tamano < l.posicion()) return std::nullopt;
    const uint8_t* cuerpo = bytes + l.posicion();
    const size_t largo = n - l.posicion();
    if (!Caja::esContenedora(c.tipo)) {
        c.datos.assign(cuerpo, cuerpo + largo);
        return c;
    }
    for (size_t pos = 0; pos < largo;) {
        LectorBE h(cuerpo + pos, largo - pos);
        uint64_t t = h.u32();
        h.u32();
        if (t == 1) t = h.u64();
        if (t == 0) t = largo - pos;
        // A child of at least 8 bytes guarantees that the loop advances; fewer than 8 leftover
        // bytes reject the whole box.
        if (h.fallido() || t < 8 || t > largo - pos) return std::nullopt;
        std::optional<Caja> hija = leerCaja(cuerpo + pos, size_t(t), profundidad + 1);
        if (!hija) return std::nullopt;
        c.hijas.push_back(std::move(*hija));
        pos += size_t(t);
    }
    return c;
}

} // namespace

std::optional<Caja> leerCaja(const uint8_t* bytes, size_t n) {
    return leerCaja(bytes, n, 0);
}

std::vector<uint8_t> bytesDeCaja(const Caja& c) {
    EscritorBE cuerpo;
    if (Caja::esContenedora(c.tipo))
        for (const Caja& h : c.hijas)
            cuerpo.datos(bytesDeCaja(h));
    else
        cuerpo.datos(c.datos);
    EscritorBE e;
    // Four bytes of content make a size of 12; the long form below adds 8 more for its 64-bit size
    // field.
    const uint64_t tamano = cuerpo.bytes.size() + 8;
    if (tamano <= UINT32_MAX) {
        e.u32(uint32_t(tamano));
        e.u32(c.tipo);
    } else {
        e.u32(1);
        e.u32(c.tipo);
        e.u64(tamano + 8);
    }
    e.datos(cuerpo.bytes);
    return std::move(e.bytes);
}

Caja cajaHoja(uint32_t tipo, std::vector<uint8_t> datos) {
    Caja c;
    c.tipo = tipo;
    c.datos = std::move(datos);
    return c;
}

bool leerExacto(int fd, void* destino, size_t n, uint64_t pos) {
    auto* p = static_cast<uint8_t*>(destino);
    while (n > 0) {
        // pread may return less than asked, so the loop goes on from there; 0 means the file ended
        // early.
        const ssize_t r = ::pread(fd, p, n, off_t(pos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        pos += uint64_t(r);
        n -= size_t(r);
    }
    return true;
}

std::optional<CabeceraCaja> cabeceraEn(int fd, uint64_t pos, uint64_t fin) {
    uint8_t b[16];
    // Testing pos > fin first keeps the unsigned subtraction from wrapping.
    if (pos > fin || fin - pos < 8 || !leerExacto(fd, b, 8, pos)) return std::nullopt;
    LectorBE l(b, 8);
    // Braced initialisers run left to right, so the size is read before the type.
    CabeceraCaja c{pos, l.u32(), l.u32()};
    if (c.tamano == 1) {
        if (fin - pos < 16 || !leerExacto(fd, b + 8, 8, pos + 8)) return std::nullopt;
        c.tamano = LectorBE(b + 8, 8).u64();
        c.largo = 16;
        if (c.tamano < 16) return std::nullopt;
    } else if (c.tamano == 0) {
        c.tamano = fin - pos;
    } else if (c.tamano < 8) {
        return std::nullopt;
    }
    if (c.tamano > fin - pos) return std::nullopt;
    return c;
}

std::optional<Caja> leerCajaEn(int fd, const CabeceraCaja& c) {
    // The size comes from the file, so it is bounded before memory is allocated for it.
    if (c.tamano > maxIndice) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(c.tamano));
    if (!leerExacto(fd, bytes.data(), bytes.size(), c.pos)) return std::nullopt;
    return leerCaja(bytes.data(), bytes.size());
}

} // namespace tarvela
