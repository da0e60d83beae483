#include "ui/decks/VistaTornamesa.h"

#include "decks/soportePlatos.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soportePaneles.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/video/PantallaVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

constexpr int lado = 200; // the view's side in these tests: s = 200, record 172 across
constexpr QPointF centro(100, 100);

// A point at `grados` (counter-clockwise from three o'clock) and `radio` from the centre.
QPointF punto(double grados, double radio) {
    const double a = grados * M_PI / 180;
    return centro + QPointF(radio * std::cos(a), -radio * std::sin(a));
}

void raton(QWidget& w, QEvent::Type tipo, QPointF p, double segundos) {
    const bool suelta = tipo == QEvent::MouseButtonRelease;
    QMouseEvent e(tipo, p, w.mapToGlobal(p),
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  suelta ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(quint64(std::llround(segundos * 1000)));
    QApplication::sendEvent(&w, &e);
}

bool claro(const QColor& c) {
    return c.lightness() > 190;
}

// Where the tape mark is found at the time of the record: twelve o'clock turned clockwise.
struct Fijo {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& deck = cargarConTempo(sinKits(m), 0, 120, 10);
    VistaTornamesa v{deck, reloj};
    Fijo() { mostrar(v, {lado, lado}); }
};

TEST(VistaTornamesa, GiraEnSentidoHorarioUnaVezCadaUnoComaOchoSegundos) {
    Fijo f;
    // The tape mark runs from 0.27 to 0.47 of the record's diameter out of the centre.
    const double r = 0.37 * 172;
    struct Caso {
        double posicion, grados; // where the mark must be, counter-clockwise from three o'clock
    };
    for (const Caso& c : {Caso{0, 90}, Caso{0.45, 0}, Caso{0.9, 270}, Caso{1.8, 90}}) {
        f.deck.buscar(c.posicion);
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = pintar(f.v, dpr);
            if (c.posicion == 0.9) guardar(img, "tornamesa-media-vuelta", "plato");
            for (double g : {0.0, 90.0, 180.0, 270.0}) {
                const QPointF p = punto(g, r);
                EXPECT_EQ(claro(en(img, p.x(), p.y())), g == c.grados)
                    << c.posicion << " s, " << g << "°, " << dpr << "x";
            }
        }
    }
}

TEST(VistaTornamesa, ElAnilloMuestraElAvanceYUnPlatoVacioNoGira) {
    Fijo f;
    RelojPantalla reloj;
    Deck& vacio = f.m->deck(1);
    VistaTornamesa v(vacio, reloj);
    mostrar(v, {lado, lado});
    f.deck.buscar(5); // half the track: the ring fills the right half
    const double rAnillo = 100 - 0.012 * lado;
    const QColor pista = sobre(Color::panel, Color::blanco, 0.08);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage lleno = pintar(f.v, dpr), nada = pintar(v, dpr);
        guardar(lleno, "tornamesa", "plato");
        guardar(nada, "tornamesa-vacia", "plato");
        for (double g : {0.0, 45.0, -60.0}) {
            const QPointF p = punto(g, rAnillo);
            EXPECT_TRUE(cerca(en(lleno, p.x(), p.y()), Color::deck(0), 8)) << g;
            EXPECT_TRUE(cerca(en(nada, p.x(), p.y()), pista, 2)) << g;
        }
        const QPointF izq = punto(180, rAnillo);
        EXPECT_TRUE(cerca(en(lleno, izq.x(), izq.y()), pista, 2));
        // Unturned: the tape mark at twelve o'clock.
        const QPointF arriba = punto(90, 0.37 * 172);
        EXPECT_TRUE(claro(en(nada, arriba.x(), arriba.y())));
    }
    // Nothing at all in a view of 10 pixels or less.
    EXPECT_FALSE(VistaTornamesa::geometria({10, 300}));
    EXPECT_TRUE(VistaTornamesa::geometria({10.5, 300}));
    v.resize(10, 300);
    EXPECT_EQ(pintar(v, 1), [] {
        QImage i(10, 300, QImage::Format_ARGB32_Premultiplied);
        i.fill(Color::panel);
        return i;
    }());
}

TEST(VistaTornamesa, ArrastrarRascaEnElDiscoYHaceBendEnElBorde) {
    Fijo f;
    DeckRT& rt = f.deck.rt();
    const auto scratch = [&] { return rt.candado.con([&] { return rt.scratch; }); };
    const auto velocidad = [&] { return rt.candado.con([&] { return double(rt.velScratch); }); };

    // Exactly 0.44 of the shorter side out is still the record.
    raton(f.v, QEvent::MouseButtonPress, punto(90, 0.44 * lado), 1);
    EXPECT_TRUE(scratch());
    // Clockwise 20° in 0.1 s: normal speed forwards.
    raton(f.v, QEvent::MouseMove, punto(70, 0.44 * lado), 1.1);
    EXPECT_NEAR(velocidad(), 1, 1e-6);
    // Two events at the same time: the interval counts as 4 ms.
    raton(f.v, QEvent::MouseMove, punto(69, 0.44 * lado), 1.1);
    EXPECT_NEAR(velocidad(), 1.0 / 0.004 / 200, 1e-6);
    raton(f.v, QEvent::MouseButtonRelease, punto(69, 0.44 * lado), 1.2);
    EXPECT_FALSE(scratch());
    EXPECT_EQ(velocidad(), 0);

    // Across the ±180° seam, 179° → −179° is 2° counter-clockwise: backwards.
    raton(f.v, QEvent::MouseButtonPress, punto(179, 50), 2);
    raton(f.v, QEvent::MouseMove, punto(-179, 50), 2.1);
    EXPECT_NEAR(velocidad(), -2 / 0.1 / 200, 1e-6);
    raton(f.v, QEvent::MouseButtonRelease, punto(-179, 50), 2.2);

    // On the rim the same drag bends down; a slow one lets the bend go.
    raton(f.v, QEvent::MouseButtonPress, punto(179, 95), 3);
    EXPECT_FALSE(scratch());
    raton(f.v, QEvent::MouseMove, punto(-179, 95), 3.1);
    EXPECT_LT(f.deck.bend(), 0);
    raton(f.v, QEvent::MouseMove, punto(-179.1, 95), 3.2);
    EXPECT_EQ(f.deck.bend(), 0);
    raton(f.v, QEvent::MouseMove, punto(170, 95), 3.3);
    EXPECT_GT(f.deck.bend(), 0); // clockwise: up
    raton(f.v, QEvent::MouseButtonRelease, punto(170, 95), 3.4);
    EXPECT_EQ(f.deck.bend(), 0);

    // A scratch under way when the view is hidden or goes ends as a release would.
    raton(f.v, QEvent::MouseButtonPress, punto(0, 50), 4);
    f.v.hide();
    EXPECT_FALSE(scratch());
    RelojPantalla reloj;
    auto otra = std::make_unique<VistaTornamesa>(f.deck, reloj);
    mostrar(*otra, {lado, lado});
    raton(*otra, QEvent::MouseButtonPress, punto(0, 50), 5);
    EXPECT_TRUE(scratch());
    otra.reset();
    EXPECT_FALSE(scratch());
    EXPECT_EQ(f.v.toolTip(), "Arrastra en círculo para hacer scratch · en el borde: pitch bend");
}

TEST(VistaTornamesa, ImagenDelDisco) {
    EXPECT_TRUE(VistaTornamesa::imagenDisco(4, 0, false, true).isNull());
    EXPECT_FALSE(VistaTornamesa::imagenDisco(5, 0, false, true).isNull());

    const int e = 2000, c = 1000;
    const QImage img = VistaTornamesa::imagenDisco(e, 1, false, true);
    guardar(img, "disco", "plato");
    ASSERT_EQ(img.size(), QSize(e, e));
    EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    // The label: deck 2's colour 35 % towards black (above the logo).
    EXPECT_TRUE(
        cerca(img.pixelColor(c, c - 300), Color::rgb(0.96 * 0.65, 0.3 * 0.65, 0.27 * 0.65), 1));
    // Grooves from 0.2 · e, every 0.0045 · e, every third one brighter; the disc between.
    const auto gris = [&](int d) { return img.pixelColor(c + d, c).red(); };
    EXPECT_NEAR(gris(400), 45, 2); // groove 0, marked
    EXPECT_NEAR(gris(404), 31, 2); // between
    EXPECT_NEAR(gris(408), 35, 2); // groove 1
    EXPECT_NEAR(gris(417), 35, 2); // groove 2
    EXPECT_NEAR(gris(426), 44, 2); // groove 3, marked
    EXPECT_NEAR(gris(484), 29, 2); // the wider gap after the ninth
    EXPECT_NEAR(gris(496), 43, 2); // groove 9, marked
    // Transparent beyond the disc.
    EXPECT_EQ(img.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(img.pixelColor(c + 707, c + 707).alpha(), 0);
    // The tape mark above the label, at twelve o'clock; none below, none without it.
    EXPECT_TRUE(claro(img.pixelColor(c, c - 700)));
    EXPECT_FALSE(claro(img.pixelColor(c, c + 700)));
    // Smaller: no tape mark without it; the picture disc shows the logo faintly under the
    // grooves.
    const QImage real = VistaTornamesa::imagenDisco(400, 1, false, true);
    EXPECT_FALSE(claro(VistaTornamesa::imagenDisco(400, 1, false, false).pixelColor(200, 60)));
    EXPECT_TRUE(claro(real.pixelColor(200, 60)));
    const QImage picture = VistaTornamesa::imagenDisco(400, 1, true, true);
    guardar(picture, "disco-picture", "plato");
    EXPECT_NE(picture.pixelColor(320, 220), real.pixelColor(320, 220));
}

TEST(VistaTornamesa, DiscoRehechoPorTamanoYEstiloDeVinilo) {
    Fijo f;
    pintar(f.v, 2);
    pintar(f.v, 1);
    EXPECT_EQ(f.v.discosHechos(), 1);
    EXPECT_EQ(f.v.disco().width(), 344);
    Preferencias p = f.m->prefs();
    p.vinilo = EstiloVinilo::picture;
    f.m->ponerPrefs(p);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(f.v, dpr), "tornamesa-picture", "plato");
    EXPECT_EQ(f.v.discosHechos(), 2);
    p.marcaCinta = false;
    f.m->ponerPrefs(p);
    pintar(f.v, 2);
    EXPECT_EQ(f.v.discosHechos(), 3);
    f.v.resize(300, 300);
    pintar(f.v, 2);
    EXPECT_EQ(f.v.discosHechos(), 4);
    EXPECT_EQ(f.v.disco().width(), 516);
}

TEST(VistaTornamesa, ElVideoOcupaElLugarDelDiscoEnLosPlatosUnoYDos) {
    RelojPantalla reloj;
    MotorPrueba m;
    sinKits(m);
    const Pista clip = pistaClip(3);
    Deck& deck = cargarConTempo(m, 0, 126, 3, clip);
    Deck& tercero = m.cargar(2, clip);
    ASSERT_TRUE(deck.videoURL().has_value());
    VistaTornamesa v(deck, reloj), sinVideo(tercero, reloj);
    mostrar(v, {lado, lado});
    mostrar(sinVideo, {lado, lado});

    ASSERT_NE(v.video(), nullptr);
    EXPECT_EQ(sinVideo.video(), nullptr);
    PantallaVideo& pv = *v.video();
    EXPECT_EQ(pv.fuente().indice, 0);
    EXPECT_TRUE(pv.llenar());
    EXPECT_EQ(pv.forma(), FormaVideo::circulo());
    EXPECT_EQ(pv.geometry(), QRect(14, 14, 172, 172));
    m->video().cuadro();
    pv.tomarCuadro();
    const QPointF marca = punto(90, 0.37 * 172);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr);
        guardar(img, "tornamesa-video", "plato");
        // The preview is drawn where the record was: no tape mark, and the record's label
        // colour is gone from the centre.
        EXPECT_EQ(en(img, marca.x(), marca.y()),
                  en(pintar(pv, dpr), marca.x() - 14, marca.y() - 14));
        EXPECT_TRUE(claro(en(pintar(sinVideo, dpr), marca.x(), marca.y())));
    }
    deck.expulsar();
    EXPECT_EQ(v.video(), nullptr);
    EXPECT_TRUE(claro(en(pintar(v, 1), marca.x(), marca.y())));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
