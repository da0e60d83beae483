#pragma once

// Kernels: see Nodo.h for the threads.

#include "video/imagen/Nodo.h"

namespace tarvela::img {

// Base of the generators (gradients, constant colours): an image over the whole plane whose
// pixel value is a function of the point alone. D provides `Px en(float x, float y) const`,
// the premultiplied value at point (x, y); rows evaluate it at pixel centres and transforms
// at their exact sample points.
template <typename D> class Generador : public Nodo {
public:
    Generador() {
        extension = Rectangulo::infinito();
        caja = Caja::infinita();
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion&, const Caja& roi,
                                         std::span<const Evaluador* const>) const override {
        return std::make_unique<Ev>(roi, static_cast<const D&>(*this), excedeGenerador);
    }

protected:
    // Whether some value leaves 0…1.
    bool excedeGenerador = false;

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const D& g, bool ex) : Evaluador(roi), g_(g) { excede = ex; }
        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            const float py = float(y) + 0.5f;
            for (int i = 0; i < n; ++i)
                out[i] = g_.en(float(x0 + i) + 0.5f, py);
        }
        bool puntual() const override { return true; }
        Px punto(double x, double y) const override { return g_.en(float(x), float(y)); }

    private:
        const D& g_;
    };
};

} // namespace tarvela::img
