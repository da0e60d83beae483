#include "library/ListaInteligente.h"

#include "library/codificacion.h"
#include "library/huella.h"

#include <algorithm>

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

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

ListaInteligente ListaInteligente::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "id"_L1, cod::uuid), cod::requerido(o, "nombre"_L1, cod::texto),
            cod::requerido(
                o, "reglas"_L1,
                [](const QJsonValue& x) { return cod::lista(x, ReglaInteligente::desdeJson); }),
            cod::requerido(o, "todas"_L1, cod::booleano)};
}

size_t qHash(const ListaInteligente& l, size_t semilla) {
    return (Huella(semilla) << l.id << l.nombre << l.reglas << l.todas).valor();
}

} // namespace tarvela
