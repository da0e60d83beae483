/*
 * Decides whether a track belongs to a rule-based list, and carries the list to and from JSON.
 * escribir and leer share the same four keys, so a key changed in one must change in the other.
 */
#include "library/ListaInteligente.h"

#include "library/codificacion.h"
#include "library/huella.h"

#include <algorithm>

namespace tarvela {

namespace cod = codificacion;

bool ListaInteligente::incluye(const Pista& p, Fecha ahora) const {
    const auto cumple = [&](const ReglaInteligente& r) { return r.cumple(p, ahora); };
    return todas ? std::all_of(reglas.begin(), reglas.end(), cumple)
                 : std::any_of(reglas.begin(), reglas.end(), cumple);
}

void ListaInteligente::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("reglas", reglas);
    e.campo("todas", todas);
    e.cerrarObjeto();
}

ListaInteligente ListaInteligente::leer(ValorJson& v) {
    // Replaces two member defaults: no random id is generated, and reglas starts without its usual
    // default rule, since both are filled from the document.
    ListaInteligente l{.id = QUuid(), .reglas = {}};
    cod::objeto(v, {cod::requerido<cod::uuid>("id", l.id),
                    cod::requerido<cod::texto>("nombre", l.nombre),
                    cod::requerido<cod::lista<ReglaInteligente::leer>>("reglas", l.reglas),
                    cod::requerido<cod::booleano>("todas", l.todas)});
    return l;
}

ListaInteligente ListaInteligente::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

size_t qHash(const ListaInteligente& l, size_t semilla) {
    // Takes in the four members that operator== compares.
    return (Huella(semilla) << l.id << l.nombre << l.reglas << l.todas).valor();
}

} // namespace tarvela
