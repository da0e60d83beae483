#include "library/LectorJson.h"
#include "audio/Fallo.h"
#include "library/ArchivoBiblioteca.h"
#include "library/codificacion.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace cod = codificacion;

// A document read by lee; the text is read whole.
template <class Lector> auto leer(const std::string& texto, Lector lee) {
    return leerTexto(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())), lee);
}

QString unidades(std::initializer_list<char16_t> u) {
    return QString(reinterpret_cast<const QChar*>(std::data(u)), static_cast<qsizetype>(u.size()));
}

// Texts that are easy to get wrong: surrogates with and without their pair, control
// characters, quotes, backslashes, characters beyond the first plane, separators that
// JSON allows unescaped, a byte order mark and decomposed accents.
const char16_t piezas[] = {u'a',   u'"',   u'\\',  u'/',   0x0000, 0x0001, 0x001F, u'\n',
                           u'\t',  0x007F, 0x00F1, 0x0301, 0x2028, 0x2029, 0xFEFF, 0xFFFE,
                           0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83C, 0xDFB5, u' '};

std::vector<QString> textosDificiles(int cuantos, uint32_t semilla) {
    std::mt19937 azar(semilla);
    std::uniform_int_distribution<int> largo(0, 12);
    std::uniform_int_distribution<size_t> pieza(0, std::size(piezas) - 1);
    std::vector<QString> r{QString(), unidades({u'a', 0xD800}), unidades({0xDC00, u'y'}),
                           unidades({0xD83C, 0xDFB5}), unidades({0xDFB5, 0xD83C})};
    while (static_cast<int>(r.size()) < cuantos) {
        QString t;
        for (int k = largo(azar); k > 0; --k)
            t.append(QChar(piezas[pieza(azar)]));
        r.push_back(t);
    }
    return r;
}

Guardado conTextos(const std::vector<QString>& textos) {
    Guardado g;
    for (size_t i = 0; i < textos.size(); ++i) {
        const QString& t = textos[i];
        Pista p{.ruta = QStringLiteral("/m/") + t,
                .titulo = t,
                .artista = t,
                .duracion = 1,
                .esVideo = false};
        p.comentario = t;
        p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{1, t, 0}};
        g.pistas.push_back(std::move(p));
        g.carpetas.push_back(t);
    }
    g.sesiones.push_back(Sesion{.nombre = textos.back()});
    return g;
}

TEST(LectorJson, TodoTextoLeidoSeEscribeComoSeLee) {
    // A small file, read by the parser whole, and a large one, split by the reader and
    // read on several threads.
    for (const int cuantos : {300, 6000}) {
        const Guardado g = conTextos(textosDificiles(cuantos, 2026));
        const QByteArray escrito = archivoBiblioteca::codificar(g);
        if (cuantos > 1000) {
            ASSERT_GT(escrito.size(), 256 * 1024);
        }
        const Guardado leido = archivoBiblioteca::decodificar(escrito);
        ASSERT_EQ(leido.pistas.size(), g.pistas.size());
        for (size_t i = 0; i < g.pistas.size(); ++i)
            ASSERT_EQ(leido.pistas[i], g.pistas[i]) << i;
        EXPECT_EQ(leido, g);
        EXPECT_EQ(archivoBiblioteca::codificar(leido), escrito);
    }
}

TEST(LectorJson, EscapesDeSurrogadosSeConservan) {
    struct Caso {
        const char* json;
        QString texto;
    };
    const Caso casos[] = {
        {R"(["a\ud800"])", unidades({u'a', 0xD800})},
        {R"(["\uDC00y"])", unidades({0xDC00, u'y'})},
        {R"(["\ud83c\udfb5"])", unidades({0xD83C, 0xDFB5})},
        {"[\"\xF0\x9F\x8E\xB5\"]", unidades({0xD83C, 0xDFB5})},
        {R"(["\udfb5\ud83c"])", unidades({0xDFB5, 0xD83C})},
        {R"(["\u0000\"\\\/\b\f\n\r\t"])", unidades({0, u'"', u'\\', u'/', 8, 12, 10, 13, 9})},
    };
    for (const Caso& c : casos) {
        const QStringList leido = leer(c.json, [](ValorJson& v) {
            QStringList r;
            v.arreglo([&](ValorJson& e) { r.push_back(cod::texto(e)); });
            return r;
        });
        ASSERT_EQ(leido, QStringList{c.texto}) << c.json;
        // A track whose path holds the text names the same file after a save and a load.
        Guardado g;
        g.pistas.push_back(
            Pista{.ruta = c.texto, .titulo = "t", .artista = "a", .duracion = 1, .esVideo = false});
        EXPECT_EQ(archivoBiblioteca::decodificar(archivoBiblioteca::codificar(g)).pistas[0].ruta,
                  c.texto)
            << c.json;
    }
    EscritorJson e;
    e.texto(unidades({u'a', 0xD800}));
    EXPECT_EQ(e.bytes(), R"("a\ud800")");
}

// A library file of n tracks, with `extra` added as the last key of the top-level object.
std::string biblioteca(int n, const std::string& extra = "") {
    Guardado g;
    for (int i = 0; i < n; ++i)
        g.pistas.push_back(Pista{.ruta = QString("/m/%1.mp3").arg(i),
                                 .titulo = QString("Tema %1").arg(i),
                                 .artista = "A",
                                 .duracion = i + 0.5,
                                 .esVideo = false});
    std::string t = archivoBiblioteca::codificar(g).toStdString();
    if (!extra.empty()) t.insert(t.size() - 1, "," + extra);
    return t;
}

TEST(LectorJson, SoloJsonBienFormado) {
    // Each fault, in a small file that the parser reads whole and in a large one whose top
    // levels the reader walks itself.
    const std::string faltas[] = {
        R"("x":[1,])",     R"("x":[1 2])",   R"("x":{"a":1,})", R"("x":{"a" 1})", R"("x":{]})",
        R"("x":01)",       R"("x":1.)",      R"("x":.5)",       R"("x":+1)",      R"("x":NaN)",
        R"("x":1e400)",    R"("x":tru)",     R"("x":nul)",      R"("x":"\x")",    R"("x":"\u12")",
        "\"x\":\"a\x01\"", "\"x\":\"\xC3\"", "\"\xC3\":1",      "\"a\x01\":1",    R"("x":'a')",
        R"(x:1)",          R"("x")",         R"("x":)",
    };
    for (const int n : {1, 4000}) {
        const std::string base = biblioteca(n);
        EXPECT_NO_THROW(archivoBiblioteca::decodificar(QByteArray::fromStdString(base)));
        for (const std::string& f : faltas)
            EXPECT_THROW(
                archivoBiblioteca::decodificar(QByteArray::fromStdString(biblioteca(n, f))), Fallo)
                << n << " " << f;
        for (const std::string& t : {base + "x", base + "{}", base + ",", base.substr(1),
                                     base.substr(0, base.size() - 1), "[" + base + "]"})
            EXPECT_THROW(archivoBiblioteca::decodificar(QByteArray::fromStdString(t)), Fallo)
                << n << " " << t.substr(0, 60);
    }
}

TEST(LectorJson, CualquierJsonValidoSeLee) {
    const std::string aceptados[] = {
        R"("x":{"a":[1,-0,1E2,1e-2,-1.5e+3,18446744073709551616,true,false,null,"",{}],"b":{}})",
        R"("x":"\u00f1 \/ \" \\ \t")",
        R"("x":[[[[[[[[]]]]]]]])",
    };
    for (const int n : {1, 4000}) {
        for (const std::string& a : aceptados) {
            Guardado g;
            EXPECT_NO_THROW(
                g = archivoBiblioteca::decodificar(QByteArray::fromStdString(biblioteca(n, a))))
                << a;
            EXPECT_EQ(g.pistas.size(), static_cast<size_t>(n));
        }
        // White space anywhere between tokens, a byte order mark, escaped keys.
        std::string t = biblioteca(n);
        t.replace(t.find("{\"pistas\":"), 10, "\xEF\xBB\xBF \n{\r\n\t\"\\u0070istas\" : ");
        t.replace(t.rfind(']'), 1, " ] \n");
        t += " \n";
        Guardado g;
        EXPECT_NO_THROW(g = archivoBiblioteca::decodificar(QByteArray::fromStdString(t)));
        EXPECT_EQ(g.pistas.size(), static_cast<size_t>(n));
    }
}

TEST(LectorJson, UuidConEscapes) {
    const std::vector<QUuid> id{QUuid::fromString(u"0F8FAD5B-D9CB-469F-A165-70867728950E")};
    const auto leerUuid = [](const std::string& json) {
        return leer(json, [](ValorJson& v) {
            std::vector<QUuid> r;
            v.arreglo([&](ValorJson& e) { r.push_back(cod::uuid(e)); });
            return r;
        });
    };
    EXPECT_EQ(leerUuid(R"(["\u0030F8FAD5B-D9CB-469F-A165-70867728950E"])"), id);
    EXPECT_EQ(leerUuid(R"(["0f8fad5b-d9cb-469f-a165-70867728950e"])"), id);
    for (const char* malo : {R"(["\u0047F8FAD5B-D9CB-469F-A165-70867728950E"])",
                             R"(["\ud800F8FAD5B-D9CB-469F-A165-70867728950E"])",
                             R"(["0F8FAD5B-D9CB-469F-A165-70867728950E "])"})
        EXPECT_THROW(leerUuid(malo), Fallo) << malo;
}

TEST(LectorJson, ClaveRepetidaTomaElUltimoValor) {
    const std::string t =
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","ruta":"r","titulo":"t","artista":"a",)"
        R"("duracion":1,"esVideo":false,"bpm":120,"bpm":null,"titulo":"u","album":"x","album":"y"})";
    const Pista p = leer(t, Pista::leer);
    EXPECT_FALSE(p.bpm);
    EXPECT_EQ(p.titulo, "u");
    EXPECT_EQ(p.album, "y");
}

TEST(LectorJson, ArchivoMapeadoYArchivoQueNoLoEs) {
    const std::filesystem::path dir = pruebas::carpetaTemporal("lector");
    const std::string texto = biblioteca(3000);
    std::ofstream(dir / "b.json") << texto;
    auto l = LectorJson::desdeArchivo(dir / "b.json");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->texto(), QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())));
    EXPECT_EQ(archivoBiblioteca::leer(dir / "b.json")->pistas.size(), 3000u);
    // An empty file and a missing one.
    std::ofstream(dir / "vacio.json").close();
    EXPECT_FALSE(archivoBiblioteca::leer(dir / "vacio.json"));
    EXPECT_FALSE(archivoBiblioteca::leer(dir / "no.json"));
    EXPECT_FALSE(LectorJson::desdeArchivo(dir / "no.json"));
    // A file whose length is a whole number of pages: the padding lies past its end.
    std::string justo = biblioteca(0);
    justo.insert(justo.size() - 1, ",\"x\":\"" + std::string(8192 - justo.size() - 7, 'a') + "\"");
    ASSERT_EQ(justo.size(), 8192u);
    std::ofstream(dir / "justo.json") << justo;
    EXPECT_TRUE(archivoBiblioteca::leer(dir / "justo.json"));
}

TEST(LectorJson, AnidamientoSinFin) {
    // Arrays nested far deeper than any library file, small and large, in an unknown key:
    // refused, and no stack is exhausted on the way.
    for (const size_t niveles : {2000, 100000, 2000000}) {
        const std::string t =
            biblioteca(1, "\"x\":" + std::string(niveles, '[') + std::string(niveles, ']'));
        EXPECT_THROW(archivoBiblioteca::decodificar(QByteArray::fromStdString(t)), Fallo)
            << niveles;
    }
    // Within the limit, it reads.
    const std::string t = biblioteca(1, "\"x\":" + std::string(500, '[') + std::string(500, ']'));
    EXPECT_NO_THROW(archivoBiblioteca::decodificar(QByteArray::fromStdString(t)));
}

} // namespace
} // namespace tarvela
