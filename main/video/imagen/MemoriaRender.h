#pragma once

// tomar(), terminar(), preparar() and retenida(): the thread that renders (one at a time,
// under the render context's turn). imagen(): the same thread; the blocks it hands out may be
// let go on any thread. esperarPreparacion(): any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace tarvela {

// The memory of a render context: the scratch of each render and the float pictures that
// effects keep from frame to frame (feedback). The first write of fresh memory costs a page
// fault and the zeroing of the page: for an effect switched on for the first time that was
// several times the cost of its frame. So the memory for the frame size is made ready on a
// thread of its own before any effect asks for it (preparar()), and what a render has used
// is kept for the next.
//
// Scratch comes from one range reserved once and handed out in order within a render: the
// range grows to the most a single render has used (at least what was prepared) and no
// further, whatever the mix of effects, because every render starts again at its beginning.
// Pictures come from a few ready blocks of the frame's size; a block let go returns to them.
class MemoriaRender {
public:
    MemoriaRender();
    ~MemoriaRender();
    MemoriaRender(const MemoriaRender&) = delete;
    MemoriaRender& operator=(const MemoriaRender&) = delete;

    // Scratch of `bytes` (64-byte aligned) until terminar(); null when it cannot be had.
    uint8_t* tomar(std::size_t bytes);
    // End of a render: all of its scratch is free again.
    void terminar();

    // Memory for `floats` floats that stays until its last holder lets it go; null when it
    // cannot be had. Its contents are whatever was there.
    std::shared_ptr<float[]> imagen(std::size_t floats);

    // Makes ready, in the background, `scratch` bytes of scratch and `bloques` pictures of
    // `floats` floats each. Scratch kept beyond `scratch` by an earlier size is given back;
    // ready pictures of another size too.
    void preparar(std::size_t scratch, std::size_t floats, int bloques);
    // Waits until what preparar() asked for is ready (for measurements and tests).
    void esperarPreparacion();

    // Bytes held now: the scratch range in use or ready, and the ready pictures (not those
    // handed out).
    std::size_t retenida() const;

    struct Estado;

private:
    std::shared_ptr<Estado> estado_;
    std::thread hilo_; // makes the memory ready; started by the first preparar()
};

} // namespace tarvela
