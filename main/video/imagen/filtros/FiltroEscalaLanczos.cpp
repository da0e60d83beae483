// CILanczosScaleTransform: a high-quality scaling, meant for reductions.
//
// inputImage (required), inputScale (default 1), inputAspectRatio (default 1): x scales by
// scale·aspectRatio and y by scale. The input's pixels (the box of its finite extent) are
// resampled with libswscale's Lanczos filter (three lobes, widened by 1/scale when reducing,
// edge pixels repeated inside the kernel), each of the four premultiplied components as a
// plane of its own, so colours are never converted; a colour that the filter's ringing
// pushes above its alpha is limited to it. The output covers the scaled box with its
// corners rounded to whole pixels. A scale that is not positive gives the empty image; an
// infinite input, or an output too large for a frame, is scaled by a plain affine transform
// (bilinear).
//
// A picture is scaled once: the result is kept with the node, and the last few results are
// kept between renders by their input's recipe, so a photo filled into the frame on every
// frame costs its scaling only on the first.

#include "video/imagen/Filtros.h"
#include "video/imagen/Muestreo.h"
#include "video/imagen/Nodo.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>

namespace tarvela {

using namespace img;

namespace {

using Resultado = std::shared_ptr<const BufferBGRA>;

// Results kept between renders, by input recipe and scale. An entry whose input is gone can
// never match again and is dropped.
class Memoria {
public:
    static constexpr std::size_t maximo = 4;

    Resultado buscar(const Nodo* entrada, double sx, double sy) {
        std::lock_guard g(m_);
        for (auto it = e_.begin(); it != e_.end();) {
            if (it->nodo.expired()) {
                it = e_.erase(it);
                continue;
            }
            if (it->ptr == entrada && it->sx == sx && it->sy == sy) {
                e_.splice(e_.begin(), e_, it);
                return e_.front().r;
            }
            ++it;
        }
        return nullptr;
    }
    void guardar(const std::shared_ptr<const Nodo>& entrada, double sx, double sy, Resultado r) {
        std::lock_guard g(m_);
        e_.push_front({entrada, entrada.get(), sx, sy, std::move(r)});
        if (e_.size() > maximo) e_.pop_back();
    }

private:
    struct Entrada {
        std::weak_ptr<const Nodo> nodo;
        const Nodo* ptr;
        double sx, sy;
        Resultado r;
    };
    std::mutex m_;
    std::list<Entrada> e_; // most recently used first
};

Memoria& memoria() {
    static Memoria m;
    return m;
}

struct LiberaSws {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

class NodoLanczos : public Nodo {
public:
    NodoLanczos(std::shared_ptr<const Nodo> e, const Caja& origen, const Caja& destino, double sx,
                double sy)
        : origen_(origen), destino_(destino), sx_(sx), sy_(sy) {
        extension = rectanguloDe(destino);
        caja = destino;
        entradas = {std::move(e)};
    }

    void regiones(Preparacion&, const Caja&, std::span<Caja> porEntrada) const override {
        porEntrada[0] = hecho() ? Caja{} : origen_;
    }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const override {
        Resultado r = hecho();
        if (!r && !roi.vacia()) {
            r = escalar(p, *ent[0]);
            if (r) {
                std::lock_guard g(m_);
                r_ = r;
                memoria().guardar(entradas[0], sx_, sy_, r);
            }
        }
        Raster raster;
        if (r) {
            raster.caja = destino_;
            raster.datos = const_cast<uint8_t*>(r->datos());
            raster.paso = r->paso();
        }
        return std::make_unique<EvaluadorRaster>(r ? roi : Caja{}, raster, false);
    }

private:
    Resultado hecho() const {
        std::lock_guard g(m_);
        if (!r_) r_ = memoria().buscar(entradas[0].get(), sx_, sy_);
        return r_;
    }

    // The input's pixels over origen_, scaled into a buffer of destino_'s size.
    Resultado escalar(Preparacion& p, const Evaluador& e) const {
        if (e.roi.interseccion(origen_) != origen_) return nullptr;
        const Raster& r = p.materializar(e);
        if (!r.datos) return nullptr;
        const int sw = origen_.ancho(), sh = origen_.alto();
        const int dw = destino_.ancho(), dh = destino_.alto();
        auto salida = std::shared_ptr<BufferBGRA>(BufferBGRA::crear(dw, dh));
        if (!salida) return nullptr;

        // Four planes, rows top first, as the scaler reads them.
        const std::size_t n = std::size_t(sw) * std::size_t(sh),
                          m = std::size_t(dw) * std::size_t(dh);
        std::vector<uint8_t> planos(4 * n), escalados(4 * m);
        p.porFilas(origen_, [&](int y, Hilo& h) {
            const std::size_t fila = std::size_t(origen_.y1 - 1 - y) * std::size_t(sw);
            uint8_t* d[4] = {&planos[fila], &planos[n + fila], &planos[2 * n + fila],
                             &planos[3 * n + fila]};
            if (r.flotante) {
                Ambito a(h);
                Px* t = h.tomar(sw);
                r.leer(y, origen_.x0, sw, t);
                for (int i = 0; i < sw; ++i) {
                    uint8_t b[4];
                    a8(t[i], b);
                    for (int c = 0; c < 4; ++c)
                        d[c][i] = b[c];
                }
                return;
            }
            const uint8_t* o = r.bytesFila(y) + 4 * std::ptrdiff_t(origen_.x0 - r.caja.x0);
            for (int i = 0; i < sw; ++i)
                for (int c = 0; c < 4; ++c)
                    d[c][i] = o[4 * i + c];
        });
        std::atomic<bool> fallo{false};
        p.paraCada(4, [&](int c, Hilo&) {
            std::unique_ptr<SwsContext, LiberaSws> ctx(
                sws_getContext(sw, sh, AV_PIX_FMT_GRAY8, dw, dh, AV_PIX_FMT_GRAY8,
                               SWS_LANCZOS | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
            if (!ctx) {
                fallo = true;
                return;
            }
            const uint8_t* src[4] = {&planos[std::size_t(c) * n], nullptr, nullptr, nullptr};
            const int srcPaso[4] = {sw, 0, 0, 0};
            uint8_t* dst[4] = {&escalados[std::size_t(c) * m], nullptr, nullptr, nullptr};
            const int dstPaso[4] = {dw, 0, 0, 0};
            if (sws_scale(ctx.get(), src, srcPaso, 0, sh, dst, dstPaso) != dh) fallo = true;
        });
        if (fallo) return nullptr;
        p.porFilas(destino_, [&](int y, Hilo&) {
            const int fila = destino_.y1 - 1 - y;
            const std::size_t k = std::size_t(fila) * std::size_t(dw);
            uint8_t* o = salida->fila(fila);
            for (int i = 0; i < dw; ++i) {
                const uint8_t a = escalados[3 * m + k + std::size_t(i)];
                for (int c = 0; c < 3; ++c)
                    o[4 * i + c] = std::min(escalados[std::size_t(c) * m + k + std::size_t(i)], a);
                o[4 * i + 3] = a;
            }
        });
        return salida;
    }

    Caja origen_, destino_;
    double sx_, sy_;
    mutable std::mutex m_;
    mutable Resultado r_;
};

} // namespace

Imagen filtroEscalaLanczos(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    const double k = p.numero(clave::escala, 1), aspecto = p.numero(clave::relacionAspecto, 1);
    const double sx = k * aspecto, sy = k;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return {};
    const Rectangulo e = img.extension();
    const Caja origen = cajaDe(e).interseccion(img.nodo()->caja);
    const auto redondo = [](double v) { return std::round(v); };
    const double x0 = redondo(origen.x0 * sx), y0 = redondo(origen.y0 * sy);
    const double x1 = std::max(x0 + 1, redondo(origen.x1 * sx));
    const double y1 = std::max(y0 + 1, redondo(origen.y1 * sy));
    constexpr double maximo = 1 << 14;
    if (e.esInfinito() || origen.vacia() || std::abs(x0) > Caja::limite / 2 ||
        std::abs(y0) > Caja::limite / 2 || x1 - x0 > maximo || y1 - y0 > maximo)
        return img.escalada(sx, sy);
    const Caja destino{int(x0), int(y0), int(x1), int(y1)};
    return Imagen(std::make_shared<NodoLanczos>(img.nodo(), origen, destino, sx, sy));
}

} // namespace tarvela
