#include "plataforma/revisionRuta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvela {

namespace {

// One wording for each state, so that the pads and the library tell a DJ the same thing.
struct MotivoEstado {
    EstadoRuta estado;
    std::string_view audio;
    std::string_view medios;
};
constexpr MotivoEstado motivosEstado[] = {
    {EstadoRuta::archivo, "", ""},
    {EstadoRuta::noExiste, "ya no existe", "ya no existe"},
    {EstadoRuta::sinPermiso, "no hay permiso para leerlo", "no hay permiso para leerlo"},
    {EstadoRuta::ilegible, "no se puede leer", "no se puede leer"},
    {EstadoRuta::carpeta, "es una carpeta, no un archivo de audio", "es una carpeta"},
    {EstadoRuta::especial, "no es un archivo de audio", "no es audio ni video"},
};

} // namespace

std::string_view motivoEstadoRuta(EstadoRuta estado, BuscadoEnRuta buscado) {
    for (const MotivoEstado& m : motivosEstado)
        if (m.estado == estado) return buscado == BuscadoEnRuta::audio ? m.audio : m.medios;
    return {};
}

EstadoRuta revisarRuta(const std::filesystem::path& ruta) {
    struct stat st {};
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return EstadoRuta::noExiste;
        // A folder that may not be read is still a folder: callers that refuse folders say so.
        if (::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EstadoRuta::carpeta;
        if (error == EACCES || error == EPERM) return EstadoRuta::sinPermiso;
        return EstadoRuta::ilegible;
    }
    const bool leido = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!leido) return EstadoRuta::ilegible;
    if (S_ISDIR(st.st_mode)) return EstadoRuta::carpeta;
    if (!S_ISREG(st.st_mode)) return EstadoRuta::especial;
    return EstadoRuta::archivo;
}

} // namespace tarvela
