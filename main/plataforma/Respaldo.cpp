/*
 * Writes the record of an in-place change as one line of text, reads it back, and uses it to undo
 * the change in an open file.
 */
#include "plataforma/Respaldo.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace tarvela {

namespace {

// The bytes of a change in place are a box header or two: never more than this.
constexpr size_t maxBytes = 64;

} // namespace

std::string Respaldo::texto() const {
    static constexpr char digitos[] = "0123456789abcdef";
    std::string t = std::to_string(longitud) + ' ' + std::to_string(posicion) + ' ';
    for (const uint8_t b : bytes) {
        t += digitos[b >> 4];
        t += digitos[b & 0xF];
    }
    return t;
}

std::optional<Respaldo> Respaldo::deTexto(std::string_view t) {
    Respaldo r;
    const char* p = t.data();
    const char* fin = t.data() + t.size();
    for (uint64_t* campo : {&r.longitud, &r.posicion}) {
        const auto [q, e] = std::from_chars(p, fin, *campo);
        // A number must be followed by a space; testing `q == fin` first keeps `*q` inside the
        // view.
        if (e != std::errc() || q == fin || *q != ' ') return std::nullopt;
        p = q + 1;
    }
    if ((fin - p) % 2 != 0 || size_t(fin - p) / 2 > maxBytes) return std::nullopt;
    for (; p != fin; p += 2) {
        uint8_t b = 0;
        const auto [q, e] = std::from_chars(p, p + 2, b, 16);
        // from_chars stops at the first character that is not a hex digit: "4g" leaves q at p + 1
        // and is refused.
        if (e != std::errc() || q != p + 2) return std::nullopt;
        r.bytes.push_back(b);
    }
    return r;
}

int restaurar(int fd, const Respaldo& r) {
    const uint8_t* p = r.bytes.data();
    size_t n = r.bytes.size();
    uint64_t pos = r.posicion;
    // pwrite may write fewer bytes than asked, so the loop goes on from where it stopped.
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, off_t(pos));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? errno : EIO;
        p += w;
        pos += uint64_t(w);
        n -= size_t(w);
    }
    // Cuts off what was appended; fdatasync also flushes the new length, which reading the file
    // back needs.
    if (::ftruncate(fd, off_t(r.longitud)) != 0 || ::fdatasync(fd) != 0) return errno;
    return 0;
}

} // namespace tarvela
