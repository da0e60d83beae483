/*
 * Drives the whole track list, over a small library and a test engine. Clicks, menu entries,
 * header titles, search text and focus requests go in; marks, loaded decks, the library's queue
 * and playlists, and painted pixels come out. Tests speak of rows in view, while EscenaLista's
 * helpers speak of positions in the library, and the two agree only while nothing sorts, filters
 * or selects. A change to the tracks, the search or the selection reaches the rows through the
 * event loop, so asentar() comes between such a change and any look at the rows.
 */
#include "EscenaLista.h"
#include "decks/soportePlatos.h"
#include "soporte/Temporal.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/library/CabeceraColumnas.h"
#include "ui/library/CampoBusqueda.h"
#include "ui/library/FilaPista.h"
#include "ui/library/Girador.h"
#include "ui/library/RejillaColumnas.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using M = Qt::KeyboardModifier;

TEST(ListaPistas, MarcarConElRaton) {
    // One step of a case: an optional search, then an optional click on a row, in that order.
    struct Paso {
        int fila; // -1: no click, only the search
        Qt::KeyboardModifiers mods = {};
        const char* busqueda = nullptr; // searched before the click
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        std::set<int> marcadas; // positions in the library
        // The row that the next Shift click would extend from. It is a row in view, not a position
        // in the library.
        int ancla;
    };
    // A plain click leaves one mark, Ctrl toggles one, and Shift adds the range from the anchor;
    // each of them moves the anchor to the clicked row. In the Ctrl case, 1 is marked, then 4,
    // then 1 is unmarked with the anchor on it, and Shift on 6 adds 1 to 6. In the last case the
    // anchor 6 is brought back to the last of the three rows, so the range covers tracks 1, 10 and
    // 11, while track 6 stays marked though the search hides it.
    const Caso casos[] = {
        {"rango y rango hacia arriba",
         {{2}, {5, M::ShiftModifier}, {0, M::ShiftModifier}},
         {0, 1, 2, 3, 4, 5},
         0},
        {"shift sin ancla es un clic", {{3, M::ShiftModifier}}, {3}, 3},
        {"clic simple deja uno", {{2}, {5, M::ShiftModifier}, {6}}, {6}, 6},
        {"ctrl alterna y mueve el ancla",
         {{1}, {4, M::ControlModifier}, {1, M::ControlModifier}, {6, M::ShiftModifier}},
         {1, 2, 3, 4, 5, 6},
         6},
        {"ctrl gana a shift", {{2}, {5, M::ControlModifier | M::ShiftModifier}}, {2, 5}, 5},
        // "Tema 1" leaves three rows (1, 10, 11): the anchor 6 lies past the new end.
        {"rango tras acortar la lista",
         {{6}, {-1, {}, "Tema 1"}, {0, M::ShiftModifier}},
         {1, 6, 10, 11},
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Twelve tracks, so that searching for "Tema 1" also finds "Tema 10" and "Tema 11".
        EscenaLista e(12);
        for (const Paso& p : c.pasos) {
            if (p.busqueda) {
                e.b.ponerBusqueda(p.busqueda);
                e.asentar();
            }
            if (p.fila >= 0) e.lista->marcar(p.fila, p.mods);
        }
        EXPECT_EQ(e.marcadas(), c.marcadas);
        EXPECT_EQ(e.lista->ancla(), c.ancla);
    }
}

TEST(ListaPistas, ClicDelRatonMarcaYDobleClicCarga) {
    EscenaLista e;
    VistaFilas& v = e.lista->filas();
    const QRect fila = v.visualRect(e.lista->modelo().index(2, 0));
    // 60 pixels in, the point lies on the row itself and clear of its buttons.
    const QPoint titulo(fila.left() + 60, fila.center().y());
    const auto raton = [&](QEvent::Type t, QPoint p, Qt::KeyboardModifiers mods = {}) {
        // As Qt reports them: the left button causes the event in every case, but on a release it
        // is no longer among the buttons held down.
        QMouseEvent ev(t, p, v.viewport()->mapToGlobal(p), Qt::LeftButton,
                       t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
        QApplication::sendEvent(v.viewport(), &ev);
    };
    raton(QEvent::MouseButtonPress, titulo);
    raton(QEvent::MouseButtonRelease, titulo);
    EXPECT_EQ(e.marcadas(), std::set<int>{2});
    // Qt sends a double click in place of the second press, so the whole gesture is press,
    // release, double click, release.
    raton(QEvent::MouseButtonDblClick, titulo);
    raton(QEvent::MouseButtonRelease, titulo);
    EXPECT_EQ(e.marcadas(), std::set<int>{2}) << "both clicks of a double click mark";
    EXPECT_EQ(e.m->deck(0).pista()->id, e.id(2)) << "loaded into the stopped deck 1";

    // The load button of deck 2 loads, and neither marks nor drags.
    const FilaPista::Botones b = FilaPista::botones(fila, 2, e.m->prefs().tamanoLetra);
    const QPoint boton = b.carga[1].center().toPoint();
    // Ctrl makes a stray click visible: if the press reached the row, track 2 would lose its mark.
    raton(QEvent::MouseButtonPress, boton, M::ControlModifier);
    raton(QEvent::MouseButtonRelease, boton, M::ControlModifier);
    EXPECT_EQ(e.marcadas(), std::set<int>{2});
    EXPECT_EQ(e.m->deck(1).pista()->id, e.id(2));
    // The headphones tell what they do, start the pre-listen, then stop it; released
    // elsewhere, nothing.
    const QPoint cascos = b.escucha.center().toPoint();
    // The help event is sent by hand, so the test does not have to wait for the pointer to rest.
    QHelpEvent ayuda(QEvent::ToolTip, cascos, v.viewport()->mapToGlobal(cascos));
    QApplication::sendEvent(v.viewport(), &ayuda);
    EXPECT_EQ(QToolTip::text(), "Escuchar en auriculares");
    raton(QEvent::MouseButtonPress, cascos);
    raton(QEvent::MouseButtonRelease, cascos);
    ASSERT_TRUE(e.m->previewPista());
    EXPECT_EQ(e.m->previewPista()->id, e.id(2));
    // Pressed on the headphones but released over the title: the button does not act, and the
    // pre-listen goes on.
    raton(QEvent::MouseButtonPress, cascos);
    raton(QEvent::MouseButtonRelease, titulo);
    EXPECT_TRUE(e.m->previewPista()) << "released off the button";
    raton(QEvent::MouseButtonPress, cascos);
    raton(QEvent::MouseButtonRelease, cascos);
    EXPECT_FALSE(e.m->previewPista());

    // Dragging past the drag distance starts a drag of the row, not a click.
    QObject::disconnect(&v, &VistaFilas::arrastre, e.lista.get(), nullptr);
    std::vector<int> arrastres;
    QObject::connect(&v, &VistaFilas::arrastre, [&](int f) { arrastres.push_back(f); });
    const QPoint otra = v.visualRect(e.lista->modelo().index(4, 0)).center();
    raton(QEvent::MouseButtonPress, otra);
    // A move names no button as its cause but keeps the left one held. 30 pixels is well past Qt's
    // usual drag distance of 10.
    QMouseEvent mov(QEvent::MouseMove, otra + QPoint(30, 0), v.viewport()->mapToGlobal(otra),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(v.viewport(), &mov);
    raton(QEvent::MouseButtonRelease, otra + QPoint(30, 0));
    EXPECT_EQ(arrastres, std::vector<int>{4});
    // Row 4 is not marked by the release that ends the drag.
    EXPECT_EQ(e.marcadas(), std::set<int>{2});
}

TEST(ListaPistas, DobleClicEligeElPlato) {
    // What each deck is doing when the double click comes. vacio and parado are kept apart only to
    // make the cases readable.
    enum Estado { vacio, parado, sonando, callado }; // callado: playing with its fader down
    struct Caso {
        const char* nombre;
        Disposicion disposicion;
        std::array<Estado, 4> platos;
        int destino;
    };
    // The target is the first deck in use that is not heard, or deck 0 if all of them are. With
    // {sonando, sonando, parado, sonando} and four decks in use it is index 2. With two decks in
    // use, the free third and fourth are not considered, so two sounding decks give 0.
    const Caso casos[] = {
        {"2: el 1 suena, el 2 parado", Disposicion::vinilo, {sonando, parado, vacio, vacio}, 1},
        {"2: el 1 suena, el 2 vacío", Disposicion::ondas, {sonando, vacio, vacio, vacio}, 1},
        {"2: el 1 callado", Disposicion::vinilo, {callado, sonando, vacio, vacio}, 0},
        {"2: los dos suenan", Disposicion::vinilo, {sonando, sonando, vacio, vacio}, 0},
        {"2: el 3 no cuenta", Disposicion::unPlato, {sonando, sonando, vacio, vacio}, 0},
        {"4: el 4 vacío", Disposicion::cuatro, {sonando, sonando, sonando, vacio}, 3},
        {"4: el 3 parado", Disposicion::cuatro, {sonando, sonando, parado, sonando}, 2},
        {"4: todos suenan", Disposicion::cuatro, {sonando, sonando, sonando, sonando}, 0},
    };
    // One engine serves all the cases, with the same track loaded once into its four decks.
    MotorPrueba m;
    sinKits(m);
    const Pista pista = pistaSeno("doble", 5);
    m.analisis = analisisRecto(120, 0, 5);
    for (int i = 0; i < 4; ++i)
        m.cargar(i, pista);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m->ponerDisposicion(c.disposicion);
        for (int i = 0; i < 4; ++i) {
            Deck& d = m->deck(i);
            // Every deck is stopped and its fader set again first, since the last case may have
            // left it playing or silent. After that only sonando and callado start it.
            d.pausar(false);
            d.ponerVolumen(c.platos[size_t(i)] == callado ? 0 : 1);
            if (c.platos[size_t(i)] == sonando || c.platos[size_t(i)] == callado) d.reproducir();
        }
        // An empty deck is one that is not playing: loaded or not, it is the same to the rule.
        EXPECT_EQ(ListaPistas::deckDobleClic(m.motor()), c.destino);
    }
}

TEST(ListaPistas, ArrastreLlevaLosIds) {
    EscenaLista e;
    e.lista->marcar(1, {});
    e.lista->marcar(3, M::ControlModifier);
    e.lista->marcar(5, M::ControlModifier);
    // Row 3 is marked, so dragging it takes all the marked tracks along. Row 2, further down, is
    // not, and goes alone.
    const QStringList tres = e.lista->textoArrastre(3).split(',');
    ASSERT_EQ(tres.size(), 3);
    std::set<QString> esperados;
    for (int i : {1, 3, 5})
        esperados.insert(e.id(i).toString(QUuid::WithoutBraces).toUpper());
    // Compared as sets: which ids travel matters here, not their order.
    EXPECT_EQ(std::set<QString>(tres.begin(), tres.end()), esperados);
    for (const QString& t : tres)
        EXPECT_EQ(t.size(), 36);
    EXPECT_EQ(e.lista->textoArrastre(2), e.id(2).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(e.lista->datosArrastre(2)->formats(), QStringList{"text/plain"});
    EXPECT_EQ(e.marcadas(), (std::set<int>{1, 3, 5})) << "working out the targets marks nothing";
}

TEST(ListaPistas, MenuSegunElCaso) {
    // The entries every track has in the plain library view, between the loads at the top and the
    // removal at the bottom.
    const QStringList comunes = {
        "Escuchar en auriculares", "—",          "Agregar a la cola de Automix",
        "Agregar a playlist",      "Valoración", "Volver a analizar",
        "Mostrar en la carpeta",   "—"};
    EscenaLista e;
    // Track 4 is a video; two decks.
    auto menu = e.lista->menuPista(4);
    EXPECT_EQ(EscenaLista::textos(*menu),
              QStringList({"Cargar en el plato 1", "Cargar en el plato 2", "Cargar solo…"}) +
                  comunes + QStringList{"Quitar de la biblioteca"});
    EXPECT_EQ(EscenaLista::textos(*EscenaLista::submenu(*menu, "Cargar solo…")),
              QStringList({"Video en el plato 1", "Audio en el plato 1", "Video en el plato 2",
                           "Audio en el plato 2"}));
    EXPECT_EQ(EscenaLista::textos(*EscenaLista::submenu(*menu, "Valoración")),
              QStringList({"Sin valorar", "★", "★★", "★★★", "★★★★", "★★★★★"}));

    // Four decks: four loads, "Cargar solo…" still for decks 1 and 2; an audio track has none.
    e.m->ponerDisposicion(Disposicion::cuatro);
    // Asked for again, because the entries are worked out when the menu is built.
    menu = e.lista->menuPista(4);
    EXPECT_EQ(EscenaLista::textos(*menu).mid(0, 5),
              QStringList({"Cargar en el plato 1", "Cargar en el plato 2", "Cargar en el plato 3",
                           "Cargar en el plato 4", "Cargar solo…"}));
    // Video and audio for each of two decks, even with four in use.
    EXPECT_EQ(EscenaLista::textos(*EscenaLista::submenu(*menu, "Cargar solo…")).size(), 4);
    EXPECT_FALSE(EscenaLista::textos(*e.lista->menuPista(3)).contains("Cargar solo…"));

    // A playlist selected, then the queue.
    const QUuid lista = e.b.nuevaPlaylist("Lista", {e.id(0), e.id(1)});
    e.b.ponerSeleccion(SeleccionBiblioteca::playlist(lista));
    // The rows have to follow the new selection first: from here on, row 0 is the first track of
    // the playlist and no longer that of the library.
    e.asentar();
    QStringList t = EscenaLista::textos(*e.lista->menuPista(0));
    EXPECT_TRUE(t.contains("Quitar de esta playlist"));
    EXPECT_FALSE(t.contains("Quitar de la cola"));
    EXPECT_EQ(
        EscenaLista::textos(*EscenaLista::submenu(*e.lista->menuPista(0), "Agregar a playlist")),
        QStringList({"Lista", "—", "Nueva playlist…"}));
    // The menu is a temporary that lives until the end of this statement, long enough to trigger
    // its action. Keeping the action's pointer beyond that would leave it dangling.
    EscenaLista::accion(*e.lista->menuPista(1), "Quitar de esta playlist")->trigger();
    EXPECT_EQ(e.b.playlists()[0].pistas, std::vector<QUuid>{e.id(0)});

    e.b.ponerSeleccion(SeleccionBiblioteca::cola());
    // Track 2 is queued twice, before and after track 3. Removing it from row 0 takes both entries
    // and leaves only 3.
    e.b.alaCola({e.id(2), e.id(3), e.id(2)});
    e.asentar();
    t = EscenaLista::textos(*e.lista->menuPista(0));
    EXPECT_TRUE(t.contains("Quitar de la cola"));
    EXPECT_FALSE(t.contains("Quitar de esta playlist"));
    EscenaLista::accion(*e.lista->menuPista(0), "Quitar de la cola")->trigger();
    EXPECT_EQ(e.b.cola(), std::vector<QUuid>{e.id(3)}) << "every occurrence";
}

TEST(ListaPistas, AccionesDelMenu) {
    EscenaLista e;
    // Builds the menu of a row and triggers one entry, looked up in the submenu named by en if
    // there is one. The menu is kept in a local so that it outlives the trigger. A failed
    // ASSERT_TRUE leaves only this lambda, and the test goes on.
    const auto elegir = [&](int fila, const QString& texto, const QString& en = {}) {
        const auto menu = e.lista->menuPista(fila);
        QMenu* donde = en.isEmpty() ? menu.get() : EscenaLista::submenu(*menu, en);
        ASSERT_TRUE(donde);
        if (QAction* a = EscenaLista::accion(*donde, texto)) a->trigger();
    };
    // Two marked rows; the menu of an unmarked one acts on it alone and keeps the marks.
    e.lista->marcar(1, {});
    e.lista->marcar(2, M::ControlModifier);
    elegir(5, "Agregar a la cola de Automix");
    EXPECT_EQ(e.b.cola(), std::vector<QUuid>{e.id(5)});
    EXPECT_EQ(e.marcadas(), (std::set<int>{1, 2}));
    // Row 2 is one of the marked rows, so the rating goes to both of them.
    elegir(2, "★★★", "Valoración");
    EXPECT_EQ(e.pistas()[1].valoracion, 3);
    EXPECT_EQ(e.pistas()[2].valoracion, 3);
    elegir(1, "Sin valorar", "Valoración");
    EXPECT_EQ(e.pistas()[1].valoracion, std::optional<int>(0)) << "a stored 0, not absent";
    elegir(2, "Nueva playlist…", "Agregar a playlist");
    ASSERT_EQ(e.b.playlists().size(), 1u);
    EXPECT_EQ(e.b.playlists()[0].nombre, "Nueva playlist");
    // Compared as sets, so the order of the tracks inside the new playlist is left open.
    EXPECT_EQ(std::set<QUuid>(e.b.playlists()[0].pistas.begin(), e.b.playlists()[0].pistas.end()),
              (std::set<QUuid>{e.id(1), e.id(2)}));
    elegir(6, "Mostrar en la carpeta");
    // The path is only recorded, so it does not matter that no such file exists.
    EXPECT_EQ(e.m.mostrados, std::vector<std::filesystem::path>{"/M/Tema 6.mp3"});
    // The menu counts decks from 1 and the engine from 0, so "plato 2" is deck(1).
    elegir(3, "Cargar en el plato 2");
    EXPECT_EQ(e.m->deck(1).pista()->id, e.id(3));
    // Pre-listen on, then off from the same track's menu.
    elegir(0, "Escuchar en auriculares");
    ASSERT_TRUE(e.m->previewPista());
    EXPECT_EQ(e.m->previewPista()->id, e.id(0));
    elegir(0, "Escuchar en auriculares");
    EXPECT_FALSE(e.m->previewPista());
    // Removal is one undoable action.
    elegir(1, "Quitar de la biblioteca");
    e.asentar();
    EXPECT_EQ(e.b.pistas().size(), 6u);
    EXPECT_TRUE(e.lista->botonDeshacer().isEnabled());
    e.lista->botonDeshacer().click();
    e.asentar();
    EXPECT_EQ(e.b.pistas().size(), 8u);
    EXPECT_TRUE(e.lista->botonRehacer().isEnabled());
}

TEST(ListaPistas, LineaDeCabeceraYVacios) {
    EscenaLista e(1);
    EXPECT_EQ(e.lista->titulo().text(), "Toda la biblioteca");
    EXPECT_EQ(e.lista->conteo().text(), "1 pista");
    EXPECT_FALSE(e.lista->textoVacio());
    EXPECT_FALSE(e.lista->girador().isVisible());
    EXPECT_FALSE(e.lista->botonDeshacer().isEnabled());

    // The wheel and the analysis text are read right after each setter, with no asentar(): unlike
    // the rows, they follow the library at once.
    e.b.ponerImportando(true);
    EXPECT_TRUE(e.lista->girador().isVisible()) << "an import alone shows the wheel";
    EXPECT_FALSE(e.lista->analizando().isVisible());
    e.b.ponerImportando(false);
    // The wheel turns for an import or an analysis; the text beside it belongs to the analysis
    // alone and gives the number left.
    e.b.ponerAnalizando(3);
    EXPECT_TRUE(e.lista->girador().isVisible());
    EXPECT_TRUE(e.lista->analizando().isVisible());
    EXPECT_EQ(e.lista->analizando().text(), "analizando 3…");
    e.b.ponerAnalizando(0);
    EXPECT_FALSE(e.lista->girador().isVisible());

    e.b.ponerBusqueda("nada así");
    e.asentar();
    EXPECT_EQ(e.lista->conteo().text(), "0 pistas");
    // A search without results gets this short text. The invitation to drag music in is kept for a
    // library with no tracks, checked below.
    EXPECT_EQ(e.lista->textoVacio(), "No hay nada aquí");
    guardar(pintar(*e.lista, 1, Color::panel), "vacia-busqueda", "lista");
    e.b.ponerBusqueda("   ");
    e.asentar();
    EXPECT_EQ(e.lista->conteo().text(), "1 pista") << "spaces filter nothing";
    // Here the library itself is emptied, while the search still holds only spaces.
    e.b.ponerPistas({});
    e.asentar();
    EXPECT_EQ(e.lista->textoVacio(), "Arrastra aquí tu música y tus videos (o carpetas completas)");
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*e.lista, dpr, Color::panel), "vacia-biblioteca", "lista");
}

TEST(ListaPistas, AgregarEligeYImporta) {
    EscenaLista e(0);
    // A folder with one real WAV and an empty subfolder, so both a file and a folder can be chosen
    // at once.
    const auto dir = carpetaTemporal("agregar");
    escribirWav(dir / "uno.wav");
    std::filesystem::create_directory(dir / "carpeta");
    std::optional<PeticionArchivos> pedida;
    // Replaces the file dialog, which would wait for a user. It keeps the request for the checks
    // below and answers with the two paths.
    ponerSelectorArchivos([&](const PeticionArchivos& p) {
        pedida = p;
        return std::vector<QUrl>{url(dir / "uno.wav"), url(dir / "carpeta")};
    });
    e.lista->botonAgregar().click();
    // Taken out right after the click, because it holds references to this test's locals.
    ponerSelectorArchivos({});
    ASSERT_TRUE(pedida);
    EXPECT_TRUE(pedida->carpetas && pedida->archivos && pedida->multiples);
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // braces.
    EXPECT_TRUE(pedida->tipos == (std::vector{TipoContenido::audio, TipoContenido::video}));
    EXPECT_EQ(pedida->mensaje, "Elige canciones, videos o carpetas");
    calmar(e.m);
    // The empty folder adds no tracks, so the only one is uno.wav.
    EXPECT_EQ(e.b.rutasRaiz().size(), 1u);
    EXPECT_EQ(e.b.pistas().size(), 1u);
}

TEST(ListaPistas, CabeceraOrdena) {
    EscenaLista e;
    CabeceraColumnas& c = e.lista->cabecera();
    // Clicks a column title. Its zone is asked for on every call, because the chevron changes its
    // width; the header acts on the release, so no press is sent.
    const auto clic = [&](int columna) {
        const QPointF p = c.zonaTitulo(columna).center();
        QMouseEvent ev(QEvent::MouseButtonRelease, p, c.mapToGlobal(p), Qt::LeftButton,
                       Qt::NoButton, {});
        QApplication::sendEvent(&c, &ev);
    };
    const double anchoBpm = c.zonaTitulo(rejilla::tempo).width();
    // Clicks on the same title go round three states: ascending, descending, and no order.
    clic(rejilla::tempo);
    EXPECT_EQ(e.b.orden(), ColumnaOrden::bpm);
    EXPECT_TRUE(e.b.ascendente());
    EXPECT_GT(c.zonaTitulo(rejilla::tempo).width(), anchoBpm) << "the chevron stands beside it";
    const QImage arriba = pintar(c, 2);
    clic(rejilla::tempo);
    EXPECT_FALSE(e.b.ascendente());
    EXPECT_TRUE(pintar(c, 2) != arriba) << "the chevron turns down";
    clic(rejilla::tempo);
    EXPECT_EQ(e.b.orden(), ColumnaOrden::ninguna);
    EXPECT_EQ(c.zonaTitulo(rejilla::tempo).width(), anchoBpm);
    e.asentar();
    // The library's own order is back. By tempo it would be 0, 2, 4, 6, 1, 3, 5, 7, since the
    // tempos run 118, 125, 119, 126, 120, 127, 121, 128.
    EXPECT_EQ(e.lista->modelo().posiciones(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Two clicks leave the artist column descending. The click on the album then starts ascending:
    // a new column does not take over the direction of the last one.
    clic(rejilla::artista);
    clic(rejilla::artista);
    clic(rejilla::album);
    EXPECT_EQ(e.b.orden(), ColumnaOrden::album);
    EXPECT_TRUE(e.b.ascendente());
    // The icon cell and "CARGAR" are no buttons.
    for (int col : {int(rejilla::icono), int(rejilla::botones)}) {
        // The middle of each cell is clicked, so the order staying on the album shows that the
        // cell is inert, not that the click missed.
        const auto celda = rejilla::celdas(c.width())[size_t(col)];
        const QPointF p(celda.x + celda.ancho / 2, 5);
        QMouseEvent ev(QEvent::MouseButtonRelease, p, c.mapToGlobal(p), Qt::LeftButton,
                       Qt::NoButton, {});
        QApplication::sendEvent(&c, &ev);
        EXPECT_EQ(e.b.orden(), ColumnaOrden::album);
        EXPECT_TRUE(e.b.ascendente());
    }
    // The titles stand over their row cells, whatever the width.
    for (int ancho : {900, 1400}) {
        e.lista->resize(ancho, 360);
        e.asentar();
        const QRect fila = e.lista->filas().visualRect(e.lista->modelo().index(0, 0));
        const auto celdas = rejilla::celdas(fila.width());
        // The duration title ends where its cell ends in the rows, at the cell's x plus its width.
        EXPECT_NEAR(c.zonaTitulo(rejilla::tiempo).right(),
                    celdas[rejilla::tiempo].x + celdas[rejilla::tiempo].ancho, 0.01);
    }
}

TEST(ListaPistas, PeticionesDeFoco) {
    EscenaLista e;
    // A window with a second field, so that the focus has somewhere else to be. It is declared
    // after the scene and is therefore destroyed before it.
    QWidget ventana;
    auto* otro = new QLineEdit(&ventana);
    e.lista->setParent(&ventana);
    e.lista->move(0, 30);
    ventana.resize(1100, 400);
    ventana.show();
    ventana.activateWindow();
    otro->setFocus();
    e.asentar();
    CampoBusqueda& campo = e.lista->campo();
    EXPECT_NE(ventana.focusWidget(), &campo) << "showing it does not focus it";
    // Each increase of the number is one request. The focus goes back to the other field after
    // each turn, so the second request has to move it again.
    for (int vez = 0; vez < 2; ++vez) {
        e.b.ponerEnfocarBusqueda(e.b.enfocarBusqueda() + 1);
        EXPECT_EQ(ventana.focusWidget(), &campo) << "request " << vez;
        otro->setFocus();
    }
    // A request while the list is hidden does nothing then, nor when it shows again.
    e.lista->hide();
    // The number has changed by the time the list is shown again, and the list must not take that
    // as a request still to be met.
    e.b.ponerEnfocarBusqueda(e.b.enfocarBusqueda() + 1);
    e.lista->show();
    e.asentar();
    EXPECT_EQ(ventana.focusWidget(), otro);
    // Typing writes the search at every keystroke; the list follows.
    campo.setFocus();
    // Among the eight tracks only "Tema 3" contains a 3: the artists end in 0 to 2 and the albums
    // in 0 or 1.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_3, {}, "3");
    QApplication::sendEvent(&campo, &tecla);
    EXPECT_EQ(e.b.busqueda(), "3");
    e.asentar();
    EXPECT_EQ(e.lista->conteo().text(), "1 pista");
    // The search runs both ways: clearing it in the library empties the field too.
    e.b.ponerBusqueda({});
    EXPECT_EQ(campo.text(), "");
    // The list belongs to the scene's unique_ptr, but as a child it would also be deleted by the
    // window, which goes first. Taking it out of the window prevents a second deletion.
    e.lista->setParent(nullptr);
}

TEST(ListaPistas, ArchivoQueFaltaPintaYAlCargarloElPlatoAvisa) {
    EscenaLista e(3);
    // Moves track 1 to a folder that does not exist, leaving its id and title alone.
    e.b.actualizar(e.id(1), [](Pista& p) { p.ruta = "/no/existe/Tema 1.mp3"; });
    e.asentar();
    const QImage img = pintar(*e.lista, 1);
    const QRect fila = e.lista->filas().visualRect(e.lista->modelo().index(1, 0));
    EXPECT_FALSE(img.isNull());
    EXPECT_FALSE(fila.isEmpty());
    e.lista->dobleClic(1);
    // The load puts work in the engine's queue, and the deck has its message only once that has
    // run.
    e.m.ejecutarTrabajos();
    EXPECT_TRUE(e.m->deck(0).mensaje()) << "the deck says why";
}

// What a picture of the list shows of each row in view: the marked ones on the accent's
// fill and no other; the pre-listened track's headphones filled; the load buttons of the
// decks in use, and none past them; the long title cut inside its cell.
void revisarFilas(const QImage& img, EscenaLista& e) {
    const ListaPistas& l = *e.lista;
    // visualRect answers in the viewport's coordinates, while the picture is of the whole list.
    // Every row is moved by this offset before it is sampled.
    const QPointF origen = zonaDe(*l.filas().viewport(), l).topLeft();
    const int decks = FilaPista::decksEnUso(e.m->disposicion());
    const double letra = e.m->prefs().tamanoLetra;
    const QColor marcada = sobre(Color::panel, Color::deckA, 0.35);
    std::optional<int> escuchada;
    std::vector<int> amarillos;
    for (int i = 0; i < l.modelo().rowCount(); ++i) {
        const QRectF fila = QRectF(l.filas().visualRect(l.modelo().index(i, 0))).translated(origen);
        // The picture's height is in device pixels and the rows are in logical ones, hence the
        // division. The first row cut off at the bottom ends the check.
        if (fila.bottom() > img.height() / img.devicePixelRatio()) break;
        const Pista& p = *l.modelo().pista(i);
        SCOPED_TRACE(p.titulo.toStdString());
        // Comparing the two truth values checks both ways: a marked row without the fill fails,
        // and so does an unmarked row with it.
        EXPECT_EQ(cerca(en(img, fila.left() + 2, fila.center().y()), marcada),
                  e.b.marcadas().contains(p.id));
        const FilaPista::Botones b = FilaPista::botones(fila, decks, letra);
        amarillos.push_back(pixelesDe(img, b.escucha, Color::amarillo, 40));
        if (e.m->previewPista() && e.m->previewPista()->id == p.id) escuchada = i;
        // From the first load button to the end of the row, so the room where decks 3 and 4 would
        // stand is searched even when only two are in use.
        const QRectF cargas(b.carga[0].topLeft(), fila.bottomRight());
        // More than 4 pixels near a deck's colour count as its button being there; fewer may come
        // from blended edges.
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(pixelesDe(img, cargas, Color::deck(d), 40) > 4, d < decks)
                << "deck " << d + 1;
        if (p.titulo.size() > 40) {
            // Up to the end of the title's cell, and nothing in the gap after it.
            const auto c = rejilla::celdas(fila.width());
            const rejilla::Celda t = c[rejilla::titulo];
            // The last 20 pixels of the cell must hold some of the text, so a title cut far too
            // early fails too. The gap is searched with a pixel left free on each side.
            const QRectF fin(fila.left() + t.x + t.ancho - 20, fila.top(), 20, fila.height());
            const QRectF hueco(fila.left() + t.x + t.ancho + 1, fila.top(), rejilla::separacion - 2,
                               fila.height());
            EXPECT_GT(pixelesDe(img, fin, Color::blanco, 100), 4);
            EXPECT_EQ(pixelesDe(img, hueco, Color::blanco, 100), 0);
        }
    }
    // Fails if the pre-listened track is not among the rows in view, and guards the access through
    // the optional below.
    ASSERT_TRUE(escuchada);
    for (size_t i = 0; i < amarillos.size(); ++i)
        if (int(i) != *escuchada) {
            // Every row has the headphones in outline, so yellow alone proves nothing. The filled
            // ones must show more than twice the yellow pixels of any other row.
            EXPECT_GT(amarillos[size_t(*escuchada)], 2 * amarillos[i]) << "the filled headphones";
        }
}

// A page of tracks, some marked, sorted by tempo, in both deck layouts, pre-listening one.
TEST(ListaPistas, ImagenesDeFilasMarcadasYBotones) {
    EscenaLista e(30, {1200, 420});
    // Marks tracks 2 to 5 and 9 while rows and library positions still agree. Marks go by id, so
    // they stay with their tracks when the sort spreads them over the page.
    e.lista->marcar(2, {});
    e.lista->marcar(5, M::ShiftModifier);
    e.lista->marcar(9, M::ControlModifier);
    e.b.ordenarPor(ColumnaOrden::bpm);
    e.b.ponerAnalizando(4);
    // Its tempo is 118 + 91 % 13 = 118, the lowest that pistasDeLista gives, which keeps it near
    // the top once sorted.
    e.m->escuchaPrevia(e.pistas()[13]); // in view, fourth by tempo
    // Tracks 3 and 4 bring the two tempo texts for no number into the picture: unknown, and zero.
    e.b.actualizar(e.id(3), [](Pista& p) {
        p.bpm = std::nullopt;
        p.tonica = std::nullopt;
    });
    // The title has more than 40 characters, which is what makes revisarFilas check how it is cut.
    e.b.actualizar(e.id(4), [](Pista& p) {
        p.bpm = 0;
        p.titulo = "Un título muy largo que no cabe en su columna y se corta con puntos";
    });
    e.asentar();
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage img = pintar(*e.lista, dpr, Color::panel);
        guardar(img, "lista-dos-platos", "lista");
        revisarFilas(img, e);
    }
    // With four decks, the same rows must now show the buttons of decks 3 and 4 as well. The marks
    // and the pre-listen are left as they were, and are checked again.
    e.m->ponerDisposicion(Disposicion::cuatro);
    Preferencias p = e.m->prefs();
    p.notacion = NotacionTono::camelot;
    e.m->ponerPrefs(p);
    e.asentar();
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage img = pintar(*e.lista, dpr, Color::panel);
        guardar(img, "lista-cuatro-platos", "lista");
        revisarFilas(img, e);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
