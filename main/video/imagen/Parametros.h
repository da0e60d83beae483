#pragma once

// Any thread: plain values.

#include "video/imagen/Afin.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarvela {

// A vector of 1 to 4 numbers, as filters take points, rectangles and colour rows:
// (x, y) for a centre, (x, y, width, height) for a rectangle.
struct Vector {
    std::array<double, 4> v{};
    int n = 0;

    Vector() = default;
    Vector(double x, double y) : v{x, y, 0, 0}, n(2) {}
    Vector(double x, double y, double z) : v{x, y, z, 0}, n(3) {}
    Vector(double x, double y, double z, double w) : v{x, y, z, w}, n(4) {}
    static Vector de(const Rectangulo& r) { return {r.x0, r.y0, r.ancho(), r.alto()}; }

    // Component i; 0 beyond the vector's length.
    double operator[](int i) const { return i >= 0 && i < n ? v[std::size_t(i)] : 0.0; }
    double x() const { return (*this)[0]; }
    double y() const { return (*this)[1]; }
    bool operator==(const Vector&) const = default;
};

// The value of one filter input: a number (whole or not), a vector, a colour, an image or a
// transform.
class ValorFiltro {
public:
    ValorFiltro(double d) : v_(d) {}
    ValorFiltro(int i) : v_(double(i)) {}
    ValorFiltro(const Vector& v) : v_(v) {}
    ValorFiltro(const ColorRGBA& c) : v_(c) {}
    ValorFiltro(const Imagen& i) : v_(i) {}
    ValorFiltro(const Afin& a) : v_(a) {}

    template <typename T> const T* como() const { return std::get_if<T>(&v_); }

private:
    std::variant<double, Vector, ColorRGBA, Imagen, Afin> v_;
};

// Standard input keys of the named filters.
namespace clave {
inline constexpr std::string_view imagen = "inputImage";
inline constexpr std::string_view fondo = "inputBackgroundImage";
inline constexpr std::string_view destino = "inputTargetImage";
inline constexpr std::string_view mascara = "inputMaskImage";
inline constexpr std::string_view centro = "inputCenter";
inline constexpr std::string_view radio = "inputRadius";
inline constexpr std::string_view escala = "inputScale";
inline constexpr std::string_view angulo = "inputAngle";
inline constexpr std::string_view intensidad = "inputIntensity";
inline constexpr std::string_view tiempo = "inputTime";
inline constexpr std::string_view ancho = "inputWidth";
inline constexpr std::string_view extension = "inputExtent";
inline constexpr std::string_view cantidad = "inputAmount";
inline constexpr std::string_view saturacion = "inputSaturation";
inline constexpr std::string_view brillo = "inputBrightness";
inline constexpr std::string_view contraste = "inputContrast";
inline constexpr std::string_view relacionAspecto = "inputAspectRatio";
} // namespace clave

// The inputs of a named filter, by key. A missing key, or a value of another type than the
// filter reads, gives the filter's default.
class Parametros {
public:
    Parametros() = default;
    Parametros(std::initializer_list<std::pair<std::string_view, ValorFiltro>> valores);

    Parametros& poner(std::string_view clave, const ValorFiltro& v);
    const ValorFiltro* buscar(std::string_view clave) const;

    double numero(std::string_view clave, double porDefecto) const;
    Vector vector(std::string_view clave, const Vector& porDefecto) const;
    ColorRGBA color(std::string_view clave, const ColorRGBA& porDefecto) const;
    Afin afin(std::string_view clave, const Afin& porDefecto) const;
    // The empty image when missing.
    Imagen imagen(std::string_view clave) const;
    // Whether an image was given under the key (an empty image counts: it is a picture,
    // transparent everywhere).
    bool tieneImagen(std::string_view clave) const;

private:
    std::vector<std::pair<std::string, ValorFiltro>> valores_;
};

} // namespace tarvela
