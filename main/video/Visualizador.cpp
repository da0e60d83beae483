#include "video/Visualizador.h"

#include "video/UtilVideo.h"
#include "video/imagen/filtros/Resplandor.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// A canvas side above this is not made (the frame is black instead of exhausting memory);
// the composer asks for 640 × 360.
constexpr int maxLado = 16384;

struct Acabado {
    double desvanecer;  // fade opacity per frame; negative: the canvas is cleared instead
    double brillo;      // base glow intensity
    bool soloConSonido; // the picture moves only with the levels and hits
};

// By Visualizacion, in declaration order.
constexpr Acabado acabados[] = {
    {0.40, 0.9, false},  // cube
    {0.55, 0.9, true},   // halos
    {-1, 0.5, true},     // levels
    {0.22, 0.9, false},  // particles
    {0.45, 0.9, false},  // triangles
    {0.012, 0.35, false} // painting
};

// A decaying level, peak or flash below this moves nothing the drawing can show: at 640 × 360
// the widest spectrum ring of Halos moves by under 0.01 pixel, and Levels' bars are already at
// their least height.
constexpr double umbralQuieto = 1.0 / 4096;

bool bajo(double v) {
    return v < umbralQuieto; // NaN is not
}

// Frames of fading until anything drawn before is gone: every fade truncates each 8-bit
// component to its kept fraction, so 255 reaches 0 once 255·(1 − a)ⁿ < 1.
int cuadrosRastro(const Acabado& a) {
    if (!(a.desvanecer > 0 && a.desvanecer < 1)) return 1; // cleared every frame
    return int(std::log(255.0) / -std::log(1 - a.desvanecer)) + 1;
}

// A side rounded to whole pixels (halves away from zero), at least 1.
int lado(double v) {
    const double r = std::round(v);
    if (!(r >= 1)) return 1;
    return r > maxLado ? maxLado + 1 : int(r);
}

} // namespace

Visualizador::Visualizador() {
    e_.particulas.reserve(maxParticulas);
}

double Visualizador::r() {
    return UtilVideo::hash(++e_.semilla);
}

bool Visualizador::golpeCon(const NivelesAudio& niveles, double beat) const {
    // A whole beat crossed by playing (not by a jump of two beats or more), or the engine's
    // trigger.
    if (niveles.golpe) return true;
    return std::isfinite(beat) && std::isfinite(e_.ultimoBeat) &&
           std::floor(beat) != std::floor(e_.ultimoBeat) && std::abs(beat - e_.ultimoBeat) < 2;
}

bool Visualizador::decaido(double flash) const {
    return bajo(flash) && std::all_of(e_.bandas.begin(), e_.bandas.end(), bajo) &&
           std::all_of(e_.picos.begin(), e_.picos.end(), bajo) && bajo(e_.graves) &&
           bajo(e_.medios) && bajo(e_.agudos) && bajo(e_.total);
}

bool Visualizador::quieto(Visualizacion tipo, const NivelesAudio& niveles, double beat) const {
    const Acabado& a = acabados[static_cast<std::size_t>(tipo)];
    if (!a.soloConSonido || e_.ultimoTipo != tipo || golpeCon(niveles, beat)) return false;
    // The next frame takes these levels in.
    for (std::size_t i = 0; i < NivelesAudio::bandas; ++i)
        if (!bajo(UtilVideo::limitar(double(niveles.banda(i)), 0, 1))) return false;
    for (const float v : {niveles.graves, niveles.medios, niveles.agudos, niveles.total})
        if (!bajo(v)) return false;
    return e_.asentados >= cuadrosRastro(a);
}

Imagen Visualizador::imagen(Visualizacion tipo, Tamano tamano, const NivelesAudio& niveles,
                            double beat, double tiempo, const ColorRGBA& color) {
    // The canvas, remade when the pixel size changes.
    const int W = lado(tamano.ancho), H = lado(tamano.alto);
    const Rectangulo resultado = UtilVideo::rect(tamano);
    if (!lienzo_.valido() || lienzo_.ancho() != W || lienzo_.alto() != H) {
        // A new canvas holds no trails: what it shows settles again from nothing.
        e_.asentados = 0;
        if (!lienzo_.crear(W <= maxLado && H <= maxLado ? W : 0, H))
            return UtilVideo::negro(tamano);
    }

    // The time step.
    const double dt = std::isfinite(e_.ultimoTiempo)
                          ? UtilVideo::limitar(tiempo - e_.ultimoTiempo, 0, 0.1)
                          : 1.0 / 30;
    e_.ultimoTiempo = tiempo;

    // Beat hit: a whole beat crossed by playing (not by a jump of two beats or more), or
    // the engine's trigger.
    bool golpe = niveles.golpe;
    if (std::isfinite(beat)) {
        if (std::isfinite(e_.ultimoBeat) && std::floor(beat) != std::floor(e_.ultimoBeat))
            golpe = niveles.golpe || std::abs(beat - e_.ultimoBeat) < 2;
        e_.ultimoBeat = beat;
    }
    if (golpe) e_.ultimoGolpe = tiempo;

    // Smoothed bands, peaks and levels.
    const double caida = std::exp(-6 * dt);
    for (std::size_t i = 0; i < NivelesAudio::bandas; ++i) {
        const double v = UtilVideo::limitar(double(niveles.banda(i)), 0, 1);
        e_.bandas[i] = std::max(v, e_.bandas[i] * caida);
        e_.picos[i] = std::max(e_.bandas[i], e_.picos[i] - 0.45 * dt);
    }
    e_.graves = std::max(double(niveles.graves), e_.graves * caida);
    e_.medios = std::max(double(niveles.medios), e_.medios * caida);
    e_.agudos = std::max(double(niveles.agudos), e_.agudos * caida);
    e_.total = std::max(double(niveles.total), e_.total * caida);

    // Flash: 1 in the frame of a hit, decaying (a time running backwards cannot push it
    // above 1).
    const double flash = std::min(1.0, std::exp(-5 * (tiempo - e_.ultimoGolpe)));

    // A new kind starts from an empty canvas.
    if (!e_.ultimoTipo || *e_.ultimoTipo != tipo) {
        lienzo_.limpiar();
        e_.particulas.clear();
        e_.halos.clear();
        e_.ultimoTipo = tipo;
        e_.asentados = 0;
    }

    // The colours all derive from the channel colour's hue and saturation.
    const UtilVideo::TonoSatBrillo hsb = UtilVideo::aHSB(color);
    const Cuadro c{W, H, W / 2.0, H / 2.0, dt, tiempo, golpe, flash, hsb.h, std::max(hsb.s, 0.55)};

    // Draw: every kind but Levels first fades the previous picture.
    const Acabado acabado = acabados[static_cast<std::size_t>(tipo)];
    if (acabado.desvanecer < 0)
        lienzo_.limpiar();
    else
        lienzo_.desvanecer(acabado.desvanecer);
    switch (tipo) {
    case Visualizacion::cube:
        dibujarCube(c);
        break;
    case Visualizacion::halos:
        dibujarHalos(c);
        break;
    case Visualizacion::levels:
        dibujarNiveles(c);
        break;
    case Visualizacion::particles:
        dibujarParticulas(c);
        break;
    case Visualizacion::triangles:
        dibujarTriangulos(c);
        break;
    case Visualizacion::painting:
        dibujarPintura(c);
        break;
    }
    e_.asentados = !golpe && e_.halos.empty() && decaido(flash) ? e_.asentados + 1 : 0;

    // Finish: a dark radial background that glows a little on every hit, and the canvas
    // with a glow over it.
    const Imagen fondo =
        UtilVideo::filtro("CIRadialGradient",
                          {{clave::centro, Vector(W / 2.0, H / 2.0)},
                           {"inputRadius0", 0},
                           {"inputRadius1", 0.75 * std::max(W, H)},
                           {"inputColor0", UtilVideo::ciHSB(c.h, 0.9 * c.sat, 0.16 + 0.1 * flash)},
                           {"inputColor1", UtilVideo::ciHSB(c.h + 0.08, c.sat, 0.015)}})
            .recortada(resultado);
    const Imagen foto = UtilVideo::desdeQImage(lienzo_.imagen());
    if (foto.vacia()) return fondo;
    // CIBloom's glow, its blur taken at half resolution (the glow is a smooth bell some six
    // pixels wide, which the smaller picture holds as well).
    const Imagen brillo =
        resplandor(foto, 0.018 * H, acabado.brillo + 0.4 * flash).recortada(resultado);
    return brillo.sobre(fondo).recortada(resultado);
}

} // namespace tarvela
