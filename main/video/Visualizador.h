#pragma once

// "dj.video" only: one frame at a time, from one thread; the object has no lock.

#include "video/Lienzo.h"
#include "video/NivelesAudio.h"
#include "video/Visualizacion.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tarvela {

// A video channel's generated visual: each frame is drawn on a canvas kept from frame to
// frame, so a picture leaves trails that fade over the following frames; the canvas then
// gets a glow and lies over a dark radial background tinted with the channel's colour.
// Pseudo-random choices come from UtilVideo::hash of a counter, so a sequence of frames is
// the same on every run.
class Visualizador {
public:
    // A ring of the Halos visual.
    struct Halo {
        double nacimiento; // the frame time it was born at
        double tono;       // hue
        double fuerza;     // 0…1, scales its opacity
    };
    // A spark of the Particles visual, in canvas pixels (y up) and seconds.
    struct Particula {
        double x, y, vx, vy;
        double vida, duracion;
        double tono, tam;
    };
    // What carries over from frame to frame.
    struct Estado {
        std::optional<Visualizacion> ultimoTipo;
        double ultimoTiempo = std::numeric_limits<double>::quiet_NaN();
        double ultimoBeat = std::numeric_limits<double>::quiet_NaN();
        double ultimoGolpe = -10;
        std::array<double, NivelesAudio::bandas> bandas{}; // smoothed band levels, 0…1
        std::array<double, NivelesAudio::bandas> picos{};  // falling peaks, 0…1
        double graves = 0, medios = 0, agudos = 0, total = 0;
        std::vector<Particula> particulas;
        std::vector<Halo> halos;
        double giro = 0;     // accumulated rotation of Cube and Triangles, radians
        int64_t semilla = 1; // counter of the pseudo-random numbers
        int asentados = 0;   // frames in a row drawn with every decay settled
    };

    // Particles alive at most.
    static constexpr std::size_t maxParticulas = 2500;

    Visualizador();

    // One frame of the visual `tipo`, of exactly `tamano` (extent (0, 0, width, height)):
    // `niveles` of this frame, the deck's `beat` position (NaN: none), the frame time
    // `tiempo` in seconds (steadily increasing) and the channel's colour.
    Imagen imagen(Visualizacion tipo, Tamano tamano, const NivelesAudio& niveles, double beat,
                  double tiempo, const ColorRGBA& color);

    // Whether a frame of `tipo` with these levels and beat position would show the picture
    // the last frame showed: the kind moves only with the sound (Halos, Levels; the others
    // move on their own clock too), the last frame drew it, no hit comes, the levels are
    // silent, and the decays (halos, flash, smoothed levels, peaks) have been settled for as
    // many frames as the kind's trails take to fade away.
    bool quieto(Visualizacion tipo, const NivelesAudio& niveles, double beat) const;

    const Estado& estado() const { return e_; }
    // The canvas as the last frame left it (rows top first, y up in the drawing).
    const QImage& lienzo() const { return lienzo_.imagen(); }

private:
    // What every drawing reads of the current frame.
    struct Cuadro {
        int W, H;
        double cx, cy;
        double dt, t;
        bool golpe;
        double flash;
        double h, sat;
    };

    // The next pseudo-random number in [0, 1).
    double r();
    // Whether a frame with these inputs is a beat hit.
    bool golpeCon(const NivelesAudio& niveles, double beat) const;
    // Every smoothed value and the flash have decayed below what the drawing can show.
    bool decaido(double flash) const;
    void dibujarCube(const Cuadro& c);
    void dibujarCubo(const Cuadro& c, double tam, double a1, double a2, double a3, double tono,
                     double u);
    void dibujarHalos(const Cuadro& c);
    void dibujarNiveles(const Cuadro& c);
    void dibujarParticulas(const Cuadro& c);
    void emitir(const Cuadro& c, int n, double factor);
    void dibujarTriangulos(const Cuadro& c);
    void dibujarPintura(const Cuadro& c);

    Lienzo lienzo_;
    Estado e_;
};

} // namespace tarvela
