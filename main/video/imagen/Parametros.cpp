/*
 * Keeps a filter's inputs as a flat list of key and value pairs, searched from the front, with
 * each key present once. The typed getters look the key up and then check the stored type, so a
 * value of the wrong type reads like a missing one.
 */
#include "video/imagen/Parametros.h"

namespace tarvela {

Parametros::Parametros(std::initializer_list<std::pair<std::string_view, ValorFiltro>> valores) {
    for (const auto& [k, v] : valores)
        poner(k, v);
}

// Replaces in place, so a key given twice keeps its last value.
Parametros& Parametros::poner(std::string_view clave, const ValorFiltro& v) {
    for (auto& [k, valor] : valores_)
        if (k == clave) {
            valor = v;
            return *this;
        }
    valores_.emplace_back(std::string(clave), v);
    return *this;
}

// The pointer leads into valores_, so a later poner() with a new key may leave it dangling.
const ValorFiltro* Parametros::buscar(std::string_view clave) const {
    for (const auto& [k, v] : valores_)
        if (k == clave) return &v;
    return nullptr;
}

namespace {

// T must be one of the variant's own types; an int was stored as double, so numero() finds it.
template <typename T> T leer(const Parametros& p, std::string_view clave, const T& porDefecto) {
    const ValorFiltro* v = p.buscar(clave);
    const T* t = v ? v->como<T>() : nullptr;
    return t ? *t : porDefecto;
}

} // namespace

double Parametros::numero(std::string_view clave, double porDefecto) const {
    return leer(*this, clave, porDefecto);
}
Vector Parametros::vector(std::string_view clave, const Vector& porDefecto) const {
    return leer(*this, clave, porDefecto);
}
ColorRGBA Parametros::color(std::string_view clave, const ColorRGBA& porDefecto) const {
    return leer(*this, clave, porDefecto);
}
Afin Parametros::afin(std::string_view clave, const Afin& porDefecto) const {
    return leer(*this, clave, porDefecto);
}
Imagen Parametros::imagen(std::string_view clave) const {
    return leer(*this, clave, Imagen());
}

bool Parametros::tieneImagen(std::string_view clave) const {
    const ValorFiltro* v = buscar(clave);
    return v && v->como<Imagen>();
}

} // namespace tarvela
