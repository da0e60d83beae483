// The deck's effects: three slots in its chain, six instant effects held by hand, the XY
// effect pad, two transition slots for timed transitions, the visual slots and the picture
// effect the audio slots ask for.
//
// Effect objects are made here on the main thread, outside the player's lock, and swapped
// in under it; whatever comes out is released after the lock, never by the render thread.

#include "decks/Deck.h"

#include "fx/CatalogoFX.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvela {

namespace {

bool indiceEn(int i, int n) {
    return i >= 0 && i < n;
}

// 0 … 1; a coordinate that is not a number gives 0.
double unidad(double v) {
    return v >= 0 ? std::min(v, 1.0) : 0.0;
}

} // namespace

void Deck::ponerFx(const SlotsFX& v) {
    const SlotsFX anterior = fx_;
    publicar(fx_, v);
    aplicarFX(anterior);
}

void Deck::ponerSlotFX(int i, const SlotFX& v) {
    if (!indiceEn(i, numFX)) return;
    SlotsFX f = fx_;
    f[size_t(i)] = v;
    ponerFx(f);
}

void Deck::ponerVisuales(const SlotsVisuales& v) {
    publicar(visuales_, v);
}

void Deck::ponerInstantActivo(int i, bool v) {
    instantActivo_[size_t(i)] = v;
    emit cambio();
}

void Deck::aplicarFX(const SlotsFX& anterior) {
    DeckRT& r = *rt_;
    for (size_t i = 0; i < fx_.size(); ++i) {
        const SlotFX& s = fx_[i];
        if (s.nombre != anterior[i].nombre) {
            // Another name always brings a fresh object.
            std::shared_ptr<EfectoAudio> e;
            if (s.nombre) e = CatalogoFX::crear(s.nombre->toStdString());
            instanciasFX_[i] = e;
            std::shared_ptr<EfectoAudio> fuera =
                r.candado.con([&] { return std::exchange(r.fx[i], std::move(e)); });
            fuera.reset();
        }
        if (EfectoAudio* e = instanciasFX_[i].get()) {
            const bool activo = s.activo;
            const auto mezcla = float(s.mezcla);
            const auto parametro = float(s.parametro);
            r.candado.con([&] {
                e->ponerActivo(activo);
                e->ponerMezcla(mezcla);
                e->ponerParametro(parametro);
            });
        }
    }
}

void Deck::instant(int i, bool presionado) {
    if (!indiceEn(i, int(instanciasInstant_.size()))) return;
    if (EfectoAudio* e = instanciasInstant_[size_t(i)].get())
        rt_->candado.con([&] { e->ponerActivo(presionado); });
    ponerInstantActivo(i, presionado);
}

void Deck::padFX(double x, double y, bool presionado) {
    SlotsFX f = fx_;
    SlotFX& s = f[0];
    if (!s.nombre) s.nombre = QStringLiteral("Echo");
    s.activo = presionado;
    s.mezcla = unidad(y);
    s.parametro = unidad(x);
    ponerFx(f);
}

std::optional<EfectoVisual> Deck::efectoAV() const {
    for (const SlotFX& s : fx_) {
        if (!s.nombre || !s.activo || !s.nombre->endsWith(QStringLiteral(" AV"))) continue;
        if (const auto e = desdeValorCrudo<EfectoVisual>(QStringView(*s.nombre))) return e;
    }
    return std::nullopt;
}

// ---- Transition slots ----

bool Deck::ponerEfectoTransicion(int i, std::string_view nombre, double parametro) {
    if (!indiceEn(i, numFXTransicion)) return false;
    std::shared_ptr<EfectoAudio> e = CatalogoFX::crear(nombre);
    if (!e) return false;
    e->ponerMezcla(0);
    e->ponerParametro(float(parametro));
    e->ponerActivo(true);
    DeckRT& r = *rt_;
    std::shared_ptr<EfectoAudio> fuera =
        r.candado.con([&] { return std::exchange(r.fxTransicion[size_t(i)], std::move(e)); });
    fuera.reset();
    return true;
}

void Deck::ajustarEfectoTransicion(int i, double mezcla, bool activo) {
    if (!indiceEn(i, numFXTransicion)) return;
    const auto m = float(mezcla);
    DeckRT& r = *rt_;
    r.candado.con([&] {
        if (EfectoAudio* e = r.fxTransicion[size_t(i)].get()) {
            e->ponerMezcla(m);
            e->ponerActivo(activo);
        }
    });
}

void Deck::apagarEfectosTransicion() {
    DeckRT& r = *rt_;
    r.candado.con([&] {
        for (const auto& e : r.fxTransicion)
            if (e) e->ponerActivo(false);
    });
}

void Deck::vaciarEfectosTransicion() {
    DeckRT& r = *rt_;
    std::array<std::shared_ptr<EfectoAudio>, numFXTransicion> fuera =
        r.candado.con([&] { return std::exchange(r.fxTransicion, {}); });
    for (auto& e : fuera)
        e.reset();
}

std::array<std::weak_ptr<EfectoAudio>, Deck::numFXTransicion> Deck::efectosTransicion() const {
    DeckRT& r = *rt_;
    return r.candado.con([&] {
        std::array<std::weak_ptr<EfectoAudio>, numFXTransicion> w;
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = r.fxTransicion[i];
        return w;
    });
}

void Deck::vaciarEfectosTransicion(
    const std::array<std::weak_ptr<EfectoAudio>, numFXTransicion>& siSiguen) {
    // Held here while the lock is taken, so that a slot is compared with a living object.
    std::array<std::shared_ptr<EfectoAudio>, numFXTransicion> esperados;
    for (size_t i = 0; i < esperados.size(); ++i)
        esperados[i] = siSiguen[i].lock();
    std::array<std::shared_ptr<EfectoAudio>, numFXTransicion> fuera;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        for (size_t i = 0; i < fuera.size(); ++i)
            if (esperados[i] && r.fxTransicion[i] == esperados[i])
                fuera[i] = std::exchange(r.fxTransicion[i], nullptr);
    });
    fuera = {};
    esperados = {};
}

} // namespace tarvela
