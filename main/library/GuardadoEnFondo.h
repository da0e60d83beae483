#pragma once

// Main thread: every method. The jobs it sends run on its executor and hand their result to
// the function given with them, on the executor's thread.

#include "library/ArchivoBiblioteca.h"
#include "plataforma/Ejecutor.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvela {

// Writes the library file off the main thread. The main thread puts what the file is to
// hold into a snapshot kept from one write to the next, and the executor encodes it and
// writes it atomically. Assigning into the kept snapshot allocates next to nothing (its
// texts are shared, its slot lists reuse their room): a fresh copy of 100,000 tracks costs
// the main thread a third of a second, mostly in allocating and touching new memory. The
// room is made by a job of its own, shaped like the tracks, before the first write and
// whenever the tracks outgrow it.
//
// One job in flight at a time. Every write carries the generation of the changes it holds,
// and the file never goes back from a newer generation to an older one.
class GuardadoEnFondo {
public:
    struct Resultado {
        uint64_t trabajo = 0;
        // The changes the written snapshot holds; 0 for the job that makes room.
        uint64_t generacion = 0;
        // Why the write failed; none when it was written.
        std::optional<QString> fallo{};
    };
    using Devolver = std::function<void(Resultado)>;

    GuardadoEnFondo(std::filesystem::path archivo, std::shared_ptr<Ejecutor> ejecutor);
    GuardadoEnFondo(const GuardadoEnFondo&) = delete;
    GuardadoEnFondo& operator=(const GuardadoEnFondo&) = delete;

    // A job was sent and has neither been received nor waited for.
    bool ocupado() const { return enVuelo_ != 0; }
    // The snapshot has room for these tracks; else preparar() first.
    bool preparado(const std::vector<Pista>& pistas) const;
    // Sends the job that makes the snapshot's room, shaped like these tracks.
    void preparar(const std::vector<Pista>& pistas, Devolver devolver);
    // What the next write holds. Only while not busy.
    Guardado& instantanea();
    // Sends the write of the snapshot, which holds the changes up to `generacion`.
    void escribir(uint64_t generacion, Devolver devolver);
    // True when r comes from the job in flight, which is then over; a result of a job that was
    // waited for comes late and is not to be acted on.
    bool recibir(const Resultado& r);
    // The job in flight is over when this returns: a running one is waited for, one not yet
    // started never runs. The running job's result, if one ran.
    std::optional<Resultado> esperar();
    // Waits for the job in flight, then writes the bytes, which hold the changes up to
    // `generacion`, on this thread. Throws Fallo.
    void escribirYa(const QByteArray& bytes, uint64_t generacion);

private:
    // What the main thread and the jobs share. The snapshot is the job's while it runs.
    struct Compartido {
        std::filesystem::path archivo;
        Guardado instantanea;
        std::mutex m;
        std::condition_variable cv;
        // The one job allowed to start, the one running (0: none), and the result of the
        // last one that ran.
        uint64_t permitido = 0;
        uint64_t enCurso = 0;
        std::optional<Resultado> ultimo;
        // The newest generation written to the file.
        uint64_t enDisco = 0;
    };
    void enviar(std::function<void(Compartido&, Resultado&)> trabajo, uint64_t generacion,
                Devolver devolver);

    std::shared_ptr<Compartido> compartido_;
    std::shared_ptr<Ejecutor> ejecutor_;
    uint64_t trabajos_ = 0;
    uint64_t enVuelo_ = 0;
};

} // namespace tarvela
