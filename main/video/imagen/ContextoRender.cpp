/*
 * Turns a graph of image nodes into pixels. A render orders the nodes inputs first, walks back
 * from the output to find the box needed of each, builds their evaluators from the sources up, and
 * then computes the output rows on the thread pool. Along the way nodes can ask the preparation
 * for rasters, stored results of other evaluators and deformation maps. Rasters live in scratch
 * memory for one render, while maps are cached across renders. One mutex covers rendering, the
 * options and the map cache.
 */
#include "video/imagen/ContextoRender.h"

#include "video/imagen/Deformacion.h"
#include "video/imagen/MemoriaRender.h"
#include "video/imagen/Nodo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarvela {

using namespace img;

namespace {

// A raster larger than this is not made (a recipe that would need one renders transparent
// there instead of exhausting memory): 256 MB, a float picture of 4096 × 4096.
constexpr long maxBytesRaster = long(1) << 28;
// Deformation maps kept between renders.
constexpr std::size_t maxMapas = 4;
// Scratch made ready for a frame size: five float pictures of it, the most a render with
// the costliest effect (Edges: its edges, the glow's blur and their margins) asks for.
constexpr std::size_t scratchPorPixel = 5 * 16;
// Feedback pictures of the frame's size made ready: two Echo AV trails at once (two blocks
// each). Reverb AV's are a quarter of the frame, small enough to map when it starts.
constexpr int imagenesPreparadas = 4;

// Shared ownership keeps a map alive for whoever was handed it, even after the cache drops it.
struct EntradaMapa {
    std::string clave;
    std::shared_ptr<const MapaDeformacion> mapa;
};

} // namespace

struct ContextoRender::Impl {
    explicit Impl(int n) : pool(n) {
        for (int h = 0; h < pool.hilos(); ++h)
            hilos.emplace_back(h);
    }

    PoolHilos pool;
    // One entry per pool thread, so row functions take their scratch without locking.
    std::vector<Hilo> hilos;
    std::mutex turno;
    MemoriaRender memoria;
    std::list<EntradaMapa> mapas; // most recently used first
    int mapasCalculados = 0;
    Opciones opciones;

    // datos is the start of the top row, and paso counts bytes for float output too.
    struct Destino {
        uint8_t* datos;
        std::ptrdiff_t paso;
        bool flotante;
    };
    void render(const Imagen& imagen, const Caja& region, const Destino& d);
};

namespace {

// Made anew for each render: materiales_ is keyed by evaluator address, which identifies an
// evaluator only while that render's evaluators exist.
class PreparacionRender : public Preparacion {
public:
    explicit PreparacionRender(ContextoRender::Impl& c) : Preparacion(c.pool, c.hilos), c_(c) {}

    // An empty box, one above the size limit or a failed allocation gives a raster with null
    // datos, which the caller has to check.
    Raster nuevoRaster(const Caja& caja, bool flotante) override {
        Raster r;
        if (caja.vacia() || long(caja.ancho()) * caja.alto() * (flotante ? 16 : 4) > maxBytesRaster)
            return r;
        // Rows are padded to 64 bytes: 17 pixels take 68 bytes as 8 bits, so 128, and 272 as
        // floats, so 320.
        const std::ptrdiff_t paso =
            (std::ptrdiff_t(caja.ancho()) * (flotante ? 16 : 4) + 63) / 64 * 64;
        r.datos = c_.memoria.tomar(std::size_t(paso) * std::size_t(caja.alto()));
        if (!r.datos) return r;
        r.caja = caja;
        r.flotante = flotante;
        r.paso = paso;
        return r;
    }

    // Computes an evaluator's region once and returns the same raster from then on, so several
    // readers share the work. A raster that could not be made is stored too, and not tried again.
    // The returned reference survives later insertions, because unordered_map does not move its
    // elements.
    const Raster& materializar(const Evaluador& e) override {
        if (const Raster* r = e.raster()) return *r;
        auto it = materiales_.find(&e);
        if (it != materiales_.end()) return it->second;
        Raster r = nuevoRaster(e.roi, e.excede);
        if (r.datos) {
            const int w = r.caja.ancho();
            porFilas(r.caja, [&](int y, Hilo& h) {
                Ambito a(h);
                Px* t = r.flotante ? nullptr : h.tomar(std::min(w, anchoTrozo));
                // Going in pieces of at most anchoTrozo pixels keeps the scratch small however
                // wide the row is.
                for (int x = r.caja.x0; x < r.caja.x1; x += anchoTrozo) {
                    const int n = std::min(anchoTrozo, r.caja.x1 - x);
                    if (r.flotante) {
                        e.fila(h, y, x, n, r.filaFlot(y) + (x - r.caja.x0));
                    } else {
                        e.fila(h, y, x, n, t);
                        filaA8(t, n, r.bytesFila(y) + 4 * (x - r.caja.x0));
                    }
                }
            });
        }
        return materiales_.emplace(&e, r).first->second;
    }

    std::shared_ptr<const MapaDeformacion> mapa(const Deformacion& d, const Caja& caja) override {
        std::string clave = d.clave();
        // The box is part of the key because the points are stored relative to it; the same
        // deformation over another box is another map.
        clave += '@' + std::to_string(caja.x0) + ',' + std::to_string(caja.y0) + ',' +
                 std::to_string(caja.x1) + ',' + std::to_string(caja.y1);
        for (auto it = c_.mapas.begin(); it != c_.mapas.end(); ++it)
            if (it->clave == clave) {
                // Moves the hit to the front without copying, which keeps the least recently used
                // entry at the back for eviction.
                c_.mapas.splice(c_.mapas.begin(), c_.mapas, it);
                return c_.mapas.front().mapa;
            }
        auto m = std::make_shared<MapaDeformacion>();
        m->caja = caja;
        const int w = caja.ancho();
        m->puntos.resize(2 * std::size_t(w) * std::size_t(caja.alto()));
        // Each row writes only its own box, so the threads need no lock; the boxes are joined
        // afterwards on the calling thread.
        std::vector<Caja> necesarias(std::size_t(std::max(1, caja.alto())));
        porFilas(caja, [&](int y, Hilo&) {
            float* q = m->puntos.data() + 2 * std::size_t(y - caja.y0) * std::size_t(w);
            d.mapearFila(y, caja.x0, w, q);
            double mnx = 1e300, mny = 1e300, mxx = -1e300, mxy = -1e300;
            for (int i = 0; i < w; ++i) {
                // Points that are not finite ask for no source pixels. A row with none that is
                // finite keeps its empty box, which the union ignores.
                if (std::isfinite(q[2 * i]) && std::isfinite(q[2 * i + 1])) {
                    mnx = std::min(mnx, double(q[2 * i]));
                    mxx = std::max(mxx, double(q[2 * i]));
                    mny = std::min(mny, double(q[2 * i + 1]));
                    mxy = std::max(mxy, double(q[2 * i + 1]));
                }
            }
            // Leaves room for the two pixels around each point: x from 10.2 to 14.8 gives the box
            // 9 to 16, whose outer centres 9.5 and 15.5 enclose both ends.
            if (mnx <= mxx)
                necesarias[std::size_t(y - caja.y0)] = {suelo(mnx - 0.5), suelo(mny - 0.5),
                                                        suelo(mxx - 0.5) + 2, suelo(mxy - 0.5) + 2};
        });
        for (const Caja& n : necesarias)
            m->necesaria = m->necesaria.unida(n);
        ++c_.mapasCalculados;
        c_.mapas.push_front({std::move(clave), m});
        if (c_.mapas.size() > maxMapas) c_.mapas.pop_back();
        return m;
    }

private:
    ContextoRender::Impl& c_;
    std::unordered_map<const Evaluador*, Raster> materiales_;
};

// Row y, pixels x0 … x0 + n − 1, of an 8-bit raster that holds `valida`: transparent
// elsewhere.
void copiarBytes(const Raster& r, const Caja& valida, int y, int x0, int n, uint8_t* destino) {
    const int a = std::max(x0, valida.x0), z = std::min(x0 + n, valida.x1);
    if (y < valida.y0 || y >= valida.y1 || a >= z) {
        std::memset(destino, 0, std::size_t(n) * 4);
        return;
    }
    // With x0 = 0, n = 10 and valid pixels 2 to 6, this clears two pixels, copies four and clears
    // four. The valid box has to lie inside the raster's own, since the source offset counts from
    // r.caja.x0.
    std::memset(destino, 0, std::size_t(a - x0) * 4);
    std::memcpy(destino + 4 * (a - x0), r.bytesFila(y) + 4 * std::ptrdiff_t(a - r.caja.x0),
                std::size_t(z - a) * 4);
    std::memset(destino + 4 * (z - x0), 0, std::size_t(x0 + n - z) * 4);
}

// The nodes reachable from the root, every node after all of its inputs.
std::vector<const Nodo*> ordenTopologico(const Nodo* raiz) {
    std::vector<const Nodo*> orden;
    std::unordered_map<const Nodo*, bool> visto;
    // Each entry holds a node and the index of its next input; an explicit stack keeps a long
    // chain of effects from using up the call stack.
    std::vector<std::pair<const Nodo*, std::size_t>> pila{{raiz, 0}};
    visto[raiz] = true;
    while (!pila.empty()) {
        auto& [n, k] = pila.back();
        if (k < n->entradas.size()) {
            // k advances before the push, because push_back may move the entries that n and k
            // refer to.
            const Nodo* e = n->entradas[k++].get();
            if (!visto[e]) {
                visto[e] = true;
                pila.push_back({e, 0});
            }
        } else {
            // All inputs are listed by now. The root therefore comes last, and render() counts on
            // that when it uses back().
            orden.push_back(n);
            pila.pop_back();
        }
    }
    return orden;
}

} // namespace

void ContextoRender::Impl::render(const Imagen& imagen, const Caja& region, const Destino& d) {
    if (region.vacia()) return;
    std::lock_guard g(turno);
    const int w = region.ancho();
    {
        PreparacionRender prep(*this);
        std::vector<std::unique_ptr<Evaluador>> propios;
        const Evaluador* raiz = nullptr;
        if (const Nodo* nodoRaiz = imagen.nodo().get()) {
            const std::vector<const Nodo*> orden = ordenTopologico(nodoRaiz);
            std::unordered_map<const Nodo*, std::size_t> indice;
            for (std::size_t i = 0; i < orden.size(); ++i)
                indice[orden[i]] = i;

            // Regions of interest, from the output back to the sources.
            std::vector<Caja> roi(orden.size());
            // Nothing is needed outside the root's own box.
            roi.back() = region.interseccion(nodoRaiz->caja);
            std::vector<Caja> porEntrada;
            // Going backwards, every reader of a node has added its needs before the node passes
            // its own on. Two readers needing columns 0 to 10 and 20 to 30 leave it with 0 to 30.
            for (std::size_t i = orden.size(); i-- > 0;) {
                const Nodo* n = orden[i];
                if (roi[i].vacia() || n->entradas.empty()) continue;
                // Reset for each node, so an input that regiones() leaves alone adds nothing.
                porEntrada.assign(n->entradas.size(), Caja{});
                n->regiones(prep, roi[i], porEntrada);
                for (std::size_t k = 0; k < n->entradas.size(); ++k) {
                    const Nodo* e = n->entradas[k].get();
                    Caja& r = roi[indice[e]];
                    r = r.unida(porEntrada[k].interseccion(e->caja));
                }
            }

            // Evaluators, sources first.
            std::vector<const Evaluador*> evs(orden.size(), nullptr);
            std::vector<const Evaluador*> ent;
            for (std::size_t i = 0; i < orden.size(); ++i) {
                const Nodo* n = orden[i];
                ent.clear();
                for (const auto& e : n->entradas)
                    ent.push_back(evs[indice[e.get()]]);
                // Evaluators refer to their inputs by plain pointer, so propios must keep them all
                // until the rows are done. Nodes with an empty region get one too, which keeps evs
                // in step with orden.
                propios.push_back(n->evaluador(prep, roi[i], ent));
                if (opciones.sinFusion && n->esPixel && !roi[i].vacia()) {
                    Evaluador& e = *propios.back();
                    // Forces float storage, since 8 bits would round and clip the values and the
                    // comparison with fused rendering would fail. Later nodes then read the raster
                    // instead of the evaluator.
                    e.excede = true;
                    const Raster& r = prep.materializar(e);
                    propios.push_back(std::make_unique<EvaluadorRaster>(roi[i], r, true));
                }
                evs[i] = propios.back().get();
            }
            raiz = evs.back();
        }

        // Pixels already in memory as 8 bits are copied as they are.
        const Raster* bytes = raiz && raiz->raster() && !raiz->raster()->flotante && !d.flotante
                                  ? raiz->raster()
                                  : nullptr;
        prep.porFilas(region, [&](int y, Hilo& h) {
            // y grows upwards but rows are stored top first: for a region from 0 to 4, y = 3 goes
            // to row 0.
            uint8_t* fila = d.datos + std::ptrdiff_t(region.y1 - 1 - y) * d.paso;
            if (bytes) {
                copiarBytes(*bytes, raiz->roi, y, region.x0, w, fila);
                return;
            }
            Ambito a(h);
            Px* t = h.tomar(std::min(w, anchoTrozo));
            for (int x = region.x0; x < region.x1; x += anchoTrozo) {
                const int n = std::min(anchoTrozo, region.x1 - x);
                uint8_t* destino = fila + std::ptrdiff_t(x - region.x0) * (d.flotante ? 16 : 4);
                // Floats aligned as pixels are computed where they go.
                const bool directo =
                    d.flotante && reinterpret_cast<std::uintptr_t>(destino) % alignof(Px) == 0;
                Px* o = directo ? reinterpret_cast<Px*>(destino) : t;
                // An image without a node still overwrites the whole region, so no old pixels stay
                // in the output.
                if (raiz)
                    pedir(*raiz, h, y, x, n, o);
                else
                    std::fill(o, o + n, Px{});
                if (directo) continue;
                if (d.flotante)
                    std::memcpy(destino, t, std::size_t(n) * sizeof(Px));
                else
                    filaA8(t, n, destino);
            }
        });
        propios.clear();
    }
    // Runs after the block has destroyed the evaluators and the preparation, whose rasters point
    // into this scratch.
    memoria.terminar();
}

ContextoRender::ContextoRender(int hilos) : impl_(std::make_unique<Impl>(hilos)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ContextoRender::~ContextoRender() = default;

int ContextoRender::hilos() const {
    return impl_->pool.hilos();
}

void ContextoRender::ponerOpciones(Opciones o) {
    // Waits for a render in progress, so the options never change halfway through one.
    std::lock_guard g(impl_->turno);
    impl_->opciones = o;
}

void ContextoRender::renderizar(const Imagen& imagen, const Rectangulo& limites,
                                BufferBGRA& destino) {
    const Caja c = cajaDe(limites);
    // Only the corner comes from limites; the size is the buffer's, so every pixel of it is
    // written.
    const Caja region{c.x0, c.y0, c.x0 + destino.ancho(), c.y0 + destino.alto()};
    impl_->render(imagen, region, {destino.datos(), destino.paso(), false});
}

void ContextoRender::renderizar(const Imagen& imagen, const Rectangulo& limites, uint8_t* datos,
                                std::ptrdiff_t paso) {
    impl_->render(imagen, cajaDe(limites), {datos, paso, false});
}

void ContextoRender::renderizarFlotante(const Imagen& imagen, const Rectangulo& limites,
                                        float* datos, std::ptrdiff_t paso) {
    impl_->render(imagen, cajaDe(limites), {reinterpret_cast<uint8_t*>(datos), paso, true});
}

Imagen ContextoRender::fijar(const Imagen& imagen, const Rectangulo& limites) {
    const Caja c = cajaDe(limites);
    // An unbounded box is refused here too: its sides are clamped to 2^29, and 2^29 × 2^29 × 16 =
    // 2^62 still fits a 64-bit long.
    if (c.vacia() || long(c.ancho()) * c.alto() * 16 > maxBytesRaster) return {};
    const std::ptrdiff_t paso = std::ptrdiff_t(c.ancho()) * 16;
    // Allocated as Px, so the memory has the alignment that lets the render write straight into
    // it. The image returned shares ownership.
    auto memoria = std::make_shared<Px[]>(std::size_t(c.ancho()) * std::size_t(c.alto()));
    renderizarFlotante(imagen, limites, reinterpret_cast<float*>(memoria.get()), paso);
    return Imagen::desdeMemoria(memoria, memoria.get(), c.ancho(), c.alto(), paso,
                                Imagen::Formato::flotante, c.x0, c.y0);
}

void ContextoRender::preparar(int ancho, int alto) {
    // Negative sides become 0 first, as the conversion to size_t would turn them into huge
    // numbers.
    const std::size_t pixeles = std::size_t(std::max(0, ancho)) * std::size_t(std::max(0, alto));
    std::lock_guard g(impl_->turno);
    // The scratch is given in bytes and the pictures in floats: 1920 × 1080 asks for 165,888,000
    // bytes and four pictures of 8,294,400 floats.
    impl_->memoria.preparar(scratchPorPixel * pixeles, 4 * pixeles, imagenesPreparadas);
}

void ContextoRender::esperarPreparacion() {
    // Neither this nor the next two methods take turno, so they do not queue behind a render for
    // it.
    impl_->memoria.esperarPreparacion();
}

std::size_t ContextoRender::memoriaRetenida() const {
    return impl_->memoria.retenida();
}

std::shared_ptr<float[]> ContextoRender::memoriaImagen(std::size_t floats) {
    return impl_->memoria.imagen(floats);
}

int ContextoRender::mapasCalculados() const {
    // Renders change the count while holding turno, so it is read under the same lock.
    std::lock_guard g(impl_->turno);
    return impl_->mapasCalculados;
}

} // namespace tarvela
