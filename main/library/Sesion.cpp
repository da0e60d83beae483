/*
 * Saves, loads and hashes history sessions with their entries, and makes the name of a session
 * from its start. A session's JSON holds its entries as a nested list, and Sesion::leer reads each
 * element with EntradaHistorial::leer. Every key is required on reading, so a key renamed or
 * dropped in one escribir must change in the matching leer too.
 */
#include "library/Sesion.h"

#include "library/codificacion.h"
#include "library/huella.h"
#include "library/localeEspanol.h"

namespace tarvela {

namespace cod = codificacion;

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

EntradaHistorial EntradaHistorial::leer(ValorJson& v) {
    // The nil id replaces the random default, which the required "id" would overwrite anyway.
    EntradaHistorial e{.id = QUuid()};
    cod::objeto(v,
                {cod::requerido<cod::uuid>("id", e.id), cod::requerido<cod::uuid>("pista", e.pista),
                 cod::requerido<cod::texto>("titulo", e.titulo),
                 cod::requerido<cod::texto>("artista", e.artista),
                 cod::requerido<cod::fecha>("fecha", e.fecha),
                 cod::requerido<cod::entero>("plato", e.plato)});
    return e;
}

EntradaHistorial EntradaHistorial::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

void Sesion::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("nombre", nombre);
    e.campo("inicio", inicio);
    e.campo("entradas", entradas);
    e.cerrarObjeto();
}

Sesion Sesion::leer(ValorJson& v) {
    Sesion s{.id = QUuid()};
    cod::objeto(v, {cod::requerido<cod::uuid>("id", s.id),
                    cod::requerido<cod::texto>("nombre", s.nombre),
                    cod::requerido<cod::fecha>("inicio", s.inicio),
                    cod::requerido<cod::lista<EntradaHistorial::leer>>("entradas", s.entradas)});
    return s;
}

Sesion Sesion::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

size_t qHash(const EntradaHistorial& e, size_t semilla) {
    // Covers the same members as the defaulted equality; a member hashed but not compared would
    // let equal entries have different hashes.
    return (Huella(semilla) << e.id << e.pista << e.titulo << e.artista << e.fecha << e.plato)
        .valor();
}

size_t qHash(const Sesion& s, size_t semilla) {
    return (Huella(semilla) << s.id << s.nombre << s.inicio << s.entradas).valor();
}

QString Sesion::nombrePara(const Fecha& inicio) {
    // The pattern writes the day without a leading zero and the hour on a 24-hour clock: five past
    // nine in the evening ends as "21:05".
    return QStringLiteral("Sesión ") +
           localeEspanol().toString(inicio.local(), QStringLiteral("d MMM yyyy, HH:mm"));
}

} // namespace tarvela
