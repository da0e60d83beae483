/*
 * Pins down how text and picture layers are stored: the values a new layer starts with, the JSON
 * bytes a list becomes, and which bytes are accepted on the way back. Most checks send a list
 * through codificarCapas and then decodificarCapasTexto or decodificarCapasImagen; either
 * direction answers with an empty result when it refuses. The reading tests spoil one part of a
 * valid encoded list, so a refusal can be traced to that change. Missing members and wrong types
 * refuse the whole list, while many odd numbers are accepted and brought into range.
 */
#include "video/CapasVideo.h"
#include "video/FuenteSinVideo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(CapasVideo, CapasNuevas) {
    const CapaTexto t;
    EXPECT_FALSE(t.id.isNull());
    EXPECT_EQ(t.texto, "Tarvela");
    EXPECT_EQ(t.fuente, "Helvetica Neue Bold");
    EXPECT_EQ(t.tamano, 0.08);
    EXPECT_EQ(t.rojo, 1.0);
    EXPECT_EQ(t.verde, 1.0);
    EXPECT_EQ(t.azul, 1.0);
    EXPECT_EQ(t.opacidad, 1.0);
    // The anchor is held as a plain integer, unlike destino, so a layer can carry a number that
    // names no anchor.
    EXPECT_EQ(t.alineacion, valorCrudo(AlineacionCapa::abajo));
    EXPECT_EQ(t.destino, DestinoCapa::master);
    EXPECT_TRUE(t.visible);
    // The id is made per object: two layers built the same way still differ by it.
    EXPECT_NE(CapaTexto().id, t.id);

    const CapaImagen i(QStringLiteral("/fotos/logo.png"));
    EXPECT_EQ(i.ruta, "/fotos/logo.png");
    EXPECT_EQ(i.escala, 0.25);
    EXPECT_EQ(i.opacidad, 1.0);
    EXPECT_EQ(i.alineacion, valorCrudo(AlineacionCapa::arribaDer));
    EXPECT_EQ(i.destino, DestinoCapa::master);
    EXPECT_TRUE(i.visible);
}

TEST(CapasVideo, Enumeraciones) {
    // 0 and 8 are the ends of the anchor range; their outer neighbours, -1 and 9, give an empty
    // result instead of the nearest anchor.
    EXPECT_EQ(alineacionDesdeValor(0), AlineacionCapa::arribaIzq);
    EXPECT_EQ(alineacionDesdeValor(8), AlineacionCapa::abajoDer);
    EXPECT_FALSE(alineacionDesdeValor(9));
    EXPECT_FALSE(alineacionDesdeValor(-1));
    EXPECT_EQ(destinoCapaDesdeValor(1), DestinoCapa::plato2);
    EXPECT_FALSE(destinoCapaDesdeValor(3));
    EXPECT_EQ(nombre(DestinoCapa::plato1), "Plato 1");
    EXPECT_EQ(nombre(DestinoCapa::plato2), "Plato 2");
    EXPECT_EQ(nombre(DestinoCapa::master), "Master");
    // The stored text is matched with its capitals, so "negro" is not found.
    EXPECT_EQ(desdeValorCrudo<FuenteSinVideo>(std::string_view("Negro")), FuenteSinVideo::negro);
    EXPECT_FALSE(desdeValorCrudo<FuenteSinVideo>(std::string_view("negro")));
    EXPECT_EQ(valorCrudo(FuenteSinVideo::visualizador), "Visualizador");
}

TEST(CapasVideo, IdaYVueltaConTodosLosMiembros) {
    // Apart from the id, each member gets a value other than its default, and the three colours
    // differ from one another, so a lost or swapped member breaks the equality below.
    CapaTexto t;
    t.texto = QStringLiteral("Línea uno\nLínea dos");
    t.fuente = QStringLiteral("DejaVu Sans");
    // Inside the accepted range of 0.02 to 0.3, so reading must return it with all its digits
    // rather than a limit.
    t.tamano = 0.123456789;
    t.rojo = 0.1;
    t.verde = 0.2;
    t.azul = 0.3;
    t.opacidad = 0.75;
    // Outside 0 to 8 on purpose: the anchor has to survive unclamped, as does the -3 of the
    // picture below.
    t.alineacion = 12;
    t.destino = DestinoCapa::plato2;
    t.visible = false;
    CapaImagen i(QStringLiteral("/tmp/ñandú.png"));
    i.escala = -1;
    i.destino = DestinoCapa::plato1;
    i.alineacion = -3;

    // A second, default layer shows that the order and the separate ids of a list are kept.
    const CapaTexto nueva;
    const auto dt = codificarCapas(std::vector<CapaTexto>{t, nueva});
    const auto di = codificarCapas(std::vector<CapaImagen>{i});
    ASSERT_TRUE(dt && di);
    EXPECT_EQ(decodificarCapasTexto(*dt), (std::vector<CapaTexto>{t, nueva}));
    EXPECT_EQ(decodificarCapasImagen(*di), std::vector<CapaImagen>{i});

    // Every member is written; the id in upper case; the enumerations as integers.
    const QJsonObject o = QJsonDocument::fromJson(*dt).array()[0].toObject();
    EXPECT_EQ(o.size(), 11);
    // The form without braces matters, because the reader refuses an id that has them.
    EXPECT_EQ(o["id"].toString(), t.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(o["destino"].toInteger(), 1);
    EXPECT_EQ(o["alineacion"].toInteger(), 12);
    EXPECT_EQ(QJsonDocument::fromJson(*di).array()[0].toObject().size(), 7);

    // An empty list is an empty array.
    EXPECT_EQ(codificarCapas(std::vector<CapaTexto>{}), QByteArray("[]"));
}

// Texts that start with U+FEFF come back whole, also from raw bytes an older build wrote.
TEST(CapasVideo, TextoQueEmpiezaPorMarcaDeOrden) {
    const QString marca(QChar(0xFEFF));
    CapaTexto t;
    t.texto = marca + "hola";
    // The mark alone: a reader that skipped it would return an empty font name.
    t.fuente = marca;
    CapaImagen i(marca + "/x.png");
    QByteArray dt = *codificarCapas(std::vector<CapaTexto>{t});
    QByteArray di = *codificarCapas(std::vector<CapaImagen>{i});
    EXPECT_EQ(decodificarCapasTexto(dt), std::vector<CapaTexto>{t});
    EXPECT_EQ(decodificarCapasImagen(di), std::vector<CapaImagen>{i});
    dt.replace("\\ufeff", "\xEF\xBB\xBF");
    di.replace("\\ufeff", "\xEF\xBB\xBF");
    EXPECT_EQ(decodificarCapasTexto(dt), std::vector<CapaTexto>{t});
    EXPECT_EQ(decodificarCapasImagen(di), std::vector<CapaImagen>{i});
}

TEST(CapasVideo, UnNumeroNoFinitoNoSeCodifica) {
    CapaTexto t;
    t.opacidad = std::numeric_limits<double>::quiet_NaN();
    // JSON has no number for NaN or infinity. One such layer refuses the whole list, the good
    // first layer included.
    EXPECT_FALSE(codificarCapas(std::vector<CapaTexto>{CapaTexto(), t}));
    CapaImagen i(QStringLiteral("a.png"));
    i.escala = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(codificarCapas(std::vector<CapaImagen>{i}));
}

// A stored text list with the second object changed by `cambiar`.
QByteArray textosCon(const std::function<void(QJsonObject&)>& cambiar) {
    // The first object stays valid, so a refusal also shows that one bad layer is enough to reject
    // the list.
    QJsonArray a =
        QJsonDocument::fromJson(*codificarCapas(std::vector<CapaTexto>{CapaTexto(), CapaTexto()}))
            .array();
    // Qt's JSON values are copies: the changed object must be put back into the array or the
    // change is lost.
    QJsonObject o = a[1].toObject();
    cambiar(o);
    a[1] = o;
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

TEST(CapasVideo, LecturaEstricta) {
    struct Caso {
        const char* que;
        std::function<void(QJsonObject&)> cambiar;
        bool lee;
    };
    // The type counts as well as the value: 7.0 is whole and reads, 7.5 does not, and neither "2"
    // nor 1 is converted to the type wanted. A destination must name an enumerator, whereas an
    // anchor may be any whole number tried here. An id needs its hyphens and no braces, in either
    // letter case.
    const Caso casos[] = {
        {"sin cambios", [](QJsonObject&) {}, true},
        {"sin visible", [](QJsonObject& o) { o.remove("visible"); }, false},
        {"sin id", [](QJsonObject& o) { o.remove("id"); }, false},
        {"destino 3", [](QJsonObject& o) { o["destino"] = 3; }, false},
        {"destino -1", [](QJsonObject& o) { o["destino"] = -1; }, false},
        {"destino en texto", [](QJsonObject& o) { o["destino"] = "2"; }, false},
        {"alineacion 12", [](QJsonObject& o) { o["alineacion"] = 12; }, true},
        {"alineacion -40", [](QJsonObject& o) { o["alineacion"] = -40; }, true},
        {"alineacion 7.0", [](QJsonObject& o) { o["alineacion"] = 7.0; }, true},
        {"alineacion 7.5", [](QJsonObject& o) { o["alineacion"] = 7.5; }, false},
        {"tamano en texto", [](QJsonObject& o) { o["tamano"] = "0.1"; }, false},
        {"tamano sin limite", [](QJsonObject& o) { o["tamano"] = 40; }, true},
        {"visible 1", [](QJsonObject& o) { o["visible"] = 1; }, false},
        {"texto nulo", [](QJsonObject& o) { o["texto"] = QJsonValue(); }, false},
        {"id en minusculas",
         [](QJsonObject& o) { o["id"] = "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"; }, true},
        {"id con llaves",
         [](QJsonObject& o) { o["id"] = "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"; }, false},
        {"id sin guiones", [](QJsonObject& o) { o["id"] = "E621E1F8C36C495A93FC0C247A3E6E5F"; },
         false},
        {"id no hex", [](QJsonObject& o) { o["id"] = "G621E1F8-C36C-495A-93FC-0C247A3E6E5F"; },
         false},
        {"miembro de mas", [](QJsonObject& o) { o["sombra"] = true; }, true},
    };
    for (const Caso& c : casos) {
        const auto r = decodificarCapasTexto(textosCon(c.cambiar));
        EXPECT_EQ(r.has_value(), c.lee) << c.que;
        if (r) {
            // A tolerated oddity must not cost the list a layer.
            EXPECT_EQ(r->size(), 2u) << c.que;
        }
    }
    const auto tolerada = decodificarCapasTexto(textosCon([](QJsonObject& o) {
        o["alineacion"] = 12;
        o["sombra"] = true;
    }));
    ASSERT_TRUE(tolerada);
    EXPECT_EQ((*tolerada)[1].alineacion, 12);
    // The extra member is gone after the next save.
    EXPECT_FALSE(codificarCapas(*tolerada)->contains("sombra"));

    // The outermost value must be an array, its items must be objects, and the text must be
    // complete JSON.
    EXPECT_FALSE(decodificarCapasTexto("{}"));
    EXPECT_FALSE(decodificarCapasTexto("[1]"));
    EXPECT_FALSE(decodificarCapasTexto("[{}"));
    // No layers is a valid answer, distinct from the empty result of a refusal.
    EXPECT_EQ(decodificarCapasTexto("[]"), std::vector<CapaTexto>{});
}

// Stored numbers are read into the ranges of the layer editors' sliders (what the renderer
// draws anyway); a picture's scale of 0 or less keeps its meaning, the picture's own size.
// The anchor is kept as stored: one out of range is drawn at the fallback anchor.
TEST(CapasVideo, NumerosFueraDeRangoSeLeenDentro) {
    // Limits seen from above and below: size 40 becomes 0.3, red 2 becomes 1, green -1 becomes 0,
    // and blue 0.5 is left alone.
    const auto texto = decodificarCapasTexto(textosCon([](QJsonObject& o) {
        o["tamano"] = 40;
        o["rojo"] = 2;
        o["verde"] = -1;
        o["azul"] = 0.5;
        o["opacidad"] = 1e308;
        o["alineacion"] = 12;
    }));
    ASSERT_TRUE(texto);
    // Index 1 is the layer that textosCon changed; index 0 still has its defaults.
    const CapaTexto& t = (*texto)[1];
    EXPECT_EQ(t.tamano, 0.3);
    EXPECT_EQ(t.rojo, 1);
    EXPECT_EQ(t.verde, 0);
    EXPECT_EQ(t.azul, 0.5);
    EXPECT_EQ(t.opacidad, 1);
    EXPECT_EQ(t.alineacion, 12);
    const auto pequeno = decodificarCapasTexto(textosCon([](QJsonObject& o) {
        o["tamano"] = -1e308;
        o["opacidad"] = -3;
    }));
    ASSERT_TRUE(pequeno);
    EXPECT_EQ((*pequeno)[1].tamano, 0.02);
    EXPECT_EQ((*pequeno)[1].opacidad, 0);

    // Above 1 the scale comes down to 1; from 0 downwards it is untouched, so -1 stays -1.
    const struct {
        double guardada, leida;
    } escalas[] = {{1e308, 1}, {7, 1}, {0.5, 0.5}, {0, 0}, {-1, -1}, {-1e308, -1e308}};
    for (const auto& e : escalas) {
        CapaImagen i(QStringLiteral("x.png"));
        i.escala = e.guardada;
        // The same number as opacity shows the contrast: -1 is kept as a scale but read as opacity
        // 0.
        i.opacidad = e.guardada;
        const auto leida = decodificarCapasImagen(*codificarCapas(std::vector<CapaImagen>{i}));
        ASSERT_TRUE(leida) << e.guardada;
        EXPECT_EQ((*leida)[0].escala, e.leida) << e.guardada;
        EXPECT_EQ((*leida)[0].opacidad, std::clamp(e.guardada, 0.0, 1.0)) << e.guardada;
    }
}

TEST(CapasVideo, LecturaEstrictaDeImagenes) {
    QJsonObject o = QJsonDocument::fromJson(
                        *codificarCapas(std::vector<CapaImagen>{CapaImagen(QStringLiteral("x"))}))
                        .array()[0]
                        .toObject();
    // The untouched object has to read first, otherwise the refusals below would prove nothing.
    EXPECT_TRUE(decodificarCapasImagen(QJsonDocument(QJsonArray{o}).toJson()));
    for (const char* miembro :
         {"id", "ruta", "escala", "opacidad", "alineacion", "destino", "visible"}) {
        // A fresh copy each turn, so exactly one member is missing at a time.
        QJsonObject sin = o;
        sin.remove(QLatin1StringView(miembro));
        EXPECT_FALSE(decodificarCapasImagen(QJsonDocument(QJsonArray{o, sin}).toJson())) << miembro;
    }
    // A number is refused here, not turned into a path text.
    o["ruta"] = 3;
    EXPECT_FALSE(decodificarCapasImagen(QJsonDocument(QJsonArray{o}).toJson()));
}

} // namespace
} // namespace tarvela
