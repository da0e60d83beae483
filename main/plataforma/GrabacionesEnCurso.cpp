#include "plataforma/GrabacionesEnCurso.h"

#include "audio/Fallo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace tarvela {

namespace fs = std::filesystem;

namespace {

// A mark holds the recording's path, then, after a repair has noted something, a NUL (which
// no path holds) and the note.
constexpr char separador = '\0';

std::string leerTodo(int fd) {
    std::string t;
    char b[4096];
    for (ssize_t n, pos = 0; (n = ::pread(fd, b, sizeof b, pos)) > 0; pos += n)
        t.append(b, size_t(n));
    return t;
}

std::pair<std::string, std::string> partes(const std::string& contenido) {
    const size_t s = contenido.find(separador);
    if (s == std::string::npos) return {contenido, {}};
    return {contenido.substr(0, s), contenido.substr(s + 1)};
}

} // namespace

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

std::vector<GrabacionesEnCurso::Marca> GrabacionesEnCurso::interrumpidas() const {
    std::vector<Marca> r;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta_, ec), fin; !ec && it != fin; it.increment(ec)) {
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::string contenido;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) contenido = leerTodo(fd);
        ::close(fd);
        auto [ruta, nota] = partes(contenido);
        // Held by a running recording or repair, or not written at all.
        if (ruta.empty()) continue;
        std::error_code e;
        if (fs::exists(fs::symlink_status(ruta, e)))
            r.push_back({ruta, std::move(nota)});
        else
            fs::remove(it->path(), e);
    }
    return r;
}

std::optional<GrabacionesEnCurso::Reparacion>
GrabacionesEnCurso::reparar(const fs::path& grabacion) const {
    const fs::path m = marca(grabacion);
    const int fd = ::open(m.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A mark removed between its opening and its lock is no mark any more.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        return std::nullopt;
    }
    auto [ruta, nota] = partes(leerTodo(fd));
    if (ruta.empty()) {
        ::close(fd);
        return std::nullopt;
    }
    return Reparacion(fd, m, std::move(ruta), std::move(nota));
}

GrabacionesEnCurso::Reparacion::Reparacion(int fd, fs::path marca, std::string ruta,
                                           std::string nota)
    : fd_(fd), marca_(std::move(marca)), ruta_(std::move(ruta)), nota_(std::move(nota)) {}

GrabacionesEnCurso::Reparacion::Reparacion(Reparacion&& otra) noexcept
    : fd_(std::exchange(otra.fd_, -1)), marca_(std::move(otra.marca_)),
      ruta_(std::move(otra.ruta_)), nota_(std::move(otra.nota_)) {}

GrabacionesEnCurso::Reparacion::~Reparacion() {
    if (fd_ >= 0) ::close(fd_);
}

void GrabacionesEnCurso::Reparacion::anotar(const std::string& nota) {
    std::string contenido = ruta_;
    contenido += separador;
    contenido += nota;
    // Written over the old content, then cut to length: a crash in between leaves a note
    // that reads as a repair not finished, which is what it then is.
    const char* p = contenido.data();
    size_t n = contenido.size();
    off_t pos = 0;
    int e = 0;
    while (n > 0 && e == 0) {
        const ssize_t w = ::pwrite(fd_, p, n, pos);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            e = w < 0 ? errno : EIO;
            break;
        }
        p += w;
        pos += w;
        n -= size_t(w);
    }
    if (e == 0 && (::ftruncate(fd_, off_t(contenido.size())) != 0 || ::fdatasync(fd_) != 0))
        e = errno;
    if (e != 0)
        throw Fallo("No se pudo escribir la marca de " + marca_.filename().string() + ": " +
                    std::strerror(e));
    nota_ = nota;
}

void GrabacionesEnCurso::Reparacion::olvidar() {
    std::error_code ec;
    fs::remove(marca_, ec);
}

} // namespace tarvela
