#pragma once

// Any thread: enviar(), esperar(). The jobs run one after another on the queue's own
// worker thread, in the order they were sent.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tarvela {

// A serial queue: one worker thread with a FIFO of jobs. Destroying it runs the jobs
// already sent, then ends the worker.
class ColaSerie {
public:
    // baja: background work that must not compete with the interface or the audio; the
    // worker runs at background priority (prioridadFondo).
    enum class Prioridad { normal, baja };

    explicit ColaSerie(std::string etiqueta, Prioridad prioridad = Prioridad::normal);
    ~ColaSerie();
    ColaSerie(const ColaSerie&) = delete;
    ColaSerie& operator=(const ColaSerie&) = delete;

    // Queues a job and returns at once. An exception escaping a job ends that job only
    // (ejecutarProtegido): a job that can fail keeps its own error.
    void enviar(std::function<void()> trabajo);
    // Runs trabajo on the worker after every job sent before it and returns when it has
    // run; its exception is thrown here. Never call it from a job of the same queue.
    void esperar(const std::function<void()>& trabajo);

    const std::string& etiqueta() const { return etiqueta_; }

private:
    void bucle(Prioridad prioridad);

    const std::string etiqueta_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> trabajos_;
    bool fin_ = false;
    std::thread hilo_;
};

} // namespace tarvela
