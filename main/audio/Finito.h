#pragma once

// Not shared: lives inside the object whose lock guards it.

#include <cmath>

namespace tarvela {

// A number written by other threads into real-time state. Writing NaN or an infinity is
// refused (the value stays as it was), so that no command can carry a non-finite value
// into the render thread's arithmetic. Reads convert to the plain number.
template <typename T> class Finito {
public:
    Finito(T v = 0) : v_(std::isfinite(v) ? v : 0) {}
    Finito& operator=(T v) {
        if (std::isfinite(v)) v_ = v;
        return *this;
    }
    constexpr operator T() const { return v_; }
    constexpr T valor() const { return v_; }

private:
    T v_;
};

} // namespace tarvela
