#include "library/LectorJson.h"

#include "library/codificacion.h"
#include "library/enParalelo.h"

#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tarvela {

namespace od = simdjson::ondemand;
using codificacion::invalido;

namespace {

constexpr size_t relleno = simdjson::SIMDJSON_PADDING;
// Deeper nesting is refused: reading a value goes down one call per level.
constexpr int profundidadMaxima = 1024;
// A value longer than this is walked by the reader itself, one level at a time, and only its
// smaller parts are handed to the parser: the parser's index of a whole large library file
// would take as much memory as the tracks read from it.
constexpr size_t tramoGrande = 256 * 1024;
// Below this many elements per thread an array is read on fewer threads.
constexpr size_t elementosPorHilo = 2048;

template <class T> T obtener(simdjson::simdjson_result<T>&& r) {
    T x;
    if (std::move(r).get(x) != simdjson::SUCCESS) invalido();
    return x;
}

int valorHexadecimal(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    invalido();
}

// UTF-8 as UTF-16. QString::fromUtf8 drops a byte order mark at the start of what it
// converts, but inside a string U+FEFF is a character like any other.
QString desdeUtf8(const char* p, qsizetype n) {
    qsizetype marcas = 0;
    while (n - 3 * marcas >= 3 && std::memcmp(p + 3 * marcas, "\xEF\xBB\xBF", 3) == 0)
        ++marcas;
    if (marcas == 0) return QString::fromUtf8(p, n);
    return QString(marcas, QChar(0xFEFF)) + QString::fromUtf8(p + 3 * marcas, n - 3 * marcas);
}

// The text of a JSON string whose characters start at p (past the opening quote); fin gets
// the position of the closing quote. The whole document is already known to be UTF-8.
// Escapes give UTF-16 units as written, so that a surrogate without its pair is kept as it
// came (the writer escapes it back the same way).
QString decodificarTexto(const char* p, const char** fin) {
    const char* c = p;
    // Most texts hold no escape at all.
    for (;; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (b == '"') {
            *fin = c;
            return desdeUtf8(p, c - p);
        }
        if (b == '\\' || b < 0x20) break;
    }
    QString r = desdeUtf8(p, c - p);
    const char* tramo = c; // start of the run of plain characters not yet copied
    for (;; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (b != '"' && b != '\\' && b >= 0x20) continue;
        if (c != tramo) r.append(desdeUtf8(tramo, c - tramo));
        if (b == '"') {
            *fin = c;
            return r;
        }
        if (b < 0x20) invalido(); // control characters are only allowed escaped
        ++c;
        switch (*c) {
        case '"':
        case '\\':
        case '/':
            r.append(QChar(static_cast<char16_t>(*c)));
            break;
        case 'b':
            r.append(u'\b');
            break;
        case 'f':
            r.append(u'\f');
            break;
        case 'n':
            r.append(u'\n');
            break;
        case 'r':
            r.append(u'\r');
            break;
        case 't':
            r.append(u'\t');
            break;
        case 'u': {
            char16_t u = 0;
            for (int i = 1; i <= 4; ++i)
                u = static_cast<char16_t>(u << 4 | valorHexadecimal(c[i]));
            r.append(QChar(u));
            c += 4;
            break;
        }
        default:
            invalido();
        }
        tramo = c + 1;
    }
}

// The file mapped into memory, followed by zeros that cover the padding the parser reads
// past the text: the pages come from the system's file cache, so nothing is copied and no
// new memory is filled. The library's files are replaced whole by a rename, never
// rewritten in place, so the mapped content does not change while it is read.
struct Mapa {
    char* base = nullptr;
    size_t largo = 0;     // of the text
    size_t reservado = 0; // of the whole mapping
    ~Mapa() {
        if (base) ::munmap(base, reservado);
    }
};

std::unique_ptr<Mapa> mapear(int fd, size_t largo) {
    const size_t pagina = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    auto m = std::make_unique<Mapa>();
    m->largo = largo;
    m->reservado = (largo + relleno + pagina - 1) / pagina * pagina;
    void* base = ::mmap(nullptr, m->reservado, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    m->base = static_cast<char*>(base);
    if (largo > 0 && ::mmap(base, largo, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED)
        return nullptr;
    return m;
}

// Reads the file into buf, with room for the padding the parser needs after the text.
bool leerArchivo(int fd, size_t tamano, std::unique_ptr<char[]>& buf, size_t& largo,
                 size_t& capacidad) {
    largo = 0;
    capacidad = tamano + 1 + relleno;
    buf = std::make_unique_for_overwrite<char[]>(capacidad);
    for (;;) {
        if (largo + relleno == capacidad) {
            // The file grew while being read.
            const size_t nueva = capacidad * 2;
            auto mayor = std::make_unique_for_overwrite<char[]>(nueva);
            std::memcpy(mayor.get(), buf.get(), largo);
            buf = std::move(mayor);
            capacidad = nueva;
        }
        const ssize_t n = ::read(fd, buf.get() + largo, capacidad - relleno - largo);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        largo += static_cast<size_t>(n);
    }
}

bool esEspacio(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const char* saltarEspacios(const char* p, const char* fin) {
    while (p < fin && esEspacio(*p))
        ++p;
    return p;
}

// The closing quote of the string whose characters start at p.
const char* finDeTexto(const char* p, const char* fin) {
#if defined(__SSE2__)
    // Sixteen characters at a time: most of a library file is text inside strings.
    const __m128i comilla = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    while (fin - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int m =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, comilla), _mm_cmpeq_epi8(b, barra)));
        if (m == 0) {
            p += 16;
            continue;
        }
        p += __builtin_ctz(static_cast<unsigned>(m));
        if (*p == '"') return p;
        p += 2; // the escaped character is never the end
    }
#endif
    for (; p < fin; ++p) {
        if (*p == '"') return p;
        if (*p == '\\') ++p;
    }
    invalido();
}

// Past the end of the value that starts at p. Only finds where it ends: what it holds is
// checked when it is read.
const char* finDeValor(const char* p, const char* fin) {
    if (p >= fin) invalido();
    if (*p == '"') return finDeTexto(p + 1, fin) + 1;
    if (*p == '{' || *p == '[') {
        int profundidad = 0;
        for (; p < fin; ++p) {
            switch (*p) {
            case '"':
                p = finDeTexto(p + 1, fin);
                break;
            case '{':
            case '[':
                ++profundidad;
                break;
            case '}':
            case ']':
                if (--profundidad == 0) return p + 1;
                break;
            default:
                break;
            }
        }
        invalido();
    }
    // A number, true, false or null.
    const char* q = p;
    while (q < fin && !esEspacio(*q) && *q != ',' && *q != '}' && *q != ']')
        ++q;
    if (q == p) invalido();
    return q;
}

// What the values of one thread read with: the end of the document's text (the padding
// follows it) and a parser for the parts handed over whole.
struct Contexto {
    const char* finTexto;
    od::parser* parser;
};

} // namespace

// A value is either one that the parser is reading, or a part of the text not yet parsed.
struct ValorJson::Interno {
    od::value* valor = nullptr;
    const char* inicio = nullptr;
    const char* fin = nullptr;
    Contexto* contexto = nullptr;
    int profundidad = 0; // the objects and arrays it lies in
};

namespace {

using Interno = ValorJson::Interno;
using Campos = FuncionRef<void(std::string_view, ValorJson&)>;
using Elementos = FuncionRef<void(ValorJson&)>;
using Tramos = std::vector<std::pair<const char*, const char*>>;

// A value inside padre: one the parser reads, or a part of the text.
Interno hijo(const Interno& padre, od::value* valor, const char* inicio = nullptr,
             const char* fin = nullptr) {
    if (padre.profundidad >= profundidadMaxima) invalido();
    return {valor, inicio, fin, padre.contexto, padre.profundidad + 1};
}

// A part of the text read by the parser as a document of its own, with lee(document&);
// nothing may follow the value.
template <class Lector> auto conDocumento(const Interno& t, Lector lee) {
    const size_t largo = static_cast<size_t>(t.fin - t.inicio);
    od::document doc = obtener(t.contexto->parser->iterate(t.inicio, largo, largo + relleno));
    auto r = lee(doc);
    const char* resto = nullptr;
    if (doc.current_location().get(resto) != simdjson::OUT_OF_BOUNDS) invalido();
    return r;
}

// The same for an object or array, read as a value.
void conValor(const Interno& t, FuncionRef<void(Interno&)> lee) {
    conDocumento(t, [&](od::document& doc) {
        od::value v = obtener(doc.get_value());
        Interno i{&v, nullptr, nullptr, t.contexto, t.profundidad};
        lee(i);
        return 0;
    });
}

// Whether the reader walks the value itself. Only the top two levels are (a library's
// track list is the second), so that the text is scanned for their ends at most twice
// whatever the nesting.
bool esGrande(const Interno& t) {
    return t.profundidad <= 1 && static_cast<size_t>(t.fin - t.inicio) > tramoGrande;
}

void recorrer(od::object o, const Interno& padre, Campos campo) {
    std::string escapada;
    for (auto resultado : o) {
        od::field f = obtener(std::move(resultado));
        const char* p = f.key().raw();
        const char* fin = p;
        while (*fin != '"' && *fin != '\\')
            ++fin;
        std::string_view clave(p, static_cast<size_t>(fin - p));
        if (*fin == '\\') {
            escapada = decodificarTexto(p, &fin).toStdString();
            clave = escapada;
        }
        Interno i = hijo(padre, &f.value());
        ValorJson v(i);
        campo(clave, v);
    }
}

void recorrer(od::array a, const Interno& padre, Elementos elemento) {
    for (auto resultado : a) {
        od::value e = obtener(std::move(resultado));
        Interno i = hijo(padre, &e);
        ValorJson v(i);
        elemento(v);
    }
}

// The keys and values of a large object, walked by the reader.
void recorrerTramo(const Interno& t, Campos campo) {
    const char* const fin = t.fin;
    if (*t.inicio != '{' || fin[-1] != '}') invalido();
    const char* p = saltarEspacios(t.inicio + 1, fin - 1);
    if (p == fin - 1) return;
    std::string escapada;
    for (;;) {
        if (*p != '"') invalido();
        const char* finClave = finDeTexto(p + 1, fin);
        std::string_view clave(p + 1, static_cast<size_t>(finClave - p - 1));
        if (!simdjson::validate_utf8(clave.data(), clave.size())) invalido();
        const bool llana = std::all_of(clave.begin(), clave.end(), [](char c) {
            return c != '\\' && static_cast<unsigned char>(c) >= 0x20;
        });
        if (!llana) {
            const char* f = nullptr;
            escapada = decodificarTexto(p + 1, &f).toStdString();
            clave = escapada;
        }
        p = saltarEspacios(finClave + 1, fin);
        if (*p != ':') invalido();
        p = saltarEspacios(p + 1, fin);
        const char* finValor = finDeValor(p, fin - 1);
        Interno i = hijo(t, nullptr, p, finValor);
        ValorJson v(i);
        campo(clave, v);
        p = saltarEspacios(finValor, fin);
        if (p == fin - 1) return;
        if (*p != ',') invalido();
        p = saltarEspacios(p + 1, fin - 1);
    }
}

// Where each element of a large array lies, found by the reader.
Tramos tramosDeArreglo(const Interno& t) {
    const char* const fin = t.fin;
    if (*t.inicio != '[' || fin[-1] != ']') invalido();
    Tramos r;
    const char* p = saltarEspacios(t.inicio + 1, fin - 1);
    if (p == fin - 1) return r;
    for (;;) {
        const char* finValor = finDeValor(p, fin - 1);
        r.emplace_back(p, finValor);
        p = saltarEspacios(finValor, fin);
        if (p == fin - 1) return r;
        if (*p != ',') invalido();
        p = saltarEspacios(p + 1, fin - 1);
    }
}

void leerTramos(const Tramos& tramos, size_t desde, size_t hasta, const Interno& padre,
                FuncionRef<void(size_t, ValorJson&)> elemento) {
    for (size_t k = desde; k < std::min(hasta, tramos.size()); ++k) {
        Interno i = hijo(padre, nullptr, tramos[k].first, tramos[k].second);
        ValorJson v(i);
        elemento(k, v);
    }
}

} // namespace

struct LectorJson::Datos {
    // The text is either mapped from its file or held in buf.
    std::unique_ptr<Mapa> mapa;
    std::unique_ptr<char[]> buf;
    size_t largo = 0;
    size_t capacidad = 0;
    od::parser parser;

    const char* texto() const { return mapa ? mapa->base : buf.get(); }
};

LectorJson::LectorJson() : d_(std::make_unique<Datos>()) {}

LectorJson::LectorJson(QByteArrayView texto) : LectorJson() {
    d_->largo = static_cast<size_t>(texto.size());
    d_->capacidad = d_->largo + relleno;
    d_->buf = std::make_unique_for_overwrite<char[]>(d_->capacidad);
    if (d_->largo) std::memcpy(d_->buf.get(), texto.data(), d_->largo);
}

LectorJson::~LectorJson() = default;
LectorJson::LectorJson(LectorJson&&) noexcept = default;
LectorJson& LectorJson::operator=(LectorJson&&) noexcept = default;

std::optional<LectorJson> LectorJson::desdeArchivo(const std::filesystem::path& archivo) {
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    LectorJson l;
    struct stat st {};
    bool bien = ::fstat(fd, &st) == 0;
    // Only a regular file is mapped: it has a size, and pages that can be mapped.
    if (bien && S_ISREG(st.st_mode)) {
        l.d_->mapa = mapear(fd, static_cast<size_t>(st.st_size));
        if (l.d_->mapa) l.d_->largo = l.d_->mapa->largo;
    }
    if (bien && !l.d_->mapa)
        bien = leerArchivo(fd, static_cast<size_t>(st.st_size), l.d_->buf, l.d_->largo,
                           l.d_->capacidad);
    ::close(fd);
    if (!bien) return std::nullopt;
    return l;
}

QByteArrayView LectorJson::texto() const {
    return {d_->texto(), static_cast<qsizetype>(d_->largo)};
}

void LectorJson::leer(FuncionRef<void(ValorJson&)> leer) {
    // The padding is never part of the text, but the parser reads it (a mapping is already
    // zero there).
    if (!d_->mapa) std::memset(d_->buf.get() + d_->largo, 0, d_->capacidad - d_->largo);
    const char* p = d_->texto();
    const char* const fin = p + d_->largo;
    // A byte order mark is not JSON, but UTF-8 text may start with one.
    if (d_->largo >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    p = saltarEspacios(p, fin);
    const char* finRaiz = finDeValor(p, fin);
    // Nothing but white space may follow the root value.
    if (saltarEspacios(finRaiz, fin) != fin) invalido();
    Contexto contexto{fin, &d_->parser};
    Interno raiz{nullptr, p, finRaiz, &contexto};
    ValorJson v(raiz);
    leer(v);
}

bool ValorJson::esNulo() {
    if (i_.valor) return obtener(i_.valor->is_null());
    const std::string_view t(i_.inicio, static_cast<size_t>(i_.fin - i_.inicio));
    if (t == "null") return true;
    if (t.starts_with('n')) invalido();
    return false;
}

QString ValorJson::texto() {
    const char* fin = nullptr;
    if (i_.valor) return decodificarTexto(obtener(i_.valor->get_raw_json_string()).raw(), &fin);
    // A part of the text the parser has not checked.
    const size_t largo = static_cast<size_t>(i_.fin - i_.inicio);
    if (*i_.inicio != '"' || !simdjson::validate_utf8(i_.inicio, largo)) invalido();
    QString r = decodificarTexto(i_.inicio + 1, &fin);
    if (fin != i_.fin - 1) invalido();
    return r;
}

std::string_view ValorJson::textoUtf8(std::string& escapado) {
    const char* inicio;
    if (i_.valor) {
        inicio = obtener(i_.valor->get_raw_json_string()).raw();
    } else {
        const size_t largo = static_cast<size_t>(i_.fin - i_.inicio);
        if (*i_.inicio != '"' || !simdjson::validate_utf8(i_.inicio, largo)) invalido();
        inicio = i_.inicio + 1;
    }
    const char* c = inicio;
    while (*c != '"' && *c != '\\' && static_cast<unsigned char>(*c) >= 0x20)
        ++c;
    if (*c == '"' && (i_.valor || c == i_.fin - 1))
        return {inicio, static_cast<size_t>(c - inicio)};
    const char* fin = nullptr;
    escapado = decodificarTexto(inicio, &fin).toStdString();
    if (!i_.valor && fin != i_.fin - 1) invalido();
    return escapado;
}

double ValorJson::numero() {
    if (i_.valor) return obtener(i_.valor->get_double());
    return conDocumento(i_, [](od::document& d) { return obtener(d.get_double()); });
}

bool ValorJson::booleano() {
    if (i_.valor) return obtener(i_.valor->get_bool());
    return conDocumento(i_, [](od::document& d) { return obtener(d.get_bool()); });
}

void ValorJson::objeto(Campos campo) {
    if (i_.valor)
        recorrer(obtener(i_.valor->get_object()), i_, campo);
    else if (esGrande(i_))
        recorrerTramo(i_, campo);
    else
        conValor(i_, [&](Interno& i) { ValorJson(i).objeto(campo); });
}

void ValorJson::arreglo(Elementos elemento) {
    if (i_.valor)
        recorrer(obtener(i_.valor->get_array()), i_, elemento);
    else if (esGrande(i_))
        leerTramos(tramosDeArreglo(i_), 0, SIZE_MAX, i_,
                   [&](size_t, ValorJson& v) { elemento(v); });
    else
        conValor(i_, [&](Interno& i) { ValorJson(i).arreglo(elemento); });
}

void ValorJson::arreglo(FuncionRef<void(size_t)> cuantos, Elementos elemento) {
    if (i_.valor) {
        od::array a = obtener(i_.valor->get_array());
        cuantos(obtener(a.count_elements()));
        recorrer(a, i_, elemento);
    } else if (esGrande(i_)) {
        const Tramos tramos = tramosDeArreglo(i_);
        cuantos(tramos.size());
        leerTramos(tramos, 0, tramos.size(), i_, [&](size_t, ValorJson& v) { elemento(v); });
    } else {
        conValor(i_, [&](Interno& i) { ValorJson(i).arreglo(cuantos, elemento); });
    }
}

void ValorJson::arregloEnParalelo(FuncionRef<void(size_t)> cuantos,
                                  FuncionRef<void(size_t, ValorJson&)> elemento) {
    if (i_.valor || !esGrande(i_)) {
        size_t k = 0;
        arreglo(cuantos, [&](ValorJson& v) { elemento(k++, v); });
        return;
    }
    const Tramos tramos = tramosDeArreglo(i_);
    cuantos(tramos.size());
    enParalelo(tramos.size(), elementosPorHilo, [&](size_t, size_t desde, size_t hasta) {
        od::parser parser;
        Contexto propio{i_.contexto->finTexto, &parser};
        Interno padre = i_;
        padre.contexto = &propio;
        leerTramos(tramos, desde, hasta, padre, elemento);
    });
}

void ValorJson::saltar() {
    if (!i_.valor) {
        const char c = *i_.inicio;
        if (c == '{')
            objeto([](std::string_view, ValorJson& v) { v.saltar(); });
        else if (c == '[')
            arreglo([](ValorJson& v) { v.saltar(); });
        else if (c == '"')
            texto();
        else if (!esNulo())
            conDocumento(i_, [](od::document& d) {
                if (obtener(d.type()) == od::json_type::number)
                    obtener(d.get_double());
                else
                    obtener(d.get_bool());
                return 0;
            });
        return;
    }
    switch (obtener(i_.valor->type())) {
    case od::json_type::object:
        objeto([](std::string_view, ValorJson& v) { v.saltar(); });
        break;
    case od::json_type::array:
        arreglo([](ValorJson& v) { v.saltar(); });
        break;
    case od::json_type::number:
        numero();
        break;
    case od::json_type::string:
        texto();
        break;
    case od::json_type::boolean:
        booleano();
        break;
    case od::json_type::null:
        if (!esNulo()) invalido();
        break;
    }
}

} // namespace tarvela
