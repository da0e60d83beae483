#include "plataforma/GrabacionesEnCurso.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace tarvela {

namespace fs = std::filesystem;

GrabacionesEnCurso::GrabacionesEnCurso(fs::path carpetaDatos)
    : carpeta_(std::move(carpetaDatos) / "Grabaciones en curso") {}

GrabacionesEnCurso::~GrabacionesEnCurso() {
    for (const auto& [grabacion, fd] : abiertas_)
        ::close(fd);
}

fs::path GrabacionesEnCurso::marca(const fs::path& grabacion) const {
    return carpeta_ / grabacion.filename();
}

void GrabacionesEnCurso::empezada(const fs::path& grabacion) {
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    const fs::path m = marca(grabacion);
    const int fd = ::open(m.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Locked before it is written, so that a reader never sees it half made without a lock.
    const std::string& ruta = grabacion.native();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    if (::ftruncate(fd, 0) != 0 || ::write(fd, ruta.data(), ruta.size()) != ssize_t(ruta.size())) {
        fs::remove(m, ec);
        ::close(fd);
        return;
    }
    abiertas_[grabacion] = fd;
}

void GrabacionesEnCurso::terminada(const fs::path& grabacion) {
    const auto it = abiertas_.find(grabacion);
    if (it == abiertas_.end()) return;
    // Removed while still locked: nobody can take it for an interrupted one in between.
    std::error_code ec;
    fs::remove(marca(grabacion), ec);
    ::close(it->second);
    abiertas_.erase(it);
}

std::vector<fs::path> GrabacionesEnCurso::interrumpidas() const {
    std::vector<fs::path> r;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta_, ec), fin; !ec && it != fin; it.increment(ec)) {
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::string ruta;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            char b[4096];
            for (ssize_t n; (n = ::read(fd, b, sizeof b)) > 0;)
                ruta.append(b, size_t(n));
        }
        ::close(fd);
        // Held by a running recording, or not written at all.
        if (ruta.empty()) continue;
        std::error_code e;
        if (fs::exists(fs::symlink_status(ruta, e)))
            r.emplace_back(ruta);
        else
            fs::remove(it->path(), e);
    }
    return r;
}

void GrabacionesEnCurso::olvidar(const fs::path& grabacion) const {
    std::error_code ec;
    fs::remove(marca(grabacion), ec);
}

} // namespace tarvela
