#pragma once

// Any thread but the render thread: retener and soltar take a short lock and retener waits
// on the disk.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvela {

// Keeps read-only mapped memory (a track's decoded samples) resident and mapped for as long
// as the render may read it. Populating it once is not enough: under memory pressure the
// system takes file pages that were read in advance and not touched since, and the render
// thread then faults on every 64 KiB it plays.
//
// A range is locked in memory (mlock) where the system allows this process that much, up to a
// quarter of the machine's memory in all. Where it does not, a low-priority thread maps the range
// again and marks it used once a `periodo` (MADV_POPULATE_READ), so that reclaim takes colder pages
// first and a page it took is back before the render reaches it.
class RetencionPaginas {
public:
    struct Opciones {
        bool bloquear = true;
        std::chrono::milliseconds periodo{1000};
    };

    // The program's own, never destroyed: mapped tracks may outlive any other owner.
    static RetencionPaginas& compartida();

    explicit RetencionPaginas(Opciones opciones);
    // Stops the thread. Ranges still kept stay locked until they are unmapped.
    ~RetencionPaginas();
    RetencionPaginas(const RetencionPaginas&) = delete;
    RetencionPaginas& operator=(const RetencionPaginas&) = delete;

    // Brings [inicio, inicio + bytes) in, maps it, and keeps it so until soltar; the range
    // must stay mapped until then. True when it is locked, false when it is looked after.
    bool retener(const void* inicio, size_t bytes);
    // Stops keeping the range; call it before unmapping. A range not kept: nothing.
    void soltar(const void* inicio);

    // One pass over the ranges kept without a lock, now (what the thread does each period).
    void repasar();

private:
    struct Rango {
        const void* inicio;
        size_t bytes;
        bool bloqueado;
    };

    void repasarConCandado();
    void bucle();

    const Opciones opciones_;
    std::mutex candado_;
    std::condition_variable aviso_;
    std::vector<Rango> rangos_;
    size_t repasados_ = 0;
    size_t bloqueados_ = 0; // bytes
    bool fin_ = false;
    std::thread hilo_;
};

} // namespace tarvela
