#pragma once

// Kernels: see Nodo.h for the threads.

#include "video/imagen/Nodo.h"

namespace tarvela::img {

// Base of the generators (gradients, constant colours): an image over the whole plane whose
// pixel value is a function of the point alone. D provides `Px en(float x, float y) const`,
// the premultiplied value at point (x, y); rows evaluate it at pixel centres and transforms
// at their exact sample points. D may also provide `void enFila(int x0, float y, int n,
// Px* out) const`, the values at the pixel centres x0 + ½ … of a row, equal to en()'s, for a
// faster row. A generator that is transparent outside some box says so in `caja`.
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
            if constexpr (requires { g_.enFila(x0, py, n, out); }) {
                g_.enFila(x0, py, n, out);
            } else {
                for (int i = 0; i < n; ++i)
                    out[i] = g_.en(float(x0 + i) + 0.5f, py);
            }
        }
        bool puntual() const override { return true; }
        Px punto(double x, double y) const override { return g_.en(float(x), float(y)); }
        void linea(int n, double x, double y, double dx, double dy, Px* out) const override {
            for (int k = 0; k < n; ++k)
                out[k] = g_.en(float(x + k * dx), float(y + k * dy));
        }

    private:
        const D& g_;
    };
};

} // namespace tarvela::img
