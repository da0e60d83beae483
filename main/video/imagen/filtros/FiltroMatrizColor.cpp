// CIColorMatrix: a 4 × 4 matrix and a bias on the unpremultiplied colour.
//
// inputImage (required); inputRVector, inputGVector, inputBVector, inputAVector (defaults the
// rows of the identity); inputBiasVector (0, 0, 0, 0). With (r, g, b, a) the unpremultiplied
// pixel (alpha 0 gives 0): r′ = R·(r, g, b, a) + bias.x, g′ and b′ likewise with G and B,
// a′ = A·(r, g, b, a) + bias.w; the output is premultiplied (r′a′, g′a′, b′a′, a′) and not
// clamped. Same extent as the input.
//
// When alpha passes unchanged (A = (0, 0, 0, 1), bias.w = 0) and no colour row reads alpha
// (the gains, offsets, channel masks and hue-like mixes of the video effects), the same
// result is linear in the premultiplied pixel: (r′a, g′a, b′a) = M·(ra, ga, ba) + bias·a,
// which is computed without dividing by alpha, as a linear operation that folds with its
// neighbours (NodoLineal.h). Its float rounding differs from the unpremultiplied route in the
// last bits, so an 8-bit result may differ by 1 where a value lies within about 10⁻⁶ of a
// rounding edge.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoLineal.h"

namespace tarvela {

using namespace img;

namespace {

class NodoMatrizColor : public NodoPixel {
public:
    // filas[k] = row k (r, g, b, a), then the bias.
    NodoMatrizColor(std::shared_ptr<const Nodo> e, const std::array<Vector, 4>& filas,
                    const Vector& sesgo)
        : NodoPixel({e}, e->extension, e->caja) {
        // Columns in the lane order of Px (b, g, r, a): the output vector is
        // Σ over input channels c of c · column(c), plus the bias.
        const int fila[4] = {2, 1, 0, 3}; // lane → matrix row (B row is row 2, …)
        for (int lane = 0; lane < 4; ++lane) {
            const Vector& f = filas[std::size_t(fila[lane])];
            colR_[lane] = float(f[0]);
            colG_[lane] = float(f[1]);
            colB_[lane] = float(f[2]);
            colA_[lane] = float(f[3]);
            sesgo_[lane] = float(sesgo[fila[lane]]);
        }
        bool dentro = true;
        for (int lane = 0; lane < 4; ++lane) {
            const float suma = colR_[lane] + colG_[lane] + colB_[lane] + colA_[lane] + sesgo_[lane];
            dentro = dentro && colR_[lane] >= 0 && colG_[lane] >= 0 && colB_[lane] >= 0 &&
                     colA_[lane] >= 0 && sesgo_[lane] >= 0 && suma <= 1;
        }
        excedeSiempre_ = !dentro;
    }

    // Whether alpha passes unchanged and no colour row reads it; then the columns of the
    // linear form.
    bool lineal(Columnas& m) const {
        if (!(colR_[canalA] == 0 && colG_[canalA] == 0 && colB_[canalA] == 0 &&
              colA_[canalA] == 1 && sesgo_[canalA] == 0 && colA_[canalB] == 0 &&
              colA_[canalG] == 0 && colA_[canalR] == 0))
            return false;
        m[canalR] = colR_;
        m[canalG] = colG_;
        m[canalB] = colB_;
        m[canalA] = sesgo_ + Px{0.0f, 0.0f, 0.0f, 1.0f}; // alpha·(0, 0, 0, 1) + bias·alpha
        return true;
    }
    bool excedeSiempre() const { return excedeSiempre_; }

    void aplicar(int n, const Px* const* e, Px* out) const override {
        const Px* in = e[0];
        const Px colR = colR_, colG = colG_, colB = colB_, colA = colA_, sesgo = sesgo_;

        for (int i = 0; i < n; ++i) {
            const Px p = in[i];
            const float a = p[canalA];
            const float k = a > 0.0f ? 1.0f / a : 0.0f;
            const float r = p[canalR] * k, g = p[canalG] * k, b = p[canalB] * k;
            const float aa = a > 0.0f ? a : 0.0f;
            const Px c = colR * r + colG * g + colB * b + colA * aa + sesgo;
            const float a2 = c[canalA];
            out[i] = c * Px{a2, a2, a2, 1.0f};
        }
    }

    bool excede(std::span<const Evaluador* const> ent) const override {
        return excedeSiempre_ || ent[0]->excede;
    }

private:
    Px colR_{}, colG_{}, colB_{}, colA_{}, sesgo_{};
    bool excedeSiempre_ = false;
};

} // namespace

Imagen filtroMatrizColor(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const std::array<Vector, 4> filas{
        p.vector("inputRVector", {1, 0, 0, 0}), p.vector("inputGVector", {0, 1, 0, 0}),
        p.vector("inputBVector", {0, 0, 1, 0}), p.vector("inputAVector", {0, 0, 0, 1})};
    const Vector sesgo = p.vector("inputBiasVector", {0, 0, 0, 0});
    const NodoMatrizColor matriz(img.nodo(), filas, sesgo);
    if (Columnas m; matriz.lineal(m))
        return Imagen(nodoLineal(img.nodo(), m, matriz.excedeSiempre()));
    return Imagen(std::make_shared<NodoMatrizColor>(img.nodo(), filas, sesgo));
}

} // namespace tarvela
