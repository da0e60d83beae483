/*
 * Supplies the arithmetic, colour conversions and image recipes that the transitions and the
 * visualiser build frames from. The scalar helpers deal with non-finite input first and the others
 * lean on them: suave on limitar, pulso and hsb on fase. The image functions name a filter through
 * filtro, apply an Imagen operation or wrap pixel memory. Nothing is kept between calls except one
 * constant colour space, so the order of calls is free.
 */
#include "video/UtilVideo.h"

#include "video/imagen/Filtros.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvela::UtilVideo {

Rectangulo rect(Tamano t) {
    return Rectangulo::deTamano(t);
}

double limitar(double x, double lo, double hi) {
    // NaN fails both comparisons below and would come out unchanged, so it has to be caught before
    // them.
    if (!std::isfinite(x)) return lo;
    return std::min(std::max(x, lo), hi);
}

double suave(double x) {
    const double t = limitar(x, 0, 1);
    return t * t * (3 - 2 * t);
}

double fase(double x) {
    if (!std::isfinite(x)) return 0;
    return x - std::floor(x);
}

double pulso(double x, double k) {
    return std::exp(-k * fase(x));
}

double hash(int64_t n) {
    // The product wraps modulo 2^64, which is defined only for unsigned integers; a negative n
    // converts the same way.
    uint64_t x = static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return double(x % 1000000) / 1000000.0;
}

ColorRGBA hsb(double h, double s, double b, double a) {
    double hp = 6 * fase(h);
    if (hp >= 6) hp = 0; // a hue a hair below a whole number rounds up to the full turn
    const int i = std::clamp(int(hp), 0, 5);
    const double f = hp - std::floor(hp);
    // Hue 0.5 gives hp 3, so sector 3 with f = 0: q equals b and the result is {p, b, b}, a cyan.
    const double p = b * (1 - s), q = b * (1 - s * f), t = b * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {b, t, p, a};
    case 1:
        return {q, b, p, a};
    case 2:
        return {p, b, t, a};
    case 3:
        return {p, q, b, a};
    case 4:
        return {t, p, b, a};
    default:
        return {b, p, q, a};
    }
}

ColorRGBA ciHSB(double h, double s, double b, double a) {
    return hsb(h, s, b, a);
}

QColor cgHSB(double h, double s, double b, double a) {
    const ColorRGBA c = hsb(h, s, b, a);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

TonoSatBrillo aHSB(const ColorRGBA& c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const double d = mx - mn;
    double h = 0;
    // A grey has no hue; it keeps 0, and the divisions by d are avoided.
    if (d > 0.000001) {
        if (mx == c.r)
            h = (c.g - c.b) / d;
        else if (mx == c.g)
            h = (c.b - c.r) / d + 2;
        else
            h = (c.r - c.g) / d + 4;
        h /= 6;
        // Negative when red leads and blue exceeds green: (1, 0, 0.5) gives −0.5/6 ≈ −0.083, which
        // wraps to 0.917.
        if (h < 0) h += 1;
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

const QColorSpace& espacioSRGB() {
    static const QColorSpace espacio(QColorSpace::SRgb);
    return espacio;
}

Imagen filtro(std::string_view nombre, const Parametros& p) {
    return crearFiltro(nombre, p);
}

Imagen negro(Tamano t) {
    return color({0, 0, 0, 1}, t);
}

Imagen color(const ColorRGBA& c, Tamano t) {
    return Imagen::color(c).recortada(rect(t));
}

Imagen mezclar(const Imagen& a, const Imagen& b, double t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return filtro("CIDissolveTransition",
                  {{clave::imagen, a}, {clave::destino, b}, {clave::tiempo, t}});
}

Imagen matriz(const Imagen& imagen, double k, double sesgo) {
    return filtro("CIColorMatrix", {{clave::imagen, imagen},
                                    {"inputRVector", Vector(k, 0, 0, 0)},
                                    {"inputGVector", Vector(0, k, 0, 0)},
                                    {"inputBVector", Vector(0, 0, k, 0)},
                                    {"inputBiasVector", Vector(sesgo, sesgo, sesgo, 0)}});
}

Imagen opacidad(const Imagen& imagen, double a) {
    return imagen.multiplicada(a);
}

Imagen zoom(const Imagen& imagen, double e, Tamano cuadro, double dx, double dy) {
    // The frame centre goes to the origin, the scale acts there, and the way back adds dx and dy.
    // Being added after the scale, the shift is in frame pixels whatever e is.
    const Afin t = Afin::traslacion(-cuadro.ancho / 2, -cuadro.alto / 2)
                       .luego(Afin::escala(e, e))
                       .luego(Afin::traslacion(cuadro.ancho / 2 + dx, cuadro.alto / 2 + dy));
    return imagen.transformada(t);
}

Imagen imagenBytes(const std::vector<uint8_t>& bytes, int ancho, int alto) {
    // Counts whole rows by dividing, since ancho · alto · 4 could overflow an int. For 4 × 4
    // pixels, 63 bytes make 15 pixels and 3 rows, which is too few.
    if (ancho <= 0 || alto <= 0 || bytes.size() / 4 / std::size_t(ancho) < std::size_t(alto))
        return {};
    auto b = BufferBGRA::crear(ancho, alto);
    if (!b) return {};
    for (int r = 0; r < alto; ++r) {
        const uint8_t* o = bytes.data() + std::size_t(r) * std::size_t(ancho) * 4;
        uint8_t* d = b->fila(r);
        for (int i = 0; i < ancho; ++i) {
            // Red and blue change places, RGBA to BGRA; green and alpha stay.
            d[4 * i] = o[4 * i + 2];
            d[4 * i + 1] = o[4 * i + 1];
            d[4 * i + 2] = o[4 * i];
            d[4 * i + 3] = o[4 * i + 3];
        }
    }
    return Imagen::desdeBuffer(std::shared_ptr<const BufferBGRA>(std::move(b)));
}

Imagen desdeQImage(const QImage& lienzo) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
                  "ARGB32 pixels are B, G, R, A in memory only on little-endian machines");
    if (lienzo.isNull()) return {};
    auto copia = std::make_shared<const QImage>(
        lienzo.format() == QImage::Format_ARGB32_Premultiplied
            ? lienzo
            : lienzo.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const uchar* datos = copia->constBits();
    const int ancho = copia->width(), alto = copia->height();
    const std::ptrdiff_t paso = copia->bytesPerLine();
    // The pointer and sizes are read out beforehand because copia is moved away here; it goes
    // along with datos as the owner of those pixels.
    return Imagen::desdeMemoria(std::move(copia), datos, ancho, alto, paso, Imagen::Formato::bgra8);
}

} // namespace tarvela::UtilVideo
