#include "library/Cotejo.h"

#include "library/enParalelo.h"
#include "library/localeEspanol.h"

#include <QChar>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tarvela {

using namespace Qt::StringLiterals;

QLocale Cotejo::locale() {
    return localeDe(QLocale::system());
}

QLocale Cotejo::localeDe(const QLocale& usuario) {
    if (usuario.language() == QLocale::C) return localeEspanol();
    return usuario;
}

void Cotejo::Cerrar::operator()(UCollator* c) const {
    ucol_close(c);
}

Cotejo::Cotejo() {
    // The locale as its BCP 47 tag (with the script where it is not the usual one), which
    // is how QCollator names it to ICU.
    const QByteArray nombre = locale().bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode estado = U_ZERO_ERROR;
    colador_.reset(ucol_open(nombre.constData(), &estado));
    if (U_FAILURE(estado)) {
        estado = U_ZERO_ERROR;
        colador_.reset(ucol_open("", &estado)); // the root collation, always there
    }
    // Canonically equivalent texts collate alike; digit runs by value; punctuation and
    // spaces count. Strength stays the locale's own (case is the last difference).
    ucol_setAttribute(colador_.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &estado);
    ucol_setAttribute(colador_.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &estado);
    ucol_setAttribute(colador_.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &estado);
}

Cotejo::~Cotejo() = default;

int Cotejo::comparar(const QString& a, const QString& b) const {
    // By sort keys, as lists are sorted: ICU's direct comparison may differ from its keys
    // for some digit runs that mix scripts.
    std::string claves;
    anadirClave(a, claves);
    const size_t otra = claves.size();
    anadirClave(b, claves);
    const int c = std::strcmp(claves.data(), claves.data() + otra);
    if (c != 0) return c < 0 ? -1 : 1;
    return a.compare(b, Qt::CaseSensitive);
}

void Cotejo::anadirClave(QStringView texto, std::string& claves) const {
    const size_t inicio = claves.size();
    // Most keys fit in four bytes per character and a little more; a longer one is made
    // again at its size.
    size_t hueco = 4 * static_cast<size_t>(texto.size()) + 16;
    for (;;) {
        claves.resize(inicio + hueco);
        const int32_t n = ucol_getSortKey(
            colador_.get(), reinterpret_cast<const UChar*>(texto.utf16()),
            static_cast<int32_t>(texto.size()), reinterpret_cast<uint8_t*>(claves.data() + inicio),
            static_cast<int32_t>(hueco));
        if (static_cast<size_t>(n) <= hueco) {
            claves.resize(inicio + static_cast<size_t>(n)); // the key ends with its zero byte
            return;
        }
        hueco = static_cast<size_t>(n);
    }
}

namespace {

// Below this many texts per thread, fewer threads rank them.
constexpr size_t textosPorHilo = 4096;

// The distinct texts among textos[desde, hasta), each once in order of first appearance,
// and for each text the index of its distinct text. An open-addressing table of indices,
// grown as distinct texts come. When nearly every text is new (titles), looking for
// repeats costs more than it saves: after a sample the rest are taken as they come, and
// the few repeats among them are told apart by the sort.
struct Distintos {
    std::vector<QStringView> textos;
    std::vector<int> grupo;
};

Distintos distinguir(FuncionRef<QStringView(size_t)> textos, size_t desde, size_t hasta) {
    constexpr size_t muestra = 8192;
    Distintos d;
    d.grupo.resize(hasta - desde);
    std::vector<size_t> huellas; // of each distinct text, to grow the table
    size_t capacidad = 4096;
    std::vector<int> tabla(capacidad, -1);
    size_t k = desde;
    for (; k < hasta; ++k) {
        if (k - desde == muestra && d.textos.size() * 10 > muestra * 9) break;
        const QStringView t = textos(k);
        const size_t huella = qHash(t, 0);
        size_t i = huella & (capacidad - 1);
        while (tabla[i] >= 0 && d.textos[static_cast<size_t>(tabla[i])] != t)
            i = (i + 1) & (capacidad - 1);
        if (tabla[i] < 0) {
            tabla[i] = static_cast<int>(d.textos.size());
            d.textos.push_back(t);
            huellas.push_back(huella);
            if (2 * d.textos.size() > capacidad) {
                capacidad *= 2;
                tabla.assign(capacidad, -1);
                for (size_t j = 0; j < huellas.size(); ++j) {
                    size_t m = huellas[j] & (capacidad - 1);
                    while (tabla[m] >= 0)
                        m = (m + 1) & (capacidad - 1);
                    tabla[m] = static_cast<int>(j);
                }
                d.grupo[k - desde] = static_cast<int>(d.textos.size() - 1);
                continue;
            }
        }
        d.grupo[k - desde] = tabla[i];
    }
    for (; k < hasta; ++k) {
        d.grupo[k - desde] = static_cast<int>(d.textos.size());
        d.textos.push_back(textos(k));
    }
    return d;
}

} // namespace

std::vector<int> Cotejo::rangos(size_t n, FuncionRef<QStringView(size_t)> texto) const {
    // Each part of the texts finds its distinct ones, makes their keys and sorts them on a
    // thread of its own (a collator is not shared between threads): the texts, spread
    // over memory, are read by several threads at once. The parts' sorted texts are then
    // merged; a text that several parts hold comes once from each, with equal keys.
    struct Parte {
        size_t desde = 0;
        Distintos distintos;
        std::string claves;
        std::vector<uint32_t> inicioClave; // of each distinct text's key in claves
        std::vector<uint32_t> orden;       // the distinct texts, sorted
        std::vector<int> rango;            // of each distinct text
        size_t siguiente = 0;              // in orden, while merging

        const char* clave(uint32_t i) const { return claves.data() + inicioClave[i]; }
        int comparar(uint32_t i, const Parte& otra, uint32_t j) const {
            const int c = std::strcmp(clave(i), otra.clave(j));
            if (c != 0) return c;
            return distintos.textos[i].compare(otra.distintos.textos[j], Qt::CaseSensitive);
        }
    };
    std::vector<Parte> partes(partesDe(n, textosPorHilo));
    enParalelo(n, textosPorHilo, [&](size_t h, size_t desde, size_t hasta) {
        Parte& p = partes[h];
        p.desde = desde;
        p.distintos = distinguir(texto, desde, hasta);
        const size_t m = p.distintos.textos.size();
        // Room for the keys at once: a growing buffer would be copied as it grows.
        size_t unidades = 0;
        for (const QStringView t : p.distintos.textos)
            unidades += static_cast<size_t>(t.size());
        p.claves.reserve(3 * unidades + 24 * m);
        const Cotejo propio;
        p.inicioClave.reserve(m);
        for (const QStringView t : p.distintos.textos) {
            p.inicioClave.push_back(static_cast<uint32_t>(p.claves.size()));
            propio.anadirClave(t, p.claves);
        }
        p.orden.resize(m);
        std::iota(p.orden.begin(), p.orden.end(), 0u);
        std::sort(p.orden.begin(), p.orden.end(),
                  [&](uint32_t a, uint32_t b) { return p.comparar(a, p, b) < 0; });
        p.rango.resize(m);
    });

    // The merge: each step takes the least of the parts' next texts; the rank goes up
    // whenever that text differs from the one before.
    const Parte* anterior = nullptr;
    uint32_t deAnterior = 0;
    int rango = -1;
    for (;;) {
        Parte* menor = nullptr;
        for (Parte& p : partes)
            if (p.siguiente < p.orden.size() &&
                (!menor ||
                 p.comparar(p.orden[p.siguiente], *menor, menor->orden[menor->siguiente]) < 0))
                menor = &p;
        if (!menor) break;
        const uint32_t i = menor->orden[menor->siguiente++];
        if (!anterior || anterior->comparar(deAnterior, *menor, i) != 0) ++rango;
        menor->rango[i] = rango;
        anterior = menor;
        deAnterior = i;
    }

    std::vector<int> r(n);
    for (const Parte& p : partes)
        for (size_t k = 0; k < p.distintos.grupo.size(); ++k)
            r[p.desde + k] = p.rango[static_cast<size_t>(p.distintos.grupo[k])];
    return r;
}

void Cotejo::ordenar(std::vector<int>& elementos,
                     const std::function<QString(int)>& textoDe) const {
    std::vector<QString> textos;
    textos.reserve(elementos.size());
    for (const int e : elementos)
        textos.push_back(textoDe(e));
    ordenarPorRango(elementos,
                    rangos(textos.size(), [&](size_t i) { return QStringView(textos[i]); }));
}

void Cotejo::ordenar(std::vector<QString>& textos) const {
    std::vector<int> orden(textos.size());
    std::iota(orden.begin(), orden.end(), 0);
    ordenarPorRango(orden, rangos(textos.size(), [&](size_t i) { return QStringView(textos[i]); }));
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
