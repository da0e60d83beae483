#pragma once

// Main thread: everything. The photos are decoded on the background executor and come back
// through the main one.

#include "video/imagen/Imagen.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {

class Ejecutor;

// The slideshow's decoded photos: asked for a photo that is not decoded yet, it starts
// decoding it in the background and answers none, so that the caller keeps what it shows
// until the photo is ready. It keeps a handful of decoded photos.
class CacheFotos {
public:
    // Decoded photos kept at most; normally the current one and the next.
    static constexpr std::size_t maximo = 7;

    // `cubrir`: photos are decoded no larger than needed to cover it.
    CacheFotos(std::shared_ptr<Ejecutor> principal, Ejecutor& fondo, QSize cubrir);
    ~CacheFotos();
    CacheFotos(const CacheFotos&) = delete;
    CacheFotos& operator=(const CacheFotos&) = delete;

    // A new list of files: what was decoded or failed is forgotten, and decodings still
    // under way are dropped when they end.
    void ponerLista(std::vector<QString> rutas);

    // The photo at index i when it is decoded. Otherwise none, and its decoding starts
    // unless it is under way already or failed; none also outside the list.
    std::optional<Imagen> foto(int i);
    // The photo at index i could not be decoded.
    bool fallida(int i) const;
    // Failed photos are tried again the next time they are asked for.
    void olvidarFallos();

private:
    struct Estado;
    std::shared_ptr<Ejecutor> principal_;
    Ejecutor& fondo_;
    const QSize cubrir_;
    std::shared_ptr<Estado> e_;
};

} // namespace tarvela
