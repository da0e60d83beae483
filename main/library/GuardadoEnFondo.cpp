/*
 * Turns saving into numbered jobs for an executor, which share one block of state with the main
 * thread. preparar sizes the snapshot, the caller fills it through instantanea, and escribir sends
 * the job that encodes it and writes the file. enviar tracks each job from permitted to running to
 * finished under the mutex. The snapshot is used without the mutex, so it must be left alone while
 * a job is in flight; recibir and esperar end that state.
 */
#include "library/GuardadoEnFondo.h"

#include "audio/Fallo.h"
#include "plataforma/escrituraAtomica.h"

#include <algorithm>
#include <utility>

namespace tarvela {

namespace {

// The slot lists of one track: how many slots each holds, -1 for none.
struct FormaPista {
    int cues = -1;
    int loops = -1;
    int hotCues = -1;
};

template <class T> int largo(const std::optional<std::vector<T>>& v) {
    return v ? static_cast<int>(v->size()) : -1;
}

// A count of 0 gives an empty list and -1 leaves none at all, so the two stay distinct.
template <class T> void darForma(std::optional<std::vector<T>>& v, int n) {
    if (n >= 0) v.emplace(static_cast<size_t>(n));
}

} // namespace

GuardadoEnFondo::GuardadoEnFondo(std::filesystem::path archivo, std::shared_ptr<Ejecutor> ejecutor)
    : compartido_(std::make_shared<Compartido>()), ejecutor_(std::move(ejecutor)) {
    compartido_->archivo = std::move(archivo);
}

bool GuardadoEnFondo::preparado(const std::vector<Pista>& pistas) const {
    return compartido_->instantanea.pistas.capacity() >= pistas.size();
}

void GuardadoEnFondo::preparar(const std::vector<Pista>& pistas, Devolver devolver) {
    // Only the counts go to the job, so it never reads the main thread's tracks.
    std::vector<FormaPista> forma;
    forma.reserve(pistas.size());
    for (const Pista& p : pistas)
        forma.push_back({largo(p.cues), largo(p.loops), largo(p.hotCues)});
    enviar(
        [forma = std::move(forma)](Compartido& c, Resultado&) {
            // Room for some growth, so that adding a few tracks needs no new room.
            std::vector<Pista> sitio;
            sitio.reserve(forma.size() + forma.size() / 8);
            const Pista vacia{.id = QUuid()};
            for (const FormaPista& f : forma) {
                Pista& p = sitio.emplace_back(vacia);
                darForma(p.cues, f.cues);
                darForma(p.loops, f.loops);
                darForma(p.hotCues, f.hotCues);
            }
            // The former room is freed here too, off the main thread.
            c.instantanea.pistas = std::move(sitio);
        },
        0, std::move(devolver));
}

Guardado& GuardadoEnFondo::instantanea() {
    return compartido_->instantanea;
}

void GuardadoEnFondo::escribir(uint64_t generacion, Devolver devolver) {
    enviar(
        [](Compartido& c, Resultado& r) {
            {
                std::lock_guard g(c.m);
                // The file already holds these changes or newer ones: the job ends with no failure
                // set. enDisco starts at 0, so a generation of 0 is never written.
                if (r.generacion <= c.enDisco) return;
            }
            try {
                escribirAtomico(c.archivo, archivoBiblioteca::codificar(c.instantanea));
                std::lock_guard g(c.m);
                // Reached only when the write did not throw, so a failed generation can be sent
                // again.
                c.enDisco = std::max(c.enDisco, r.generacion);
            } catch (const Fallo& f) {
                r.fallo = QString::fromStdString(f.mensaje());
            }
        },
        generacion, std::move(devolver));
}

void GuardadoEnFondo::enviar(std::function<void(Compartido&, Resultado&)> trabajo,
                             uint64_t generacion, Devolver devolver) {
    const uint64_t id = ++trabajos_;
    enVuelo_ = id;
    {
        std::lock_guard g(compartido_->m);
        compartido_->permitido = id;
    }
    // The job holds the shared state through its own pointer, which keeps it alive even if this
    // object goes first.
    ejecutor_->enviar([c = compartido_, id, generacion, trabajo = std::move(trabajo),
                       devolver = std::move(devolver)] {
        {
            std::lock_guard g(c->m);
            // Waited for before it started: the main thread has gone on without it.
            if (c->permitido != id) return;
            // Both change under one lock: esperar sees the job as waiting or as running, never in
            // between.
            c->permitido = 0;
            c->enCurso = id;
        }
        Resultado r{id, generacion};
        trabajo(*c, r);
        {
            std::lock_guard g(c->m);
            c->enCurso = 0;
            c->ultimo = r;
        }
        c->cv.notify_all();
        // Called after the wake-up and without the mutex, so esperar may return before this result
        // arrives; recibir then turns it down by its id.
        devolver(std::move(r));
    });
}

bool GuardadoEnFondo::recibir(const Resultado& r) {
    if (enVuelo_ == 0 || r.trabajo != enVuelo_) return false;
    enVuelo_ = 0;
    return true;
}

std::optional<GuardadoEnFondo::Resultado> GuardadoEnFondo::esperar() {
    const uint64_t id = std::exchange(enVuelo_, 0);
    if (id == 0) return std::nullopt;
    Compartido& c = *compartido_;
    std::unique_lock g(c.m);
    if (c.permitido == id) {
        c.permitido = 0;
        return std::nullopt;
    }
    c.cv.wait(g, [&] { return c.enCurso != id; });
    if (c.ultimo && c.ultimo->trabajo == id) return c.ultimo;
    return std::nullopt;
}

void GuardadoEnFondo::escribirYa(const QByteArray& bytes, uint64_t generacion) {
    // A running job writes the same file, so it must be over first; its result is dropped here.
    esperar();
    escribirAtomico(compartido_->archivo, bytes);
    std::lock_guard g(compartido_->m);
    compartido_->enDisco = std::max(compartido_->enDisco, generacion);
}

} // namespace tarvela
