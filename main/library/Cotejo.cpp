#include "library/Cotejo.h"

#include "library/enParalelo.h"

#include <QChar>

#include <algorithm>
#include <numeric>
#include <optional>

namespace tarvela {

using namespace Qt::StringLiterals;

QLocale Cotejo::locale() {
    const QLocale l;
    if (l.language() == QLocale::C) return QLocale(u"es_ES"_s);
    return l;
}

Cotejo::Cotejo() : colador_(locale()) {
    colador_.setNumericMode(true);
    // Case is the last difference the collation looks at, after letters and accents.
    colador_.setCaseSensitivity(Qt::CaseSensitive);
}

int Cotejo::comparar(const QString& a, const QString& b) const {
    const int c = colador_.compare(a, b);
    if (c != 0) return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

namespace {

// Below this many distinct texts per thread, fewer threads compute the keys.
constexpr size_t textosPorHilo = 4096;

// The distinct texts, each once in order of first appearance, and for each text the index
// of its distinct text. An open-addressing table of indices: no allocation per text.
struct Distintos {
    std::vector<QStringView> textos;
    std::vector<int> grupo;
};

Distintos distinguir(const std::vector<QStringView>& textos) {
    Distintos d;
    d.grupo.resize(textos.size());
    size_t capacidad = 16;
    while (capacidad < 2 * textos.size())
        capacidad *= 2;
    std::vector<int> tabla(capacidad, -1);
    for (size_t k = 0; k < textos.size(); ++k) {
        const QStringView t = textos[k];
        size_t i = qHash(t, 0) & (capacidad - 1);
        while (tabla[i] >= 0 && d.textos[static_cast<size_t>(tabla[i])] != t)
            i = (i + 1) & (capacidad - 1);
        if (tabla[i] < 0) {
            tabla[i] = static_cast<int>(d.textos.size());
            d.textos.push_back(t);
        }
        d.grupo[k] = tabla[i];
    }
    return d;
}

} // namespace

std::vector<int> Cotejo::rangos(const std::vector<QStringView>& textos) const {
    const Distintos d = distinguir(textos);
    const size_t n = d.textos.size();
    // A key for each distinct text; a collator is not shared between threads, so each part
    // gets its own.
    std::vector<std::optional<QCollatorSortKey>> claves(n);
    enParalelo(n, textosPorHilo, [&](size_t, size_t desde, size_t hasta) {
        const Cotejo propio;
        for (size_t i = desde; i < hasta; ++i)
            claves[i] = propio.clave(QString::fromRawData(d.textos[i].data(), d.textos[i].size()));
    });
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = claves[static_cast<size_t>(a)]->compare(*claves[static_cast<size_t>(b)]);
        if (c != 0) return c < 0;
        return d.textos[static_cast<size_t>(a)].compare(d.textos[static_cast<size_t>(b)],
                                                        Qt::CaseSensitive) < 0;
    });
    std::vector<int> rangoDistinto(n);
    for (size_t r = 0; r < n; ++r)
        rangoDistinto[static_cast<size_t>(orden[r])] = static_cast<int>(r);
    std::vector<int> r(textos.size());
    for (size_t k = 0; k < textos.size(); ++k)
        r[k] = rangoDistinto[static_cast<size_t>(d.grupo[k])];
    return r;
}

void Cotejo::ordenar(std::vector<int>& elementos,
                     const std::function<QString(int)>& textoDe) const {
    std::vector<QString> textos;
    textos.reserve(elementos.size());
    for (const int e : elementos)
        textos.push_back(textoDe(e));
    const std::vector<QStringView> vistas(textos.begin(), textos.end());
    ordenarPorRango(elementos, rangos(vistas));
}

void Cotejo::ordenar(std::vector<QString>& textos) const {
    std::vector<int> orden(textos.size());
    std::iota(orden.begin(), orden.end(), 0);
    const std::vector<QStringView> vistas(textos.begin(), textos.end());
    ordenarPorRango(orden, rangos(vistas));
    std::vector<QString> ordenados;
    ordenados.reserve(textos.size());
    for (const int i : orden)
        ordenados.push_back(std::move(textos[static_cast<size_t>(i)]));
    textos = std::move(ordenados);
}

void ordenarPorRango(std::vector<int>& elementos, const std::vector<int>& rango) {
    const size_t n = elementos.size();
    if (n < 2) return;
    const int maximo = *std::max_element(rango.begin(), rango.end());
    // Few elements among many ranks: a comparison sort; otherwise a counting sort, linear.
    if (n * 16 < static_cast<size_t>(maximo)) {
        std::vector<std::pair<int, int>> pares(n);
        for (size_t k = 0; k < n; ++k)
            pares[k] = {rango[k], elementos[k]};
        std::stable_sort(pares.begin(), pares.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < n; ++k)
            elementos[k] = pares[k].second;
        return;
    }
    std::vector<int> inicio(static_cast<size_t>(maximo) + 2, 0);
    for (const int r : rango)
        ++inicio[static_cast<size_t>(r) + 1];
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    std::vector<int> ordenados(n);
    for (size_t k = 0; k < n; ++k)
        ordenados[static_cast<size_t>(inicio[static_cast<size_t>(rango[k])]++)] = elementos[k];
    elementos = std::move(ordenados);
}

QString recortarEspacios(const QString& texto) {
    const auto esEspacio = [](QChar c) {
        return c == u'\t' || c.category() == QChar::Separator_Space;
    };
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && esEspacio(texto[inicio]))
        ++inicio;
    while (fin > inicio && esEspacio(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

} // namespace tarvela
