#include "library/IndiceBusqueda.h"

#include "library/enParalelo.h"

#include <algorithm>

namespace tarvela {

namespace {

constexpr size_t campos = 4;
// Below this many tracks per thread, fewer threads make the texts.
constexpr size_t pistasPorHilo = 8192;

void anadirUnidad(std::u16string& d, char32_t u) {
    if (QChar::requiresSurrogates(u)) {
        d += QChar::highSurrogate(u);
        d += QChar::lowSurrogate(u);
    } else {
        d += static_cast<char16_t>(u);
    }
}

// Appends the text in the form the search compares.
void anadirForma(QStringView texto, std::u16string& d) {
    // Below U+0300 a text is already in NFC: nothing composes with those characters.
    QString normal;
    if (std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() >= 0x300; })) {
        normal = texto.toString().normalized(QString::NormalizationForm_C);
        texto = normal;
    }
    const qsizetype n = texto.size();
    const char16_t* t = texto.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (c < 0x80) {
            d += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(t[i + 1])) {
            anadirUnidad(d, QChar::toCaseFolded(QChar::surrogateToUcs4(c, t[i + 1])));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            d += c; // a surrogate without its pair is compared as it is
        } else {
            anadirUnidad(d, QChar::toCaseFolded(static_cast<char32_t>(c)));
        }
    }
}

QStringView campo(const Pista& p, size_t k) {
    switch (k) {
    case 0:
        return p.titulo;
    case 1:
        return p.artista;
    case 2:
        return p.album ? QStringView(*p.album) : QStringView();
    default:
        return p.genero ? QStringView(*p.genero) : QStringView();
    }
}

} // namespace

QString formaDeBusqueda(QStringView texto) {
    std::u16string d;
    anadirForma(texto, d);
    return QString(reinterpret_cast<const QChar*>(d.data()), static_cast<qsizetype>(d.size()));
}

void IndiceBusqueda::hacer(const std::vector<Pista>& pistas) {
    const size_t n = pistas.size();
    struct Parte {
        std::u16string textos;
        std::vector<uint32_t> inicios;
    };
    std::vector<Parte> partes(partesDe(n, pistasPorHilo));
    enParalelo(n, pistasPorHilo, [&](size_t parte, size_t desde, size_t hasta) {
        Parte& p = partes[parte];
        p.inicios.reserve((hasta - desde) * campos);
        for (size_t i = desde; i < hasta; ++i)
            for (size_t k = 0; k < campos; ++k) {
                p.inicios.push_back(static_cast<uint32_t>(p.textos.size()));
                anadirForma(campo(pistas[i], k), p.textos);
            }
    });
    textos_.clear();
    inicios_.clear();
    inicios_.reserve(n * campos + 1);
    for (Parte& p : partes) {
        const auto base = static_cast<uint32_t>(textos_.size());
        for (const uint32_t inicio : p.inicios)
            inicios_.push_back(base + inicio);
        textos_ += p.textos;
        p = Parte{};
    }
    inicios_.push_back(static_cast<uint32_t>(textos_.size()));
    hecho_ = true;
}

void IndiceBusqueda::deshacer() {
    textos_ = {};
    inicios_ = {};
    hecho_ = false;
}

bool IndiceBusqueda::contiene(size_t i, std::u16string_view buscado) const {
    const std::u16string_view todo(textos_);
    for (size_t k = i * campos; k < (i + 1) * campos; ++k)
        if (todo.substr(inicios_[k], inicios_[k + 1] - inicios_[k]).find(buscado) !=
            std::u16string_view::npos)
            return true;
    return false;
}

} // namespace tarvela
