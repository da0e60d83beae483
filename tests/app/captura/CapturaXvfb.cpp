// The capture mode end to end: the real program (`tarvela-dj --captura`) on the engine
// self-test's two tracks, once in each of the seven layouts off screen, once without a track
// on the X server (whose OpenGL, Mesa's llvmpipe, is drawn in software: the previews paint
// there too), once into a folder that cannot be written. The runs go
// side by side, each in a home and data folder of its own. The pictures stay in
// build/pruebas/captura/ for a person to look at.
//
// Where a layout shows the crossfader and the program picture is found on a window built
// here the same way (same size, same zone sizes, same videos on the decks), and probed in
// the capture's picture.

#include "app/ventana/Principal.h"

#include "app/captura/CapturaInterfaz.h"
#include "decks/Deck.h"
#include "soporte/CorridaPrograma.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Lienzo.h"
#include "ui/video/EscenaVideo.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/Pantallas.h"
#include "video/LogoMarca.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using namespace pruebas;
using namespace Qt::StringLiterals;

// Long enough for the scene (deck 1 loops from 47 s), short to make and to analyse.
constexpr const char* segundosPistas = "50";
// The sanitizer builds run the brief form: the runs without tracks, off screen. Under them a
// capture with its tracks and their analysis costs minutes of a two-core machine, and on the
// display the program loads Mesa's driver, which it does not keep loaded to the leak check.
constexpr bool completa = !TARVELA_CAPTURA_BREVE;
// Runs at once: enough to overlap the capture's waits, few enough for a two-core machine.
constexpr int corridasALaVez = 4;

const QString lineasMedidas[] = {
    QStringLiteral("^Mover el crossfader: \\d+\\.\\d\\d ms por movimiento$"),
    QStringLiteral("^\\(Antes, redibujando toda la ventana: \\d+\\.\\d\\d ms por movimiento\\)$"),
    QStringLiteral("^Dibujar onda ampliada: \\d+\\.\\d\\d ms por cuadro$"),
    QStringLiteral("^Dibujar vista general: \\d+\\.\\d\\d ms por cuadro$"),
};

fs::path carpetaCapturas() {
    const fs::path c = TARVELA_CAPTURAS;
    fs::create_directories(c);
    return c;
}

// One run of the program, and the picture it was asked for.
struct Corrida : CorridaPrograma {
    QString imagen;
};

Corrida corrida(const fs::path& raiz, const QString& nombre, const QString& imagen,
                QStringList argumentos) {
    Corrida c{corridaPrograma(raiz, nombre,
                              QStringList{QStringLiteral("--captura"), imagen} + argumentos),
              imagen};
    // One cache for all: the runs after the first find the tracks decoded and analysed.
    c.entorno.insert(QStringLiteral("XDG_CACHE_HOME"), texto(raiz / "cache"));
    // The timed waveform views small: their figure is not what these runs look at.
    c.entorno.insert(QStringLiteral("ONDA_W"), QStringLiteral("320"));
    c.entorno.insert(QStringLiteral("ONDA_H"), QStringLiteral("40"));
    // The program chooses its platform itself: the display there is.
    c.entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    c.entorno.remove(QStringLiteral("CAPTURA_TEXTO"));
    c.entorno.remove(QStringLiteral("CAPTURA_AUTOMIX"));
    c.entorno.remove(QStringLiteral("CAPTURA_TAM"));
    return c;
}

// Without a display: the offscreen platform, chosen by the program itself.
void sinPantalla(Corrida& c) {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "TARVELA_XVFB"})
        c.entorno.remove(QString::fromLatin1(v));
}

// Runs them corridasALaVez at a time, until each has ended. A capture with its loads takes
// seconds; a stuck one fails the test.
void correr(const std::vector<Corrida*>& corridas) {
    correrProgramas(QStringLiteral(TARVELA_PROGRAMA),
                    std::vector<CorridaPrograma*>(corridas.begin(), corridas.end()), corridasALaVez,
                    240);
}

// The four timing lines, in order, and nothing else on standard output but `otras`.
void revisarSalida(const Corrida& c, int otras = 0) {
    SCOPED_TRACE(c.salida.toStdString());
    const QStringList lineas = c.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4 + otras);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QRegularExpression(lineasMedidas[i]).match(lineas[otras + i]).hasMatch())
            << lineas[otras + i].toStdString();
    // On standard error at most the line of an audio thread without real-time priority.
    for (const QString& l : c.errores.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(l.contains(QStringLiteral("tiempo real"))) << l.toStdString();
}

// The pictures of a run: the window at twice its size, the video outputs at theirs.
void revisarImagenes(const Corrida& c, QSize ventana) {
    SCOPED_TRACE(c.imagen.toStdString());
    EXPECT_EQ(QImage(c.imagen).size(), ventana);
    const QString base = c.imagen.chopped(4);
    EXPECT_EQ(QImage(base + QStringLiteral("-master.png")).size(), QSize(1280, 720));
    EXPECT_EQ(QImage(base + QStringLiteral("-plato1.png")).size(), QSize(640, 360));
    EXPECT_EQ(QImage(base + QStringLiteral("-plato2.png")).size(), QSize(640, 360));
}

// The share of pixels in the rectangle (in the picture's pixels) that are not black.
double pocoNegro(const QImage& img, QRect r) {
    r &= img.rect();
    int claros = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            const QColor c = img.pixelColor(x, y);
            claros += std::max({c.red(), c.green(), c.blue()}) > 40;
        }
    return r.isEmpty() ? 0 : claros / (double(r.width()) * r.height() / 4);
}

// How far the program picture `programa` (a rectangle of `img`) is from showing the logo
// where the video engine puts it (centred, 0.55 of the picture's height wide, over black):
// the sum of the differences from the logo reduced to that size, over the sum of the logo's
// own components. 0 where the logo is all there; 1 for a black picture; far from 0 for a
// logo drawn elsewhere or at another size.
double lejosDelLogo(const QImage& img, const QRect& programa) {
    const QSizeF tam(0.55 * programa.height(),
                     0.55 * programa.height() * LogoMarca::alto / LogoMarca::ancho);
    const QRect donde = QRectF(QPointF(programa.center()) + QPointF(0.5, 0.5) -
                                   QPointF(tam.width(), tam.height()) / 2,
                               tam)
                            .toRect();
    const QImage logo =
        LogoMarca::imagen().scaled(donde.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diferencia = 0, propio = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            // Premultiplied: over black, the stored components themselves.
            const QRgb l = logo.pixel(x, y);
            const QColor c = img.pixelColor(donde.left() + x, donde.top() + y);
            diferencia += std::abs(c.red() - qRed(l)) + std::abs(c.green() - qGreen(l)) +
                          std::abs(c.blue() - qBlue(l));
            propio += qRed(l) + qGreen(l) + qBlue(l);
        }
    return propio > 0 ? diferencia / propio : 1;
}

// A widget's rectangle in the window, at the capture's scale.
QRect enCaptura(const QWidget& w, const QWidget& ventana) {
    return QRect(w.mapTo(&ventana, QPoint(0, 0)) * 2, w.size() * 2);
}

// The zone sizes of a first start on a screen of that free area.
void ponerTamanos(MotorPrueba& m, std::optional<QSizeF> area) {
    const Diseno::Valores v = Diseno::porDefecto(area);
    for (int i = 0; i < Diseno::numCampos; ++i)
        Diseno::de(m.motor()).poner(static_cast<Diseno::Campo>(i), v[size_t(i)]);
}

// Where a 16:9 picture lands in a view that fits it (a preview lower than its width asks
// draws it narrower, black on either side).
QRect imagen16a9(const QRect& vista) {
    const QSize s = QSize(16, 9).scaled(vista.size(), Qt::KeepAspectRatio);
    return QRect(vista.center() - QPoint(s.width() / 2, s.height() / 2), s);
}

// Where the window built here shows the crossfaders' caps and the program picture, in the
// capture's pixels.
struct Referencia {
    std::vector<QRect> tapas; // the rows of each cap across its crossfader
    std::vector<QRect> programa;
};

Referencia referencia(Principal& v, MotorPrueba& m, Disposicion d) {
    m->ponerDisposicion(d);
    m->ponerCrossfader(0.29);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Referencia r;
    for (const CrossfaderVista* c : v.findChildren<CrossfaderVista*>())
        if (c->isVisibleTo(&v) && c->valor() == m->crossfader()) {
            // The cap's rows across the crossfader's whole width.
            const QRectF t = c->tapa(2);
            const QRect filas(c->mapTo(&v, QPoint(0, int(t.top()))) * 2,
                              QSize(c->width() * 2, int(t.height()) * 2));
            r.tapas.push_back(filas);
        }
    for (const PantallaVideo* p : v.findChildren<PantallaVideo*>())
        if (p->isVisibleTo(&v) && p->fuente().tipo == VideoMotor::Fuente::Tipo::master)
            r.programa.push_back(imagen16a9(enCaptura(*p, v)));
    return r;
}

// The crossfader's value as drawn in the picture, near where the window built here has its
// cap's rows (generously: that window may lie some pixels apart): the track is the longest
// run of pixels that are not background through the light cap, the cap the light pixels on
// and around it; none without them.
std::optional<double> valorTapa(const QImage& img, QRect filas) {
    const auto claro = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::min({c.red(), c.green(), c.blue()}) > 200;
    };
    const auto fondo = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::max({c.red(), c.green(), c.blue()}) < 45;
    };
    filas = filas.adjusted(-60, -80, 60, 80) & img.rect();
    int izq = 0, der = -1, fila = 0;
    for (int y = filas.top(); y <= filas.bottom(); ++y)
        for (int x = filas.left(); x <= filas.right();) {
            if (fondo(x, y)) {
                ++x;
                continue;
            }
            const int i = x;
            int claros = 0;
            for (; x <= filas.right() && !fondo(x, y); ++x)
                claros += claro(x, y);
            // A run through the cap (a border line has none of its light).
            if (claros >= 20 && x - 1 - i > der - izq) {
                izq = i;
                der = x - 1;
                fila = y;
            }
        }
    double suma = 0;
    int n = 0;
    for (int y = fila - int(CrossfaderVista::altoTapa); y <= fila + int(CrossfaderVista::altoTapa);
         ++y)
        for (int x = izq; x <= der; ++x)
            if (img.rect().contains(x, y) && claro(x, y)) {
                suma += x;
                ++n;
            }
    if (n == 0) return std::nullopt;
    const double centro = suma / n;
    // In the crossfader's own pixels: the cap's left edge runs over (ancho − anchoTapa).
    const double ancho = (der + 1 - izq) / 2.0;
    const double p = ((centro + 0.5 - izq) / 2 - CrossfaderVista::anchoTapa / 2) /
                     (ancho - CrossfaderVista::anchoTapa);
    return 2 * p - 1;
}

// On a graphics card the previews are OpenGL views: the window's picture holds their frames.
TEST(CapturaXvfb, LaImagenDeLaVentanaLlevaLasVistasGL) {
    EscenaVideo e;
    QWidget ventana;
    ventana.resize(400, 300);
    auto* v = new PantallaVideo(&e.video(), VideoMotor::Fuente::master(), true, CaminoVideo::gpu,
                                &ventana);
    v->setGeometry(0, 0, 400, 300);
    ASSERT_EQ(v->camino(), CaminoVideo::gpu);
    ASSERT_TRUE(mostrarYEsperar(ventana));
    e.cuadro();
    ASSERT_TRUE(v->tomarCuadro());
    const QImage img = imagenVentana(ventana);
    ASSERT_EQ(img.size(), QSize(800, 600));
    for (const QPoint p : {QPoint(10, 10), QPoint(400, 300), QPoint(790, 590)})
        EXPECT_TRUE(cerca(img.pixelColor(p), EscenaVideo::verde, 1)) << p.x() << ", " << p.y();
}

TEST(CapturaXvfb, CadaDisposicionSinPistasYSinPermiso) {
    const fs::path raiz = carpetaTemporal("captura");
    const fs::path imagenes = carpetaCapturas();
    const auto casos = ValoresCrudos<Disposicion>::casos;
    std::vector<Corrida> corridas;
    corridas.reserve(casos.size() + 2);

    // No track, in a window of a size asked for (the smallest the window takes): on the display;
    // in the brief form off screen.
    Corrida& sinPistas = corridas.emplace_back(
        corrida(raiz, u"sin-pistas"_s,
                texto(imagenes / (completa ? "Sin pistas (pantalla).png" : "Sin pistas.png")),
                {u"Video"_s}));
    sinPistas.entorno.insert(u"CAPTURA_TAM"_s, u"1180x760"_s);
    if (!completa) sinPantalla(sinPistas);
    // A folder where nothing can be written (for the superuser too: the kernel's own).
    const fs::path cerrada = geteuid() == 0 ? fs::path("/proc") : raiz / "cerrada";
    if (geteuid() != 0) {
        fs::create_directories(cerrada);
        fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
    }
    Corrida& sinPermiso =
        corridas.emplace_back(corrida(raiz, u"cerrada"_s, texto(cerrada / "captura.png"), {}));
    sinPantalla(sinPermiso);

    // Each layout with both tracks, off screen (no display): the previews painted.
    const fs::path pistas = raiz / "pistas";
    const QString a = texto(pistas / "pista-a.wav"), b = texto(pistas / "pista-b.mp4");
    std::vector<Corrida*> disposiciones;
    if (completa) {
        ejecutar({std::string(TARVELA_SCRIPTS) + "/generar-pistas-prueba", pistas.string(),
                  segundosPistas});
        for (Disposicion d : casos) {
            const QString nombre = textoCrudo(d);
            Corrida& c = corridas.emplace_back(corrida(
                raiz, nombre, texto(imagenes / (nombre.toStdString() + ".png")), {a, b, nombre}));
            sinPantalla(c);
            // The text layer over the program picture, with the cube transition.
            if (d == Disposicion::video) c.entorno.insert(u"CAPTURA_TEXTO"_s, {});
            disposiciones.push_back(&c);
        }
    }

    // The first layout's run fills the cache, the runs without tracks go beside it; then the
    // other layouts.
    std::vector<Corrida*> primeras{&sinPistas, &sinPermiso};
    if (completa) primeras.push_back(disposiciones.front());
    correr(primeras);
    correr(std::vector<Corrida*>(disposiciones.begin() + (completa ? 1 : 0), disposiciones.end()));

    // The same window here, for where its parts lie.
    MotorPrueba m;
    if (completa) {
        m.analisis = analisisRecto(120, 0.1, 50);
        m.cargar(0, pistaDe(pistas / "pista-a.wav", 50));
        Pista conVideo = pistaDe(pistas / "pista-b.mp4", 50);
        conVideo.esVideo = true;
        m.cargar(1, conVideo);
    }
    // With the zone sizes the runs off screen worked out from their screen (the offscreen
    // platform's, 800 × 600).
    ponerTamanos(m, QSizeF(800, 600));
    Principal v(m.motor());
    v.resize(1440, 872);
    v.show();

    for (size_t i = 0; i < disposiciones.size(); ++i) {
        const Corrida& c = *disposiciones[i];
        SCOPED_TRACE(c.imagen.toStdString());
        EXPECT_EQ(c.estado, 0);
        revisarSalida(c);
        revisarImagenes(c, {2880, 1744});
        const QImage img(c.imagen);
        const Referencia r = referencia(v, m, casos[i]);
        // Every layout shows the crossfader; those with a program picture show it alive.
        EXPECT_FALSE(r.tapas.empty());
        for (const QRect& t : r.tapas) {
            const auto valor = valorTapa(img, t);
            ASSERT_TRUE(valor) << "sin tapa en el crossfader";
            EXPECT_NEAR(*valor, 0.29, 0.03)
                << "la tapa del crossfader, en las filas " << t.x() << "," << t.y() << " "
                << t.width() << "×" << t.height();
        }
        const bool conPrograma =
            casos[i] == Disposicion::vinilo || casos[i] == Disposicion::ondas ||
            casos[i] == Disposicion::vertical || casos[i] == Disposicion::video;
        EXPECT_EQ(!r.programa.empty(), conPrograma);
        for (const QRect& p : r.programa)
            EXPECT_GT(pocoNegro(img, p.adjusted(8, 8, -8, -8)), 0.3) << "el programa, en negro";
    }

    if (completa) {
        // The caption in the program picture's bottom band, and not above it.
        const QImage programa(disposiciones[size_t(Disposicion::video)]->imagen.chopped(4) +
                              u"-master.png"_s);
        const auto blancos = [&](double desde, double hasta) {
            int n = 0;
            for (int y = int(programa.height() * desde); y < int(programa.height() * hasta); ++y)
                for (int x = programa.width() / 5; x < programa.width() * 4 / 5; ++x) {
                    const QColor c = programa.pixelColor(x, y);
                    n += std::min({c.red(), c.green(), c.blue()}) > 235;
                }
            return n;
        };
        EXPECT_GT(blancos(0.8, 0.98), 1000);
        EXPECT_GT(blancos(0.8, 0.98), 5 * blancos(0.02, 0.2));
    }

    {
        SCOPED_TRACE(sinPistas.imagen.toStdString());
        EXPECT_EQ(sinPistas.estado, 0);
        revisarSalida(sinPistas);
        revisarImagenes(sinPistas, {2360, 1520});
        // The previews are in the window's picture; that run's zone sizes are this display's.
        ponerTamanos(m, Diseno::areaDisponible());
        v.resize(1180, 760);
        const Referencia r = referencia(v, m, Disposicion::video);
        ASSERT_EQ(r.programa.size(), 1u);
        // Without a track the program is the logo on black: in the engine's picture where
        // the engine puts it; in the window's preview (a sixth of its size, where the window
        // built here puts the preview within some pixels) as near to it as the reduction lets
        // the logo's lines and letters come.
        const QImage master(sinPistas.imagen.chopped(4) + u"-master.png"_s);
        EXPECT_LT(lejosDelLogo(master, master.rect()), 0.15);
        const QImage ventana(sinPistas.imagen);
        double mejor = 1;
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx)
                mejor = std::min(mejor, lejosDelLogo(ventana, r.programa[0].translated(dx, dy)));
        EXPECT_LT(mejor, 0.45);
    }
    {
        SCOPED_TRACE(sinPermiso.salida.toStdString());
        EXPECT_EQ(sinPermiso.estado, 1);
        EXPECT_TRUE(sinPermiso.salida.contains(u"No se pudo guardar la imagen "_s +
                                               sinPermiso.imagen + u": "_s));
        EXPECT_FALSE(fs::exists(cerrada / "captura.png"));
    }
}

} // namespace
} // namespace tarvela
