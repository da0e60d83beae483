#include "library/Sesion.h"

#include "library/codificacion.h"
#include "library/huella.h"

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

void EntradaHistorial::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("pista", pista);
    e.campo("titulo", titulo);
    e.campo("artista", artista);
    e.campo("fecha", fecha);
    e.campo("plato", plato);
    e.cerrarObjeto();
}

EntradaHistorial EntradaHistorial::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "id"_L1, cod::uuid),      cod::requerido(o, "pista"_L1, cod::uuid),
            cod::requerido(o, "titulo"_L1, cod::texto), cod::requerido(o, "artista"_L1, cod::texto),
            cod::requerido(o, "fecha"_L1, cod::fecha),  cod::requerido(o, "plato"_L1, cod::entero)};
}

void Sesion::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("inicio", inicio);
    e.campo("entradas", entradas);
    e.cerrarObjeto();
}

Sesion Sesion::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "id"_L1, cod::uuid), cod::requerido(o, "nombre"_L1, cod::texto),
            cod::requerido(o, "inicio"_L1, cod::fecha),
            cod::requerido(o, "entradas"_L1, [](const QJsonValue& x) {
                return cod::lista(x, EntradaHistorial::desdeJson);
            })};
}

size_t qHash(const EntradaHistorial& e, size_t semilla) {
    return (Huella(semilla) << e.id << e.pista << e.titulo << e.artista << e.fecha << e.plato)
        .valor();
}

size_t qHash(const Sesion& s, size_t semilla) {
    return (Huella(semilla) << s.id << s.nombre << s.inicio << s.entradas).valor();
}

} // namespace tarvela
