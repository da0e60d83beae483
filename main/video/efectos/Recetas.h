#pragma once

// The video queue ("dj.video"): recipes are built there, one frame at a time, by the slot's
// ProcesadorVisual; they only link image recipes, except the accumulators of Echo AV and
// Reverb AV, which render their feedback picture.
//
// The recipes of the sixteen video effects, one file each. Each has its numbers computed by a
// function of its own (parametros…), so that the mapping from the effect's parameter, the
// beat pulse, the clock and the levels can be checked by itself.

#include "video/imagen/Acumulador.h"
#include "video/imagen/ContextoRender.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Parametros.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarvela::recetas {

// What every recipe gets from the processor.
struct Entorno {
    Imagen fuente;    // the picture cropped to the frame
    Imagen sujetada;  // the same, its edge pixels repeated without end
    Tamano tamano;    // the frame, w × h
    double pulso = 1; // 1 on each beat and hit, decaying
    double p = 0.5;   // the effect's parameter, 0…1
    double beat = 0;  // the beat position, 0 when there is none
    double t = 0;     // the frame time in seconds
    bool golpe = false;
    double graves = 0, medios = 0, agudos = 0;

    double w() const { return tamano.ancho; }
    double h() const { return tamano.alto; }
    Vector centro() const { return {w() / 2, h() / 2}; }
    Rectangulo R() const { return Rectangulo::de(0, 0, w(), h()); }
};

// Effects without memory.

struct ParametrosKaleidoscope {
    int segmentos;
    double zoom, angulo;
};
ParametrosKaleidoscope parametrosKaleidoscope(const Entorno& e);
Imagen kaleidoscope(const Entorno& e);

struct AnilloCircleSplash {
    double radio, ancho, opacidad;
};
struct ParametrosCircleSplash {
    double radio; // of the distortion
    std::array<AnilloCircleSplash, 2> anillos;
};
ParametrosCircleSplash parametrosCircleSplash(const Entorno& e);
Imagen circleSplash(const Entorno& e);

double escalaMosaic(const Entorno& e);
Imagen mosaic(const Entorno& e);

struct ParametrosEdges {
    double intensidad, intensidadBloom;
};
ParametrosEdges parametrosEdges(const Entorno& e);
Imagen edges(const Entorno& e);

struct ParametrosInvert {
    double angulo, ganancia;
};
ParametrosInvert parametrosInvert(const Entorno& e);
Imagen invert(const Entorno& e);

struct ParametrosTiles {
    int n;              // tiles across and up
    double corrimiento; // the grid's shift to the right, in pixels, 0 … one tile
    double zoom;
};
ParametrosTiles parametrosTiles(const Entorno& e);
Imagen tiles(const Entorno& e);

struct ParametrosRGBOffset {
    double dx, dy; // red moved by (dx, dy), blue by (−dx, −dy)
};
ParametrosRGBOffset parametrosRGBOffset(const Entorno& e);
Imagen rgbOffset(const Entorno& e);

struct ParametrosRipples {
    std::array<double, 2> tiempos;
    double ancho, escala;
};
ParametrosRipples parametrosRipples(const Entorno& e);
Imagen ripples(const Entorno& e);

double cantidadRadialBlur(const Entorno& e);
Imagen radialBlur(const Entorno& e);

struct ParametrosStrobeAV {
    double ritmo;    // flashes per beat
    double destello; // S: 1 at a flash, decaying
    double ganancia, sesgo;
};
ParametrosStrobeAV parametrosStrobeAV(const Entorno& e);
Imagen strobeAV(const Entorno& e);

struct ParametrosCrushAV {
    double bloque, niveles;
};
ParametrosCrushAV parametrosCrushAV(const Entorno& e);
Imagen crushAV(const Entorno& e);

struct ParametrosMagnetAV {
    double radio; // of the twirl; the pinch reaches 1.2 times as far
    Vector centro;
    double pellizco, giro;
};
ParametrosMagnetAV parametrosMagnetAV(const Entorno& e);
Imagen magnetAV(const Entorno& e);

// Effects with memory.

using Bandas = std::array<double, 32>;

struct ParametrosGridEQ {
    int n;                      // cells per side
    double borde;               // black border around each copy, pixels
    std::vector<double> celdas; // lit cells per column, 0 … n
};
ParametrosGridEQ parametrosGridEQ(const Entorno& e, const Bandas& bandas);
// The N × N mask: RGBA bytes, rows top first.
std::vector<uint8_t> mascaraGridEQ(const ParametrosGridEQ& g);
Imagen gridEQ(const Entorno& e, const Bandas& bandas);

// A paint blob of Splash: centre, radius and drops in pixels, hue 0…1, time of birth.
struct Mancha {
    struct Gota {
        double dx, dy, r;
    };
    double x, y, radio, tono, nacimiento;
    std::vector<Gota> gotas;
};
inline constexpr std::size_t maxManchas = 6;
inline constexpr double vidaMancha = 1.4; // seconds
// Blob number `numero` (counting from 1) born at time t.
Mancha nuevaMancha(int64_t numero, double p, Tamano tamano, double t);
// On a hit adds a blob (the oldest leaves when there are six), then forgets the blobs that
// are too old or not born yet; `contador` counts every blob ever made.
void actualizarManchas(const Entorno& e, std::vector<Mancha>& manchas, int64_t& contador);
Imagen splash(const Entorno& e, const std::vector<Mancha>& manchas);

struct ParametrosEchoAV {
    double zoom, eco; // the share of the previous echo
};
ParametrosEchoAV parametrosEchoAV(const Entorno& e);
// acc: the effect's accumulator (none: the source is the result).
Imagen echoAV(const Entorno& e, Acumulador* acc, ContextoRender& ctx);

struct ParametrosReverbAV {
    double radio, intensidad, retencion;
};
ParametrosReverbAV parametrosReverbAV(const Entorno& e);
// Reverb AV keeps its pictures at half size: the feedback (acc) over extensionReverbAV,
// holding at first inicioReverbAV (the frame at half size); `brillo`, the glow's blur, kept
// for the frame so that it is computed once, over extensionBrilloReverbAV.
Rectangulo extensionReverbAV(const Entorno& e);
Imagen inicioReverbAV(const Entorno& e);
Rectangulo extensionBrilloReverbAV(const Entorno& e);
Imagen reverbAV(const Entorno& e, Acumulador* acc, Acumulador& brillo, ContextoRender& ctx);

} // namespace tarvela::recetas
