// The video mixing page on the test engine: the tab it starts on, the channels' source
// pickers, the transition buttons, the split of audio and video, what the page edits shown
// in the composed frames, and its pictures with a clip playing.

#include "ui/video/VistaVideoPrincipal.h"

#include "../controls/Lienzo.h"
#include "../decks/soportePaneles.h"
#include "EscenaVideo.h"
#include "decks/ControlesMezcla.h"
#include "decks/soportePlatos.h"
#include "soporte/Medios.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/decks/Segmentos.h"
#include "ui/video/ControlesTransicion.h"
#include "ui/video/EditorImagenes.h"
#include "ui/video/EditorTextos.h"
#include "ui/video/EfectosVideoPanel.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/FuenteCanal.h"
#include "ui/video/PanelFotos.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/SlotVisualVista.h"
#include "ui/video/VisualesPlato.h"
#include "video/SalidaReproductor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// Every page in these tests gets this size, so the saved pictures compare from run to run.
constexpr QSize tamPagina(1200, 470);

// The page shown at its size, on an engine without the sampler's kits.
struct PaginaMostrada {
    // The engine comes before the page because members are built in this order and destroyed in
    // reverse: the page is built from an engine that exists and goes before it. `sinKits` runs
    // inside the page's initialiser, so the kits are out before the page is built. The tests
    // unpack both members with `auto& [m, v]`, which needs exactly these two, in this order.
    MotorPrueba m;
    VistaVideoPrincipal v{sinKits(m).motor(), m->video()};
    PaginaMostrada() { mostrar(v, tamPagina); }
};

TEST(VistaVideoPrincipal, EmpiezaEnLaPestanaDeEfectosVisualesCadaVezQueSeConstruye) {
    MotorPrueba m;
    sinKits(m);
    // Both pages are built on the same engine, and the first is left on the photos. The second
    // pass would fail if the chosen tab outlived its page.
    for (int vez = 0; vez < 2; ++vez) {
        VistaVideoPrincipal v(m.motor(), m->video());
        EXPECT_EQ(v.pestana(), VistaVideoPrincipal::efectos);
        EXPECT_NE(dynamic_cast<EfectosVideoPanel*>(v.contenido()), nullptr);
        EXPECT_TRUE(v.selectorPestanas().segmento(0).iluminado());
        const QStringList pestanas{u"Efectos visuales"_s, u"Textos"_s, u"Imágenes"_s, u"Fotos"_s};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(v.selectorPestanas().segmento(k).texto(), pestanas[k]);
        // Each tab shows its editor; any value past the last shows the photos.
        clic(v.selectorPestanas().segmento(1), {10, 10});
        EXPECT_NE(dynamic_cast<EditorTextos*>(v.contenido()), nullptr);
        // Selected without a click, which must lead to the same change of editor as the tab's
        // button.
        v.ponerPestana(2);
        EXPECT_NE(dynamic_cast<EditorImagenes*>(v.contenido()), nullptr);
        v.ponerPestana(7);
        EXPECT_NE(dynamic_cast<PanelFotos*>(v.contenido()), nullptr);
    }
}

TEST(VistaVideoPrincipal, LosSelectoresDeCadaCanalSonSuyosYElVisualVuelve) {
    PaginaMostrada p;
    auto& [m, v] = p;
    VideoMotor& video = m->video();
    FuenteCanal &uno = v.fuenteCanal(0), &dos = v.fuenteCanal(1);
    ASSERT_EQ(uno.fuente().count(), 4);
    EXPECT_EQ(uno.fuente().itemText(3), u"Negro"_s);
    EXPECT_EQ(uno.visual().itemText(5), u"Painting"_s);
    EXPECT_EQ(uno.fuente().currentText(), u"Visualizador"_s);
    EXPECT_EQ(uno.visual().currentText(), u"Halos"_s);
    EXPECT_EQ(dos.visual().currentText(), u"Levels"_s);

    // Emitting `activated` stands for the user's choice but does not move the combo box's own
    // index. The texts read further down are therefore right only if the page brings the pickers
    // up to date itself.
    uno.visual().activated(uno.visual().findText(u"Particles"_s));
    for (const QString& fuente : {u"Fotos"_s, u"Logo"_s, u"Negro"_s}) {
        uno.fuente().activated(uno.fuente().findText(fuente));
        EXPECT_EQ(textoCrudo(video.fuenteSinVideo()[0]), fuente);
        // `isHidden` tells whether the picker itself was hidden, whatever the state of the widgets
        // around it.
        EXPECT_TRUE(uno.visual().isHidden()) << fuente.toStdString();
        EXPECT_FALSE(dos.visual().isHidden());
    }
    // Channel 2 changed: channel 1's pickers stay as they were.
    dos.fuente().activated(dos.fuente().findText(u"Logo"_s));
    dos.visual().activated(dos.visual().findText(u"Cube"_s)); // hidden, still bound
    EXPECT_EQ(uno.fuente().currentText(), u"Negro"_s);
    EXPECT_EQ(video.fuenteSinVideo()[1], FuenteSinVideo::logo);

    uno.fuente().activated(uno.fuente().findText(u"Visualizador"_s));
    EXPECT_FALSE(uno.visual().isHidden());
    EXPECT_EQ(uno.visual().currentText(), u"Particles"_s);
    // Particles has outlived three other sources on channel 1, and Cube was stored although its
    // picker was hidden at the time.
    EXPECT_EQ(video.visualizacion(), (std::array{Visualizacion::particles, Visualizacion::cube}));
}

TEST(VistaVideoPrincipal, ExactamenteUnBotonDeTransicionEncendido) {
    PaginaMostrada p;
    auto& [m, v] = p;
    ControlesTransicion& t = v.transicion();
    ASSERT_EQ(t.cuantosBotones(), 7);
    const auto encendidos = [&] {
        QStringList l;
        for (int k = 0; k < t.cuantosBotones(); ++k)
            if (t.boton(k).iluminado()) l << t.boton(k).texto();
        return l;
    };
    EXPECT_EQ(encendidos(), QStringList{u"Blend"_s});
    // The repeated 2 presses a button that is already lit: it must stay lit, not switch off and
    // leave none.
    for (int k : {6, 2, 2, 0}) {
        clic(t.boton(k), {5, 5});
        EXPECT_EQ(encendidos(), QStringList{t.boton(k).texto()});
        EXPECT_EQ(textoCrudo(m->transicionVideo()), t.boton(k).texto());
    }
    // Changed in the engine with no click: the buttons must follow the engine's value, not just
    // their own presses.
    m->ponerTransicionVideo(TransicionVideo::mosaic);
    EXPECT_EQ(encendidos(), QStringList{u"Mosaic"_s});
}

TEST(VistaVideoPrincipal, LaDivisionMuestraElCrossfaderDeVideoYConservaSuValor) {
    PaginaMostrada p;
    auto& [m, v] = p;
    ControlesTransicion& t = v.transicion();
    EXPECT_EQ(t.split().text(), u"Split Audio/Video"_s);
    EXPECT_EQ(t.split().toolTip(), u"Mezcla el audio y el video de los dos platos por separado"_s);
    EXPECT_TRUE(t.crossfaderVideo().isHidden());
    EXPECT_TRUE(t.rotuloVideo().isHidden());

    t.split().click();
    EXPECT_TRUE(m->separarAV());
    // A widget just shown gets its place when the posted layout request is handled. Without this
    // the height check and the click near the right edge would use a stale size.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    CrossfaderVista& x = t.crossfaderVideo();
    EXPECT_FALSE(x.isHidden());
    EXPECT_EQ(t.rotuloVideo().text(), u"Video"_s);
    EXPECT_EQ(x.height(), ControlesTransicion::altoCrossfader);
    // Two pixels short of the edge, so the value is near the end of the travel but need not be
    // exactly 1; hence the loose bound below.
    clic(x, {x.width() - 2.0, 12});
    const double derecha = m->controles().crossfaderVideo();
    EXPECT_GT(derecha, 0.8);
    EXPECT_EQ(m->controles().crossfader(), 0); // the sound's crossfader stays
    dobleClic(x, {x.width() - 2.0, 12});
    EXPECT_EQ(m->controles().crossfaderVideo(), 0);

    // An off-centre value is needed here: after the double click the crossfader is at 0, and a
    // reset on leaving the split would go unnoticed.
    clic(x, {2, 12});
    const double izquierda = m->controles().crossfaderVideo();
    t.split().click();
    EXPECT_FALSE(m->separarAV());
    EXPECT_TRUE(x.isHidden());
    EXPECT_EQ(m->controles().crossfaderVideo(), izquierda);
    t.split().click();
    EXPECT_EQ(x.valor(), izquierda);
}

// The share of the region's pixels that are nearly white.
double blancos(const BufferBGRA& b, QRect r) {
    // The region must lie inside the frame, as nothing clips it. `QRect::right()` and `bottom()`
    // are inclusive, so the loops visit exactly width × height pixels. All three colour bytes must
    // exceed 200, so their order does not matter; the scene's green (40, 200, 60) does not count.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const uint8_t* p = b.fila(y) + 4 * x;
            n += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    return double(n) / (r.width() * r.height());
}

bool iguales(const BufferBGRA& a, const BufferBGRA& b) {
    // The sizes go first, or the rows of the smaller frame would be read past their end. Rows are
    // compared one by one over their pixels alone, so any padding between them is ignored.
    if (a.ancho() != b.ancho() || a.alto() != b.alto()) return false;
    for (int y = 0; y < a.alto(); ++y)
        if (std::memcmp(a.fila(y), b.fila(y), size_t(4 * a.ancho())) != 0) return false;
    return true;
}

TEST(VistaVideoPrincipal, LoQueEditaLaPaginaSeVeEnLosCuadrosCompuestos) {
    EscenaVideo e;
    VistaVideoPrincipal v(e.m.motor(), e.video());
    mostrar(v, tamPagina);
    e.cuadro();
    const auto antes = e.video().ultimoBuffer(VideoMotor::Fuente::master());
    ASSERT_TRUE(antes);
    // A caption at the bottom centre of the program frame.
    const QRect pie(440, 600, 400, 110);
    EXPECT_EQ(blancos(*antes, pie), 0);
    v.ponerPestana(VistaVideoPrincipal::textos);
    // The cast is to a reference: if another editor is showing it throws, and the test fails here.
    // The editor is fetched after the tab changes, since each tab has its own.
    auto& textos = dynamic_cast<EditorTextos&>(*v.contenido());
    textos.botonAgregar().click();
    e.cuadro();
    // The region has 400 × 110 = 44,000 pixels, so more than 880 must have turned white.
    EXPECT_GT(blancos(*e.video().ultimoBuffer(VideoMotor::Fuente::master()), pie), 0.02);

    // "Kaleidoscope" switched on deck 1's first slot changes channel 1's picture.
    const auto canal = [&] { return e.video().ultimoBuffer(VideoMotor::Fuente::plato(0)); };
    const auto quieto = canal();
    // The control for the check at the end: two frames without the effect must match, or a later
    // difference would prove nothing about it. `cuadro()` moves the crossfader on each call, which
    // must not alter the channel's own picture.
    e.cuadro();
    ASSERT_TRUE(iguales(*quieto, *canal())); // the logo alone does not move
    v.ponerPestana(VistaVideoPrincipal::efectos);
    auto& efectos = dynamic_cast<EfectosVideoPanel&>(*v.contenido());
    clic(efectos.plato(0).slot(0).boton(), {5, 5});
    EXPECT_EQ(e.m->deck(0).visuales()[0].efecto, EfectoVisual::kaleidoscope);
    e.cuadro();
    EXPECT_FALSE(iguales(*quieto, *canal()));
}

TEST(VistaVideoPrincipal, ImagenesDeLaPaginaYSusPestanasConUnClipSonando) {
    MotorPrueba m;
    sinKits(m);
    Deck& deck = cargarConTempo(m, 0, 126, 4, pistaClip(4));
    cargarConTempo(m, 1, 120, 4);
    m->ponerDisposicion(Disposicion::video);
    deck.reproducir();
    m.segundos(1);
    m.ejecutarTrabajos();

    VideoMotor& video = m->video();
    CapaTexto capa;
    capa.texto = u"Bienvenidos"_s;
    video.ponerCapasTexto({capa});
    video.ponerCapasImagen({CapaImagen(u"/no/existe/marca.png"_s)});
    SlotVisual ripples{EfectoVisual::ripples, true, 0.8, 0.4};
    deck.ponerVisuales({ripples, SlotVisual{}});
    m->ponerSepararAV(true);

    // Built after the layers, effects and split are set, so the page has to show what the engine
    // already holds.
    VistaVideoPrincipal v(m.motor(), video);
    mostrar(v, tamPagina);
    // The clip is decoded on a thread of its own: frames until one of its pictures is shown.
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto mostrado = [&] {
        // The cast gives null if the channel has no output or one of another kind, which counts as
        // not shown yet.
        const auto s = std::dynamic_pointer_cast<SalidaReproductor>(video.canal(0).salida());
        return s && s->tiempoMostrado().has_value();
    };
    // At least one step and one frame are made before the first check. The short sleep leaves real
    // time to the decoding thread; the deadline ends the wait if no picture comes, and the check
    // after it then fails without stopping the test.
    do {
        m.paso();
        video.cuadro();
        if (!mostrado()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (!mostrado() && std::chrono::steady_clock::now() < hasta);
    EXPECT_TRUE(mostrado());
    m.paso(2);
    video.cuadro();
    // The engine's queued jobs are not run after this last frame, so each preview is asked to take
    // it directly.
    for (PantallaVideo* p : {&v.preview(0), &v.preview(1), &v.previewMaster()})
        p->tomarCuadro();
    const char* nombres[] = {"pagina-efectos", "pagina-textos", "pagina-imagenes", "pagina-fotos"};
    for (int k = 0; k < 4; ++k) {
        v.ponerPestana(k);
        for (qreal dpr : {1.0, 2.0})
            guardar(pintarDispuesto(v, dpr, Color::fondo), QString::fromLatin1(nombres[k]),
                    u"video/pagina"_s);
    }
    // The channel number in its deck's colour over the preview's top-left corner.
    const QImage img = pintarDispuesto(v, 1, Color::fondo);
    for (int i = 0; i < 2; ++i) {
        // The preview's corner in page coordinates, which are also pixels of the picture as it is
        // painted at scale 1.
        const QPointF esquina = en(v.preview(i), v, {0, 0});
        bool hallado = false;
        // Looks for one pixel near the deck's colour among 11 × 17 (x 5 to 15, y 5 to 21), and
        // both loops stop at the first. The wide tolerance allows for the digit's antialiased
        // strokes.
        for (int y = 5; y < 22 && !hallado; ++y)
            for (int x = 5; x < 16 && !hallado; ++x)
                hallado = cerca(en(img, esquina.x() + x, esquina.y() + y), Color::deck(i), 40);
        EXPECT_TRUE(hallado) << "channel " << i + 1;
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
