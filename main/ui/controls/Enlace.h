#pragma once

// Main thread.

#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

namespace tarvela {

// How a control learns that the value behind its binding may have changed: given a
// receiver (whose life ends the connection) and what to run, it connects the model's
// change signal and returns the connection.
using Observador =
    std::function<QMetaObject::Connection(QObject* receptor, std::function<void()> alCambiar)>;

// Follows a signal of a model object; by default the change signal every model has.
template <class M, class Senal> Observador cambiosDe(M* modelo, Senal senal) {
    QPointer<M> m(modelo);
    return [m, senal](QObject* receptor, std::function<void()> alCambiar) {
        if (!m) return QMetaObject::Connection();
        return QObject::connect(m.data(), senal, receptor, std::move(alCambiar));
    };
}
template <class M> Observador cambiosDe(M* modelo) {
    return cambiosDe(modelo, &M::cambio);
}

// A two-way binding of a control to one value that lives elsewhere (a member of a model, a
// preference, an element of a list): how to read it, how to write it, and how to hear
// that it changed. Controls keep no value of their own: they read through the binding
// when they draw and write every change at once.
template <class T> class Enlace {
public:
    using Tipo = T;

    // Reads T{} and writes nothing.
    Enlace() = default;
    // A fixed value (a lit state the caller decides once): reads it, writes nothing.
    template <class U>
    requires(std::is_convertible_v<U, T> && !std::is_invocable_v<U>) Enlace(U&& constante)
        : leer_([v = T(std::forward<U>(constante))] { return v; }) {}
    Enlace(std::function<T()> leer, std::function<void(T)> escribir = {}, Observador observar = {})
        : leer_(std::move(leer)), escribir_(std::move(escribir)), observar_(std::move(observar)) {}

    T leer() const { return leer_ ? leer_() : T{}; }
    void escribir(T v) const {
        if (escribir_) escribir_(std::move(v));
    }
    bool escribible() const { return static_cast<bool>(escribir_); }

    // Runs alCambiar whenever the bound model announces a change, for as long as receptor
    // lives. An invalid connection when nothing can be heard (a fixed or local value).
    QMetaObject::Connection seguir(QObject* receptor, std::function<void()> alCambiar) const {
        return observar_ ? observar_(receptor, std::move(alCambiar)) : QMetaObject::Connection();
    }

    // The same value seen through a mapping: reads mostrar(v), writes guardar(n). The
    // channel gain knob shows dB ÷ 12 and writes knob × 12.
    Enlace mapeado(std::function<T(T)> mostrar, std::function<T(T)> guardar) const {
        Enlace e = *this;
        e.leer_ = [l = leer_, mostrar = std::move(mostrar)] { return mostrar(l ? l() : T{}); };
        if (escribir_)
            e.escribir_ = [w = escribir_, guardar = std::move(guardar)](T n) {
                w(guardar(std::move(n)));
            };
        return e;
    }

private:
    std::function<T()> leer_;
    std::function<void(T)> escribir_;
    Observador observar_;
};

// A binding to a published member of a model: its getter and its ponerX setter, heard
// through the model's cambio(). A model that is gone reads T{} and takes no writes.
//   enlazar(&mezcla, &MezclaPlato::agudos, &MezclaPlato::ponerAgudos)
template <class M, class G, class S> auto enlazar(M* modelo, G getter, S setter) {
    using T = std::decay_t<std::invoke_result_t<G, const M&>>;
    QPointer<M> m(modelo);
    return Enlace<T>([m, getter] { return m ? std::invoke(getter, *m) : T{}; },
                     [m, setter](T v) {
                         if (m) std::invoke(setter, *m, std::move(v));
                     },
                     cambiosDe(modelo));
}

// A value held by the caller itself (transient view state, tests). Not heard: the control
// redraws after its own writes; whoever else writes the variable asks for a redraw.
template <class T> Enlace<T> enlazarLocal(T* variable) {
    return Enlace<T>([variable] { return *variable; },
                     [variable](T v) { *variable = std::move(v); });
}

} // namespace tarvela
