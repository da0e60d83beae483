/*
 * Checks the sidebar as a whole: which rows it lists, their counts, the folder tree with its
 * folding and menus, the header buttons and how little it repaints. A test builds a Lateral, in
 * most cases fills it with poblar(), changes the library or clicks a row, and compares the row
 * model, the library and the painted image. Rows are found by title or path through fila() and
 * carpeta(), which give -1 for a missing row, and are looked up again after a change because
 * indices shift. Two pixel helpers turn logical areas into image pixels, so the same checks hold
 * at densities 1 and 2.
 */
#include "ui/library/BarraLateral.h"
#include "Escena.h"
#include "library/rutaReal.h"
#include "soporte/Temporal.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/library/ContenidoLateral.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
using S = SeleccionBiblioteca;
using Fila = FilaLateral;

// No pixel of the area differs from `fondo`.
bool liso(const QImage& img, const QRectF& zona, QColor fondo) {
    // Images are indexed in device pixels while row areas are logical, hence the scaling: at
    // density 2 an area from x = 150 starts at pixel 300.
    const qreal d = img.devicePixelRatio();
    // Rounded outwards, so pixels that are partly covered count too, and clipped to the image so
    // that no read falls outside it.
    const QRect r = QRectF(zona.topLeft() * d, zona.size() * d).toAlignedRect() & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!cerca(img.pixelColor(x, y), fondo, 6)) return false;
    // An area wholly outside the image has no pixels to compare and also ends here as true.
    return true;
}

// The leftmost logical x in the row where something of that colour is drawn.
qreal primeraTinta(const QImage& img, const QRectF& fila, QColor color) {
    // Scans column by column from the left, so the first match is the leftmost at whatever height.
    // The result goes back to logical units: pixel 31 at density 2 is 15.5.
    const qreal d = img.devicePixelRatio();
    const int y0 = int(fila.top() * d), y1 = int(fila.bottom() * d);
    for (int x = 0; x < img.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (cerca(img.pixelColor(x, y), color, 24)) return x / d;
    // No pixel of that colour in the row; a real position is 0 or more.
    return -1;
}

// Lists the complete sidebar in order, including the hint that stands in for the folders while
// there are none.
TEST(BarraLateral, UnaBibliotecaVacia) {
    Lateral l;
    std::vector<std::pair<Fila::Tipo, QString>> esperadas{
        {Fila::Tipo::seccion, "BIBLIOTECA"},
        {Fila::Tipo::entrada, "Toda la biblioteca"},
        {Fila::Tipo::entrada, "Videos"},
        {Fila::Tipo::entrada, "Cola de Automix"},
        {Fila::Tipo::entrada, "Grabaciones"},
        {Fila::Tipo::cabecera, "CARPETAS"},
        {Fila::Tipo::pista, "Agrega una carpeta (ej. «Videos») para ver sus subcarpetas"},
        {Fila::Tipo::cabecera, "PLAYLISTS"},
        {Fila::Tipo::cabecera, "LISTAS INTELIGENTES"},
        {Fila::Tipo::cabecera, "HISTORIAL"},
        {Fila::Tipo::entrada, l.b.sesiones().front().nombre}, // the session begun at start
    };
    // Stops here on a wrong length, since the loop below indexes the rows by the expected list.
    ASSERT_EQ(l.barra.filas().size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(l.de(int(i)).tipo, esperadas[i].first) << i;
        EXPECT_EQ(l.de(int(i)).titulo, esperadas[i].second) << i;
    }
    const struct {
        QString simbolo;
        S seleccion;
    } biblioteca[] = {{u"music.note.house"_s, S::todas()},
                      {u"film"_s, S::videos()},
                      {u"list.number"_s, S::cola()},
                      {u"record.circle"_s, S::grabaciones()}};
    // Row 0 is the section title, so the four library entries are rows 1 to 4.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.de(i + 1).simbolo, biblioteca[i].simbolo);
        EXPECT_EQ(l.de(i + 1).seleccion, biblioteca[i].seleccion);
        EXPECT_EQ(l.de(i + 1).total, 0);
        EXPECT_TRUE(l.menu(i + 1).isEmpty());
    }
    // The model does hold a total of 0 for these rows, so leaving the number out is up to the
    // painting.
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(l.barra, dpr);
        guardar(img, "lateral-vacia", "biblioteca");
        // No "0" anywhere: the right end of every library row is empty.
        for (int i = 2; i <= 4; ++i)
            EXPECT_TRUE(liso(img, l.c().rectFila(i).adjusted(150, 0, -4, 0), Color::panel)) << i;
    }
}

// Counts take in subfolders: /M has 7, from Pop 1, Rock 4 and Rock2 2, and with the one under /V
// the library has 8. Rock's 4 already include the one in Directo, but nothing of Rock2, whose path
// merely starts with the same letters.
TEST(BarraLateral, ConteosYArbolesDeCarpetas) {
    Lateral l;
    const Poblada p = poblar(l.m);
    EXPECT_EQ(l.de(l.fila("Toda la biblioteca")).total, 8);
    EXPECT_EQ(l.de(l.fila("Videos")).total, 1);
    EXPECT_EQ(l.de(l.fila("Cola de Automix")).total, 3); // a repeat counts each time
    EXPECT_EQ(l.de(l.fila("Grabaciones")).total, 2);
    EXPECT_EQ(l.fila("Agrega una carpeta (ej. «Videos») para ver sus subcarpetas"), -1);

    // A folder with no count holds no value rather than 0, as /V/Vacía shows.
    const struct {
        const char* ruta;
        int nivel;
        bool hijos;
        std::optional<int> total;
    } carpetas[] = {
        {"/M", 0, true, 7},
        {"/M/Pop", 1, false, 1},
        {"/M/Rock", 1, true, 4},
        {"/M/Rock/Directo", 2, false, 1},
        {"/M/Rock2", 1, false, 2},
        {"/V", 0, true, 1},
        {"/V/Conciertos", 1, false, 1},
        {"/V/Vacía", 1, false, std::nullopt},
    };
    // Starting at -1 makes the check below do two jobs: it fails when a folder has no row, and
    // when a row comes before its predecessor.
    int anterior = -1;
    for (const auto& c : carpetas) {
        const int i = l.carpeta(c.ruta);
        ASSERT_GT(i, anterior) << c.ruta; // in tree order
        anterior = i;
        const Fila& f = l.de(i);
        EXPECT_EQ(f.nivel, c.nivel) << c.ruta;
        EXPECT_EQ(f.hijos, c.hijos) << c.ruta;
        EXPECT_EQ(f.total, c.total) << c.ruta;
        EXPECT_EQ(f.simbolo, c.nivel == 0 ? u"folder.fill"_s : u"folder"_s);
        EXPECT_EQ(f.seleccion, S::carpeta(c.ruta));
    }
    EXPECT_EQ(l.de(l.fila("Calentamiento")).total, 2);
    EXPECT_EQ(l.de(l.fila("Viernes")).total, 3);

    l.b.ponerSeleccion(S::carpeta("/M/Rock"));
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(l.barra, dpr);
        guardar(img, "lateral", "biblioteca");
        // Tells whether a number is drawn at the right end of a row. It compares with the plain
        // panel colour, so it suits unselected rows only; the highlight alone would count as ink.
        const auto cuenta = [&](int i) {
            return !liso(img, l.c().rectFila(i).adjusted(212, 0, -4, 0), Color::panel);
        };
        EXPECT_TRUE(cuenta(l.fila("Viernes")));
        EXPECT_FALSE(cuenta(l.fila("Cierre de la noche con un nombre largo"))); // 0 tracks
        EXPECT_FALSE(cuenta(l.carpeta("/V/Vacía")));                            // none
        // The selected row is highlighted, the others are not.
        const QColor resaltado = sobre(Color::panel, Color::deckA, 0.35);
        EXPECT_TRUE(
            cerca(en(img, 6, l.c().rectFila(l.carpeta("/M/Rock")).center().y()), resaltado));
        EXPECT_TRUE(
            cerca(en(img, 6, l.c().rectFila(l.carpeta("/M/Pop")).center().y()), Color::panel));
        // Folder names line up with or without a fold button; library rows have neither.
        const auto icono = [&](int i) {
            return primeraTinta(img, l.c().rectFila(i), Color::deckA);
        };
        // Pop serves as the reference for the indents: a level adds 13, so /M lies 13 to its left
        // and Directo 13 to its right, while library rows start a further 15 left of /M.
        const qreal pop = icono(l.carpeta("/M/Pop"));
        EXPECT_NEAR(icono(l.carpeta("/M/Rock2")), pop, 0.01);
        EXPECT_NEAR(icono(l.carpeta("/M")) + 13, pop, 1);
        EXPECT_NEAR(icono(l.fila("Videos")) + 15, icono(l.carpeta("/M")), 1);
        EXPECT_NEAR(icono(l.carpeta("/M/Rock/Directo")), pop + 13, 1);
    }
}

// The fold button and the rest of the row are separate targets: folding must leave the selection
// alone, and clicking elsewhere on the row must select without folding. Rows are looked up anew
// for each click, since folding moves the ones below.
TEST(BarraLateral, PlegarOcultaLasSubcarpetasSinElegir) {
    Lateral l;
    poblar(l.m);
    // Hides the helper of the same name, which is why the call inside is qualified.
    const auto clic = [&](QPointF p) { pruebas::clic(l.c(), p); };
    clic(l.c().botonPlegar(l.carpeta("/M/Rock")).center());
    // Folded folders are remembered by path, which lets /M/Rock stay folded while its parent is
    // closed and opened again.
    EXPECT_TRUE(l.barra.cerradas().contains("/M/Rock"));
    EXPECT_EQ(l.carpeta("/M/Rock/Directo"), -1);
    EXPECT_TRUE(l.de(l.carpeta("/M/Rock")).plegada);
    EXPECT_EQ(l.b.seleccion(), S::todas());

    // A folded root hides its whole tree, keeps its count and is still chosen by a click.
    clic(l.c().botonPlegar(l.carpeta("/M")).center());
    for (const char* r : {"/M/Pop", "/M/Rock", "/M/Rock2"})
        EXPECT_EQ(l.carpeta(r), -1) << r;
    // The count belongs to the folder and not to the visible rows, so it remains 7 with the
    // subfolders hidden.
    EXPECT_EQ(l.de(l.carpeta("/M")).total, 7);
    EXPECT_EQ(l.b.seleccion(), S::todas());
    guardar(pintar(l.barra, 2), "lateral-plegada", "biblioteca");
    clic(l.c().rectFila(l.carpeta("/M")).center());
    EXPECT_EQ(l.b.seleccion(), S::carpeta("/M"));

    // Opened again, the subfolders come back as they were left.
    clic(l.c().botonPlegar(l.carpeta("/M")).center());
    EXPECT_NE(l.carpeta("/M/Rock"), -1);
    EXPECT_EQ(l.carpeta("/M/Rock/Directo"), -1);
    EXPECT_EQ(l.b.seleccion(), S::carpeta("/M"));

    // Every point of a row selects it; a press that ends elsewhere does nothing.
    const QRectF videos = l.c().rectFila(l.fila("Videos"));
    // One unit in from the row's top left corner, well away from the icon and the text.
    clic(QPointF(1, videos.top() + 1));
    EXPECT_EQ(l.b.seleccion(), S::videos());
    // Press and release fall on different rows, and neither may become the selection.
    presionar(l.c(), l.c().rectFila(l.fila("Grabaciones")).center());
    soltar(l.c(), l.c().rectFila(l.fila("Cola de Automix")).center());
    EXPECT_EQ(l.b.seleccion(), S::videos());
}

// Removing from the list is offered on a root alone; a subfolder is there because its root is.
TEST(BarraLateral, MenusDeCarpetas) {
    Lateral l;
    const Poblada p = poblar(l.m);
    EXPECT_EQ(l.menu(l.carpeta("/M")),
              (QStringList{"Mostrar en la carpeta", "Mandar a la cola de Automix", "—",
                           "Quitar carpeta de la lista"}));
    EXPECT_EQ(l.menu(l.carpeta("/M/Rock")),
              (QStringList{"Mostrar en la carpeta", "Mandar a la cola de Automix"}));

    l.elegir(l.carpeta("/M/Rock"), "Mostrar en la carpeta");
    // The test engine records the paths it is asked to show, which makes the request checkable.
    EXPECT_EQ(l.m.mostrados, std::vector<std::filesystem::path>{"/M/Rock"});

    // The folder's tracks, subfolders too, in library order; none of /M/Rock2.
    l.b.ponerCola({});
    l.elegir(l.carpeta("/M/Rock"), "Mandar a la cola de Automix");
    EXPECT_EQ(l.b.cola(), p.rock);
    l.elegir(l.carpeta("/M/Rock"), "Mandar a la cola de Automix");
    // Sending the folder again appends its tracks again: 4 and 4 make the 8 shown on the queue's
    // row.
    EXPECT_EQ(l.b.cola().size(), 2 * p.rock.size());
    EXPECT_EQ(l.de(l.fila("Cola de Automix")).total, 8);

    l.elegir(l.carpeta("/V"), "Quitar carpeta de la lista");
    EXPECT_EQ(l.b.rutasRaiz(), QStringList{"/M"});
    // Taking a root off the list takes its tracks out of the library too.
    EXPECT_FALSE(l.b.pista(p.video));
}

// Uses real folders on disk, because the roots are compared by their resolved paths.
TEST(BarraLateral, AgregarCarpetasDesdeElSelector) {
    Lateral l;
    const auto dir = carpetaTemporal("raices");
    std::vector<QUrl> elegidas;
    for (const char* n : {"Uno", "Dos", "Tres"}) {
        std::filesystem::create_directories(dir / n);
        elegidas.push_back(url(dir / n));
    }
    std::vector<PeticionArchivos> pedidas;
    // Returns `elegidas` in place of a dialog and keeps the request, whose options are checked
    // below.
    ponerSelectorArchivos([&](const PeticionArchivos& p) {
        pedidas.push_back(p);
        return elegidas;
    });
    // The header's second button.
    const int carpetas = l.fila("CARPETAS");
    pruebas::clic(l.c(), l.c().botonCabecera(carpetas, 1).center());
    ponerSelectorArchivos({});
    ASSERT_EQ(pedidas.size(), 1u);
    // The request must allow several folders and no files, with no filter by type.
    EXPECT_TRUE(pedidas[0].carpetas);
    EXPECT_FALSE(pedidas[0].archivos);
    EXPECT_TRUE(pedidas[0].multiples);
    EXPECT_FALSE(pedidas[0].tipos);
    EXPECT_EQ(pedidas[0].mensaje, "Elige tu carpeta de música o videos");
    QStringList rutas;
    // The expected roots go through rutaReal() as well; a temporary folder may be reached through
    // a link, and the raw path would then differ.
    for (const QUrl& u : elegidas)
        rutas << rutaReal(u.toLocalFile());
    EXPECT_EQ(l.b.rutasRaiz(), rutas);
    // With several folders chosen at once, the last one ends up selected.
    EXPECT_EQ(l.b.seleccion(), S::carpeta(rutas.back()));

    // Nothing chosen: nothing changes.
    ponerSelectorArchivos([](const PeticionArchivos&) { return std::vector<QUrl>{}; });
    l.barra.agregarCarpetas();
    ponerSelectorArchivos({});
    EXPECT_EQ(l.b.rutasRaiz(), rutas);
    // The root paths are there at once, but the trees read from disk are counted only after
    // calmar().
    calmar(l.m);
    EXPECT_EQ(l.b.raices().size(), 3u);
}

TEST(BarraLateral, BotonesDeLasCabeceras) {
    Lateral l;
    const struct {
        const char* cabecera;
        std::vector<QString> ayudas;
    } cabeceras[] = {
        {"CARPETAS", {"Volver a leer las carpetas", "Agregar una carpeta"}},
        {"PLAYLISTS", {"Nueva playlist"}},
        {"LISTAS INTELIGENTES", {""}},
        {"HISTORIAL", {"Empezar una sesión nueva"}},
    };
    for (const auto& c : cabeceras) {
        const int i = l.fila(c.cabecera);
        // Buttons are numbered from 0 within their header. An empty text is expected where a
        // button has no help, as for the smart lists.
        for (size_t k = 0; k < c.ayudas.size(); ++k)
            EXPECT_EQ(l.c().ayudaEn(l.c().botonCabecera(i, int(k)).center()), c.ayudas[k]);
        // A point near the header's left end, over its caption and off the buttons, has no help.
        EXPECT_EQ(l.c().ayudaEn(l.c().rectFila(i).topLeft() + QPointF(12, 14)), "");
    }
    EXPECT_EQ(l.c().ayudaEn(l.c().rectFila(l.fila("BIBLIOTECA")).center()), "");
    // "Empezar una sesión nueva".
    const QUuid antes = l.b.sesiones().front().id;
    pruebas::clic(l.c(), l.c().botonCabecera(l.fila("HISTORIAL"), 0).center());
    // Sessions are kept newest first, so the new one takes the front and the row right under the
    // header.
    EXPECT_NE(l.b.sesiones().front().id, antes);
    EXPECT_EQ(l.de(l.fila("HISTORIAL") + 1).id, l.b.sesiones().front().id);
}

// Counts the paintings of a widget and where they were.
struct Pinturas : QObject {
    // The bounding rectangles of the paintings, in the watched widget's coordinates; a test clears
    // them between steps.
    std::vector<QRect> zonas;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) zonas.push_back(static_cast<QPaintEvent*>(e)->rect());
        // Returning false lets the event go on, so the widget still paints itself while it is
        // being watched.
        return false;
    }
};

// Guards against repainting the whole sidebar for a small change. Each step alters the library,
// lets the events run and looks at which areas were painted.
TEST(BarraLateral, RedibujaSoloLoQueCambio) {
    Lateral l;
    const Poblada p = poblar(l.m);
    // Paintings still pending from poblar() must happen before the filter goes in, or they would
    // be counted against the first step.
    QApplication::processEvents();
    Pinturas pinturas;
    l.c().installEventFilter(&pinturas);

    // Changes the sidebar does not show.
    l.b.ponerAnalizando(3);
    l.b.ponerBusqueda("rock");
    l.b.actualizar(p.rock[1], [](Pista& t) { t.bpm = 128; });
    l.b.ponerMarcadas({p.rock[0]});
    QApplication::processEvents();
    EXPECT_TRUE(pinturas.zonas.empty());

    // A folder count: that row alone.
    QHash<QString, int> conteo = l.b.conteo();
    conteo["/M/Rock2"] = 5;
    l.b.ponerConteo(conteo);
    QApplication::processEvents();
    EXPECT_EQ(l.de(l.carpeta("/M/Rock2")).total, 5);
    // Without this check the loop would also pass when nothing had been repainted.
    ASSERT_FALSE(pinturas.zonas.empty());
    for (const QRect& z : pinturas.zonas)
        EXPECT_TRUE(l.c().rectFila(l.carpeta("/M/Rock2")).toAlignedRect().contains(z));

    // The selection: the rows it leaves and reaches.
    pinturas.zonas.clear();
    l.b.ponerSeleccion(S::carpeta("/M/Pop"));
    QApplication::processEvents();
    // The union of two rectangles is their bounding box, so it also spans the rows between the
    // two.
    const QRect ambas = l.c().rectFila(l.fila("Toda la biblioteca")).toAlignedRect() |
                        l.c().rectFila(l.carpeta("/M/Pop")).toAlignedRect();
    ASSERT_FALSE(pinturas.zonas.empty());
    for (const QRect& z : pinturas.zonas)
        EXPECT_TRUE(ambas.contains(z));

    // A track replaced by a video is counted again.
    std::vector<Pista> pistas = l.b.pistas();
    pistas[0].esVideo = true;
    l.b.ponerPistas(pistas);
    // The videos go from 1 to 2 although the number of tracks is the same, so the total cannot
    // depend on the list's size alone.
    EXPECT_EQ(l.de(l.fila("Videos")).total, 2);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
