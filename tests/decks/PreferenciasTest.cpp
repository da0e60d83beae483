/*
 * Checks how a Preferencias record is read from the settings store and written back under its one
 * key. Several tests start from the non-default record of distinta(), edit its JSON and seed an
 * in-memory AlmacenMemoria with it before calling cargar. Loading fills in missing members,
 * migrates an unmarked record and limits numbers, but falls back to the defaults when the text or
 * a member is unusable. Saving writes the full record or, if a number is not finite, nothing. The
 * closing test covers the enumerations, which are stored by their exact texts.
 */
#include "decks/Preferencias.h"

#include "plataforma/AlmacenAjustes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

const QString clave = QString::fromLatin1(Preferencias::clave);

// A record unlike the defaults in every kind of field, with enumeration texts outside ASCII.
Preferencias distinta() {
    Preferencias p;
    p.reproducirAlCargar = true;
    p.rangoPitch = 0.16;
    p.notacion = NotacionTono::camelot;
    p.curva = CurvaCrossfader::corte;
    p.automixTransicion = TransicionAutomix::aleatoria;
    p.automixDuracionAuto = false;
    p.automixTempo = AjusteTempoAutomix::sync;
    // With the mark set, cargar leaves automixDuracionAuto at false and automixTempo at sync.
    // Without it the migration would turn them into true and morph, and the record would not come
    // back equal.
    p.migracionAutomix2 = true;
    p.dispositivoSalida = "ALSA: Tarjeta «Ñandú»";
    p.preescucha = ModoPreescucha::dividido;
    p.formatoGrabacion = Grabadora::Formato::wav;
    p.calidadVideo = CalidadVideo::hd1080;
    p.colorOnda = ColorOnda::frecuencia;
    p.vinilo = EstiloVinilo::picture;
    p.altoFila = 30.5;
    return p;
}

QJsonObject objeto(const Preferencias& p) {
    return QJsonDocument::fromJson(p.json()).object();
}

// QJsonObject keeps its keys sorted, so objects with equal members give equal bytes; the range
// test compares whole records that way.
QByteArray bytes(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The stored form of `p` after an edit of its JSON object.
QByteArray editado(const Preferencias& p, const std::function<void(QJsonObject&)>& editar) {
    QJsonObject o = objeto(p);
    editar(o);
    return bytes(o);
}

// Takes the record by value, so the caller's stays as it was. conMarca({}) is the defaults with
// the migration marked as done, which is what cargar returns when it cannot use the stored text.
Preferencias conMarca(Preferencias p) {
    p.migracionAutomix2 = true;
    return p;
}

TEST(Preferencias, CargarDesdeLoGuardado) {
    const Preferencias antigua = [] {
        Preferencias p = distinta();
        p.migracionAutomix2 = false;
        p.fpsVideo = 24;
        return p;
    }();
    struct Caso {
        const char* nombre;
        std::optional<QByteArray> guardado;
        Preferencias esperado;
    };
    // One member with an unknown text or a wrong type discards the whole record: with curva stored
    // as "cut", even the valid altoFila of 30.5 is lost. A missing member or an unknown one does
    // not have that effect.
    const Caso casos[] = {
        {"nada guardado", std::nullopt, conMarca({})},
        {"un arreglo JSON", QByteArray("[1, 2, 3]"), conMarca({})},
        {"no es JSON", QByteArray("preferencias"), conMarca({})},
        {"un número JSON", QByteArray("8"), conMarca({})},
        {"completa y migrada", distinta().json(), distinta()},
        {"texto de transición desconocido",
         editado(distinta(), [](QJsonObject& o) { o["automixTransicion"] = "Crossfade"; }),
         conMarca({})},
        {"mayúsculas distintas en una enumeración",
         editado(distinta(), [](QJsonObject& o) { o["curva"] = "cut"; }), conMarca({})},
        {"número guardado como texto",
         editado(distinta(), [](QJsonObject& o) { o["rangoPitch"] = "0.16"; }), conMarca({})},
        {"booleano guardado como número",
         editado(distinta(), [](QJsonObject& o) { o["limitador"] = 1; }), conMarca({})},
        // An older build: the members it lacked take their defaults, the migration runs once.
        {"antigua sin fpsVideo ni marca",
         editado(antigua,
                 [](QJsonObject& o) {
                     o.remove("fpsVideo");
                     o.remove("migracionAutomix2");
                 }),
         [&] {
             // The absent fpsVideo takes its default of 30, and the migration changes
             // automixDuracionAuto from false to true and automixTempo from sync to morph. The
             // other members, such as altoFila at 30.5, keep their stored values.
             Preferencias p = antigua;
             p.fpsVideo = 30;
             p.automixDuracionAuto = true;
             p.automixTempo = AjusteTempoAutomix::morph;
             return conMarca(p);
         }()},
        {"antigua con miembro de tipo erróneo",
         editado(antigua,
                 [](QJsonObject& o) {
                     // A missing fpsVideo alone would be accepted, so it is the text in altoFila
                     // that sends this record to the defaults.
                     o.remove("fpsVideo");
                     o["altoFila"] = "alto";
                 }),
         conMarca({})},
        {"miembro que el registro no tiene",
         editado(distinta(), [](QJsonObject& o) { o["ecualizadorViejo"] = true; }), distinta()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AlmacenMemoria almacen;
        if (c.guardado) almacen.ponerDatos(clave, *c.guardado);
        const int antes = almacen.escrituras();
        const Preferencias p = Preferencias::cargar(almacen);
        EXPECT_EQ(p, c.esperado);
        EXPECT_TRUE(p.migracionAutomix2);
        EXPECT_EQ(almacen.escrituras(), antes) << "loading never writes";
    }
}

// Every stored number is read into the range its control allows (the sliders, steppers and
// pickers of the preferences) or, for the numbers no control edits, into a range no real
// value leaves; a number inside its range is kept as it is, also off a picker's list.
TEST(Preferencias, NumerosFueraDeRangoSeLeenDentro) {
    struct Caso {
        const char* campo;
        double guardado;
        double leido;
    };
    // A number beyond a limit is moved to that limit, not rejected: rangoPitch at -3 reads as 0.06
    // and at 1e308, which is still finite, as 0.75. fotosCadaBeats at 12 lies within its limits
    // and stays 12.
    const Caso casos[] = {
        {"rangoPitch", -3, 0.06},
        {"rangoPitch", 1e308, 0.75},
        {"rangoPitch", 0.12, 0.12},
        {"tiempoArranque", 1e308, 3},
        {"tiempoArranque", -1, 0},
        {"tiempoFrenado", 7.5, 3},
        {"automixCompases", -1e308, 1},
        {"automixTiempos", 64, 32},
        {"automixTiempos", 12, 12},
        {"automixSegundos", 0, 2},
        {"automixInicioSeg", -5, 0},
        {"automixFinSeg", 1e9, 120},
        {"automixMaxMinutos", -2, 0},
        {"pararGrabacionMin", 1e308, 480},
        {"fpsVideo", 0, 1},
        {"fotosCadaBeats", 0.25, 2},
        {"fotosCadaBeats", 12, 12},
        {"tamanoLetra", -1e308, 10},
        {"altoFila", 0, 18},
        {"altoFila", 30.5, 30.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.guardado));
        AlmacenMemoria almacen;
        const QByteArray guardado =
            editado(distinta(), [&](QJsonObject& o) { o[c.campo] = c.guardado; });
        almacen.ponerDatos(clave, guardado);
        const QJsonObject leido = objeto(Preferencias::cargar(almacen));
        EXPECT_EQ(leido[c.campo].toDouble(), c.leido);
        // Nothing else moves.
        QJsonObject resto = leido;
        // Puts the out-of-range number back: after -3 was read as 0.06, restoring -3 must
        // reproduce the stored bytes, which shows that the load changed no other member.
        resto[c.campo] = c.guardado;
        EXPECT_EQ(bytes(resto), guardado);
        EXPECT_EQ(Preferencias::desdeJson(guardado).value_or(Preferencias{}),
                  Preferencias::cargar(almacen));
    }
}

TEST(Preferencias, GuardarEscribeLos52MiembrosYVuelve) {
    AlmacenMemoria almacen;
    almacen.ponerDatos(clave, editado(distinta(), [](QJsonObject& o) { o["viejo"] = 1; }));
    const Preferencias leida = Preferencias::cargar(almacen);
    leida.guardar(almacen);

    const QJsonObject o = QJsonDocument::fromJson(*almacen.datos(clave)).object();
    EXPECT_EQ(o.size(), Preferencias::numCampos);
    EXPECT_FALSE(o.contains("viejo")) << "an unknown member disappears at the next save";
    EXPECT_EQ(o["calidadVideo"].toString(), QString::fromUtf8("1920 × 1080"));
    EXPECT_EQ(o["colorOnda"].toString(),
              QString::fromUtf8("Frecuencia (graves rojos · agudos azules)"));
    EXPECT_EQ(o["preescucha"].toString(), "Split Cue (L auriculares / R master)");
    EXPECT_EQ(Preferencias::cargar(almacen), distinta());
}

// A text that starts with U+FEFF (a byte order mark, to a UTF-8 decoder) comes back whole,
// whether this build wrote it or an older one wrote the mark as raw bytes.
TEST(Preferencias, TextoQueEmpiezaPorMarcaDeOrden) {
    Preferencias p = distinta();
    // With two marks, a decoder that drops the leading one would leave a text that still starts
    // with a mark but is shorter. In dispositivoMic the mark is the whole text, so dropping it
    // would leave nothing.
    p.carpetaFotos = QString(QChar(0xFEFF)) + QChar(0xFEFF) + "fotos";
    p.dispositivoMic = QString(QChar(0xFEFF));
    AlmacenMemoria almacen;
    p.guardar(almacen);
    EXPECT_EQ(Preferencias::cargar(almacen), p);
    QByteArray crudo = *almacen.datos(clave);
    // Swaps each escape for the three UTF-8 bytes of U+FEFF. For the search to find it, guardar
    // has to write the escape in lower-case hex.
    crudo.replace("\\ufeff", "\xEF\xBB\xBF");
    almacen.ponerDatos(clave, crudo);
    EXPECT_EQ(Preferencias::cargar(almacen), p);
}

TEST(Preferencias, UnNumeroNoFinitoNoSeGuarda) {
    AlmacenMemoria almacen;
    distinta().guardar(almacen);
    for (const double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Preferencias p = distinta();
        // JSON has no NaN or infinity, so guardar drops the whole save and not just this field:
        // the write count stays at 1 and the record of the first save still loads.
        p.tiempoFrenado = v;
        p.guardar(almacen);
        EXPECT_EQ(almacen.escrituras(), 1);
        EXPECT_EQ(Preferencias::cargar(almacen), distinta());
    }
}

TEST(Preferencias, ConFinitosDeConservaSoloLosNumerosNoFinitos) {
    const Preferencias anterior = distinta();
    // Starts from the defaults so that its fields can be told from those of anterior: curva stays
    // normal although anterior has corte, because only the non-finite numbers are taken from the
    // older record.
    Preferencias nueva;
    nueva.rangoPitch = std::numeric_limits<double>::quiet_NaN();
    nueva.tamanoLetra = -std::numeric_limits<double>::infinity();
    nueva.tiempoArranque = 0.4;
    const Preferencias r = nueva.conFinitosDe(anterior);
    EXPECT_EQ(r.rangoPitch, 0.16);
    EXPECT_EQ(r.tamanoLetra, anterior.tamanoLetra);
    EXPECT_EQ(r.tiempoArranque, 0.4);
    EXPECT_EQ(r.curva, CurvaCrossfader::normal);
    EXPECT_TRUE(r.todoFinito());
}

// Every enumeration of the record reads back its own raw text and nothing near it.
template <class E> void comprobarValores(size_t cuantos) {
    EXPECT_EQ(ValoresCrudos<E>::casos.size(), cuantos);
    for (E c : ValoresCrudos<E>::casos) {
        EXPECT_EQ(desdeValorCrudo<E>(valorCrudo(c)), c);
        EXPECT_EQ(desdeValorCrudo<E>(textoCrudo(c)), c);
        // Upper-casing could leave a text without lower-case letters unchanged; the added space
        // makes it differ for every case.
        EXPECT_EQ(desdeValorCrudo<E>(textoCrudo(c).toUpper() + " "), std::nullopt);
    }
    EXPECT_EQ(desdeValorCrudo<E>(std::string_view()), std::nullopt);
}

TEST(Preferencias, EnumeracionesPorSuTexto) {
    comprobarValores<TransicionAutomix>(11);
    comprobarValores<AjusteTempoAutomix>(3);
    comprobarValores<NotacionTono>(2);
    comprobarValores<EstiloVinilo>(2);
    comprobarValores<CalidadVideo>(2);
    comprobarValores<CurvaCrossfader>(4);
    comprobarValores<ModoPreescucha>(3);
    comprobarValores<Grabadora::Formato>(2);
    comprobarValores<ColorOnda>(2);
    // The sign between the numbers is U+00D7, not the letter x.
    EXPECT_EQ(desdeValorCrudo<CalidadVideo>(std::string_view("1280 x 720")), std::nullopt);
    EXPECT_EQ(tamano(CalidadVideo::hd720), QSize(1280, 720));
    EXPECT_EQ(tamano(CalidadVideo::hd1080), QSize(1920, 1080));
}

} // namespace
} // namespace tarvela
