#include "video/imagen/Deformacion.h"

#include "video/imagen/Muestreo.h"

namespace tarvela {

using namespace img;

namespace {

class NodoDeformacion : public Nodo {
public:
    NodoDeformacion(std::shared_ptr<const Nodo> e, std::shared_ptr<const Deformacion> d)
        : d_(std::move(d)) {
        extension = d_->extension(e->extension);
        caja = extension.esInfinito() ? Caja::infinita() : cajaQueToca(extension);
        entradas = {std::move(e)};
    }

    void regiones(Preparacion& p, const Caja& roi, std::span<Caja> porEntrada) const override {
        porEntrada[0] = p.mapa(*d_, roi)->necesaria;
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        return std::make_unique<Ev>(roi, *ent[0], p, *d_, entradas[0]->cercano);
    }

private:
    class Ev : public Evaluador {
    public:
        Ev(const Caja& roi, const Evaluador& e, Preparacion& p, const Deformacion& d, bool cercano)
            : Evaluador(roi), cercano_(cercano) {
            excede = e.excede;
            if (roi.vacia()) return;
            mapa_ = p.mapa(d, roi);
            f_ = fuenteDe(p, e);
        }
        void fila(Hilo&, int y, int x0, int n, Px* out) const override {
            const float* q = mapa_->fila(y) + 2 * std::size_t(x0 - roi.x0);
            if (!cercano_) {
                muestrearPuntos(f_, n, q, out);
                return;
            }
            for (int i = 0; i < n; ++i) {
                const float qx = q[2 * i], qy = q[2 * i + 1];
                out[i] = std::isfinite(qx) && std::isfinite(qy) ? img::cercano(f_, qx, qy) : Px{};
            }
        }

    private:
        bool cercano_;
        std::shared_ptr<const MapaDeformacion> mapa_;
        Fuente f_;
    };

    std::shared_ptr<const Deformacion> d_;
};

} // namespace

Imagen deformar(const Imagen& entrada, std::shared_ptr<const Deformacion> d) {
    if (entrada.vacia() || !d) return {};
    return Imagen(std::make_shared<NodoDeformacion>(entrada.nodo(), std::move(d)));
}

} // namespace tarvela
