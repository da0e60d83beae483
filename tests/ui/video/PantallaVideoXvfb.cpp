// The video view on the GPU path, under Xvfb (Mesa's llvmpipe provides OpenGL), probed
// through its framebuffer; and end to end, the real engine playing a clip, on both paths.

#include "ui/video/PantallaVideo.h"

#include "../controls/Lienzo.h"
#include "EscenaVideo.h"
#include "Pantallas.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "soporte/Medios.h"
#include "ui/video/VistaMetal.h"

#include <gtest/gtest.h>

#include <QScreen>

#include <array>

namespace tarvela {
namespace {

using namespace pruebas;
using Fuente = VideoMotor::Fuente;

const QColor& verde = EscenaVideo::verde;

QColor pixel(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

// This display's OpenGL is Mesa's, drawn in software: a view paints unless that is accepted as a
// graphics card (as this program does); asked for, the GPU path is taken all the same.
TEST(PantallaVideoXvfb, ConOpenGLPorSoftwarePinta) {
    ASSERT_TRUE(hayOpenGL());
    EscenaVideo e;
    aceptarOpenGLPorSoftware(false);
    EXPECT_EQ(caminoPorDefecto(), CaminoVideo::pintado);
    PantallaVideo pintada(&e.video(), Fuente::master());
    PantallaVideo pedida(&e.video(), Fuente::master(), false, CaminoVideo::gpu);
    aceptarOpenGLPorSoftware(true);
    EXPECT_EQ(pintada.camino(), CaminoVideo::pintado);
    EXPECT_EQ(pintada.vistaGL(), nullptr);
    EXPECT_EQ(pedida.camino(), CaminoVideo::gpu);
    EXPECT_EQ(caminoPorDefecto(), CaminoVideo::gpu);
}

TEST(PantallaVideoXvfb, CaminoGPU) {
    ASSERT_EQ(caminoPorDefecto(), CaminoVideo::gpu);
    EscenaVideo e;
    QWidget ventana;
    ventana.setPalette(QPalette(Color::panel));
    ventana.setAutoFillBackground(true);
    ventana.resize(1220, 300);
    auto* ajustada = new PantallaVideo(&e.video(), Fuente::master(), false, &ventana);
    auto* redonda = new PantallaVideo(&e.video(), Fuente::master(), true, &ventana);
    auto* ninguno = new PantallaVideo(&e.video(), Fuente::plato(2), false, &ventana);
    redonda->ponerForma(FormaVideo::redondeado(24));
    ajustada->setGeometry(0, 0, 400, 300);
    redonda->setGeometry(410, 0, 400, 300);
    ninguno->setGeometry(820, 0, 400, 300);
    for (PantallaVideo* v : {ajustada, redonda, ninguno}) {
        ASSERT_EQ(v->camino(), CaminoVideo::gpu);
        ASSERT_NE(v->vistaGL(), nullptr);
    }
    ASSERT_TRUE(mostrarYEsperar(ventana));

    // Before the first frame: black.
    EXPECT_TRUE(cerca(pixel(ajustada->vistaGL()->grabFramebuffer(), 200, 150), Qt::black, 0));

    e.cuadro();
    for (PantallaVideo* v : {ajustada, redonda})
        EXPECT_TRUE(v->tomarCuadro());
    EXPECT_FALSE(ninguno->tomarCuadro());

    // Fitted: 400 × 225 from y 37.5, black bars above and below.
    const QImage a = ajustada->vistaGL()->grabFramebuffer();
    guardar(a, "gl-ajustada", "video");
    for (int y : {1, 20, 36, 263, 298})
        EXPECT_TRUE(cerca(pixel(a, 200, y), Qt::black, 0)) << "bar at y " << y;
    for (int x : {0, 200, 399})
        for (int y : {39, 150, 261})
            EXPECT_TRUE(cerca(pixel(a, x, y), verde, 1)) << x << ", " << y;

    // Filled and rounded: the picture everywhere inside the shape, transparent outside it.
    const QImage r = redonda->vistaGL()->grabFramebuffer();
    guardar(r, "gl-redonda", "video");
    EXPECT_EQ(pixel(r, 1, 1).alpha(), 0);
    EXPECT_EQ(pixel(r, 398, 298).alpha(), 0);
    EXPECT_TRUE(cerca(pixel(r, 200, 150), verde, 1));
    EXPECT_TRUE(cerca(pixel(r, 24, 2), verde, 1));
    const int borde = pixel(r, 13, 2).alpha();
    EXPECT_GT(borde, 0);
    EXPECT_LT(borde, 255);

    EXPECT_TRUE(cerca(pixel(ninguno->vistaGL()->grabFramebuffer(), 200, 150), Qt::black, 0));

    // The whole window as the compositor shows it: the rounded view over the panel.
    const QImage todo = ventana.grab().toImage();
    guardar(todo, "gl-ventana", "video");
    EXPECT_TRUE(cerca(todo.pixelColor(411, 1), Color::panel, 1));
    EXPECT_TRUE(cerca(todo.pixelColor(610, 150), verde, 1));

    // A frame is uploaded once, however often the view draws it.
    const int64_t subidas = ajustada->vistaGL()->subidas();
    EXPECT_FALSE(ajustada->tomarCuadro());
    ajustada->vistaGL()->grabFramebuffer();
    ajustada->vistaGL()->grabFramebuffer();
    EXPECT_EQ(ajustada->vistaGL()->subidas(), subidas);
    e.cuadro();
    EXPECT_TRUE(ajustada->tomarCuadro());
    ajustada->vistaGL()->grabFramebuffer();
    EXPECT_EQ(ajustada->vistaGL()->subidas(), subidas + 1);
}

TEST(PantallaVideoXvfb, ArrastreSinRehacerElFramebuffer) {
    // A splitter drag resizes the view a pixel at a time: the framebuffer keeps its rounded-up
    // size, the picture follows the view at once, and on screen nothing of it shows beyond the
    // view, over the panel around it.
    EscenaVideo e;
    e.cuadro();
    QWidget ventana;
    ventana.setPalette(QPalette(Color::panel));
    ventana.setAutoFillBackground(true);
    ventana.resize(500, 260);
    auto* v = new PantallaVideo(&e.video(), Fuente::master(), false, &ventana);
    v->setGeometry(10, 10, 400, 225);
    ASSERT_NE(v->vistaGL(), nullptr);
    ASSERT_TRUE(mostrarYEsperar(ventana));
    v->tomarCuadro();
    ASSERT_NE(v->cuadro(), nullptr);
    EXPECT_EQ(v->vistaGL()->size(), QSize(416, 256));
    EXPECT_TRUE(cerca(pixel(v->vistaGL()->grabFramebuffer(), 399, 112), verde, 1));

    v->resize(399, 224);
    EXPECT_EQ(v->vistaGL()->size(), QSize(416, 224));
    v->resize(398, 221);
    EXPECT_EQ(v->vistaGL()->size(), QSize(416, 224));
    // Fitted into 398 × 221 (392.9 wide from x 2.6), black bars left and right.
    const QImage a = v->vistaGL()->grabFramebuffer();
    for (const QPoint p : {QPoint(200, 110), QPoint(4, 1), QPoint(394, 220)})
        EXPECT_TRUE(cerca(pixel(a, p.x(), p.y()), verde, 1)) << p.x() << ", " << p.y();
    for (const QPoint p : {QPoint(1, 110), QPoint(397, 110)})
        EXPECT_TRUE(cerca(pixel(a, p.x(), p.y()), Qt::black, 0)) << p.x() << ", " << p.y();

    // The composed window, as the display shows it.
    for (int i = 0; i < 5; ++i) {
        ventana.repaint();
        QCoreApplication::processEvents();
    }
    const QImage todo = ventana.screen()->grabWindow(ventana.winId()).toImage();
    guardar(todo, "gl-arrastre", "video");
    EXPECT_TRUE(cerca(todo.pixelColor(10 + 200, 10 + 110), verde, 1));
    EXPECT_TRUE(cerca(todo.pixelColor(10 + 1, 10 + 110), Qt::black, 0));
    for (const QPoint p : {QPoint(10 + 398, 20), QPoint(10 + 413, 120), QPoint(200, 10 + 221),
                           QPoint(200, 10 + 223)})
        EXPECT_TRUE(cerca(todo.pixelColor(p), Color::panel, 1)) << p.x() << ", " << p.y();
}

TEST(PantallaVideoXvfb, SeMudaAOtraVentana) {
    // A view moved into another window (a turntable taking the preview) gets a new GL
    // context; it makes its texture again and goes on showing the frame.
    EscenaVideo e;
    e.cuadro();
    QWidget a, b;
    a.resize(320, 180);
    b.resize(320, 180);
    auto* v = new PantallaVideo(&e.video(), Fuente::master(), true, &a);
    ASSERT_NE(v->vistaGL(), nullptr);
    v->resize(320, 180);
    ASSERT_TRUE(mostrarYEsperar(a));
    ASSERT_TRUE(mostrarYEsperar(b));
    EXPECT_TRUE(cerca(pixel(v->vistaGL()->grabFramebuffer(), 160, 90), verde, 1));
    v->setParent(&b);
    v->show();
    ASSERT_TRUE(esperarQue([&] { return v->isVisible(); }));
    e.cuadro();
    EXPECT_TRUE(v->tomarCuadro());
    const QImage img = v->vistaGL()->grabFramebuffer();
    guardar(img, "gl-otra-ventana", "video");
    EXPECT_TRUE(cerca(pixel(img, 160, 90), verde, 1));
}

TEST(PantallaVideoXvfb, PistaConVideoEnAmbosCaminos) {
    // A short pista-b.mp4: its test picture moves over the whole frame.
    const std::filesystem::path clip = clipDePrueba(8);
    std::unique_ptr<Motor> motor = crearMotor(0);
    motor->ponerDisposicion(Disposicion::video);
    motor->ponerCrossfader(-1); // the program shows deck 1 alone
    Deck& deck = *motor->decks()[0];
    cargarPista(deck, QString::fromStdString(clip.string()));
    ASSERT_TRUE(esperarCarga(deck));
    ASSERT_TRUE(deck.videoURL().has_value());
    deck.reproducir();

    QWidget ventana;
    ventana.resize(4 * 330, 190);
    struct Vista {
        const char* nombre;
        PantallaVideo* v;
    };
    const std::array<Vista, 4> vistas{{
        {"e2e-master-gl",
         new PantallaVideo(&motor->video(), Fuente::master(), false, CaminoVideo::gpu, &ventana)},
        {"e2e-plato1-gl",
         new PantallaVideo(&motor->video(), Fuente::plato(0), false, CaminoVideo::gpu, &ventana)},
        {"e2e-master-pintado", new PantallaVideo(&motor->video(), Fuente::master(), false,
                                                 CaminoVideo::pintado, &ventana)},
        {"e2e-plato1-pintado", new PantallaVideo(&motor->video(), Fuente::plato(0), false,
                                                 CaminoVideo::pintado, &ventana)},
    }};
    for (int i = 0; i < 4; ++i)
        vistas[std::size_t(i)].v->setGeometry(i * 330, 0, 320, 180);
    ASSERT_TRUE(mostrarYEsperar(ventana));
    EXPECT_EQ(vistas[0].v->camino(), CaminoVideo::gpu);
    EXPECT_EQ(vistas[2].v->camino(), CaminoVideo::pintado);

    const auto imagen = [](PantallaVideo* v) {
        return v->vistaGL() ? v->vistaGL()->grabFramebuffer() : v->grab().toImage();
    };
    // The views' own timers take the frames as the engine composes them.
    const bool todas = esperarQue(
        [&] {
            for (const Vista& v : vistas)
                if (partePintada(imagen(v.v), QRect(0, 0, 320, 180)) < 0.5) return false;
            return true;
        },
        20);
    for (const Vista& v : vistas) {
        const QImage img = imagen(v.v);
        guardar(img, v.nombre, "video");
        EXPECT_GE(partePintada(img, QRect(0, 0, 320, 180)), 0.5) << v.nombre;
    }
    EXPECT_TRUE(todas);
}

} // namespace
} // namespace tarvela
