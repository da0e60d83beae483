#pragma once

// The inside of the image pipeline, for the kernels. Nodes are immutable and shared between
// threads. A render builds one evaluator per node and then calls fila() on any of the pool's
// threads at once, so evaluators are read-only once built; each thread brings its own
// scratch (Hilo).

#include "video/imagen/Caja.h"
#include "video/imagen/Pixel.h"
#include "video/imagen/PoolHilos.h"

#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvela {
class Deformacion;
}

namespace tarvela::img {

// Rows are computed in pieces of at most this many pixels, so that the scratch rows of a
// run of operations stay in the first-level cache.
inline constexpr int anchoTrozo = 256;

// Pixels in memory over a box: 8-bit BGRA or float Px, rows top first (memory row 0 holds
// y = caja.y1 − 1).
struct Raster {
    Caja caja;
    bool flotante = false;
    uint8_t* datos = nullptr;
    std::ptrdiff_t paso = 0;

    uint8_t* bytesFila(int y) const { return datos + std::ptrdiff_t(caja.y1 - 1 - y) * paso; }
    Px* filaFlot(int y) const { return reinterpret_cast<Px*>(bytesFila(y)); }
    // Pixels x0 … x0 + n − 1 of row y, all inside caja.
    void leer(int y, int x0, int n, Px* out) const {
        if (flotante) {
            const Px* f = filaFlot(y) + (x0 - caja.x0);
            std::copy(f, f + n, out);
        } else {
            filaDesde8(bytesFila(y) + 4 * std::ptrdiff_t(x0 - caja.x0), n, out);
        }
    }
    void escribir(int y, int x0, int n, const Px* in) const {
        if (flotante)
            std::copy(in, in + n, filaFlot(y) + (x0 - caja.x0));
        else
            filaA8(in, n, bytesFila(y) + 4 * std::ptrdiff_t(x0 - caja.x0));
    }
    Px pixel(int x, int y) const {
        return flotante ? filaFlot(y)[x - caja.x0]
                        : desde8(bytesFila(y) + 4 * std::ptrdiff_t(x - caja.x0));
    }
};

// One thread's scratch rows for a render: a stack of Px arrays. Blocks are kept from
// render to render, so steady rendering allocates nothing.
class Hilo {
public:
    struct Marca {
        std::size_t bloque, usado;
    };
    explicit Hilo(int indice) : indice(indice) {}
    Hilo(Hilo&&) = default;

    Px* tomar(int n);
    Marca marca() const { return {bloque_, usado_}; }
    void soltar(Marca m) {
        bloque_ = m.bloque;
        usado_ = m.usado;
    }

    const int indice;

private:
    struct Bloque {
        std::unique_ptr<Px[]> px;
        std::size_t capacidad;
    };
    std::vector<Bloque> bloques_;
    std::size_t bloque_ = 0, usado_ = 0;
};

// Gives back a thread's scratch at the end of a scope.
class Ambito {
public:
    explicit Ambito(Hilo& h) : h_(h), m_(h.marca()) {}
    ~Ambito() { h_.soltar(m_); }
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;

private:
    Hilo& h_;
    Hilo::Marca m_;
};

// A node made ready for one render over its region of interest `roi` (the pixels that its
// consumers need and that may differ from transparent).
class Evaluador {
public:
    explicit Evaluador(const Caja& roi) : roi(roi) {}
    virtual ~Evaluador() = default;
    Evaluador(const Evaluador&) = delete;
    Evaluador& operator=(const Evaluador&) = delete;

    // Pixels x0 … x0 + n − 1 of row y, premultiplied; the caller asks only inside roi.
    // Consumers call pedir(), which keeps to that rule.
    virtual void fila(Hilo& h, int y, int x0, int n, Px* out) const = 0;
    // The evaluator's pixels when it already holds them in memory over roi.
    virtual const Raster* raster() const { return nullptr; }
    // Generators can be evaluated at any point of the plane.
    virtual bool puntual() const { return false; }
    virtual Px punto(double x, double y) const {
        (void)x;
        (void)y;
        return Px{};
    }
    // The values at n points along a line, point k at (x + k·dx, y + k·dy): what a transform
    // reads from a point-evaluated image. The default calls punto() for each; an evaluator
    // may step along the line faster, with the same values.
    virtual void linea(int n, double x, double y, double dx, double dy, Px* out) const {
        for (int k = 0; k < n; ++k)
            out[k] = punto(x + k * dx, y + k * dy);
    }
    // A clamp to extent: the evaluator it repeats and the box of pixels it clamps into.
    virtual const Evaluador* sujeta(Caja* borde) const {
        (void)borde;
        return nullptr;
    }

    const Caja roi;
    // Values may leave 0…1, so stored intermediates must be float.
    bool excede = false;
};

// Pixels x0 … x0 + n − 1 of row y of e, transparent outside e.roi.
void pedir(const Evaluador& e, Hilo& h, int y, int x0, int n, Px* out);

class Preparacion;

// One step of an image recipe. `extension` is where the image is defined (transparent
// outside); `caja` holds every pixel that may differ from transparent.
class Nodo {
public:
    virtual ~Nodo() = default;

    // The pixels of each input needed to evaluate `roi` of this node (default: the same box;
    // the caller then keeps each to its input's caja).
    virtual void regiones(Preparacion& p, const Caja& roi, std::span<Caja> porEntrada) const;
    // The evaluator of this node over roi, given its inputs' evaluators (in the order of
    // `entradas`).
    virtual std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                                 std::span<const Evaluador* const> ent) const = 0;

    Rectangulo extension;
    Caja caja;
    std::vector<std::shared_ptr<const Nodo>> entradas;
    // A per-pixel operation: runs fused with its neighbours, row by row.
    bool esPixel = false;
    // Transforms sample this image at the nearest pixel instead of bilinearly.
    bool cercano = false;
    // Every pixel of the extent has alpha exactly 1: nothing under it can show through.
    bool opaco = false;
};

class MapaDeformacion;

// What a render offers its evaluators while they are built: the pool's threads, scratch
// rasters that live until the end of the render, and memoised materialisations. Only
// evaluator constructors and regiones() use it (on the rendering thread), never fila().
class Preparacion {
public:
    Preparacion(PoolHilos& pool, std::vector<Hilo>& hilos) : pool_(pool), hilos_(hilos) {}
    virtual ~Preparacion() = default;

    // Runs f(i, hilo) for i in [0, n) over the pool.
    template <typename F> void paraCada(int n, F&& f) {
        pool_.paraCada(n, [&](int i, int h) { f(i, hilos_[std::size_t(h)]); });
    }
    // Runs f(y, hilo) for every row of c over the pool, in bands of rows.
    template <typename F> void porFilas(const Caja& c, F&& f) {
        const int filas = c.alto();
        if (filas <= 0) return;
        const int bandas = std::min(filas, 16 * pool_.hilos());
        paraCada(bandas, [&](int b, Hilo& h) {
            const int a = c.y0 + int(long(filas) * b / bandas);
            const int z = c.y0 + int(long(filas) * (b + 1) / bandas);
            for (int y = a; y < z; ++y)
                f(y, h);
        });
    }
    int hilos() const { return pool_.hilos(); }

    // Scratch pixels over c for this render (uninitialised).
    virtual Raster nuevoRaster(const Caja& c, bool flotante) = 0;
    // The pixels of e over e.roi in memory: e's own raster when it has one, otherwise
    // computed once per render (float when e.excede).
    virtual const Raster& materializar(const Evaluador& e) = 0;
    // The sample points of a deformation over c, cached between renders while the
    // deformation's parameters stay the same.
    virtual std::shared_ptr<const MapaDeformacion> mapa(const tarvela::Deformacion& d,
                                                        const Caja& c) = 0;

protected:
    PoolHilos& pool_;
    std::vector<Hilo>& hilos_;
};

// An evaluator over pixels already in memory (a raster that outlives the render).
class EvaluadorRaster : public Evaluador {
public:
    EvaluadorRaster(const Caja& roi, const Raster& r, bool excede) : Evaluador(roi), r_(r) {
        this->excede = excede;
    }
    void fila(Hilo&, int y, int x0, int n, Px* out) const override { r_.leer(y, x0, n, out); }
    const Raster* raster() const override { return &r_; }

private:
    Raster r_;
};

} // namespace tarvela::img
