#pragma once

// Any thread.

#include <memory>
#include <type_traits>
#include <utility>

namespace tarvela {

// A callable passed down without being copied or allocated; it lives as long as the call
// that receives it.
template <class> class FuncionRef;
template <class R, class... A> class FuncionRef<R(A...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FuncionRef> &&
             std::is_invocable_r_v<R, F&, A...>)
        FuncionRef(F&& f) // NOLINT: implicit, as a function parameter
        : objeto_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          llamar_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
          }) {}

    R operator()(A... a) const { return llamar_(objeto_, std::forward<A>(a)...); }

private:
    void* objeto_;
    R (*llamar_)(void*, A...);
};

} // namespace tarvela
