#include "sampler/copiaSample.h"

#include "audio/Fallo.h"

#include <QString>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace tarvela {

namespace {

// Names of one series tried before giving up.
constexpr int maxNombresSample = 1000;

// Copies of this program take their names one at a time.
std::mutex copiasSample;

Fallo falloCopia(int error = 0) {
    std::string m = "no se pudo copiar a la carpeta de samples";
    if (error == ENOSPC || error == EDQUOT) m += ": no queda espacio en el disco";
    // Past the largest file the disk's file system holds (4 GB on FAT), or this process may
    // write.
    if (error == EFBIG) m += ": no cabe en ese disco";
    return Fallo(m);
}

bool mismoContenido(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto ta = std::filesystem::file_size(a, ec);
    if (ec) return false;
    const auto tb = std::filesystem::file_size(b, ec);
    if (ec || ta != tb) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    constexpr std::streamsize bloque = 1 << 16;
    std::vector<char> ba(bloque), bb(bloque);
    for (;;) {
        fa.read(ba.data(), bloque);
        fb.read(bb.data(), bloque);
        const std::streamsize n = fa.gcount();
        if (n != fb.gcount() || std::memcmp(ba.data(), bb.data(), size_t(n)) != 0) return false;
        if (n < bloque) return fa.eof() && fb.eof();
    }
}

// Copies the file's bytes to `destino` and flushes them to the disk (presets will refer to the
// copy). Returns the error, 0 for none: the reason of a failure is said to the user.
int copiarContenido(const std::filesystem::path& origen, int destino) {
    const int fuente = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (fuente < 0) return errno;
    std::vector<char> bloque(1 << 20);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fuente, bloque.data(), bloque.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        for (ssize_t hecho = 0; hecho < n && error == 0;) {
            const ssize_t w = ::write(destino, bloque.data() + hecho, size_t(n - hecho));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                error = w < 0 ? errno : EIO;
            else
                hecho += w;
        }
        if (error != 0) break;
    }
    ::close(fuente);
    if (error == 0 && ::fsync(destino) != 0) error = errno;
    return error;
}

// The whole copy under a hidden temporary name in the destination folder, removed unless it
// was given its name.
class CopiaTemporal {
public:
    CopiaTemporal(const std::filesystem::path& origen, const std::filesystem::path& carpeta)
        : carpeta_(carpeta) {
        const int fd = crear(carpeta);
        const int error = copiarContenido(origen, fd);
        if (::close(fd) != 0 && error == 0) {
            const int e = errno;
            quitar();
            throw falloCopia(e);
        }
        if (error != 0) {
            quitar();
            throw falloCopia(error);
        }
    }
    ~CopiaTemporal() { quitar(); }
    CopiaTemporal(const CopiaTemporal&) = delete;
    CopiaTemporal& operator=(const CopiaTemporal&) = delete;

    // Gives the copy that name unless a file has it (false then).
    bool colocar(const std::filesystem::path& destino) {
        if (::renameat2(AT_FDCWD, ruta_.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
            return colocada();
        if (errno == EEXIST) return false;
        if (errno != EINVAL && errno != ENOSYS) throw falloCopia(errno);
        // A filesystem without that flag: a hard link is as exclusive...
        if (::link(ruta_.c_str(), destino.c_str()) == 0) {
            quitar();
            return colocada();
        }
        if (errno == EEXIST) return false;
        // ...and one without links either (FAT) only has the check before the rename.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(destino, ec))) return false;
        if (::rename(ruta_.c_str(), destino.c_str()) != 0) throw falloCopia(errno);
        return colocada();
    }

private:
    // A new file of a free hidden name in the folder, made as any program makes a user's file
    // (0666 less the umask, the folder's default ACL applied): mkstemp's 0600 would keep the
    // sample from the user's other programs and accounts.
    int crear(const std::filesystem::path& carpeta) {
        static std::atomic<unsigned> serie{0};
        for (int intento = 0; intento < maxNombresSample; ++intento) {
            const std::string ruta = (carpeta / (".sample-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(serie++)))
                                         .string();
            const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ruta_ = ruta;
                return fd;
            }
            if (errno != EEXIST) throw falloCopia(errno);
        }
        throw falloCopia(EEXIST);
    }

    // The copy has its name: the folder is synced too, so that a power cut cannot lose the
    // name a saved preset refers to.
    bool colocada() {
        ruta_.clear();
        sincronizarCarpeta(carpeta_);
        return true;
    }
    static void sincronizarCarpeta(const std::filesystem::path& carpeta) {
        const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throw falloCopia(errno);
        // A file system that cannot sync a folder (EINVAL) has nothing more to do.
        const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
        ::close(fd);
        if (error != 0) throw falloCopia(error);
    }
    void quitar() {
        if (ruta_.empty()) return;
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
        ruta_.clear();
    }

    std::filesystem::path carpeta_;
    std::filesystem::path ruta_;
};

} // namespace

std::string copiarSample(const std::filesystem::path& origen,
                         const std::filesystem::path& carpeta) {
    const std::string nombre = QString::fromStdString(origen.filename().string()).toStdString();
    const std::string base = std::filesystem::path(nombre).stem().string();
    const std::string extension = std::filesystem::path(nombre).extension().string();
    const std::lock_guard bloqueo(copiasSample);
    std::optional<CopiaTemporal> copia;
    for (int k = 1; k <= maxNombresSample; ++k) {
        const std::string candidato =
            k == 1 ? nombre : base + " (" + std::to_string(k) + ")" + extension;
        const std::filesystem::path destino = carpeta / candidato;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(destino, ec))) {
            if (!copia) copia.emplace(origen, carpeta);
            if (copia->colocar(destino)) return candidato;
        }
        // Taken: by this very file, by the same sound, or by another one.
        if (mismoContenido(origen, destino)) return candidato;
    }
    throw Fallo("no se pudo copiar a la carpeta de samples: hay demasiados archivos con su nombre");
}

} // namespace tarvela
