/*
 * Exercises smart lists from the bottom up: turning a rule's text into a number, folding text for
 * comparison, matching one rule against a track, and joining rules by all or any. It also fixes
 * the raw names of fields, operators and sort columns, the first two of which are what a list's
 * JSON holds. The current time is passed in to each match, so rules on the date added give the
 * same result whenever the tests run.
 */
#include "audio/Fallo.h"
#include "library/ColumnaOrden.h"
#include "library/ListaInteligente.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using Campo = ReglaInteligente::Campo;
using Op = ReglaInteligente::Operador;

// Dates count seconds, so three days before this moment is 3 * 86400 less.
const Fecha ahora{800000000};

Pista pista(QString titulo, QString artista) {
    return Pista{.ruta = "/m/x.mp3",
                 .titulo = std::move(titulo),
                 .artista = std::move(artista),
                 .duracion = 200,
                 .esVideo = false};
}

TEST(ReglaInteligente, TablaDeCasos) {
    // The three tracks are chosen to part on most rules: effective tempos of 128, 127.5 and none,
    // ratings of 3, 0 and none, and a date on the first alone. Accents and capitals differ between
    // them to show that neither matters.
    Pista beyonce = pista("Love Song", "Beyoncé");
    beyonce.genero = "Deep House";
    beyonce.bpm = 64;
    beyonce.octava = 1; // effective 128
    beyonce.valoracion = 3;
    beyonce.agregada = Fecha{ahora.segundos - 3 * 86400};
    beyonce.comentario = "Niño";
    beyonce.tonica = 9; // a minor, 8A
    beyonce.menor = true;

    Pista gritos = pista("LOVERS", "BEYONCÉ");
    gritos.bpmManual = 127.5;
    gritos.valoracion = 0;
    gritos.tonica = 0; // C major, 8B
    gritos.menor = false;

    Pista desnuda = pista("love", "Ñandú"); // no genre, tempo, rating or date

    struct Caso {
        Campo campo;
        Op op;
        const char* valor;
        bool beyonce, gritos, desnuda;
    };
    // For text, Is accepts the whole text or one whole word of it: "love" matches "Love Song" but
    // not "LOVERS". Is not looks at the whole text alone, so "Love Song" satisfies both and the
    // two are not opposites. An empty value is contained in nothing, yet begins and ends
    // everything. For tempo, Is allows a difference below 0.5: "127,9" takes in 128 and 127.5,
    // while "128" leaves 127.5 out. Greater than is strict.
    const Caso casos[] = {
        {Campo::genero, Op::contiene, "", false, false, false},
        {Campo::genero, Op::noContiene, "", true, true, true},
        {Campo::genero, Op::empieza, "", true, true, true},
        {Campo::genero, Op::termina, "", true, true, true},
        {Campo::genero, Op::es, "house", true, false, false},
        {Campo::genero, Op::noEs, "house", true, true, true},
        {Campo::genero, Op::es, "deep house", true, false, false},
        {Campo::genero, Op::contiene, "EP HO", true, false, false},
        {Campo::artista, Op::es, "beyonce", true, true, false},
        {Campo::artista, Op::es, "nandu", false, false, true},
        {Campo::titulo, Op::es, "love", true, false, true},
        {Campo::titulo, Op::noEs, "love", true, true, false},
        {Campo::titulo, Op::empieza, "LOVE", true, true, true},
        {Campo::titulo, Op::termina, "song", true, false, false},
        {Campo::titulo, Op::mayor, "a", false, false, false},
        {Campo::titulo, Op::menor, "z", false, false, false},
        {Campo::comentario, Op::contiene, "nino", true, false, false},
        {Campo::album, Op::noContiene, "x", true, true, true},
        {Campo::bpm, Op::es, "128", true, false, false},
        {Campo::bpm, Op::es, "127,9", true, true, false},
        {Campo::bpm, Op::mayor, "127,5", true, false, false},
        {Campo::bpm, Op::noEs, "128", false, true, true},
        {Campo::bpm, Op::menor, "100", false, false, true},
        {Campo::bpm, Op::contiene, "12", false, false, false},
        {Campo::bpm, Op::empieza, "1", false, false, false},
        {Campo::valoracion, Op::mayor, "abc", true, false, false},
        {Campo::valoracion, Op::es, "0", false, true, true},
        {Campo::valoracion, Op::es, " 3", false, true, true}, // spaces: not a number, so 0
        {Campo::agregada, Op::menor, "7", true, false, false},
        {Campo::agregada, Op::mayor, "30", false, true, true},
        {Campo::agregada, Op::mayor, "2.5", true, true, true},
        // A track without a key has a single space as its key text.
        {Campo::tono, Op::noEs, "8a", true, true, true},
        {Campo::tono, Op::es, "", false, false, false},
        {Campo::tono, Op::es, " ", false, false, true},
        {Campo::tono, Op::es, "8a", true, false, false},
        {Campo::tono, Op::es, "MINOR", true, false, false},
        {Campo::tono, Op::es, "8B", false, true, false},
        {Campo::tono, Op::es, "a minor 8a", true, false, false},
        {Campo::tono, Op::contiene, "minor", true, false, false},
        {Campo::tono, Op::empieza, "c maj", false, true, false},
    };
    // Operators that do not suit the field's kind match nothing, such as Greater than on a title
    // or Contains on a tempo. A missing tempo or rating counts as 0, so it is less than 100 and
    // equal to 0. Date rules compare the age in days: three days is less than 7 and more than 2.5,
    // and a track with no date counts as older than 30.
    for (const Caso& c : casos) {
        const ReglaInteligente r{.campo = c.campo, .operador = c.op, .valor = c.valor};
        const std::string que = ReglaInteligente::crudo(c.campo).toStdString() + " " +
                                ReglaInteligente::crudo(c.op).toStdString() + " '" + c.valor + "'";
        EXPECT_EQ(r.cumple(beyonce, ahora), c.beyonce) << que;
        EXPECT_EQ(r.cumple(gritos, ahora), c.gritos) << que;
        EXPECT_EQ(r.cumple(desnuda, ahora), c.desnuda) << que;
    }
}

// The whole text must be a plain decimal number, with a point or a single comma, or the result is
// 0. Surrounding spaces, a second comma, an unfinished exponent, hexadecimal, digits of other
// scripts, and the words inf and nan all give 0, so a rule with such a value still compares
// against a finite number.
TEST(ReglaInteligente, NumerosSinConfiguracionRegional) {
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"128", 128},  {"127,5", 127.5}, {"-3", -3}, {"+2.5", 2.5}, {".5", 0.5}, {"1e2", 100},
        {"1E-1", 0.1}, {"", 0},          {" 1", 0},  {"1 ", 0},     {"abc", 0},  {"1,2,3", 0},
        {"inf", 0},    {"nan", 0},       {"+-1", 0}, {"0x10", 0},   {"1e", 0},   {"١٢", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numeroDeRegla(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

// Folding removes both case and accents, and a letter followed by a combining accent must fold
// like the single accented character, because the same name can arrive in either form.
TEST(ReglaInteligente, Plegado) {
    EXPECT_EQ(plegar("BEYONCÉ"), plegar("beyonce"));
    EXPECT_EQ(plegar("Ñandú Áé"), "nandu ae");
    EXPECT_EQ(plegar(QString::fromUtf8("e\xCC\x81")), "e"); // decomposed é
}

// Field and operator names are stored in saved lists, so changing one here means lists already
// saved with the old name no longer read. The order of each sequence is checked as well.
TEST(ReglaInteligente, ValoresCrudos) {
    const auto campos = ReglaInteligente::todosLosCampos();
    QStringList nombres;
    for (Campo c : campos)
        nombres << ReglaInteligente::crudo(c);
    EXPECT_EQ(nombres, (QStringList{"Name", "Artist", "Album", "Genre", "BPM", "Key", "Comments",
                                    "Date Added", "Rating"}));
    nombres.clear();
    for (Op o : ReglaInteligente::todosLosOperadores())
        nombres << ReglaInteligente::crudo(o);
    EXPECT_EQ(nombres, (QStringList{"Contains", "Does not contain", "Is", "Is not", "Begins with",
                                    "Ends with", "Greater than", "Less than"}));
    // Lookup from a raw name is exact, capitals included, and an unknown name gives no value
    // instead of a default.
    EXPECT_EQ(ReglaInteligente::campoDesde(u"Date Added"), Campo::agregada);
    EXPECT_FALSE(ReglaInteligente::campoDesde(u"name"));
    EXPECT_FALSE(ReglaInteligente::operadorDesde(u"is"));

    nombres.clear();
    for (ColumnaOrden c : todasLasColumnas())
        nombres << crudo(c);
    EXPECT_EQ(nombres, (QStringList{"ninguna", "titulo", "artista", "album", "genero", "bpm",
                                    "tono", "duracion", "agregada", "valoracion"}));
    // Sort columns have their own set of names: "bpm" is the column, while the rule field is
    // "BPM", so the two lookups cannot be exchanged.
    EXPECT_EQ(columnaDesde(u"bpm"), ColumnaOrden::bpm);
    EXPECT_FALSE(columnaDesde(u"BPM"));
}

TEST(ListaInteligente, TodasOAlguna) {
    const Pista p = pista("Love", "A");
    const ReglaInteligente si{.campo = Campo::titulo, .operador = Op::es, .valor = "love"};
    const ReglaInteligente no{.campo = Campo::titulo, .operador = Op::es, .valor = "hate"};
    struct Caso {
        std::vector<ReglaInteligente> reglas;
        bool todas, esperado;
    };
    // With no rules, all of them hold and none of them does, so an empty list takes in every track
    // under "all" and no track under "any".
    const Caso casos[] = {
        {{}, true, true},        {{}, false, false},       {{si, no}, true, false},
        {{si, no}, false, true}, {{no, no}, false, false}, {{si, si}, true, true},
    };
    for (const Caso& c : casos) {
        ListaInteligente l;
        // A new list already has a rule in it, so the case's rules must replace that one, not be
        // added to it.
        l.reglas = c.reglas;
        l.todas = c.todas;
        EXPECT_EQ(l.incluye(p, ahora), c.esperado);
    }
    // A new list holds one rule Genre Contains "", so it starts empty.
    const ListaInteligente nueva;
    // Stops the test here if the rule is absent, since the next lines index into the vector.
    ASSERT_EQ(nueva.reglas.size(), 1u);
    EXPECT_EQ(nueva.reglas[0].campo, Campo::genero);
    EXPECT_EQ(nueva.reglas[0].operador, Op::contiene);
    EXPECT_TRUE(nueva.todas);
    EXPECT_FALSE(nueva.incluye(p, ahora));
}

// Saving uses the raw names, "BPM" and "Greater than", and reading back must give an equal list
// with an equal hash.
TEST(ListaInteligente, Json) {
    ListaInteligente l{
        .nombre = "Rápidas",
        .reglas = {ReglaInteligente{.campo = Campo::bpm, .operador = Op::mayor, .valor = "125"}},
        .todas = false};
    const QJsonObject o = l.aJson();
    const QJsonObject regla = o["reglas"].toArray()[0].toObject();
    EXPECT_EQ(regla["campo"].toString(), "BPM");
    EXPECT_EQ(regla["operador"].toString(), "Greater than");
    EXPECT_EQ(ListaInteligente::desdeJson(o), l);
    EXPECT_EQ(qHash(ListaInteligente::desdeJson(o)), qHash(l));

    QJsonObject mala = o;
    QJsonArray reglas = mala["reglas"].toArray();
    // Qt's JSON objects and arrays are values, so r and reglas are copies. Each changed copy has
    // to be put back into its parent, or mala would stay equal to the valid list and nothing would
    // throw.
    QJsonObject r = reglas[0].toObject();
    r["campo"] = "bpm";
    reglas[0] = r;
    mala["reglas"] = reglas;
    EXPECT_THROW(ListaInteligente::desdeJson(mala), Fallo);
    // The all-or-any flag is required: a list without it is refused, not read with the default of
    // a new list.
    QJsonObject sinTodas = o;
    sinTodas.remove("todas");
    EXPECT_THROW(ListaInteligente::desdeJson(sinTodas), Fallo);
}

} // namespace
} // namespace tarvela
