/*
 * Checks the exact bytes EscritorJson produces and that Qt's own JSON parser reads its numbers
 * back unchanged. The writer is driven by paired open and close calls, and it places the commas
 * itself.
 */
#include "library/EscritorJson.h"
#include "audio/Fallo.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(EscritorJson, TextosYEstructura) {
    EscritorJson e;
    e.abrirObjeto();
    e.campo("t", QString::fromUtf8("a\"b\\c/d\n\t\x01 ñ 🎵"));
    e.clave("l");
    e.abrirArreglo();
    e.nulo();
    e.booleano(true);
    e.abrirObjeto();
    e.cerrarObjeto();
    e.abrirArreglo();
    e.cerrarArreglo();
    e.entero(-7);
    e.cerrarArreglo();
    // An empty optional leaves out the key as well as the value, so "nada" does not appear in the
    // expected text.
    e.campoOpcional("nada", std::optional<int>());
    e.campo("u", QUuid::fromString(u"0f8fad5b-d9cb-469f-a165-70867728950e"));
    e.cerrarObjeto();
    EXPECT_EQ(e.bytes().toStdString(),
              "{\"t\":\"a\\\"b\\\\c/d\\n\\t\\u0001 ñ 🎵\",\"l\":[null,true,{},[],-7],"
              "\"u\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"}");
    EXPECT_EQ(objetoJson(e.bytes())["t"].toString(), QString::fromUtf8("a\"b\\c/d\n\t\x01 ñ 🎵"));
}

TEST(EscritorJson, NumerosExactos) {
    const double casos[] = {0,
                            -0.0,
                            0.1,
                            1.0 / 3,
                            120,
                            127.98,
                            1e21,
                            1e-7,
                            -5.25,
                            86400.5,
                            7.5e8 + 37.25,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
    EscritorJson e;
    e.lista(casos);
    const QJsonArray leidos = QJsonDocument::fromJson(e.bytes()).array();
    // If the text failed to parse, the array would be empty; stopping here reports that before the
    // values are compared one by one.
    ASSERT_EQ(leidos.size(), static_cast<qsizetype>(std::size(casos)));
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(leidos[static_cast<qsizetype>(i)].toDouble(), casos[i])
            << e.bytes().toStdString();

    EscritorJson enteros;
    // Whole numbers carry no decimal point, and large ones switch to an exponent.
    enteros.lista(std::vector<double>{120, 0.5, 1e21});
    EXPECT_EQ(enteros.bytes(), "[120,0.5,1e+21]");

    // JSON has no notation for NaN or the infinities, so the writer must throw instead of emitting
    // an unreadable file.
    for (const double malo : {NAN, INFINITY, -INFINITY}) {
        EscritorJson f;
        EXPECT_THROW(f.numero(malo), Fallo);
    }
}

} // namespace
} // namespace tarvela
