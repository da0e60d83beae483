/*
 * Exercises the sidebar's playlist, smart-list, session and Automix queue rows: create, rename,
 * delete, drop tracks, queue, export. Apart from the table of dropped texts, a test builds a
 * Lateral, giving it the engine `m`, the library `b`, the sidebar `barra` and the widget with the
 * rows, `c()`. An action goes in as a click, a menu entry or a drag event, and its result is read
 * from the library, the sidebar's state or painted pixels. Two orders matter: posted events are
 * sent before a drop's tracks are checked, and cerrarHojas() clears one sheet before the next
 * opens.
 */
#include "Escena.h"
#include "soporte/Temporal.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/elegirDestino.h"
#include "ui/library/FilaSoltable.h"
#include "ui/library/HojaRenombrar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using S = SeleccionBiblioteca;
using Fila = FilaLateral;

// Looks a playlist up by id in the library's own list. The id must be there, since the search
// result is dereferenced as it comes; the reference is meant to be read at once, before the
// playlists change again.
const Playlist& playlist(const Biblioteca& b, const QUuid& id) {
    return *std::find_if(b.playlists().begin(), b.playlists().end(),
                         [&](const Playlist& p) { return p.id == id; });
}

// The written form of an id in the dropped texts below: upper case, without braces. Reading is
// looser about case but not about braces, as the table of texts shows.
QString texto(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The header's button adds the playlist at the end, selects it and opens its sheet in one go.
// Cancelling gives up the renaming alone, so the playlist stays under its default name. The second
// round shows that a name already taken is not made unique.
TEST(BarraLateralListas, LasPlaylistsNuevasAbrenSuHojaDeRenombrar) {
    Lateral l;
    // One lookup serves both rounds: new playlists are listed below this header, so its index does
    // not move.
    const int cabecera = l.fila("PLAYLISTS");
    for (int vez = 0; vez < 2; ++vez) {
        pruebas::clic(l.c(), l.c().botonCabecera(cabecera, 0).center());
        ASSERT_EQ(l.b.playlists().size(), size_t(vez + 1));
        const QUuid id = l.b.playlists().back().id;
        EXPECT_EQ(l.b.seleccion(), S::playlist(id));
        ASSERT_TRUE(l.barra.renombrando());
        // The letter tells the kind of entry being renamed: 'p' for a playlist here, 's' for a
        // session in the next test.
        EXPECT_EQ(*l.barra.renombrando(), (BarraLateral::Renombre{id, 'p'}));
        HojaRenombrar* hoja = l.barra.hojaRenombrar();
        ASSERT_TRUE(hoja);
        EXPECT_TRUE(hoja->isVisible());
        EXPECT_TRUE(hoja->isModal());
        EXPECT_EQ(hoja->campo().text(), "Nueva playlist");
        EXPECT_EQ(hoja->campo().placeholderText(), "Nombre");
        EXPECT_TRUE(hoja->botonGuardar().isDefault());
        hoja->botonCancelar().click();
        EXPECT_FALSE(l.barra.renombrando());
        // The renaming ends with the click itself, but the sheet is expected to be gone only once
        // cerrarHojas() has run.
        l.cerrarHojas();
        EXPECT_FALSE(l.barra.hojaRenombrar());
    }
    EXPECT_EQ(l.b.playlists()[0].nombre, "Nueva playlist");
    EXPECT_EQ(l.b.playlists()[1].nombre, "Nueva playlist");
    EXPECT_EQ(l.b.seleccion(), S::playlist(l.b.playlists()[1].id));
}

// Goes through the ways a sheet can end, on one playlist whose name carries over from step to
// step: "Calentamiento" is saved as "", stays "" through a cancel and a close, then becomes "
// Apertura ". The later expectations depend on the earlier saves.
TEST(BarraLateralListas, RenombrarPlaylistsYSesiones) {
    Lateral l;
    const Poblada p = poblar(l.m);
    const QUuid lista = p.playlists[0];

    // Saved as it stands: empty too.
    l.elegir(l.fila(lista), "Renombrar…");
    ASSERT_TRUE(l.barra.hojaRenombrar());
    EXPECT_EQ(l.barra.nombre(), "Calentamiento");
    l.barra.hojaRenombrar()->campo().setText("");
    l.barra.hojaRenombrar()->botonGuardar().click();
    EXPECT_EQ(playlist(l.b, lista).nombre, "");
    EXPECT_FALSE(l.barra.renombrando());
    l.cerrarHojas();

    // "Cancelar" keeps the name; so does closing the sheet any other way.
    l.elegir(l.fila(lista), "Renombrar…");
    l.barra.hojaRenombrar()->campo().setText("Otra cosa");
    l.barra.hojaRenombrar()->botonCancelar().click();
    EXPECT_EQ(playlist(l.b, lista).nombre, "");
    l.cerrarHojas();
    l.elegir(l.fila(lista), "Renombrar…");
    l.barra.hojaRenombrar()->campo().setText("Otra cosa");
    // Closing the window directly must end the renaming state as the cancel button does; otherwise
    // `renombrando()` would still name an entry with no sheet open.
    l.barra.hojaRenombrar()->close();
    EXPECT_FALSE(l.barra.renombrando());
    EXPECT_EQ(playlist(l.b, lista).nombre, "");
    l.cerrarHojas();

    // Return saves, spaces and all.
    l.elegir(l.fila(lista), "Renombrar…");
    QLineEdit& campo = l.barra.hojaRenombrar()->campo();
    campo.setText(" Apertura ");
    campo.setFocus();
    // The key goes straight to the text field, so this covers saving from the keyboard without
    // touching the save button.
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&campo, &intro);
    EXPECT_EQ(playlist(l.b, lista).nombre, " Apertura ");
    EXPECT_FALSE(l.barra.renombrando());
    l.cerrarHojas();

    // A session.
    const QUuid viernes = p.sesiones.back();
    l.elegir(l.fila(viernes), "Renombrar…");
    // Sessions share the sheet with playlists; the letter is what sends the new name to the right
    // list.
    EXPECT_EQ(*l.barra.renombrando(), (BarraLateral::Renombre{viernes, 's'}));
    l.barra.hojaRenombrar()->campo().setText("Viernes 13");
    l.barra.hojaRenombrar()->botonGuardar().click();
    EXPECT_EQ(l.b.sesiones().back().nombre, "Viernes 13");
    l.cerrarHojas();

    // An entry removed while its sheet was open: the sheet only closes.
    l.elegir(l.fila(lista), "Renombrar…");
    l.b.ponerPlaylists({});
    l.barra.hojaRenombrar()->botonGuardar().click();
    EXPECT_TRUE(l.b.playlists().empty());
    EXPECT_FALSE(l.barra.renombrando());
}

// Pins down the drop format: pieces are split at commas, and a piece's id is its first non-empty
// field between bars, so "|A|x" still gives A. A piece that is not an id is skipped without
// spoiling its neighbours. Repeats and the null id come through, since this step judges form and
// not whether the track exists.
TEST(BarraLateralListas, ElTextoSoltadoLeeLosIdsDePistas) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    const struct {
        QString texto;
        std::vector<QUuid> ids;
    } casos[] = {
        // The five pieces: A; B with a suffix; empty; only bars; a word.
        {texto(a) + "," + texto(b) + "|video,,|,palabra", {a, b}},
        {texto(a) + "," + texto(a), {a, a}},
        {"|" + texto(a) + "|x", {a}},
        {" " + texto(a), {}}, // nothing is trimmed
        {"{" + texto(a) + "}", {}},
        {texto(a).toLower(), {a}},
        {"00000000-0000-0000-0000-000000000000", {QUuid()}},
        {"|,,|||,", {}},
        {"", {}},
    };
    // The text is printed on failure, because the cases have no other label.
    for (const auto& c : casos)
        EXPECT_EQ(FilaSoltable::identificadores(c.texto), c.ids) << c.texto.toStdString();
}

// The Automix queue's row takes dropped tracks too, appended in the text's order, repeats
// kept; ids of no library track are left out, here and on a playlist.
TEST(BarraLateralListas, PistasSoltadasEnLaCola) {
    Lateral l;
    const Poblada p = poblar(l.m);
    // The queue is not empty after poblar(), so the expected result is built from this copy plus
    // the new ids.
    const std::vector<QUuid> antes = l.b.cola();
    const QUuid ninguna = QUuid::createUuid();
    // The unknown id sits between two real ones, which shows that it is left out without cutting
    // the list short.
    const auto datos = datosTexto(texto(p.pop[0]) + "," + texto(ninguna) + "," + texto(p.rock[0]));
    const QPointF cola = l.c().rectFila(l.fila("Cola de Automix")).center();
    EXPECT_TRUE(arrastrarSobre(l.c(), cola, *datos, QEvent::DragEnter).aceptado);
    EXPECT_EQ(l.c().soltandoEn(), l.fila("Cola de Automix"));
    EXPECT_TRUE(arrastrarSobre(l.c(), cola, *datos, QEvent::Drop).aceptado);
    // The drop is answered at once, but the library is checked only after the posted events have
    // run.
    QCoreApplication::sendPostedEvents();
    std::vector<QUuid> despues = antes;
    despues.insert(despues.end(), {p.pop[0], p.rock[0]});
    EXPECT_EQ(l.b.cola(), despues);

    const QPointF lista = l.c().rectFila(l.fila(p.playlists[1])).center();
    arrastrarSobre(l.c(), lista, *datos, QEvent::DragEnter);
    arrastrarSobre(l.c(), lista, *datos, QEvent::Drop);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(playlist(l.b, p.playlists[1]).pistas, (std::vector<QUuid>{p.pop[0], p.rock[0]}));
    // Ids that match no track are dropped silently, with no notice to the user.
    EXPECT_FALSE(l.m->aviso());
}

TEST(BarraLateralListas, PistasSoltadasEnUnaPlaylist) {
    Lateral l;
    const Poblada p = poblar(l.m);
    const QUuid lista = p.playlists[0]; // holds rock[0], rock[1]
    const QUuid a = p.rock[2], b = p.pop[0];
    const QPointF sobre = l.c().rectFila(l.fila(lista)).center();
    // Mixes what a playlist must sort out: `a` and `b` are new, the suffix, the blanks and the
    // word are noise, and rock[0] is already held. Only `a` and `b` should be appended.
    const auto datos =
        datosTexto(texto(a) + "," + texto(b) + "|video,,|,palabra," + texto(p.rock[0]));
    EXPECT_TRUE(arrastrarSobre(l.c(), sobre, *datos, QEvent::DragEnter).aceptado);
    EXPECT_EQ(l.c().soltandoEn(), l.fila(lista));
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(l.barra, dpr);
        guardar(img, "lateral-soltando", "biblioteca");
        // Samples the outline just inside its left edge, halfway down. The tolerance is wide
        // because a thin line blends with what lies under it.
        const QRectF r = l.c().resaltado(l.fila(lista));
        EXPECT_TRUE(cerca(en(img, r.left() + 0.75, r.center().y()), Color::deckA, 60));
    }
    const Respuesta r = arrastrarSobre(l.c(), sobre, *datos, QEvent::Drop);
    EXPECT_TRUE(r.aceptado);
    // The outline goes away with the drop itself, before the posted events that precede the check
    // of the tracks.
    EXPECT_FALSE(l.c().soltandoEn());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(playlist(l.b, lista).pistas, (std::vector<QUuid>{p.rock[0], p.rock[1], a, b}));

    // A new id given twice in one text is added twice; held ones are not.
    const auto otra = datosTexto(texto(b) + "," + texto(p.rock2[0]) + "," + texto(p.rock2[0]));
    arrastrarSobre(l.c(), sobre, *otra, QEvent::DragEnter);
    arrastrarSobre(l.c(), sobre, *otra, QEvent::Drop);
    QCoreApplication::sendPostedEvents();
    // The four tracks held before plus rock2[0] twice make six, the same count expected at the end
    // of the test once the refused drops are over.
    EXPECT_EQ(playlist(l.b, lista).pistas,
              (std::vector<QUuid>{p.rock[0], p.rock[1], a, b, p.rock2[0], p.rock2[0]}));

    // Smart-list and session rows take no drop and show no outline.
    for (const QUuid& otra : {p.inteligentes[0], p.sesiones.back()}) {
        const QPointF punto = l.c().rectFila(l.fila(otra)).center();
        arrastrarSobre(l.c(), punto, *datos, QEvent::DragEnter);
        // The move is checked as well as the drop, because the answer to a move is what tells the
        // user that the row refuses.
        EXPECT_FALSE(arrastrarSobre(l.c(), punto, *datos, QEvent::DragMove).aceptado);
        EXPECT_FALSE(l.c().soltandoEn());
        EXPECT_FALSE(arrastrarSobre(l.c(), punto, *datos, QEvent::Drop).aceptado);
        // Ends this drag before the next row's begins, so that no state is carried over.
        salirArrastre(l.c());
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(playlist(l.b, lista).pistas.size(), 6u);
}

// Deleting the selected entry leaves the selection naming an id that no longer has a row. The
// sidebar must cope with that by highlighting nothing, not by choosing another row.
TEST(BarraLateralListas, BorrarDejaLaSeleccion) {
    Lateral l;
    const Poblada p = poblar(l.m);
    const struct {
        QUuid id;
        S seleccion;
        const char* accion;
    } casos[] = {
        {p.playlists[0], S::playlist(p.playlists[0]), "Borrar playlist"},
        {p.inteligentes[1], S::inteligente(p.inteligentes[1]), "Borrar"},
        {p.sesiones.back(), S::sesion(p.sesiones.back()), "Borrar"},
    };
    for (const auto& c : casos) {
        l.b.ponerSeleccion(c.seleccion);
        l.elegir(l.fila(c.id), c.accion);
        // fila() gives -1 when no row matches.
        EXPECT_EQ(l.fila(c.id), -1);
        EXPECT_EQ(l.b.seleccion(), c.seleccion);
        // No row is highlighted.
        const QImage img = pintar(l.barra, 1);
        // The selected row's background: the deck A colour at 35% over the panel.
        const QColor resaltado = sobre(Color::panel, Color::deckA, 0.35);
        for (size_t i = 0; i < l.barra.filas().size(); ++i) {
            // Headers, sections and hints are passed over; entries are the rows that stand for a
            // selection.
            if (l.barra.filas()[i].tipo != Fila::Tipo::entrada) continue;
            EXPECT_FALSE(cerca(en(img, 6, l.c().rectFila(int(i)).center().y()), resaltado, 6));
        }
    }
    // One entry of each kind was deleted and one of each is left, so no deletion took a neighbour
    // with it.
    EXPECT_EQ(l.b.playlists().size(), 1u);
    EXPECT_EQ(l.b.inteligentes().size(), 1u);
    EXPECT_EQ(l.b.sesiones().size(), 1u);
}

TEST(BarraLateralListas, ColaYPlaylistsDesdeSesiones) {
    Lateral l;
    const Poblada p = poblar(l.m);
    EXPECT_EQ(l.menu(l.fila(p.playlists[0])),
              (QStringList{"Renombrar…", "Mandar a la cola de Automix", "—", "Borrar playlist"}));
    EXPECT_EQ(l.menu(l.fila(p.inteligentes[0])), (QStringList{"Editar…", "Borrar"}));
    EXPECT_EQ(l.menu(l.fila(p.sesiones.back())),
              (QStringList{"Renombrar…", "Crear playlist con esta sesión", "Exportar CSV…", "—",
                           "Borrar"}));

    // Emptied first, so that the comparison below sees just what the menu entry appended.
    l.b.ponerCola({});
    l.elegir(l.fila(p.playlists[0]), "Mandar a la cola de Automix");
    EXPECT_EQ(l.b.cola(), (std::vector<QUuid>{p.rock[0], p.rock[1]}));

    // The session's tracks, repeats kept; the selection stays and no sheet opens.
    const S antes = l.b.seleccion();
    l.elegir(l.fila(p.sesiones.back()), "Crear playlist con esta sesión");
    EXPECT_EQ(l.b.playlists().back().nombre, "Viernes");
    // rock[0] was played twice in the session and stays twice: unlike a drop, this copy does not
    // filter what the playlist already holds.
    EXPECT_EQ(l.b.playlists().back().pistas, (std::vector<QUuid>{p.rock[0], p.rock[1], p.rock[0]}));
    EXPECT_EQ(l.b.seleccion(), antes);
    EXPECT_FALSE(l.barra.hojaRenombrar());
    // An empty session makes an empty playlist named like it.
    l.elegir(l.fila(p.sesiones.front()), "Crear playlist con esta sesión");
    EXPECT_EQ(l.b.playlists().back().nombre, l.b.sesiones().front().nombre);
    EXPECT_TRUE(l.b.playlists().back().pistas.empty());
}

// Replaces the destination chooser with a function that records the request and gives a prepared
// answer, then covers a file written, a cancel and a failed write.
TEST(BarraLateralListas, ExportarUnaSesion) {
    Lateral l;
    const Poblada p = poblar(l.m);
    const auto dir = carpetaTemporal("csv");
    std::vector<PeticionDestino> pedidas;
    std::optional<QUrl> respuesta = url(dir / "viernes.csv");
    // Both locals are captured by reference, so assigning `respuesta` later changes the next
    // answer without installing the function again.
    ponerSelectorDestino([&](const PeticionDestino& d) {
        pedidas.push_back(d);
        return respuesta;
    });

    l.elegir(l.fila(p.sesiones.back()), "Exportar CSV…");
    ASSERT_EQ(pedidas.size(), 1u);
    // The session's name is just the proposal; the file is written where the answer says, here in
    // lower case.
    EXPECT_EQ(pedidas[0].nombre, "Viernes.csv");
    EXPECT_EQ(pedidas[0].tipo, "CSV");
    EXPECT_EQ(pedidas[0].extensiones, QStringList{"csv"});
    EXPECT_TRUE(std::filesystem::exists(dir / "viernes.csv"));
    EXPECT_FALSE(l.m->aviso());

    // A nameless session proposes ".csv" alone; a cancel writes nothing.
    std::vector<Sesion> sesiones = l.b.sesiones();
    sesiones.back().nombre = "";
    l.b.ponerSesiones(sesiones);
    respuesta.reset();
    l.elegir(l.fila(p.sesiones.back()), "Exportar CSV…");
    EXPECT_EQ(pedidas.back().nombre, ".csv");

    // A place that cannot be written: the window says so and no file is left.
    escribirWav(dir / "no es carpeta");
    // The parent of this path is a regular file, so creating the CSV fails whatever the user's
    // permissions are.
    respuesta = url(dir / "no es carpeta" / "sesion.csv");
    l.elegir(l.fila(p.sesiones.back()), "Exportar CSV…");
    // Taken out before the locals it refers to go out of scope.
    ponerSelectorDestino({});
    ASSERT_TRUE(l.m->aviso());
    // The notice joins a fixed beginning to the reason for the failure, which gives the file's
    // name without its folder.
    EXPECT_EQ(*l.m->aviso(), "No se pudo exportar la sesión: No se pudo escribir sesion.csv.");
    EXPECT_FALSE(std::filesystem::exists(dir / "no es carpeta" / "sesion.csv"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "no es carpeta"));
}

// Draws the sheet at both pixel densities for looking at by eye; the width of the field is the one
// thing asserted.
TEST(BarraLateralListas, ImagenDeLaHojaDeRenombrar) {
    Lateral l;
    const Poblada p = poblar(l.m);
    l.elegir(l.fila(p.playlists[0]), "Renombrar…");
    HojaRenombrar& hoja = *l.barra.hojaRenombrar();
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(hoja, dpr, hoja.palette().color(QPalette::Window)), "hoja-renombrar",
                "biblioteca");
    EXPECT_EQ(hoja.campo().width(), 260);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
