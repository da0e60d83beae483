#pragma once

// Main thread: everything. The pictures are decoded on the background executor and come back
// through the main one.

#include "video/imagen/Imagen.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvela {

class Ejecutor;

// The decoded pictures of the image layers, by file path. Asked for a picture it does not
// hold, it starts decoding it in the background and answers none; the layer shows once the
// picture is ready. A file whose picture does not decode (missing, damaged, not a picture)
// is looked at again at most once a second, and decoded again only when its size or its
// modification time has changed: a large damaged picture would otherwise cost its decoding
// over and over.
class CacheCapas {
public:
    // Seconds between two looks at a file that did not decode.
    static constexpr double intervaloRevision = 1.0;
    // Called on the main thread for each decoding that fails, with the file's path.
    using AlFallar = std::function<void(const QString& ruta)>;

    CacheCapas(std::shared_ptr<Ejecutor> principal, Ejecutor& fondo, AlFallar alFallar);
    ~CacheCapas();
    CacheCapas(const CacheCapas&) = delete;
    CacheCapas& operator=(const CacheCapas&) = delete;

    // The picture of the file when it is decoded; otherwise none, and the work described
    // above starts as needed. `ahora`: monotonic seconds.
    std::optional<Imagen> imagen(const QString& ruta, double ahora);
    // Forgets every picture and failure; decodings under way are dropped when they end.
    void vaciar();

private:
    struct Estado;
    std::shared_ptr<Ejecutor> principal_;
    Ejecutor& fondo_;
    AlFallar alFallar_;
    std::shared_ptr<Estado> e_;
};

} // namespace tarvela
