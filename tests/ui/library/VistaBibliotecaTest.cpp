/*
 * Exercises the library view through a real engine and synthetic mouse and drag events. Each test
 * builds a Panel, which holds the engine, its library and a shown 900 by 420 view, then changes
 * the library's selection or sends events to a widget. The results are read back from widget
 * geometry, the drop highlight, the stored settings, the library's tracks and root folders, or
 * rendered pictures. Qt queues some of the work, so pending events are run before anything that
 * depends on them is checked.
 */
#include "ui/library/VistaBiblioteca.h"
#include "Escena.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Lienzo.h"
#include "ui/library/BarraLateral.h"
#include "ui/library/ContenidoLateral.h"
#include "ui/library/ListaGrabaciones.h"
#include "ui/library/ListaPistas.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using S = SeleccionBiblioteca;

// The mouse at a point of the screen, wherever the widget has moved meanwhile.
void ratonGlobal(QWidget& w, QEvent::Type tipo, QPointF global, Qt::MouseButtons botones) {
    // A move is caused by no button, so Qt expects NoButton here; the buttons held during the drag
    // travel separately in `botones`.
    const Qt::MouseButton boton = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local position is worked out afresh on each send. The divider shifts during its own
    // drag, and a local point kept from the press would then be off by that shift.
    QMouseEvent e(tipo, w.mapFromGlobal(global), global, boton, botones, {});
    QApplication::sendEvent(&w, &e);
}

// Members are destroyed in reverse order, so the view goes before the engine it refers to; `b` is
// only a reference into that engine.
struct Panel {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    VistaBiblioteca v{m.motor(), b};

    Panel() {
        calmar(m);
        v.resize(900, 420);
        v.show();
        QApplication::processEvents();
    }
};

TEST(VistaBiblioteca, BarraLateralDivisorYLista) {
    Panel p;
    EXPECT_EQ(p.v.barra().geometry(), QRect(0, 0, 230, 420));
    EXPECT_EQ(p.v.divisor().geometry(), QRect(230, 0, Divisor::grosor, 420));
    EXPECT_EQ(p.v.divisor().eje(), Divisor::Eje::vertical);
    // The divider is 7 wide, so the content starts at 230 + 7 = 237 and takes the remaining 663.
    EXPECT_EQ(p.v.contenido().geometry(), QRect(237, 0, 900 - 237, 420));

    // The recordings list for the recordings, the track list for everything else; a new
    // track list each time it comes back.
    QPointer<QWidget> primera = &p.v.contenido();
    // The loop below compares addresses against this widget, so going on without a track list
    // would prove nothing.
    ASSERT_TRUE(qobject_cast<ListaPistas*>(primera));
    for (const S& s :
         {S::videos(), S::cola(), S::carpeta("/M"), S::playlist(QUuid::createUuid()),
          S::inteligente(QUuid::createUuid()), S::sesion(QUuid::createUuid()), S::todas()}) {
        p.b.ponerSeleccion(s);
        EXPECT_EQ(&p.v.contenido(), primera.data());
    }
    p.b.ponerSeleccion(S::grabaciones());
    EXPECT_TRUE(qobject_cast<ListaGrabaciones*>(&p.v.contenido()));
    p.b.ponerSeleccion(S::todas());
    // Runs the deletions still queued by deleteLater. The QPointer turns null only once the old
    // list is really destroyed, which also tells it from a new list at the same address.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qobject_cast<ListaPistas*>(&p.v.contenido()));
    EXPECT_TRUE(primera.isNull());
    // The replacement list gets its place from the layout, which needs a turn of the event loop.
    QApplication::processEvents();
    EXPECT_EQ(p.v.contenido().geometry(), QRect(237, 0, 900 - 237, 420));
}

TEST(VistaBiblioteca, ElDivisorFijaElAnchoDeLaBarraDentroDeSuRango) {
    Panel p;
    Diseno& diseno = Diseno::de(p.m.motor());
    Divisor& d = p.v.divisor();
    // Taken once, before the drag. Each dx below counts from this press point, not from the
    // previous step.
    const QPointF desde = d.mapToGlobal(QPointF(3, 200));
    ratonGlobal(d, QEvent::MouseButtonPress, desde, Qt::LeftButton);
    // Widths start from 230 and stay within 150 to 480: +40 gives 270, +400 would be 630 and stops
    // at 480, -200 would be 30 and stops at 150. The step of -50 right after the overshoots gives
    // 180, so travel beyond a limit is not accumulated.
    const struct {
        double dx, ancho;
    } pasos[] = {{40, 270}, {400, 480}, {250, 480}, {-50, 180}, {-200, 150}, {-79, 151}};
    for (const auto& paso : pasos) {
        ratonGlobal(d, QEvent::MouseMove, desde + QPointF(paso.dx, 0), Qt::LeftButton);
        QApplication::processEvents(); // the bar moves under the pointer
        EXPECT_EQ(diseno.anchoLateral(), paso.ancho) << paso.dx;
        EXPECT_EQ(p.v.barra().width(), paso.ancho);
        EXPECT_EQ(d.x(), paso.ancho);
    }
    ratonGlobal(d, QEvent::MouseButtonRelease, desde + QPointF(-79, 0), Qt::NoButton);
    // The width of the last step, 230 - 79, ends up in the settings as text without decimals.
    EXPECT_EQ(p.m.ajustes->texto("diseno.anchoLateral"), "151");
}

TEST(VistaBiblioteca, ArchivosYCarpetasSoltadosSeImportanUnoAUno) {
    Panel p;
    const auto dir = carpetaTemporal("soltar");
    std::filesystem::create_directories(dir / "Discos");
    escribirWav(dir / "Discos" / "tres.wav");
    escribirWav(dir / "uno.wav");
    escribirWav(dir / "dos.wav");
    const auto datos =
        datosArchivos({url(dir / "Discos"), url(dir / "uno.wav"), url(dir / "dos.wav")});

    Respuesta r = arrastrarSobre(p.v, {600, 200}, *datos, QEvent::DragEnter);
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.accion, Qt::CopyAction); // never a move: the file manager would delete them
    EXPECT_TRUE(p.v.encima());
    r = arrastrarSobre(p.v, {610, 220}, *datos, QEvent::DragMove);
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.accion, Qt::CopyAction);
    r = arrastrarSobre(p.v, {610, 220}, *datos, QEvent::Drop);
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.accion, Qt::CopyAction);
    EXPECT_FALSE(p.v.encima());

    calmar(p.m);
    // Only the dropped folder becomes a root; the two loose files add tracks without one.
    EXPECT_EQ(p.b.rutasRaiz().size(), 1);
    EXPECT_TRUE(p.b.rutasRaiz().front().endsWith("/Discos"));
    EXPECT_EQ(p.b.pistas().size(), 3u);
    // Three imports (the folder's by its rescan): undoing the last one leaves the others.
    p.b.deshacer().deshacer();
    // Each undo takes away one import, and each import here holds a single track: 3, 2, then 0
    // after two more.
    EXPECT_EQ(p.b.pistas().size(), 2u);
    p.b.deshacer().deshacer();
    p.b.deshacer().deshacer();
    EXPECT_TRUE(p.b.pistas().empty());
}

TEST(VistaBiblioteca, UnTextoArrastradoNiIluminaNiSeSuelta) {
    Panel p;
    const auto texto = datosTexto(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(arrastrarSobre(p.v, {600, 200}, *texto, QEvent::DragEnter).aceptado);
    EXPECT_FALSE(p.v.encima());
    EXPECT_FALSE(arrastrarSobre(p.v, {600, 200}, *texto, QEvent::Drop).aceptado);
    // Links of a web page are no files either.
    QMimeData web;
    // The name ends like an audio file, so refusing it has to rest on the URL not being local.
    web.setUrls({QUrl("https://example.org/tema.mp3")});
    EXPECT_FALSE(arrastrarSobre(p.v, {600, 200}, web, QEvent::DragEnter).aceptado);
    EXPECT_FALSE(p.v.encima());
    calmar(p.m);
    EXPECT_TRUE(p.b.pistas().empty());
    EXPECT_TRUE(p.b.rutasRaiz().isEmpty());
}

TEST(VistaBiblioteca, ArchivosArrastradosSobreLaBarraLleganAlPanel) {
    Panel p;
    // Supplies the playlist row that the search below needs; that loop has no other end.
    poblar(p.m);
    ContenidoLateral& c = p.v.barra().contenido();
    // The file need not exist, because the drag only hovers and leaves without a drop.
    const auto datos = datosArchivos({QUrl::fromLocalFile("/no/existe.mp3")});
    // Over a playlist row, which takes text but not files.
    int fila = 0;
    while (c.filas()[size_t(fila)].menu != FilaLateral::Menu::playlist)
        ++fila;
    const QPointF sobreFila = c.rectFila(fila).center();
    const Respuesta r = arrastrarSobre(c, sobreFila, *datos, QEvent::DragEnter);
    EXPECT_TRUE(r.aceptado);
    EXPECT_TRUE(p.v.encima());
    // The whole view lights up, but no sidebar row is marked as the target.
    EXPECT_FALSE(c.soltandoEn());
    salirArrastre(c);
    EXPECT_FALSE(p.v.encima());
}

TEST(VistaBiblioteca, Imagenes) {
    Panel p;
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(p.v, dpr), "panel-vacio", "biblioteca");
    const Poblada datos = poblar(p.m);
    p.b.ponerSeleccion(S::playlist(datos.playlists[0]));
    QApplication::processEvents();
    const auto archivos = datosArchivos({QUrl::fromLocalFile("/tmp")});
    for (qreal dpr : {1.0, 2.0}) {
        QImage img = pintar(p.v, dpr);
        guardar(img, "panel", "biblioteca");
        // Just inside the place of the 2 wide frame, so the plain panel colour must show here.
        EXPECT_TRUE(cerca(en(img, 600, 2), Color::panel));
        arrastrarSobre(p.v, {600, 200}, *archivos, QEvent::DragEnter);
        img = pintar(p.v, dpr);
        guardar(img, "panel-soltando", "biblioteca");
        EXPECT_TRUE(cerca(en(img, 600, 1.5), Color::deckA, 40)); // the 2 wide frame
        // This point lies on the sidebar's left edge, so the frame has to surround the whole view
        // and not only the content.
        EXPECT_TRUE(cerca(en(img, 1.5, 210), Color::deckA, 40));
        // Ends the highlight, so that the pass at the next density starts from the plain panel
        // again.
        salirArrastre(p.v);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
