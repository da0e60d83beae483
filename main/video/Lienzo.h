#pragma once

// One thread at a time (the video queue); nothing is shared.

#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Pixel.h"

#include <QImage>

#include <array>
#include <span>

namespace tarvela {

// A point of a canvas, in pixels, y up.
struct Punto2 {
    double x = 0, y = 0;
};

// What a shape is filled with: one colour, or a linear or radial ramp of up to three colour
// stops, interpolated on premultiplied values. Beyond its ends a ramp keeps its end colours.
class Pintura {
public:
    // An unpremultiplied colour, each component limited to 0…1.
    static Pintura solido(const ColorRGBA& c);
    // From p0 (position 0) to p1 (position 1).
    static Pintura lineal(Punto2 p0, Punto2 p1);
    // From the centre (position 0) out to the radius (position 1).
    static Pintura radial(Punto2 centro, double radio);
    // A stop at position 0…1; stops are added in rising order, three at most.
    Pintura& parada(double posicion, const ColorRGBA& c);

    bool esSolida() const { return tipo_ == Tipo::solido; }
    img::Px color() const { return stops_[0].c; }
    img::Px en(double x, double y) const;

private:
    enum class Tipo { solido, lineal, radial };
    struct Parada {
        float t;
        img::Px c;
    };
    Tipo tipo_ = Tipo::solido;
    Punto2 p0_, d_;  // linear: start and direction / |direction|²; radial: centre
    double inv_ = 0; // radial: 1 / radius
    std::array<Parada, 3> stops_{};
    int n_ = 0;
};

// A small antialiased rasteriser for the generated visuals and the Grid mask: shapes blended
// source-over onto premultiplied 8-bit BGRA pixels (a QImage in ARGB32_Premultiplied, rows
// top first), in coordinates with the origin at the bottom left and y up. Pixel (i, j)
// covers [i, i + 1] × [j, j + 1]; a shape's coverage of a pixel is estimated from the
// signed distance of the pixel's centre to the shape's edge (exact for axis-aligned
// rectangles), so edges are soft over one pixel, and lines thinner than a pixel and discs
// smaller than one lay down about their area. Single-threaded and deterministic: the same
// calls give the same bytes on any machine.
class Lienzo {
public:
    // A transparent canvas; false (and no canvas) when it cannot be made.
    bool crear(int ancho, int alto);
    bool valido() const { return !imagen_.isNull(); }
    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    // The pixels. A copy of it (a snapshot) is unaffected by later drawing: drawing detaches
    // the storage first when it is shared.
    const QImage& imagen() const { return imagen_; }

    // Every pixel transparent, or one opaque colour.
    void limpiar();
    void llenar(const ColorRGBA& c);
    // Destination-out of opacity a: every component keeps the fraction 1 − a of itself,
    // rounded down, so a picture left alone fades to nothing.
    void desvanecer(double a);

    void disco(Punto2 c, double radio, const Pintura& p);
    // A circle stroked with a line of width `ancho`.
    void anillo(Punto2 c, double radio, double ancho, const Pintura& p);
    // A straight line of width `ancho` with round caps.
    void linea(Punto2 a, Punto2 b, double ancho, const Pintura& p);
    // A convex polygon (either winding); nothing for one without area.
    void poligono(std::span<const Punto2> vertices, const Pintura& p);
    // The outline of a closed polygon, width `ancho`, round joins.
    void contorno(std::span<const Punto2> vertices, double ancho, const Pintura& p);
    // An axis-aligned rectangle (x, y, width, height), with exact area coverage.
    void rectangulo(double x, double y, double w, double h, const Pintura& p);
    // The same with corners rounded by `radio`.
    void rectanguloRedondeado(double x, double y, double w, double h, double radio,
                              const Pintura& p);

private:
    // Blends paint p with coverage cov (0…1) into pixel (i, j), inside the canvas.
    void mezclar(int i, int j, const Pintura& p, float cov);
    // The same with full coverage over pixels i0 … i1 − 1 of row j.
    void mezclarTramo(int j, int i0, int i1, const Pintura& p);
    uint8_t* pixel(int i, int j) { return filas_ + (alto_ - 1 - j) * paso_ + 4 * i; }
    // Rows j0 … j1 − 1 within the canvas.
    void filas(double y0, double y1, int& j0, int& j1) const;
    // Prepares the storage for writing (detaching it from snapshots).
    void escribir();

    QImage imagen_;
    uint8_t* filas_ = nullptr;
    qsizetype paso_ = 0;
    int ancho_ = 0, alto_ = 0;
};

} // namespace tarvela
