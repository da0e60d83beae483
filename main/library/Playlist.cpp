#include "library/Playlist.h"

#include "library/codificacion.h"
#include "library/huella.h"

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

void Playlist::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("pistas", pistas);
    e.cerrarObjeto();
}

Playlist Playlist::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "id"_L1, cod::uuid), cod::requerido(o, "nombre"_L1, cod::texto),
            cod::requerido(o, "pistas"_L1, cod::uuids)};
}

size_t qHash(const Playlist& p, size_t semilla) {
    return (Huella(semilla) << p.id << p.nombre << p.pistas).valor();
}

} // namespace tarvela
