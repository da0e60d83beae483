// The video view on its painted path (the offscreen platform has no OpenGL), on frames the
// engine composed: where the picture lands, black where there is none, the clipping shapes,
// and frames shown without copies.

#include "ui/video/PantallaVideo.h"

#include "../controls/Lienzo.h"
#include "EscenaVideo.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using Fuente = VideoMotor::Fuente;

const QColor& verde = EscenaVideo::verde;
const QColor& rojo = EscenaVideo::rojo;

TEST(PantallaVideo, PintadaDondeCaeElCuadro) {
    EscenaVideo e;
    PantallaVideo ajustada(&e.video(), Fuente::master(), false);
    PantallaVideo llena(&e.video(), Fuente::master(), true);
    PantallaVideo plato(&e.video(), Fuente::plato(0), false);
    PantallaVideo ninguno(&e.video(), Fuente::plato(2), false);
    for (PantallaVideo* v : {&ajustada, &llena, &plato, &ninguno}) {
        EXPECT_EQ(v->camino(), CaminoVideo::pintado);
        v->resize(400, 300);
    }

    // Before the first frame every view is black.
    for (PantallaVideo* v : {&ajustada, &llena, &plato, &ninguno}) {
        EXPECT_FALSE(v->tomarCuadro());
        EXPECT_TRUE(cerca(en(pintar(*v, 1), 200, 150), Qt::black, 0));
    }

    e.cuadro();
    for (PantallaVideo* v : {&ajustada, &llena, &plato})
        EXPECT_TRUE(v->tomarCuadro());
    EXPECT_FALSE(ninguno.tomarCuadro());
    EXPECT_FALSE(ajustada.tomarCuadro()) << "the same frame again";

    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        // 1280 × 720 fitted into 400 × 300: 400 × 225 from y 37.5, bars above and below.
        const QImage a = pintar(ajustada, dpr);
        guardar(a, "ajustada", "video");
        for (qreal y : {1.0, 20.0, 36.5, 263.5, 299.0})
            EXPECT_TRUE(cerca(en(a, 200, y), Qt::black, 0)) << "bar at y " << y;
        for (qreal x : {0.5, 200.0, 399.5})
            for (qreal y : {39.0, 150.0, 261.0})
                EXPECT_TRUE(cerca(en(a, x, y), verde, 1)) << x << ", " << y;

        // Filled: the picture covers the view, its sides cut off.
        const QImage l = pintar(llena, dpr);
        guardar(l, "llena", "video");
        for (qreal x : {0.5, 200.0, 399.5})
            for (qreal y : {0.5, 150.0, 299.5})
                EXPECT_TRUE(cerca(en(l, x, y), verde, 1)) << x << ", " << y;

        // A channel: its logo in the middle; a channel that does not exist: black.
        const QImage p = pintar(plato, dpr);
        guardar(p, "plato", "video");
        EXPECT_TRUE(cerca(en(p, 200, 150), rojo, 1));
        EXPECT_TRUE(cerca(en(p, 200, 20), Qt::black, 0));
        EXPECT_TRUE(cerca(en(pintar(ninguno, dpr), 200, 150), Qt::black, 0));
    }
}

TEST(PantallaVideo, SinMotorNegro) {
    PantallaVideo sinMotor(nullptr, Fuente::master(), false);
    sinMotor.resize(160, 90);
    EXPECT_FALSE(sinMotor.tomarCuadro());
    EXPECT_TRUE(cerca(en(pintar(sinMotor, 1), 80, 45), Qt::black, 0));

    // Once its engine is gone a view lets the frame go and shows black.
    std::optional<EscenaVideo> e(std::in_place);
    e->cuadro();
    PantallaVideo v(&e->video(), Fuente::master(), false);
    v.resize(160, 90);
    EXPECT_TRUE(v.tomarCuadro());
    EXPECT_TRUE(cerca(en(pintar(v, 1), 80, 45), verde, 1));
    e.reset();
    EXPECT_TRUE(v.tomarCuadro());
    EXPECT_FALSE(v.cuadro());
    EXPECT_TRUE(cerca(en(pintar(v, 1), 80, 45), Qt::black, 0));
}

TEST(PantallaVideo, VistaVaciaNoPintaNada) {
    EscenaVideo e;
    e.cuadro();
    PantallaVideo v(&e.video(), Fuente::master(), false);
    v.resize(0, 0);
    EXPECT_TRUE(v.tomarCuadro());
    EXPECT_TRUE(v.destino().isEmpty());
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    v.render(&p);
    p.end();
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
}

TEST(PantallaVideo, RecortaAFormas) {
    EscenaVideo e;
    e.cuadro();
    struct Caso {
        const char* nombre;
        FormaVideo forma;
        QSize tamano;
        QPointF fuera, borde, dentro;
    };
    const Caso casos[] = {
        // The edge points lie on the outline (row 2.5 of the corner's arc; row 10.5 of the
        // circle), so their pixels are partly covered.
        {"redondeada", FormaVideo::redondeado(24), {400, 300}, {2, 2}, {13.33, 2.5}, {24, 2}},
        {"circulo", FormaVideo::circulo(), {300, 300}, {30, 30}, {94.87, 10.5}, {150, 3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PantallaVideo v(&e.video(), Fuente::master(), true);
        v.ponerForma(c.forma);
        v.resize(c.tamano);
        v.tomarCuadro();
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = pintar(v, dpr);
            guardar(img, QString("forma-") + c.nombre, "video");
            EXPECT_TRUE(cerca(en(img, c.fuera.x(), c.fuera.y()), Color::panel, 0));
            EXPECT_TRUE(cerca(en(img, c.dentro.x(), c.dentro.y()), verde, 1));
            EXPECT_TRUE(cerca(en(img, v.width() / 2.0, v.height() / 2.0), verde, 1));
            // The edge is antialiased: neither the parent nor the picture.
            const QColor b = en(img, c.borde.x(), c.borde.y());
            EXPECT_FALSE(cerca(b, Color::panel, 4)) << b.name().toStdString();
            EXPECT_FALSE(cerca(b, verde, 4)) << b.name().toStdString();
        }
    }
}

TEST(PantallaVideo, CuatroVistasSinCopiarElCuadro) {
    EscenaVideo e;
    std::vector<std::unique_ptr<PantallaVideo>> vistas;
    const auto mostrar = [&](int cuadros) {
        for (int i = 0; i < cuadros; ++i) {
            e.cuadro();
            for (auto& v : vistas) {
                v->tomarCuadro();
                pintar(*v, 1);
                // The engine's own buffer, not a copy of it.
                EXPECT_EQ(v->cuadro(), e.video().ultimoBuffer(Fuente::master()));
            }
        }
    };
    vistas.push_back(std::make_unique<PantallaVideo>(&e.video(), Fuente::master(), false));
    vistas.back()->resize(320, 180);
    mostrar(4);
    const int conUna = e.video().buffersHechos();
    for (int i = 0; i < 3; ++i) {
        vistas.push_back(std::make_unique<PantallaVideo>(&e.video(), Fuente::master(), i == 0));
        vistas.back()->resize(320 + 40 * i, 180);
    }
    mostrar(6);
    EXPECT_EQ(e.video().buffersHechos(), conUna);
}

TEST(PantallaVideo, SigueLosCuadrosSoloMientrasSeVe) {
    EscenaVideo e;
    e.cuadro();
    QWidget ventana;
    ventana.resize(200, 120);
    auto* v = new PantallaVideo(&e.video(), Fuente::master(), false, &ventana);
    v->resize(200, 120);
    EXPECT_FALSE(v->enMarcha());
    ventana.show();
    EXPECT_TRUE(v->enMarcha());
    EXPECT_TRUE(v->cuadro()) << "a view takes the latest frame as it is shown";
    // A frame published is taken when the engine says so.
    const auto primero = v->cuadro();
    e.cuadro();
    EXPECT_EQ(v->cuadro(), primero);
    e.m.ejecutarTrabajos();
    EXPECT_NE(v->cuadro(), primero);
    v->hide();
    EXPECT_FALSE(v->enMarcha());
    v->show();
    EXPECT_TRUE(v->enMarcha());
    ventana.hide();
    EXPECT_FALSE(v->enMarcha());
    // Hidden, it takes nothing.
    const auto visto = v->cuadro();
    e.cuadro();
    e.m.ejecutarTrabajos();
    EXPECT_EQ(v->cuadro(), visto);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
