/*
 * Decodes a file to mono floats and compares stretches of two signals through sums of products
 * over their samples. The functions share no state: callers pass whole signals with frame offsets,
 * and may filter both signals alike before searching one in the other.
 */
#include "selftest/programa/AlineacionAudio.h"

#include "plataforma/DecodificadorMedios.h"

#include <algorithm>
#include <cmath>

namespace tarvela::pruebas {

namespace {

bool dentro(const std::vector<float>& x, int64_t n, int largo) {
    return n >= 0 && largo > 0 && n + largo <= int64_t(x.size());
}

} // namespace

std::vector<float> leerMono(const std::filesystem::path& archivo) {
    DecodificadorMedios d(archivo);
    std::vector<float> m;
    std::vector<int16_t> bloque(2 * 8192);
    // Each frame is two interleaved samples; dividing their sum by 65536 both averages them and
    // scales to [-1, 1). A read of 0 frames ends the loop.
    while (const size_t n = d.leerAudio(bloque.data(), 8192))
        for (size_t i = 0; i < n; ++i)
            m.push_back((float(bloque[2 * i]) + float(bloque[2 * i + 1])) / 65536.0f);
    return m;
}

double parecido(const std::vector<float>& x, int64_t n, const std::vector<float>& y, int64_t o,
                int largo) {
    if (!dentro(x, n, largo) || !dentro(y, o, largo)) return 0;
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i < largo; ++i) {
        const double a = x[size_t(n + i)], b = y[size_t(o + i)];
        xy += a * b;
        xx += a * a;
        yy += b * b;
    }
    // A silent stretch has no energy to divide by, so it counts as unlike.
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

Coincidencia buscar(const std::vector<float>& x, int64_t n, const std::vector<float>& y,
                    int64_t desde, int64_t hasta, int largo) {
    // -2 lies below every correlation, so the first offset tried replaces it; it comes back only
    // when the clamped range is empty. Ties keep the earliest offset.
    Coincidencia mejor{desde, -2};
    if (!dentro(x, n, largo)) return {desde, 0};
    desde = std::max<int64_t>(desde, 0);
    // The last offset where a whole stretch fits: 900 for 1000 samples and a `largo` of 100.
    hasta = std::min<int64_t>(hasta, int64_t(y.size()) - largo);
    double xx = 0;
    for (int i = 0; i < largo; ++i)
        xx += double(x[size_t(n + i)]) * x[size_t(n + i)];
    // The energy of y's stretch, slid along with it.
    double yy = 0;
    for (int i = 0; i < largo && desde <= hasta; ++i)
        yy += double(y[size_t(desde + i)]) * y[size_t(desde + i)];
    const float* a = x.data() + n;
    for (int64_t o = desde; o <= hasta; ++o) {
        const float* b = y.data() + o;
        float xy = 0;
        for (int i = 0; i < largo; ++i)
            xy += a[i] * b[i];
        const double p = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        if (p > mejor.parecido) mejor = {o, p};
        // The sample entering at o + largo is added and the one leaving at o dropped; at y's last
        // offset nothing enters, and the check prevents a read past the end.
        if (o + largo < int64_t(y.size()))
            yy += double(y[size_t(o + largo)]) * y[size_t(o + largo)] -
                  double(y[size_t(o)]) * y[size_t(o)];
    }
    return mejor;
}

double ganancia(const std::vector<float>& x, int64_t n, const std::vector<float>& y, int64_t o,
                int largo) {
    if (!dentro(x, n, largo) || !dentro(y, o, largo)) return 0;
    double xy = 0, yy = 0;
    for (int i = 0; i < largo; ++i) {
        xy += double(x[size_t(n + i)]) * y[size_t(o + i)];
        yy += double(y[size_t(o + i)]) * y[size_t(o + i)];
    }
    // If y is x at half volume, xy is xx / 2 and yy is xx / 4, giving 2.
    return yy > 0 ? xy / yy : 0;
}

std::vector<float> agudos(const std::vector<float>& x) {
    std::vector<float> h(x.size(), 0.0f);
    // The first two outputs stay 0 for lack of history. A straight ramp cancels: 3 - 2 * 2 + 1 =
    // 0.
    for (size_t i = 2; i < x.size(); ++i)
        h[i] = x[i] - 2 * x[i - 1] + x[i - 2];
    return h;
}

std::vector<float> suavizar(const std::vector<float>& x, int n) {
    std::vector<float> s(x.size(), 0.0f);
    double suma = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        suma += x[i];
        // The window trails i, and the first n - 1 outputs still divide by n: ones with n = 4
        // start 0.25, 0.5, 0.75.
        if (i >= size_t(n)) suma -= x[i - size_t(n)];
        s[i] = float(suma / n);
    }
    return s;
}

float mayorPaso(const std::vector<float>& x, int64_t desde, int64_t hasta) {
    desde = std::max<int64_t>(desde, 0);
    hasta = std::min<int64_t>(hasta, int64_t(x.size()) - 1);
    float m = 0;
    for (int64_t i = desde; i < hasta; ++i)
        m = std::max(m, std::fabs(x[size_t(i + 1)] - x[size_t(i)]));
    return m;
}

} // namespace tarvela::pruebas
