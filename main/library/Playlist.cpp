/*
 * Writes a playlist as a JSON object, reads it back and hashes it; escribir and leer must use the
 * same three keys, because leer requires each of them.
 */
#include "library/Playlist.h"

#include "library/codificacion.h"
#include "library/huella.h"

namespace tarvela {

namespace cod = codificacion;

void Playlist::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("pistas", pistas);
    e.cerrarObjeto();
}

Playlist Playlist::leer(ValorJson& v) {
    // The nil id spares generating a random one that the required "id" field replaces.
    Playlist l{.id = QUuid()};
    cod::objeto(v, {cod::requerido<cod::uuid>("id", l.id),
                    cod::requerido<cod::texto>("nombre", l.nombre),
                    cod::requerido<cod::uuids>("pistas", l.pistas)});
    return l;
}

Playlist Playlist::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

size_t qHash(const Playlist& p, size_t semilla) {
    return (Huella(semilla) << p.id << p.nombre << p.pistas).valor();
}

} // namespace tarvela
