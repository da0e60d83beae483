#pragma once

// Any thread: functions without side effects (the video queue calls them for every frame).
// The image helpers only build recipes; nothing is computed until the frame is rendered.

#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Parametros.h"
#include "video/imagen/Rectangulo.h"

#include <QColor>
#include <QColorSpace>
#include <QImage>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvela::UtilVideo {

// Arithmetic.

// The rectangle at the origin with that size.
Rectangulo rect(Tamano t);
// x limited to [lo, hi]; a non-finite x (NaN or ±infinity) gives lo.
double limitar(double x, double lo = 0, double hi = 1);
// Smoothstep of x limited to 0…1: t·t·(3 − 2t).
double suave(double x);
// The fractional part x − ⌊x⌋; 0 for a non-finite x.
double fase(double x);
// exp(−k · fase(x)): 1 at every whole x, decaying until the next (a beat pulse).
double pulso(double x, double k = 5);
// A repeatable pseudo-random number in [0, 1) with six decimals: n as an unsigned 64-bit
// integer times 0x9E3779B97F4A7C15, the 64-bit finaliser of MurmurHash3, then the remainder
// of a division by 1,000,000 over 1,000,000.
double hash(int64_t n);

// Colour.

// Hue (wrapping: 1.3 is 0.3, −0.25 is 0.75; a non-finite hue counts as 0), saturation and
// brightness (not clamped) to red, green, blue; alpha passed through.
ColorRGBA hsb(double h, double s, double b, double a = 1);
// The same colour as a filter parameter.
ColorRGBA ciHSB(double h, double s, double b, double a = 1);
// The same colour for drawing with a painter (sRGB values).
QColor cgHSB(double h, double s, double b, double a = 1);
struct TonoSatBrillo {
    double h, s, b;
};
// Hue in [0, 1), saturation and brightness of a colour; alpha ignored.
TonoSatBrillo aHSB(const ColorRGBA& c);
// The one colour space of the video side, made once.
const QColorSpace& espacioSRGB();

// Images.

// The named filter's output, or the empty image (never an error).
Imagen filtro(std::string_view nombre, const Parametros& p);
// Opaque black, or a colour, over the rectangle of the size.
Imagen negro(Tamano t);
Imagen color(const ColorRGBA& c, Tamano t);
// t ≤ 0: a itself; t ≥ 1: b itself; otherwise CIDissolveTransition from a to b.
Imagen mezclar(const Imagen& a, const Imagen& b, double t);
// CIColorMatrix with gain k on red, green and blue and bias `sesgo` added to each; alpha
// untouched.
Imagen matriz(const Imagen& imagen, double k, double sesgo);
// All four premultiplied components times a: the picture faded evenly to opacity a.
Imagen opacidad(const Imagen& imagen, double a);
// Scaled by e about the frame centre, then moved by (dx, dy).
Imagen zoom(const Imagen& imagen, double e, Tamano cuadro, double dx, double dy);
// RGBA bytes, 8 bits a channel, premultiplied, rows of ancho·4 bytes, first row on top, as
// a picture of extent (0, 0, ancho, alto); empty when the bytes are too few.
Imagen imagenBytes(const std::vector<uint8_t>& bytes, int ancho, int alto);
// A painted canvas as a picture of extent (0, 0, width, height): a snapshot, unaffected by
// later painting on the canvas (the QImage's own copy on write).
Imagen desdeQImage(const QImage& lienzo);

} // namespace tarvela::UtilVideo
