#pragma once

#include "library/huella.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvela {

// One node of a root-folder tree in the sidebar; identified by its path. Never saved.
struct Carpeta {
    QString ruta{};
    QString nombre{}; // last component of the path
    std::optional<std::vector<Carpeta>> hijos{};

    bool operator==(const Carpeta&) const = default;
};

inline size_t qHash(const Carpeta& c, size_t semilla = 0) {
    Huella h(semilla);
    h << c.ruta << c.nombre << c.hijos.has_value();
    if (c.hijos)
        for (const Carpeta& hijo : *c.hijos)
            h << qHash(hijo, 0);
    return h.valor();
}

} // namespace tarvela
