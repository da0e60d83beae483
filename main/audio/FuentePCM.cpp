/*
 * Opens a track by decoding it into a headerless cache file when that file is missing, then
 * mapping the file read-only. abrir picks the cache name and calls convertir if needed; mapear
 * runs either way. convertir writes under a temporary name and renames at the end, so the final
 * name does not show a half-written track, and then prunes the cache. mapear renews the access
 * time that limpiarCache sorts by, which is how recently opened tracks outlast older ones.
 */
#include "audio/FuentePCM.h"

#include "audio/Fallo.h"
#include "audio/Rutas.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/Paginas.h"
#include "plataforma/RetencionPaginas.h"

#include <QUuid>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace tarvela {

namespace {

constexpr size_t bytesPorFrame = 4;
constexpr size_t bytesIntermedio = 1048576;

// The cache's failures, of the kinds a caller words its own way.
Fallo falloCacheNoEscrita() {
    return Fallo("No se pudo escribir la caché", TipoFallo::cacheNoEscrita);
}
Fallo falloCacheNoAbierta() {
    return Fallo("No se pudo abrir la caché de audio", TipoFallo::cacheNoAbierta);
}

// A temporary cache file: deleted (and its descriptor closed) unless it was moved into
// place, so that no failure leaves it behind.
class ArchivoTemporal {
public:
    explicit ArchivoTemporal(std::filesystem::path ruta) : ruta_(std::move(ruta)) {
        // O_EXCL refuses a name already in use. When the constructor throws, the destructor does
        // not run, so that other file is not unlinked.
        fd_ = ::open(ruta_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0) throw falloCacheNoEscrita();
    }
    ~ArchivoTemporal() {
        if (fd_ >= 0) ::close(fd_);
        if (!colocado_) ::unlink(ruta_.c_str());
    }
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

    void escribir(const void* datos, size_t n) {
        const char* p = static_cast<const char*>(datos);
        while (n > 0) {
            // write may accept only part of the data, so the loop continues from where it stopped.
            // A call interrupted by a signal before writing anything is simply repeated.
            const ssize_t w = ::write(fd_, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) throw falloCacheNoEscrita();
            p += w;
            n -= static_cast<size_t>(w);
            escritos_ += static_cast<size_t>(w);
        }
    }

    // Closes the file and renames it over `destino`. Two decodes of the same source
    // may finish in any order; each rename is atomic, so the file in place is always
    // a complete one.
    void colocar(const std::filesystem::path& destino) {
        const int fd = fd_;
        // Cleared before closing, so that the destructor cannot close the same descriptor again if
        // a step below throws. colocado_ is still false then, and the temporary file is deleted.
        fd_ = -1;
        // Some file systems report a failed write only at close, so this result counts as a write
        // failure too.
        if (::close(fd) != 0) throw falloCacheNoEscrita();
        if (::rename(ruta_.c_str(), destino.c_str()) != 0) throw falloCacheNoEscrita();
        colocado_ = true;
    }

    size_t escritos() const { return escritos_; }

private:
    std::filesystem::path ruta_;
    int fd_ = -1;
    size_t escritos_ = 0;
    bool colocado_ = false;
};

void convertir(const std::filesystem::path& fuente, const std::filesystem::path& destino) {
    DecodificadorMedios decodificador(fuente);
    if (!decodificador.tieneAudio()) throw falloSinAudio();
    const std::string nombre = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // The temporary file sits in the cache folder itself because rename cannot cross file systems.
    // Its extension keeps limpiarCache, which looks at ".pcm" only, from deleting it in
    // mid-decode.
    ArchivoTemporal tmp(Rutas::cache() / (nombre + ".tmp"));
    std::vector<int16_t> intermedio(bytesIntermedio / sizeof(int16_t));
    // Counted in frames, not samples: 1048576 / 4 = 262144 frames, close to 6 seconds at 44100 Hz.
    const size_t capacidad = bytesIntermedio / bytesPorFrame;
    while (const size_t n = decodificador.leerAudio(intermedio.data(), capacidad))
        tmp.escribir(intermedio.data(), n * bytesPorFrame);
    // An empty cache file would fail every later open of the source; better to try again.
    if (tmp.escritos() < bytesPorFrame) throw falloSinAudio();
    tmp.colocar(destino);
    FuentePCM::limpiarCache();
}

} // namespace

std::shared_ptr<const FuentePCM> FuentePCM::mapear(const std::filesystem::path& destino) {
    const int fd = ::open(destino.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw falloCacheNoAbierta();
    // Many mounts do not record reads (noatime, relatime): pruning goes by last use, so
    // the use is recorded here. A file we may not touch keeps its old time.
    const timespec tiempos[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    ::futimens(fd, tiempos);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw falloCacheNoAbierta();
    }
    const size_t bytes = static_cast<size_t>(st.st_size);
    // Less than one frame holds no sound, and mmap would reject a length of 0.
    if (bytes < bytesPorFrame) {
        ::close(fd);
        throw falloSinAudio();
    }
    // The mapping outlives both the closing of the descriptor and the deletion of the file, so
    // limpiarCache may remove the file of a track that is still open.
    void* base = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) {
        ::close(fd);
        throw Fallo("Sin memoria para el audio", TipoFallo::sinMemoria);
    }
    ::madvise(base, bytes, MADV_WILLNEED);
    ::close(fd);
    return std::make_shared<const FuentePCM>(Llave{}, destino, base, bytes);
}

// The division drops an incomplete last frame: 1003 bytes give 250 frames. bytes_ keeps the full
// length, which munmap needs.
FuentePCM::FuentePCM(Llave, std::filesystem::path url, const void* base, size_t bytes)
    : url_(std::move(url)), base_(base), bytes_(bytes), datos_(static_cast<const int16_t*>(base)),
      frames_(static_cast<int64_t>(bytes / bytesPorFrame)) {}

void FuentePCM::precargar() const {
    // The exchange lets exactly one caller register the range, even if several arrive together, to
    // match the single soltar in the destructor. Later calls just bring the pages in again.
    if (retenida_.exchange(true))
        traerPaginas(base_, bytes_);
    else
        RetencionPaginas::compartida().retener(base_, bytes_);
}

FuentePCM::~FuentePCM() {
    // Released before unmapping, while the address still belongs to this track; afterwards a new
    // mapping could receive the same one.
    if (retenida_.load()) RetencionPaginas::compartida().soltar(base_);
    ::munmap(const_cast<void*>(base_), bytes_);
}

std::shared_ptr<const FuentePCM> FuentePCM::abrir(const std::filesystem::path& fuente) {
    std::error_code ec;
    // The source must exist even when its decoded audio is already cached. With the error code, a
    // path that cannot be examined counts as missing instead of throwing a different exception
    // type.
    if (!std::filesystem::exists(fuente, ec))
        throw Fallo("No se encuentra el archivo", TipoFallo::noExiste);
    const std::filesystem::path destino = Rutas::cache() / (Rutas::clave(fuente) + ".pcm");
    if (!std::filesystem::exists(destino, ec)) convertir(fuente, destino);
    return mapear(destino);
}

void FuentePCM::limpiarCache(int64_t limite) {
    struct Entrada {
        std::filesystem::path ruta;
        timespec acceso;
        int64_t tamano;
    };
    std::vector<Entrada> entradas;
    std::error_code ec;
    std::filesystem::directory_iterator it(Rutas::cache(), ec);
    if (ec) return;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".pcm") continue;
        struct stat st {};
        // A file that vanished since it was listed is skipped.
        if (::stat(p.c_str(), &st) != 0) continue;
        entradas.push_back({p, st.st_atim, static_cast<int64_t>(st.st_size)});
    }
    int64_t total = 0;
    for (const Entrada& e : entradas)
        total += e.tamano;
    std::stable_sort(entradas.begin(), entradas.end(), [](const Entrada& a, const Entrada& b) {
        if (a.acceso.tv_sec != b.acceso.tv_sec) return a.acceso.tv_sec < b.acceso.tv_sec;
        return a.acceso.tv_nsec < b.acceso.tv_nsec;
    });
    for (const Entrada& e : entradas) {
        // With a limit of 10 and files of 4, 5 and 6, oldest first, the total goes from 15 to 11
        // to 6 and the last file stays.
        if (total <= limite) break;
        std::filesystem::remove(e.ruta, ec);
        total -= e.tamano;
    }
}

} // namespace tarvela
