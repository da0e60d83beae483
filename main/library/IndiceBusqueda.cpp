/*
 * Keeps the searched fields of the tracks as ready-made UTF-16 text, so that a search is a plain
 * substring test. hacer fills one block of text per parallel part and points each entry into its
 * block; cambiar adds a small block for one track and redirects its entry. Query and fields go
 * through the same anadirForma, without which they would not compare alike. The entries borrow
 * from the blocks, so both are dropped together.
 */
#include "library/IndiceBusqueda.h"

#include "library/enParalelo.h"

#include <algorithm>

namespace tarvela {

namespace {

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
        // The view now looks into normal, which is therefore declared outside this block.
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
            // One character folds to one character: ß stays ß, and a search for ss does not find
            // it.
            anadirUnidad(d, QChar::toCaseFolded(static_cast<char32_t>(c)));
        }
    }
}

// Field k of the four searched.
QStringView campo(const Pista& p, size_t k) {
    // This order is also that of the lengths in an entry. A missing album or genre is an empty
    // view, with length 0.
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
    bloques_.clear();
    // Same arguments as enParalelo below, so each part has a block of its own and no thread
    // touches another's string.
    const size_t partes = partesDe(n, pistasPorHilo);
    bloques_.resize(partes);
    entradas_.assign(n, Entrada{});
    enParalelo(n, pistasPorHilo, [&](size_t parte, size_t desde, size_t hasta) {
        std::u16string& textos = bloques_[parte];
        size_t unidades = 0;
        for (size_t i = desde; i < hasta; ++i)
            for (size_t k = 0; k < campos; ++k)
                unidades += static_cast<size_t>(campo(pistas[i], k).size());
        textos.reserve(unidades + unidades / 8);
        // Offsets while the text grows, since an append may move the string's buffer; they become
        // pointers once the block is complete.
        std::vector<size_t> inicios(hasta - desde);
        for (size_t i = desde; i < hasta; ++i) {
            inicios[i - desde] = textos.size();
            for (size_t k = 0; k < campos; ++k) {
                const size_t antes = textos.size();
                anadirForma(campo(pistas[i], k), textos);
                entradas_[i].largo[k] = static_cast<uint32_t>(textos.size() - antes);
            }
        }
        for (size_t i = desde; i < hasta; ++i)
            entradas_[i].texto = textos.data() + inicios[i - desde];
    });
    hecho_ = true;
}

void IndiceBusqueda::deshacer() {
    entradas_ = {};
    bloques_ = {};
    hecho_ = false;
}

void IndiceBusqueda::cambiar(size_t i, const Pista& p) {
    if (!hecho_) return;
    // Each change keeps a text of its own; after many, making everything again is cheaper
    // than keeping them.
    if (bloques_.size() > 4096) {
        // From here hecho() is false, and contiene must not be called until hacer has run again.
        deshacer();
        return;
    }
    std::u16string& textos = bloques_.emplace_back();
    for (size_t k = 0; k < campos; ++k) {
        const size_t antes = textos.size();
        anadirForma(campo(p, k), textos);
        entradas_[i].largo[k] = static_cast<uint32_t>(textos.size() - antes);
    }
    // Taken after the last append, which could have moved the buffer. The former text stays in its
    // block, unused by this entry.
    entradas_[i].texto = textos.data();
}

// Needs a made index and a valid i. Fields are searched one by one, so no match runs from the
// title into the artist: lengths 3, 2, 0, 0 start at 0, 3, 5 and 5. An empty buscado matches at
// once.
bool IndiceBusqueda::contiene(size_t i, std::u16string_view buscado) const {
    const Entrada& e = entradas_[i];
    const char16_t* t = e.texto;
    for (const uint32_t largo : e.largo) {
        if (std::u16string_view(t, largo).find(buscado) != std::u16string_view::npos) return true;
        t += largo;
    }
    return false;
}

} // namespace tarvela
