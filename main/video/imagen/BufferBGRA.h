#pragma once

// Any thread. A buffer is written only by whoever took it from a pool, before publishing it;
// once published (handed on as std::shared_ptr<const BufferBGRA>) nobody writes it again.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvela {

// A frame of 32-bit pixels, premultiplied, bytes B, G, R, A in memory, rows top first.
// Rows start on 64-byte boundaries; `paso` is the distance between rows in bytes.
class BufferBGRA {
    struct Clave {};

public:
    // An uninitialised buffer; none when a side is not positive or above 32768.
    static std::unique_ptr<BufferBGRA> crear(int ancho, int alto);

    BufferBGRA(Clave, int ancho, int alto);
    BufferBGRA(const BufferBGRA&) = delete;
    BufferBGRA& operator=(const BufferBGRA&) = delete;

    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    std::ptrdiff_t paso() const { return paso_; }
    uint8_t* datos() { return datos_.get(); }
    const uint8_t* datos() const { return datos_.get(); }
    uint8_t* fila(int r) { return datos_.get() + r * paso_; }
    const uint8_t* fila(int r) const { return datos_.get() + r * paso_; }

private:
    struct Libera {
        void operator()(uint8_t* p) const;
    };

    int ancho_, alto_;
    std::ptrdiff_t paso_;
    std::unique_ptr<uint8_t, Libera> datos_;
};

} // namespace tarvela
