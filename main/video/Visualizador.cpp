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
    double desvanecer; // fade opacity per frame; negative: the canvas is cleared instead
    double brillo;     // base glow intensity
};

// By Visualizacion, in declaration order.
constexpr Acabado acabados[] = {
    {0.40, 0.9},  // cube
    {0.55, 0.9},  // halos
    {-1, 0.5},    // levels
    {0.22, 0.9},  // particles
    {0.45, 0.9},  // triangles
    {0.012, 0.35} // painting
};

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

Imagen Visualizador::imagen(Visualizacion tipo, Tamano tamano, const NivelesAudio& niveles,
                            double beat, double tiempo, const ColorRGBA& color) {
    // The canvas, remade when the pixel size changes.
    const int W = lado(tamano.ancho), H = lado(tamano.alto);
    const Rectangulo resultado = UtilVideo::rect(tamano);
    if (!lienzo_.valido() || lienzo_.ancho() != W || lienzo_.alto() != H) {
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
