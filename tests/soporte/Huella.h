#pragma once

// FNV-1a over the bytes of values: a fingerprint that changes with any bit of them, for
// tests that pin the exact results of a computation.

#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvela::pruebas {

class Huella {
public:
    template <typename T> Huella& operator<<(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (const unsigned char c : b)
            h_ = (h_ ^ c) * 0x100000001b3ULL;
        return *this;
    }
    template <typename T> Huella& operator<<(const std::vector<T>& v) {
        *this << v.size();
        for (const T& x : v)
            *this << x;
        return *this;
    }
    uint64_t valor() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

} // namespace tarvela::pruebas
