#include "video/CacheCapas.h"

#include "plataforma/Ejecutor.h"
#include "video/UtilVideo.h"

#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <filesystem>
#include <map>

namespace tarvela {

namespace {

// What tells one version of a file from another without reading it.
struct Firma {
    bool existe = false;
    std::uintmax_t tamano = 0;
    std::filesystem::file_time_type modificado{};
    bool operator==(const Firma&) const = default;
};

Firma firmaDe(const std::filesystem::path& archivo) {
    std::error_code ec;
    Firma f;
    f.tamano = std::filesystem::file_size(archivo, ec);
    if (ec) return {};
    f.modificado = std::filesystem::last_write_time(archivo, ec);
    if (ec) return {};
    f.existe = true;
    return f;
}

// The picture as stored, without applying an EXIF orientation (as a layer's picture is
// drawn); none when it does not decode.
std::optional<Imagen> decodificar(const QString& ruta) {
    QImageReader lector(ruta);
    lector.setAutoTransform(false);
    const QImage img = lector.read();
    if (img.isNull()) return std::nullopt;
    return UtilVideo::desdeQImage(img);
}

} // namespace

struct CacheCapas::Estado {
    struct Entrada {
        std::optional<Imagen> imagen;
        bool enCurso = false;
        std::optional<Firma> fallida; // the file as it was when it failed
        double revisada = 0;          // when it was last looked at
    };
    std::map<QString, Entrada> entradas;
    uint64_t generacion = 0; // changes with every vaciar()
};

CacheCapas::CacheCapas(std::shared_ptr<Ejecutor> principal, Ejecutor& fondo, AlFallar alFallar)
    : principal_(std::move(principal)), fondo_(fondo), alFallar_(std::move(alFallar)),
      e_(std::make_shared<Estado>()) {}

CacheCapas::~CacheCapas() = default;

void CacheCapas::vaciar() {
    e_->entradas.clear();
    ++e_->generacion;
}

std::optional<Imagen> CacheCapas::imagen(const QString& ruta, double ahora) {
    Estado::Entrada& en = e_->entradas[ruta];
    if (en.imagen) return en.imagen;
    if (en.enCurso || (en.fallida && ahora - en.revisada < intervaloRevision)) return std::nullopt;
    en.enCurso = true;
    en.revisada = ahora;
    fondo_.enviar([ruta, anterior = en.fallida, generacion = e_->generacion, principal = principal_,
                   destino = std::weak_ptr<Estado>(e_), alFallar = alFallar_] {
        const Firma firma = firmaDe(QFile::encodeName(ruta).toStdString());
        // The same file that failed before fails again: it is not read.
        const bool igual = anterior && *anterior == firma;
        std::optional<Imagen> img;
        if (!igual && firma.existe) img = decodificar(ruta);
        principal->enviar(
            [ruta, firma, igual, generacion, destino, alFallar, img = std::move(img)]() mutable {
                const std::shared_ptr<Estado> e = destino.lock();
                if (!e || e->generacion != generacion) return;
                Estado::Entrada& en = e->entradas[ruta];
                en.enCurso = false;
                if (igual) return;
                if (img) {
                    en.imagen = std::move(img);
                    en.fallida.reset();
                    return;
                }
                en.fallida = firma;
                if (alFallar) alFallar(ruta);
            });
    });
    return std::nullopt;
}

} // namespace tarvela
