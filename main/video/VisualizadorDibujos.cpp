// The six drawings of the visualiser, on its canvas in y-up pixel coordinates. Every
// colour is UtilVideo::hsb of the channel's hue and saturation; blending is source-over.

#include "video/UtilVideo.h"
#include "video/Visualizador.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvela {

namespace {

constexpr double pi = std::numbers::pi;

Pintura hsb(double h, double s, double b, double a) {
    return Pintura::solido(UtilVideo::hsb(h, s, b, a));
}

// A radial gradient from the centre out to radius r with colours at 0, 0.55 and 1; nothing
// is drawn beyond r.
void mancha(Lienzo& l, Punto2 c, double r, const ColorRGBA& c0, const ColorRGBA& c1,
            const ColorRGBA& c2) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(r > 0)) return;
    l.disco(c, r, Pintura::radial(c, r).parada(0, c0).parada(0.55, c1).parada(1, c2));
}

// A triangle with corners at distance r from c, the first at angle a + π/2.
std::array<Punto2, 3> triangulo(Punto2 c, double r, double a) {
    std::array<Punto2, 3> t;
    for (int k = 0; k < 3; ++k) {
        // The corners lie a third of a turn apart; with a = 0 the first points straight up, since
        // y grows upwards.
        const double th = a + pi / 2 + k * 2 * pi / 3;
        t[std::size_t(k)] = {c.x + r * std::cos(th), c.y + r * std::sin(th)};
    }
    return t;
}

} // namespace

// Cube: two wire-frame cubes in perspective and a ring of 32 dots.
void Visualizador::dibujarCube(const Cuadro& c) {
    // The angle is accumulated from a speed, 0.5 rad/s at rest and 2.3 at full flash, so a hit
    // quickens the spin without making the cube jump.
    e_.giro += c.dt * (0.5 + 1.8 * c.flash);
    const double s = 0.17 * c.H * (1 + 0.3 * e_.graves + 0.22 * c.flash);
    const double t = c.t;
    dibujarCubo(c, s, 0.4 * t + e_.giro, 0.31 * t, 0.4 * std::sin(0.2 * t), c.h, 0.006 * c.H);
    // The inner cube has half the size, takes the opposite hue and turns against giro.
    dibujarCubo(c, s / 2, -1.3 * e_.giro, -0.5 * t, 0.15 * t, c.h + 0.5, 0.004 * c.H);

    const double R = 0.36 * c.H;
    for (int i = 0; i < 32; ++i) {
        const double angulo = 2 * pi * i / 32 + 0.2 * t;
        // One dot per band, so at least 32 bands are needed; a full band pushes its dot a quarter
        // of R outwards.
        const double v = e_.bandas[std::size_t(i)];
        lienzo_.disco({c.cx + std::cos(angulo) * (1 + 0.25 * v) * R,
                       c.cy + std::sin(angulo) * (1 + 0.25 * v) * R},
                      (0.004 + 0.012 * v) * c.H, hsb(c.h + i / 64.0, c.sat, 1, 0.5 + 0.5 * v));
    }
}

// Turns each corner by a1 about the vertical axis, a2 about the horizontal one and a3 about the
// line of sight, then projects it. tam is half the edge length and u the unit for line widths and
// corner dots.
void Visualizador::dibujarCubo(const Cuadro& c, double tam, double a1, double a2, double a3,
                               double tono, double u) {
    const double F = 2.2 * c.H;
    std::array<Punto2, 8> punto;
    std::array<double, 8> fondo;
    for (int k = 0; k < 8; ++k) {
        // Bits 0, 1 and 2 of k choose the signs of X, Y and Z: corner 5 is (+, −, +). The edge
        // table relies on this numbering, as each edge joins two corners that differ in a single
        // bit.
        const double X = tam * ((k & 1) ? 1 : -1), Y = tam * ((k & 2) ? 1 : -1),
                     Z = tam * ((k & 4) ? 1 : -1);
        const double x1 = std::cos(a1) * X + std::sin(a1) * Z;
        const double z1 = std::cos(a1) * Z - std::sin(a1) * X;
        const double y1 = std::cos(a2) * Y - std::sin(a2) * z1;
        const double z2 = std::cos(a2) * z1 + std::sin(a2) * Y;
        const double x3 = std::cos(a3) * x1 - std::sin(a3) * y1;
        const double y3 = std::sin(a3) * x1 + std::cos(a3) * y1;
        // Depth 0 keeps its size and a positive z2, farther away, shrinks. A corner's depth cannot
        // exceed √3 · tam, so the divisor stays positive while tam is well below F.
        const double f = F / (F + z2);
        punto[std::size_t(k)] = {c.cx + f * x3, c.cy + f * y3};
        fondo[std::size_t(k)] = z2;
    }
    static constexpr int aristas[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                           {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& [a, b] : aristas) {
        // Nearness of the edge from its mean depth: −tam gives 1, 0 gives 0.5, +tam gives 0. A
        // midpoint can reach √2 · tam, hence the limit. Near edges come out wider, brighter and
        // more opaque.
        const double n = UtilVideo::limitar(
            0.5 - (fondo[std::size_t(a)] + fondo[std::size_t(b)]) / (4 * tam), 0, 1);
        lienzo_.linea(punto[std::size_t(a)], punto[std::size_t(b)], (0.6 + 0.8 * n) * u,
                      hsb(tono + 0.1 * n, 0.85 * c.sat, 0.5 + 0.5 * n, 0.35 + 0.65 * n));
    }
    const Pintura esquina = hsb(tono, 0.25, 1, 1);
    // Drawn after the edges so that the dots cover the line ends.
    for (const Punto2& q : punto)
        lienzo_.disco(q, 1.6 * u, esquina);
}

// Halos: expanding rings born on beats, eight spectrum rings and a core.
void Visualizador::dibujarHalos(const Cuadro& c) {
    const double t = c.t;
    // The ring is added before the drawing loop, so it shows in the frame of its own hit. Its hue
    // strays up to 0.1 either way, and the random number is drawn on hits only.
    if (c.golpe) e_.halos.push_back({t, c.h + 0.2 * r() - 0.1, 0.6 + 0.4 * e_.graves});
    // At 2.5 seconds the opacity below has just reached 0, so removal is not visible. The list
    // must empty out, because imagen counts a frame as settled only without rings.
    std::erase_if(e_.halos, [&](const Halo& h) { return t - h.nacimiento > 2.5; });

    const Punto2 centro{c.cx, c.cy};
    for (const Halo& h : e_.halos) {
        const double edad = t - h.nacimiento;
        lienzo_.anillo(centro, (0.1 + 0.45 * edad) * c.H, (1 - edad / 3) * 0.012 * c.H,
                       hsb(h.tono, 0.7 * c.sat, 1, std::max(0.0, 1 - edad / 2.5) * h.fuerza));
    }
    for (int j = 0; j < 8; ++j) {
        // Each ring follows the loudest of four neighbouring bands; ring 3 takes bands 12 to 15.
        double m = 0;
        for (int k = 4 * j; k < 4 * j + 4; ++k)
            m = std::max(m, e_.bandas[std::size_t(k)]);
        lienzo_.anillo(centro, (0.06 + 0.045 * j) * c.H * (1 + 0.18 * m + 0.06 * c.flash),
                       (0.002 + 0.01 * m) * c.H, hsb(c.h + 0.015 * j, c.sat, 1, 0.25 + 0.75 * m));
    }
    lienzo_.disco(centro, (0.03 + 0.04 * e_.graves + 0.03 * c.flash) * c.H,
                  hsb(c.h, 0.3 * c.sat, 1, 0.9));
}

// Levels: a 32-bar spectrum analyser with reflections and falling peaks (the canvas was
// cleared: no trails).
void Visualizador::dibujarNiveles(const Cuadro& c) {
    const double W = c.W, H = c.H;
    // At W = 640 the margin is 44.8 and each of the 32 slots 17.2 wide, of which 22 % is gap.
    const double m = 0.07 * W, U = W - 2 * m, hueco = U / 32;
    const double separacion = 0.22 * hueco, w = hueco - separacion;
    // A full bar ends at 0.9 H and its peak mark at 0.914 H, still inside the canvas.
    const double y0 = 0.34 * H, Hmax = 0.56 * H, hmin = 0.006 * H;
    for (int i = 0; i < 32; ++i) {
        const double x = m + i * hueco + separacion / 2;
        const double tono = c.h + 0.35 * i / 32;
        // A silent band keeps a sliver of a bar instead of vanishing.
        const double hb = std::max(hmin, e_.bandas[std::size_t(i)] * Hmax);

        // The ramp spans the full possible height, so a low bar shows only its lower colours.
        lienzo_.rectanguloRedondeado(
            x, y0, w, hb, 0.25 * w,
            Pintura::lineal({x, y0}, {x, y0 + Hmax})
                .parada(0, UtilVideo::hsb(tono, c.sat, 0.75, 1))
                .parada(1, UtilVideo::hsb(tono + 0.06, 0.6 * c.sat, 1, 1)));

        // The reflection hangs from just under the base line at 45 % of the bar's height, fading
        // downwards; the longest ends at 0.078 H.
        const double hr = 0.45 * hb, yr = y0 - 0.01 * H;
        lienzo_.rectangulo(x, yr - hr, w, hr,
                           Pintura::lineal({x, yr}, {x, yr - hr})
                               .parada(0, UtilVideo::hsb(tono, c.sat, 0.75, 0.35))
                               .parada(1, UtilVideo::hsb(tono, c.sat, 0.75, 0)));

        // Taking the larger of bar and peak keeps the mark above a bar that was raised to hmin.
        lienzo_.rectangulo(x, y0 + std::max(hb, e_.picos[std::size_t(i)] * Hmax) + 0.008 * H, w,
                           hmin, hsb(tono, 0.2, 1, 0.95));
    }
    lienzo_.rectangulo(m, y0 - hmin, U, std::max(1.0, 0.0025 * H), hsb(c.h, 0.4 * c.sat, 1, 0.5));
}

// Particles: bursts of sparks from the centre on beats, a steady spray, gravity and fading.
void Visualizador::dibujarParticulas(const Cuadro& c) {
    const double k = c.H / 720.0; // sizes and speeds are designed for a 720-pixel-high picture
    // The burst comes before the steady spray, so it has first claim on the room left under
    // maxParticulas. Both precede the update, so new sparks move and show in this same frame.
    if (c.golpe) emitir(c, int(250 * e_.graves) + 180, 0.6 + 0.6 * e_.graves);
    emitir(c, int(20 * e_.total + 4), 0.4 + 0.4 * e_.agudos);

    // Exponential drag gives the same slowing over a second however many frames it is cut into.
    const double q = std::exp(-1.6 * c.dt);
    std::erase_if(e_.particulas, [&](Particula& a) {
        // Tested with the step already added, so a surviving spark has L above 0 when it is drawn.
        if (a.vida + c.dt >= a.duracion) return true;
        a.vx *= q;
        a.vy = a.vy * q - 30 * k * c.dt;
        a.x += a.vx * c.dt;
        a.y += a.vy * c.dt;
        a.vida += c.dt;
        // Opacity falls from 1 towards 0 with age, while size and saturation only fall to half.
        const double L = 1 - a.vida / a.duracion, g = 0.5 + 0.5 * L;
        lienzo_.disco({a.x, a.y}, g * a.tam, hsb(a.tono, c.sat * g, 1, L));
        return false;
    });
}

// Adds up to n sparks at the centre, flying in random directions. The constructor reserved
// maxParticulas places, so stopping at that count also means the vector never reallocates.
void Visualizador::emitir(const Cuadro& c, int n, double factor) {
    const double k = c.H / 720.0;
    for (int i = 0; i < n; ++i) {
        if (e_.particulas.size() >= maxParticulas) break; // the skipped ones draw no numbers
        // Each spark takes five numbers in a fixed order: angle, speed, lifetime, hue, size.
        // Another order or an extra draw would change every later random choice.
        const double angulo = 2 * pi * r();
        const double velocidad = 700 * r() * factor + 120;
        const double d = r(), col = r(), z = r();
        e_.particulas.push_back({c.cx, c.cy, std::cos(angulo) * velocidad * k,
                                 std::sin(angulo) * velocidad * k, 0, 1 + 1.6 * d,
                                 c.h + 0.25 * (col - 0.5), (1.5 + 3.5 * z) * k});
    }
}

// Triangles: twelve nested spinning triangles and sixteen orbiting small ones.
void Visualizador::dibujarTriangulos(const Cuadro& c) {
    // The same accumulator as Cube's; it is not reset when the visual changes.
    e_.giro += c.dt * (0.3 + 1.2 * c.flash);
    const double t = c.t;
    // From the largest to the smallest, so that the inner triangles lie on top.
    for (int i = 11; i >= 0; --i) {
        // Spreads twelve triangles over 32 bands with integer division: i = 1 reads band 2 and i =
        // 11 band 29.
        const double v = e_.bandas[std::size_t(i * 32 / 12)];
        const double radio = (0.05 + 0.04 * i) * c.H * (1 + 0.35 * v + 0.08 * c.flash);
        // Neighbours spin in opposite directions, the outer ones faster: the factor grows from 0.6
        // to 1.92.
        const double a = (i % 2 ? -e_.giro : e_.giro) * (0.6 + 0.12 * i) + 0.1 * t;
        const double tono = c.h + 0.012 * i;
        const auto tri = triangulo({c.cx, c.cy}, radio, a);
        lienzo_.poligono(tri, hsb(tono, c.sat, 0.6, 0.05 + 0.12 * v));
        lienzo_.contorno(tri, (0.002 + 0.007 * v) * c.H, hsb(tono, 0.8 * c.sat, 1, 0.3 + 0.7 * v));
    }
    const double R = 0.42 * c.H;
    for (int i = 0; i < 16; ++i) {
        // The small triangles show the upper half of the bands, 16 to 31.
        const double v = e_.bandas[std::size_t(16 + i)];
        const double angulo = 2 * pi * i / 16 - 0.5 * e_.giro;
        const Punto2 centro{c.cx + std::cos(angulo) * (1 + 0.08 * e_.agudos) * R,
                            c.cy + std::sin(angulo) * (1 + 0.08 * e_.agudos) * R};
        lienzo_.poligono(triangulo(centro, (0.012 + 0.03 * v) * c.H, 3 * angulo + t),
                         hsb(c.h + 0.5 + i / 48.0, c.sat, 1, 0.8));
    }
}

// Painting: soft colour blobs that wander and leave long trails, with splashes on beats.
void Visualizador::dibujarPintura(const Cuadro& c) {
    const double t = c.t, W = c.W, H = c.H;
    // A slow hue drift of at most 0.1 either way, shared by the three blobs.
    const double w = 0.1 * std::sin(0.1 * t);
    const double niveles[3] = {e_.graves, e_.medios, e_.agudos};
    for (int j = 0; j < 3; ++j) {
        const double lv = niveles[j];
        const double tono = c.h + 0.13 * j + w, alfa = 0.25 + 0.4 * lv;
        // Blob centres stay within 12 to 88 % of the width and 14 to 86 % of the height; each j
        // has its own speeds and phases, so the paths differ.
        const double x = (0.5 + 0.38 * std::sin(2.1 * j + (0.23 + 0.07 * j) * t)) * W;
        const double y = (0.5 + 0.36 * std::sin(1.3 * j + (0.31 + 0.05 * j) * t + 0.7)) * H;
        // The outermost colour has alpha 0, which gives the blob its soft edge.
        mancha(lienzo_, {x, y}, (0.025 + 0.11 * lv) * H, UtilVideo::hsb(tono, c.sat, 1, alfa),
               UtilVideo::hsb(tono, c.sat, 0.9, 0.6 * alfa), UtilVideo::hsb(tono, c.sat, 0.8, 0));
    }
    // The splash below uses 24 random numbers, 3 for itself and 3 for each of 7 drops; frames
    // without a hit use none.
    if (!c.golpe) return;
    const double pa = r(), qa = r();
    const double tono = c.h + 0.4 * (r() - 0.5);
    const Punto2 centro{(0.12 + 0.76 * pa) * W, (0.15 + 0.7 * qa) * H};
    const double R = (0.08 + 0.12 * e_.graves) * H;
    const auto color = [&](double b, double a) { return UtilVideo::hsb(tono, c.sat, b, a); };
    mancha(lienzo_, centro, R, color(1, 0.85), color(0.9, 0.51), color(0.8, 0));
    for (int k = 0; k < 7; ++k) {
        const double angulo = 2 * pi * r();
        // Drops land between R and 2R from the splash centre with radii of 0.1 R to 0.35 R, so the
        // nearest ones overlap its rim.
        const double distancia = (1 + r()) * R;
        const double z = r();
        mancha(lienzo_,
               {centro.x + std::cos(angulo) * distancia, centro.y + std::sin(angulo) * distancia},
               (0.1 + 0.25 * z) * R, color(1, 0.9), color(0.9, 0.54), color(0.8, 0));
    }
}

} // namespace tarvela
