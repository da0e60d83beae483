/*
 * Converts sort columns to and from their texts through one shared table, and lists the ten
 * columns in an array.
 */
#include "library/ColumnaOrden.h"

#include "library/valoresCrudos.h"

namespace tarvela {

std::array<ColumnaOrden, 10> todasLasColumnas() {
    return todosLosCasos<ColumnaOrden, 10>();
}

QString crudo(ColumnaOrden c) {
    return crudo(crudosColumnaOrden, c);
}

std::optional<ColumnaOrden> columnaDesde(QStringView t) {
    return desdeCrudo<ColumnaOrden>(crudosColumnaOrden, t);
}

} // namespace tarvela
