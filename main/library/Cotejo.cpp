#include "library/Cotejo.h"

#include "library/vistaTexto.h"

#include <QChar>

#include <algorithm>
#include <numeric>
#include <thread>
#include <unordered_map>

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

// Below this many distinct texts one thread computes the keys.
constexpr size_t textosPorHilo = 4096;

} // namespace

std::vector<QCollatorSortKey> Cotejo::claves(const std::vector<QString>& textos) const {
    std::vector<QCollatorSortKey> resultado;
    resultado.reserve(textos.size());
    const size_t hilos = std::clamp<size_t>(textos.size() / textosPorHilo, 1,
                                            std::max(1u, std::thread::hardware_concurrency()));
    if (hilos == 1) {
        for (const QString& t : textos)
            resultado.push_back(colador_.sortKey(t));
        return resultado;
    }
    // A collator is not shared between threads: each part gets its own.
    std::vector<std::vector<QCollatorSortKey>> partes(hilos);
    std::vector<std::thread> trabajadores;
    const size_t porParte = (textos.size() + hilos - 1) / hilos;
    for (size_t h = 0; h < hilos; ++h)
        trabajadores.emplace_back([&, h] {
            const Cotejo propio;
            const size_t fin = std::min(textos.size(), (h + 1) * porParte);
            partes[h].reserve(porParte);
            for (size_t i = h * porParte; i < fin; ++i)
                partes[h].push_back(propio.clave(textos[i]));
        });
    for (std::thread& t : trabajadores)
        t.join();
    for (std::vector<QCollatorSortKey>& parte : partes)
        for (QCollatorSortKey& k : parte)
            resultado.push_back(std::move(k));
    return resultado;
}

void Cotejo::ordenar(std::vector<int>& elementos,
                     const std::function<QString(int)>& textoDe) const {
    // Each distinct text is ranked once; the elements then follow their text's rank.
    // The views look into the texts kept in `textos`, whose characters never move.
    std::unordered_map<std::u16string_view, int> grupos;
    std::vector<QString> textos;
    std::vector<int> grupo(elementos.size());
    for (size_t k = 0; k < elementos.size(); ++k) {
        QString t = textoDe(elementos[k]);
        const auto it = grupos.find(vistaTexto(t));
        if (it != grupos.end()) {
            grupo[k] = it->second;
            continue;
        }
        grupo[k] = static_cast<int>(textos.size());
        textos.push_back(std::move(t));
        grupos.emplace(vistaTexto(textos.back()), grupo[k]);
    }
    const std::vector<QCollatorSortKey> k = claves(textos);
    std::vector<int> orden(textos.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = k[static_cast<size_t>(a)].compare(k[static_cast<size_t>(b)]);
        if (c != 0) return c < 0;
        return QString::compare(textos[static_cast<size_t>(a)], textos[static_cast<size_t>(b)],
                                Qt::CaseSensitive) < 0;
    });
    std::vector<int> rango(textos.size());
    for (size_t r = 0; r < orden.size(); ++r)
        rango[static_cast<size_t>(orden[r])] = static_cast<int>(r);

    // A counting sort by rank: linear, and stable.
    std::vector<int> inicio(textos.size() + 1, 0);
    for (const int g : grupo)
        ++inicio[static_cast<size_t>(rango[static_cast<size_t>(g)]) + 1];
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    std::vector<int> ordenados(elementos.size());
    for (size_t i = 0; i < elementos.size(); ++i)
        ordenados[static_cast<size_t>(
            inicio[static_cast<size_t>(rango[static_cast<size_t>(grupo[i])])]++)] = elementos[i];
    elementos = std::move(ordenados);
}

void Cotejo::ordenar(std::vector<QString>& textos) const {
    std::vector<int> orden(textos.size());
    std::iota(orden.begin(), orden.end(), 0);
    ordenar(orden, [&](int i) { return textos[static_cast<size_t>(i)]; });
    std::vector<QString> ordenados;
    ordenados.reserve(textos.size());
    for (const int i : orden)
        ordenados.push_back(std::move(textos[static_cast<size_t>(i)]));
    textos = std::move(ordenados);
}

namespace {

// Simple case folding of one UTF-16 unit, with a fast path for ASCII. Surrogates are
// compared as they are.
inline char16_t plegarUnidad(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (QChar::isSurrogate(c)) return c;
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
}

} // namespace

QString plegarMayusculas(QStringView texto) {
    QString r(texto.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < texto.size(); ++i)
        d[i] = plegarUnidad(texto.utf16()[i]);
    return r;
}

bool contieneSinMayusculas(QStringView texto, QStringView buscado) {
    const qsizetype n = buscado.size();
    if (n == 0) return true;
    if (texto.size() < n) return false;
    const char16_t* t = texto.utf16();
    const char16_t* b = buscado.utf16();
    const char16_t primera = b[0];
    const qsizetype ultimo = texto.size() - n;
    for (qsizetype i = 0; i <= ultimo; ++i) {
        if (plegarUnidad(t[i]) != primera) continue;
        qsizetype j = 1;
        while (j < n && plegarUnidad(t[i + j]) == b[j])
            ++j;
        if (j == n) return true;
    }
    return false;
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
