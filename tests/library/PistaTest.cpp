/*
 * Exercises the track record: the values it derives from optional fields, its strict JSON reading
 * and writing, the clean-up of non-finite numbers, the move from old hot cues to cues, and
 * equality with its hash. Most tests take minima(), which sets the required fields and a fixed id,
 * and add just the optional fields they need; the others read JSON literals. Bad input and numbers
 * that cannot be written are both expected to surface as the exception Fallo.
 */
#include "library/Pista.h"
#include "audio/Fallo.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A default-built track gets a new id each time, so two calls of minima() compare equal just
// because they share this one. Its form, upper case without braces, is also the one expected in
// written JSON.
const QUuid idFijo = QUuid::fromString(u"0F8FAD5B-D9CB-469F-A165-70867728950E");

// A syntax error in the literal is reported along with its text but does not stop the test, which
// goes on with an empty object.
QJsonObject objeto(const char* json) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << json;
    return d.object();
}

Pista minima() {
    return Pista{.id = idFijo,
                 .ruta = "/m/a.mp3",
                 .titulo = "A",
                 .artista = "B",
                 .duracion = 181.5,
                 .esVideo = false};
}

// A manual tempo wins and ignores the octave: 120 with manual 100 and octave 1 gives 100.
// Otherwise the analysed tempo is doubled or halved per octave, so 120 gives 240 with 1 and 60
// with -1. An octave alone yields no value, while a tempo of 0 is a value and stays 0.
TEST(Pista, TempoEfectivo) {
    struct Caso {
        std::optional<double> bpm, manual;
        std::optional<int> octava;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {120, {}, -1, 60},  {120, {}, 1, 240}, {120, {}, {}, 120}, {120, 100, 1, 100},
        {{}, 100, -1, 100}, {{}, {}, 1, {}},   {0, {}, 2, 0},
    };
    for (const Caso& c : casos) {
        Pista p = minima();
        p.bpm = c.bpm;
        p.bpmManual = c.manual;
        p.octava = c.octava;
        EXPECT_EQ(p.bpmFinal(), c.esperado);
    }
}

TEST(Pista, TextosDeTonalidad) {
    struct Caso {
        std::optional<int> tonica;
        std::optional<bool> menor;
        std::optional<QString> nombre, camelot;
    };
    // The tonic counts semitones up from C, so 0 is C, 1 is Db and 9 is A. Both tonic and mode are
    // needed: if either is missing, or the tonic is -1, there is no text at all. A tonic of 12 is
    // different: the text is present but empty.
    const Caso casos[] = {
        {9, true, "a minor", "8A"},
        {0, false, "C major", "8B"},
        {1, false, "Db major", "3B"},
        {-1, true, {}, {}},
        {9, {}, {}, {}},
        {{}, true, {}, {}},
        {12, false, "", ""},
    };
    for (const Caso& c : casos) {
        Pista p = minima();
        p.tonica = c.tonica;
        p.menor = c.menor;
        EXPECT_EQ(p.tonalidad(), c.nombre);
        EXPECT_EQ(p.camelot(), c.camelot);
    }
}

// Unset optional fields are left out of the object, not written as null, which is what keeps the
// minimal record at six keys.
TEST(Pista, RegistroMinimoSoloLlevaLasSeisClaves) {
    const QJsonObject o = minima().aJson();
    QStringList claves = o.keys();
    claves.sort();
    EXPECT_EQ(claves, (QStringList{"artista", "duracion", "esVideo", "id", "ruta", "titulo"}));
    EXPECT_EQ(o["id"].toString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(Pista::desdeJson(o), minima());
    EXPECT_EQ(Pista::desdeJson(o).aJson(), o);
}

TEST(Pista, RegistroCompletoIdaYVuelta) {
    Pista p = minima();
    p.album = "Álbum";
    p.genero = "Deep House";
    p.agregada = Fecha{86400.5};
    p.bpm = 127.98;
    p.bpmManual = 128;
    p.octava = -1;
    p.primerBeatManual = 0.125;
    p.tonica = 9;
    p.menor = true;
    p.lufs = -9.25;
    p.cue = 1.5;
    p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{12.5, "Drop", 3}, std::nullopt,
                                                  PuntoCue{40, "", 0}};
    p.loops = std::vector<std::optional<LoopGuardado>>{std::nullopt, LoopGuardado{4, 8, "4"}};
    p.inicioAutomix = 10;
    p.finAutomix = 170.25;
    p.valoracion = 4;
    p.comentario = "con \"comillas\" y / barra";
    p.hotCues = std::vector<std::optional<double>>{1.0, std::nullopt};

    // The record passes through real text, not just a QJsonObject, so number formatting (127.98),
    // quote escaping and non-ASCII letters are part of the round trip.
    const QByteArray texto = QJsonDocument(p.aJson()).toJson(QJsonDocument::Compact);
    const Pista leida = Pista::desdeJson(QJsonDocument::fromJson(texto).object());
    EXPECT_EQ(leida, p);
    EXPECT_EQ(qHash(leida), qHash(p));

    const QJsonObject o = p.aJson();
    // Six required keys plus the 18 optional fields set above. A new optional field has to be set
    // in this test and counted here, or its round trip goes unchecked.
    EXPECT_EQ(o.size(), 24);
    EXPECT_EQ(o["agregada"].toDouble(), 86400.5);
    // Empty slots stay null in their place.
    EXPECT_EQ(
        QJsonDocument(o["cues"].toArray()).toJson(QJsonDocument::Compact),
        R"([{"color":3,"nombre":"Drop","tiempo":12.5},null,{"color":0,"nombre":"","tiempo":40}])");
    EXPECT_TRUE(o["loops"].toArray()[0].isNull());
}

// A null optional key reads as unset and is then dropped on writing, as is a key the record does
// not know. A lower-case id is accepted and comes back in upper case. Inside a list null means
// something else: an empty slot that keeps its position, so cues has three entries.
TEST(Pista, NuloEsAusenteYMinusculasSeAceptan) {
    const QJsonObject o = objeto(
        R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","ruta":"/m/a.mp3","titulo":"A",
            "artista":"B","duracion":181.5,"esVideo":false,"album":null,"bpm":null,
            "cues":[{"tiempo":1,"nombre":"","color":0},null,{"tiempo":2,"nombre":"x","color":1}],
            "desconocida":{"a":1}})");
    const Pista p = Pista::desdeJson(o);
    EXPECT_EQ(p.id, idFijo);
    EXPECT_FALSE(p.album);
    EXPECT_FALSE(p.bpm);
    ASSERT_TRUE(p.cues);
    ASSERT_EQ(p.cues->size(), 3u);
    EXPECT_TRUE((*p.cues)[0] && !(*p.cues)[1] && (*p.cues)[2]);
    const QJsonObject escrito = p.aJson();
    EXPECT_FALSE(escrito.contains("album"));
    EXPECT_FALSE(escrito.contains("bpm"));
    EXPECT_FALSE(escrito.contains("desconocida"));
    EXPECT_EQ(escrito["id"].toString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
}

TEST(Pista, LecturaEstrictaFallaElRegistro) {
    const char* base = R"("ruta":"/m/a.mp3","titulo":"A","artista":"B","esVideo":false)";
    // Apart from the first record, which lacks both id and duracion, and the last, which is an
    // array, each case has a single fault. The id in braces must be refused by the record's own
    // check, since QUuid::fromString accepts that form.
    const std::string casos[] = {
        // required keys: missing, null, wrong type
        std::string("{") + base + "}",
        std::string(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":null,)") + base +
            "}",
        std::string(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":"1",)") + base + "}",
        // invalid UUIDs
        std::string(R"({"id":"nada","duracion":1,)") + base + "}",
        std::string(R"({"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","duracion":1,)") + base + "}",
        // optional keys of the wrong type; an integer with a fraction
        std::string(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,"album":3,)") +
            base + "}",
        std::string(
            R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,"valoracion":2.5,)") +
            base + "}",
        // an incomplete slot
        std::string(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,)"
                    R"("cues":[{"tiempo":1,"nombre":""}],)") +
            base + "}",
        std::string(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,)"
                    R"("loops":[{"inicio":1,"fin":2}],)") +
            base + "}",
        std::string(
            R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,"hotCues":["a"],)") +
            base + "}",
        // not an object
        std::string("[1]"),
    };
    for (const std::string& c : casos) {
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(c));
        // Calling object() on an array document would give an empty object, and the last case
        // would then test missing keys instead of a value of the wrong kind.
        const QJsonValue v = d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
        EXPECT_THROW(Pista::desdeJson(v), Fallo) << c;
    }
    // An integer written with a zero fraction is still that integer.
    const QJsonObject o = objeto(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","duracion":1,
        "valoracion":3.0,"ruta":"r","titulo":"t","artista":"a","esVideo":true})");
    EXPECT_EQ(Pista::desdeJson(o).valoracion, 3);
}

// JSON has no NaN or infinity, and Qt writes them as null, which would read back as an unset field
// or an empty slot. Writing therefore throws instead of losing the value silently.
TEST(Pista, NumeroNoFinitoNoSeCodifica) {
    Pista p = minima();
    p.bpm = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(p.aJson(), Fallo);
    // With the tempo cleared, the second throw can come just from the number inside the cue.
    p.bpm.reset();
    p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{INFINITY, "", 0}};
    EXPECT_THROW(p.aJson(), Fallo);
}

// What replaces a non-finite number depends on where it is: the required duration becomes 0, an
// optional field is unset, and a list entry becomes an empty slot so that later entries keep their
// index. One bad end is enough to drop a whole loop. The result tells whether anything changed,
// hence false on the second call.
TEST(Pista, SanearQuitaSoloLoNoFinito) {
    Pista p = minima();
    p.duracion = INFINITY;
    p.bpm = NAN;
    p.bpmManual = 100;
    p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{NAN, "", 0}, PuntoCue{2, "", 1}};
    p.loops = std::vector<std::optional<LoopGuardado>>{LoopGuardado{1, -INFINITY, ""}};
    p.hotCues = std::vector<std::optional<double>>{NAN, 3.0};
    EXPECT_FALSE(p.esFinita());
    EXPECT_TRUE(p.sanear());
    EXPECT_TRUE(p.esFinita());
    EXPECT_EQ(p.duracion, 0);
    EXPECT_FALSE(p.bpm);
    EXPECT_EQ(p.bpmManual, 100);
    EXPECT_EQ(*p.cues, (std::vector<std::optional<PuntoCue>>{std::nullopt, PuntoCue{2, "", 1}}));
    EXPECT_EQ(*p.loops, (std::vector<std::optional<LoopGuardado>>{std::nullopt}));
    EXPECT_EQ(*p.hotCues, (std::vector<std::optional<double>>{std::nullopt, 3.0}));
    EXPECT_FALSE(p.sanear());
}

// Old hot cues replace the existing cues outright, so "viejo" at 99 is gone. Each point keeps its
// index and gets an empty name and colour 0, and in both cases here four empty slots follow: four
// old points give eight slots, an empty list gives four. The old field is then unset.
TEST(Pista, MigracionDeHotCues) {
    Pista p = minima();
    p.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{99, "viejo", 5}};
    p.hotCues = std::vector<std::optional<double>>{12.5, std::nullopt, 40, std::nullopt};
    p.migrarHotCues();
    EXPECT_FALSE(p.hotCues);
    const std::vector<std::optional<PuntoCue>> esperadas{
        PuntoCue{12.5, "", 0}, std::nullopt, PuntoCue{40, "", 0}, std::nullopt,
        std::nullopt,          std::nullopt, std::nullopt,        std::nullopt};
    EXPECT_EQ(p.cues, esperadas);
    EXPECT_FALSE(p.aJson().contains("hotCues"));

    Pista vacia = minima();
    vacia.hotCues = std::vector<std::optional<double>>{};
    vacia.migrarHotCues();
    EXPECT_EQ(vacia.cues, (std::vector<std::optional<PuntoCue>>(4)));

    // Without old hot cues the call leaves the track alone, so a track already converted keeps its
    // cues if converted again.
    Pista sin = minima();
    sin.cues = std::vector<std::optional<PuntoCue>>{PuntoCue{1, "", 2}};
    const Pista antes = sin;
    sin.migrarHotCues();
    EXPECT_EQ(sin, antes);
}

TEST(Pista, IgualdadYHuella) {
    Pista a = minima();
    Pista b = minima();
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.comentario = "x";
    EXPECT_NE(a, b);
    a.comentario = "x";
    // 0.0 and -0.0 compare equal although their bits differ, so the hash must not be taken from
    // the raw bits: equal tracks need equal hashes, with a seed too.
    a.bpm = 0.0;
    b.bpm = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    EXPECT_NE(Pista{}.id, Pista{}.id);
    EXPECT_EQ(minima().url(), QUrl("file:///m/a.mp3"));
}

} // namespace
} // namespace tarvela
