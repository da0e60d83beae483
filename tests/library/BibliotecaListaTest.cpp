/*
 * Checks the list of tracks the library shows: the selection picks a source, the search filters it
 * and the chosen column sorts what is left. The fixture holds five tracks, and the tests name them
 * by library position, 0 to 4, with expected orders written by hand. ListaOrden instead makes
 * 10000 tracks and compares posicionesLista() with esperada(), a plain stable sort of the same
 * source, for each sortable column in both directions. Edits to tracks must show in later searches
 * and sorts.
 */
#include "library/Biblioteca.h"
#include "soporte/Temporal.h"
#include "soporteBiblioteca.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using Sel = SeleccionBiblioteca;

// The five tracks cover the edges: texts that differ by case or accent, equal durations, missing
// values, and folders whose names begin alike. The constructor body runs after b is built, so it
// can fill the library and collect the ids in library order.
class ListaTest : public ::testing::Test {
protected:
    ListaTest() {
        pruebas::localeEspanol();
        std::vector<Pista> v;
        // The pointer returned goes into v and may dangle after the next push_back(), so each
        // track is completed before nueva() is called again.
        const auto nueva = [&](QString ruta, QString titulo, QString artista, double duracion) {
            v.push_back({.ruta = std::move(ruta),
                         .titulo = std::move(titulo),
                         .artista = std::move(artista),
                         .duracion = duracion,
                         .esVideo = false});
            return &v.back();
        };
        Pista* p = nueva("/M/Rock/a.mp3", "Track 10", "Zoe", 300);
        p->genero = "Rock", p->bpm = 120, p->tonica = 9, p->menor = true; // 8A, "a minor"
        p->agregada = Fecha{50}, p->valoracion = 2;
        p = nueva("/M/Rock/Live/b.mp3", QString::fromUtf8("track 2"), QString::fromUtf8("álvaro"),
                  100);
        p->album = "B", p->esVideo = true;
        p = nueva("/M/Rockabilly/c.mp3", QString::fromUtf8("Canción"), "Alvaro", 200);
        p->album = "a", p->genero = "Pop", p->bpmManual = 90, p->tonica = 11, p->menor = false;
        p->agregada = Fecha{10}, p->valoracion = 5; // 1B, "b major"
        p = nueva("/N/d.mp4", "Track 2", "alvaro", 100);
        p->genero = "rock", p->bpm = 60, p->octava = 1, p->tonica = 8, p->menor = true; // 1A
        p->agregada = Fecha{30}, p->valoracion = 2, p->esVideo = true;
        p = nueva("/N/e.mp3", "Heartbeat", "Beat Co", 50);
        // bpm 0, tonica -1 and valoracion 0 are present but have to sort like the missing values
        // of track 1.
        p->bpm = 0, p->tonica = -1, p->menor = false, p->agregada = Fecha{20}, p->valoracion = 0;
        b.ponerPistas(v);
        for (const Pista& x : b.pistas())
            ids.push_back(x.id);
    }

    // The list as library positions of its tracks.
    std::vector<int> lista() const {
        std::vector<int> r;
        for (const Pista& p : b.lista())
            r.push_back(b.indice().value(p.id, -1));
        return r;
    }

    std::filesystem::path dir = pruebas::carpetaTemporal("lista");
    Biblioteca b{dir};
    std::vector<QUuid> ids;
};

TEST_F(ListaTest, FuenteDeCadaSeleccion) {
    const QUuid quitada = QUuid::createUuid();
    // quitada belongs to no track; the list has to pass over it in a playlist, a session and the
    // queue.
    const QUuid playlist = b.nuevaPlaylist("P", {ids[3], quitada, ids[0], ids[3]});
    ListaInteligente rock{.nombre = "R", .reglas = {{}}, .todas = true};
    rock.reglas[0].operador = ReglaInteligente::Operador::es;
    rock.reglas[0].valor = "rock";
    // With no rules, "all hold" is true and "any holds" is false for each track: todas selects the
    // whole library, ninguna nothing.
    const ListaInteligente todas{.nombre = "T", .reglas = {}, .todas = true};
    const ListaInteligente ninguna{.nombre = "N", .reglas = {}, .todas = false};
    b.ponerInteligentes({rock, todas, ninguna});
    Sesion s{.nombre = "S"};
    for (const QUuid& id : {ids[0], ids[2], quitada, ids[0]})
        s.entradas.push_back({.pista = id, .titulo = "", .artista = "", .fecha = {}, .plato = 0});
    b.ponerSesiones({b.sesiones()[0], s});
    b.ponerCola({ids[4], quitada, ids[4]});

    struct Caso {
        Sel seleccion;
        std::vector<int> lista;
    };
    // A folder includes its subfolders, so /M/Rock gives 0 and 1, but not track 2 in
    // /M/Rockabilly. Playlists, sessions and the queue keep their own order and repeats, and an
    // unknown playlist id gives an empty list.
    const Caso casos[] = {
        {Sel::carpeta("/M/Rock"), {0, 1}},
        {Sel::carpeta("/N"), {3, 4}},
        {Sel::playlist(playlist), {3, 0, 3}},
        {Sel::playlist(QUuid::createUuid()), {}},
        {Sel::inteligente(rock.id), {0, 3}},
        {Sel::inteligente(todas.id), {0, 1, 2, 3, 4}},
        {Sel::inteligente(ninguna.id), {}},
        {Sel::sesion(s.id), {0, 2, 0}},
        {Sel::todas(), {0, 1, 2, 3, 4}},
        {Sel::videos(), {1, 3}},
        {Sel::cola(), {4, 4}},
        {Sel::grabaciones(), {}},
    };
    for (const Caso& c : casos) {
        b.ponerSeleccion(c.seleccion);
        EXPECT_EQ(lista(), c.lista) << static_cast<int>(c.seleccion.tipo);
    }

    // The search filters every source, a playlist's repeats included.
    b.ponerBusqueda("rock");
    b.ponerSeleccion(Sel::playlist(playlist));
    EXPECT_EQ(lista(), (std::vector<int>{3, 0, 3}));
    b.ponerSeleccion(Sel::cola());
    EXPECT_TRUE(lista().empty());
}

TEST_F(ListaTest, Busqueda) {
    struct Caso {
        const char* texto;
        std::vector<int> lista;
    };
    // The text is looked for as one piece inside a field: "track 2" finds 1 and 3 but not 0, Track
    // 10.
    const Caso casos[] = {
        {"  beat\t", {4}},      // title and artist, trimmed
        {"\nbeat", {}},         // line breaks are not trimmed
        {"ROCK", {0, 3}},       // the genre, any case; the path does not count
        {"cancion", {}},        // accents count
        {"CANCIÓN", {2}},       // case does not
        {"a", {0, 1, 2, 3, 4}}, // any field
        {"b", {1, 4}},          // the album of track 1
        {" ", {0, 1, 2, 3, 4}}, // nothing left to search
        {"track 2", {1, 3}},
    };
    for (const Caso& c : casos) {
        b.ponerBusqueda(QString::fromUtf8(c.texto));
        EXPECT_EQ(lista(), c.lista) << c.texto;
    }
    EXPECT_EQ(b.busqueda(), "track 2");
}

TEST_F(ListaTest, OrdenPorCadaColumna) {
    using C = ColumnaOrden;
    struct Caso {
        ColumnaOrden columna;
        std::vector<int> ascendente;
    };
    // By title: Canción, Heartbeat, track 2, Track 2, Track 10. By tempo: tracks 1 and 4 as 0,
    // track 2 by its manual 90, then 0 and 3 tied at 120.
    const Caso casos[] = {
        {C::titulo, {2, 4, 1, 3, 0}},     // digit runs by value, lower case first
        {C::artista, {3, 2, 1, 4, 0}},    // alvaro, Alvaro, álvaro
        {C::album, {0, 3, 4, 2, 1}},      // no album first
        {C::genero, {1, 4, 2, 3, 0}},     // rock before Rock
        {C::bpm, {1, 4, 2, 0, 3}},        // no tempo as 0; 60 · 2 = 120 ties with 120
        {C::tono, {1, 4, 3, 2, 0}},       // "~" (no key), 1A, 1B, 8A: Camelot, not the name
        {C::duracion, {4, 1, 3, 2, 0}},   // equal durations keep library order
        {C::agregada, {1, 2, 4, 3, 0}},   // no date is the distant past
        {C::valoracion, {1, 4, 0, 3, 2}}, // no rating as 0
    };
    for (const Caso& c : casos) {
        b.ponerOrden(c.columna);
        b.ponerAscendente(true);
        EXPECT_EQ(lista(), c.ascendente) << crudo(c.columna).toStdString();
        b.ponerAscendente(false);
        // Descending is the whole list reversed, ties included: tracks 1 and 3 both last 100, and
        // 3 comes first here.
        EXPECT_EQ(lista(), std::vector<int>(c.ascendente.rbegin(), c.ascendente.rend()))
            << crudo(c.columna).toStdString();
    }
    // Sorting applies after the search.
    b.ponerOrden(C::titulo);
    b.ponerAscendente(true);
    b.ponerBusqueda("track");
    EXPECT_EQ(lista(), (std::vector<int>{1, 3, 0}));
}

TEST_F(ListaTest, CabecerasEnTresEstados) {
    using C = ColumnaOrden;
    // Repeated calls for one column go ascending, descending, unsorted and then round again.
    const std::pair<C, bool> pasos[] = {
        {C::titulo, true}, {C::titulo, false}, {C::ninguna, false}, {C::titulo, true}};
    for (const auto& [orden, ascendente] : pasos) {
        b.ordenarPor(C::titulo);
        EXPECT_EQ(b.orden(), orden);
        EXPECT_EQ(b.ascendente(), ascendente);
    }
    // This call leaves the title descending, so the ascending order seen after the next one shows
    // that a new column starts afresh.
    b.ordenarPor(C::titulo);
    b.ordenarPor(C::artista);
    EXPECT_EQ(b.orden(), C::artista);
    EXPECT_TRUE(b.ascendente());
}

TEST_F(ListaTest, MarcadaEsLaPrimeraQueSeMuestra) {
    EXPECT_FALSE(b.marcada());
    b.ponerMarcadas({ids[0], ids[2]});
    EXPECT_EQ(b.marcada()->id, ids[0]);
    b.ponerOrden(ColumnaOrden::titulo);
    // By title track 2 leads the list, so it takes over from track 0; the search for zoe then
    // hides it, and the one for heart shows track 4 alone, which is not marked.
    EXPECT_EQ(b.marcada()->id, ids[2]);
    b.ponerBusqueda("zoe");
    EXPECT_EQ(b.marcada()->id, ids[0]);
    b.ponerBusqueda("heart");
    EXPECT_FALSE(b.marcada());
}

TEST_F(ListaTest, NombreDeLaSeleccion) {
    const QUuid p = b.nuevaPlaylist("Mía", {});
    const ListaInteligente l{.nombre = "Lenta", .reglas = {}, .todas = true};
    b.ponerInteligentes({l});
    // No item has this id, so the playlist, smart list and session cases with it fall back to a
    // general name.
    const QUuid otro = QUuid::createUuid();
    const std::pair<Sel, QString> casos[] = {
        {Sel::carpeta(QString::fromUtf8("/Users/x/Música")), QString::fromUtf8("Música")},
        {Sel::playlist(p), "Mía"},
        {Sel::playlist(otro), "Playlist"},
        {Sel::inteligente(l.id), "Lenta"},
        {Sel::inteligente(otro), "Lista inteligente"},
        {Sel::sesion(b.sesiones()[0].id), b.sesiones()[0].nombre},
        {Sel::sesion(otro), QString::fromUtf8("Sesión")},
        {Sel::todas(), "Toda la biblioteca"},
        {Sel::videos(), "Videos"},
        {Sel::cola(), "Cola de Automix"},
        {Sel::grabaciones(), "Grabaciones"},
    };
    for (const auto& [seleccion, nombre] : casos) {
        b.ponerSeleccion(seleccion);
        EXPECT_EQ(b.nombreSeleccion(), nombre);
    }
}

TEST_F(ListaTest, BuscaTextosCanonicamenteEquivalentes) {
    // A title stored decomposed is found by the precomposed text, and the reverse.
    b.actualizar(ids[4], [](Pista& p) { p.titulo = QString::fromUtf8("Cancio\u0301n triste"); });
    b.ponerBusqueda(QString::fromUtf8("canción"));
    EXPECT_EQ(lista(), (std::vector<int>{2, 4}));
    b.ponerBusqueda(QString::fromUtf8("CANCIO\u0301N"));
    EXPECT_EQ(lista(), (std::vector<int>{2, 4}));
    b.ponerBusqueda(QString::fromUtf8("cancion"));
    EXPECT_TRUE(lista().empty());
    // The search sees a title that changes.
    b.actualizar(ids[2], [](Pista& p) { p.titulo = "Otra"; });
    // Track 2 is no longer called Canción, so any text kept for searching it must have been
    // renewed.
    b.ponerBusqueda(QString::fromUtf8("canción"));
    EXPECT_EQ(lista(), (std::vector<int>{4}));
}

// The track list sorted as the plain comparison sorts it: a stable sort of the source by
// the column's comparison (QCollator's sort keys, es_ES, numeric, case as the last
// difference, then code units); descending is its exact reverse.
std::vector<int> esperada(const Biblioteca& b, const std::vector<int>& fuente, ColumnaOrden c,
                          bool ascendente) {
    QCollator cotejo(QLocale(QStringLiteral("es_ES")));
    cotejo.setNumericMode(true);
    cotejo.setCaseSensitivity(Qt::CaseSensitive);
    // Inside this lambda b and c are a text and a result, and hide the library and the column of
    // the outer function.
    const auto comparar = [&](const QString& a, const QString& b) {
        const int c = cotejo.sortKey(a).compare(cotejo.sortKey(b));
        // Texts with equal keys still get a fixed order by code units, so only identical texts tie
        // and keep their source order.
        return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
    };
    const auto texto = [&](const Pista& p) -> QString {
        switch (c) {
        case ColumnaOrden::titulo:
            return p.titulo;
        case ColumnaOrden::artista:
            return p.artista;
        case ColumnaOrden::album:
            return p.album.value_or("");
        case ColumnaOrden::genero:
            return p.genero.value_or("");
        default:
            // Only tono gets here, as ninguna is not passed in; a track without key counts as "~",
            // which sorts before the digits of 1A.
            return p.camelot().value_or("~");
        }
    };
    const auto numero = [&](const Pista& p) -> double {
        switch (c) {
        case ColumnaOrden::bpm:
            return p.bpmFinal().value_or(0);
        case ColumnaOrden::duracion:
            return p.duracion;
        case ColumnaOrden::agregada:
            return p.agregada.value_or(Fecha::pasadoLejano()).segundos;
        default:
            return p.valoracion.value_or(0);
        }
    };
    // Relies on the order of the enumerators: the columns up to tono compare as text, except bpm.
    const bool deTexto = c <= ColumnaOrden::tono && c != ColumnaOrden::bpm;
    const auto antes = [&](int x, int y) {
        const Pista& a = b.pistas()[static_cast<size_t>(x)];
        const Pista& d = b.pistas()[static_cast<size_t>(y)];
        return deTexto ? comparar(texto(a), texto(d)) < 0 : numero(a) < numero(d);
    };
    std::vector<int> r = fuente;
    std::stable_sort(r.begin(), r.end(), antes);
    // Reversing after the sort also turns ties round, which sorting with the opposite comparison
    // would not do.
    if (!ascendente) std::reverse(r.begin(), r.end());
    return r;
}

TEST(ListaOrden, ElOrdenEsElDeLaComparacionSimple) {
    pruebas::localeEspanol();
    const std::filesystem::path dir = pruebas::carpetaTemporal("orden");
    Biblioteca b(dir);
    // Texts that collate alike but differ, digit runs, case, accents in both forms, empty
    // and repeated texts, and numbers with ties and gaps.
    const char* const titulos[] = {"Track 2",   "track 2",  "Track 10",
                                   "Track 010", "Canción",  "Cancio\u0301n",
                                   "cancion",   "",         " ",
                                   "Ñu",        "nu",       "ñu",
                                   "Zoë",       "zoe",      "\xF0\x9F\x8E\xB5 Tema",
                                   "Tema 1.5",  "Tema 1,5", "a-b",
                                   "ab",        "a b",      "Äpfel",
                                   "apfel",     "Straße",   "strasse",
                                   "Œuvre",     "oeuvre",   "1",
                                   "01",        "Track 2",  "ÉXITO",
                                   "éxito"};
    std::mt19937 azar(15);
    std::uniform_int_distribution<size_t> cual(0, std::size(titulos) - 1);
    std::uniform_int_distribution<int> poco(0, 6);
    std::vector<Pista> pistas;
    for (int i = 0; i < 10000; ++i) {
        // Most titles distinct (so that their keys are made on several threads), some
        // repeated.
        QString titulo = QString::fromUtf8(titulos[cual(azar)]);
        // Each tenth track keeps the bare text, so 1000 titles come from a list of 31 and have to
        // repeat.
        if (i % 10) titulo += QString::number(i);
        Pista p{.ruta = QString("/m/%1.mp3").arg(i),
                .titulo = titulo,
                .artista = QString::fromUtf8(titulos[cual(azar)]),
                .duracion = 60.0 * poco(azar),
                .esVideo = false};
        // Each call of poco() draws a new number from 0 to 6: the album is set in about six of
        // seven tracks, the genre in three of seven.
        if (poco(azar)) p.album = QString::fromUtf8(titulos[cual(azar)]);
        if (poco(azar) > 3) p.genero = QString::fromUtf8(titulos[cual(azar)]);
        if (poco(azar)) p.bpm = 100 + poco(azar);
        if (poco(azar) > 4) p.bpmManual = 100 + poco(azar);
        p.octava = poco(azar) - 3;
        // tonica runs over the odd values from -1 to 11, so it includes the -1 that stands for no
        // key.
        if (poco(azar)) p.tonica = poco(azar) * 2 - 1, p.menor = poco(azar) > 2;
        if (poco(azar)) p.agregada = Fecha{-1e6 * poco(azar)};
        if (poco(azar)) p.valoracion = poco(azar) - 1;
        pistas.push_back(std::move(p));
    }
    b.ponerPistas(pistas);
    std::vector<int> todas(pistas.size());
    std::iota(todas.begin(), todas.end(), 0);

    // A failed ASSERT_EQ returns from this lambda alone, so the later calls of comprobar() still
    // run.
    const auto comprobar = [&](const std::vector<int>& fuente, const char* que) {
        for (const ColumnaOrden c : todasLasColumnas()) {
            if (c == ColumnaOrden::ninguna) continue;
            for (const bool ascendente : {true, false}) {
                b.ponerOrden(c);
                b.ponerAscendente(ascendente);
                ASSERT_EQ(b.posicionesLista(), esperada(b, fuente, c, ascendente))
                    << que << " " << crudo(c).toStdString() << " " << ascendente;
            }
        }
    };
    comprobar(todas, "todas");

    // A playlist with repeats, filtered by a search.
    std::vector<QUuid> ids;
    std::vector<int> fuente;
    for (int i = 0; i < 3000; ++i) {
        // The step scatters the tracks, 0, 7919, 5838 and so on, so ties have to keep the
        // playlist's order and not the library's.
        const int k = (i * 7919) % 10000;
        const Pista& p = b.pistas()[static_cast<size_t>(k)];
        if (p.titulo.contains(u'5') || p.artista.contains(u'5') ||
            p.album.value_or("").contains(u'5') || p.genero.value_or("").contains(u'5'))
            fuente.push_back(k);
        // The playlist takes all 3000 ids, fuente just those that the search for 5 must leave; a
        // digit has no case or accent, so contains() is enough to tell.
        ids.push_back(p.id);
    }
    b.ponerSeleccion(SeleccionBiblioteca::playlist(b.nuevaPlaylist("P", ids)));
    b.ponerBusqueda("5");
    comprobar(fuente, "playlist");

    // The order follows a track that changes.
    b.ponerSeleccion(SeleccionBiblioteca::todas());
    b.ponerBusqueda("");
    // Eleven tracks, 0, 997 and so on up to 9970, change in place. Positions stay as they were, so
    // todas is still the source, but sort keys made earlier no longer fit these tracks.
    for (int k = 0; k < 10000; k += 997)
        b.actualizar(b.pistas()[static_cast<size_t>(k)].id, [](Pista& p) {
            p.titulo = "Track 3";
            p.bpm = 1;
            p.album.reset();
            p.valoracion = 9;
        });
    comprobar(todas, "cambiadas");
}

} // namespace
} // namespace tarvela
