// The main window on a real display (Xvfb), in each of its seven layouts, with two generated
// tracks loaded (deck 1's with a picture): which zones exist and where they lie, checked
// through the widgets' geometry. Pictures of every layout at 1440 × 872 and 1920 × 1080 go
// to build/pruebas/tests/ventana/ for a person to look at.

#include "app/ventana/Principal.h"

#include "EscenaPrincipal.h"
#include "app/cabecera/Cabecera.h"
#include "app/ventana/FilaOndasYMaster.h"
#include "app/ventana/VisibilidadZonas.h"
#include "decks/Deck.h"
#include "decks/VideoMotor.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/Plegable.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/OndasApiladas.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"
#include "ui/library/VistaBiblioteca.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/VisorMaster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarvela {
namespace {

using namespace pruebas;

// Mesa's llvmpipe stands in for a graphics card here: the window's previews take the GPU path,
// as on a desktop.
[[maybe_unused]] const bool conGPU = (aceptarOpenGLPorSoftware(true), true);

constexpr double segundosPistas = 4;

// The two tracks of the engine's self-test, a few seconds long, made once.
const std::filesystem::path& pistas() {
    static const std::filesystem::path carpeta = [] {
        const auto c = carpetaTemporal("pistas-ventana");
        ejecutar({std::string(TARVELA_SCRIPTS) + "/generar-pistas-prueba", c.string(), "4"});
        return c;
    }();
    return carpeta;
}

Pista pistaConVideo() {
    Pista p = pistaDe(pistas() / "pista-b.mp4", segundosPistas);
    p.esVideo = true;
    return p;
}

void esperarVuelta() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool mostrarYEsperar(QWidget& w) {
    w.show();
    QElapsedTimer t;
    t.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w.windowHandle() && w.windowHandle()->isExposed();
}

// The least width a panel needs at its height now.
int anchoMinimo(QWidget& w) {
    auto* p = dynamic_cast<Plegable*>(&w);
    return p ? p->anchoPara(w.height()) : w.minimumSizeHint().width();
}

// A widget's rectangle in the window's coordinates.
QRect en(const QWidget& w, const QWidget& ventana) {
    return QRect(w.mapTo(&ventana, QPoint(0, 0)), w.size());
}

// The window at 1440 × 872 with deck 1 holding the track with a picture, deck 2 the other.
struct EscenaVentana : EscenaPrincipal {
    EscenaVentana() {
        m.analisis = analisisRecto(126, 0.1, segundosPistas);
        m.cargar(0, pistaConVideo());
        m.cargar(1, pistaDe(pistas() / "pista-a.wav", segundosPistas));
        crear();
        ventana->resize(1440, 872);
    }

    // Some frames of the mix, so that the master tile shows a picture.
    void cuadros() {
        for (int i = 0; i < 4; ++i) {
            m.paso();
            m->video().cuadro();
        }
        esperarVuelta();
    }

    QImage captura(const QString& nombre) {
        cuadros();
        QImage img = ventana->grab().toImage();
        guardar(img, nombre, "ventana");
        return img;
    }
};

QString nombreArchivo(Disposicion d) {
    constexpr const char* n[] = {
        "1-plato",  "2-platos-vinilo", "2-platos-ondas", "2-platos-ondas-verticales",
        "4-platos", "video",           "automix"};
    return QString::fromLatin1(n[static_cast<int>(d)]);
}

TEST(PrincipalXvfb, CadaDisposicionTieneSusZonasEnSuSitio) {
    EscenaVentana e;
    ASSERT_TRUE(mostrarYEsperar(*e.ventana));
    ASSERT_TRUE(e.m->deck(0).videoURL());
    ASSERT_FALSE(e.m->deck(1).videoURL());
    Principal& v = *e.ventana;
    for (Disposicion d : ValoresCrudos<Disposicion>::casos) {
        SCOPED_TRACE(textoCrudo(d).toStdString());
        e.m->ponerDisposicion(d);
        esperarVuelta();
        const double k = v.k();
        const ZonasEscala z = v.zonasEscala();
        EXPECT_EQ(k, factorEscala(872, z));

        // Which zones exist.
        EXPECT_EQ(v.barraAutomix() != nullptr, d != Disposicion::automix);
        EXPECT_EQ(v.barraFX() != nullptr, d != Disposicion::automix && d != Disposicion::video);
        EXPECT_EQ(v.filaSampler() != nullptr, d != Disposicion::automix);
        EXPECT_EQ(v.cabecera().y(), 0);

        // The scaled row.
        const Principal::Partes& p = e.partes();
        ASSERT_TRUE(p.fila);
        const double platos = 370 * k;
        const int alto =
            d == Disposicion::video ? int(std::lround(350 * k))
            : d == Disposicion::unPlato || d == Disposicion::vertical || d == Disposicion::automix
                ? int(std::lround(platos + 150))
                : int(std::lround(platos));
        EXPECT_EQ(p.fila->height(), alto);

        // The decks: even ones on the left of the mixer, odd ones on its right.
        if (p.mezclador) {
            const QRect mezclador = en(*p.mezclador, v);
            for (int i = 0; i < 4; ++i) {
                if (!p.platos[size_t(i)]) continue;
                const QRect plato = en(*p.platos[size_t(i)], v);
                if (i % 2 == 0) {
                    EXPECT_LE(plato.right(), mezclador.left()) << i;
                } else {
                    EXPECT_GE(plato.left(), mezclador.right()) << i;
                }
            }
        }
        const int mezcla = d == Disposicion::unPlato                              ? 150
                           : d == Disposicion::cuatro                             ? 330
                           : d == Disposicion::video || d == Disposicion::automix ? -1
                                                                                  : 250;
        // Never narrower than the mixer's content at its height.
        if (mezcla > 0) {
            EXPECT_EQ(p.mezclador->width(), std::max(mezcla, anchoMinimo(*p.mezclador)));
        }
        EXPECT_EQ(e.diseno.anchoMezclador(), 250);

        // The master tile, only with the video of deck 1.
        if (p.filaOndas) {
            EXPECT_TRUE(p.filaOndas->conVideo());
            ASSERT_TRUE(p.filaOndas->visor());
            EXPECT_EQ(p.filaOndas->visor()->height(), 150);
            EXPECT_EQ(p.filaOndas->visor()->width(), std::lround(150 * 16.0 / 9));
        }
        if (d == Disposicion::vertical) {
            ASSERT_TRUE(p.visor);
            EXPECT_EQ(p.visor->width(), 130);
            EXPECT_EQ(p.visor->height(), std::lround(130 * 9.0 / 16));
            EXPECT_EQ(p.columnaOndas->width(), 130);
        }
        if (d == Disposicion::cuatro) {
            ASSERT_TRUE(p.apiladas);
            EXPECT_EQ(p.apiladas->height(), 176);
        }

        // The sampler row, the microphone framed beside it, the library and the footer.
        if (v.filaSampler()) {
            EXPECT_EQ(v.filaSampler()->height(), std::lround(96 * k));
            ASSERT_TRUE(v.microfono());
            EXPECT_EQ(v.microfono()->width(), 330);
        }
        EXPECT_GE(v.biblioteca().height(), 110);
        EXPECT_EQ(en(v.pie(), v).bottom(), v.height() - 1);
        EXPECT_GE(en(v.biblioteca(), v).top(), en(v.medio(), v).bottom());
        e.captura(nombreArchivo(d) + "-1440x872");
    }

    v.resize(1920, 1080);
    for (Disposicion d : ValoresCrudos<Disposicion>::casos) {
        e.m->ponerDisposicion(d);
        esperarVuelta();
        EXPECT_EQ(en(v.pie(), v).bottom(), 1079);
        e.captura(nombreArchivo(d) + "-1920x1080");
    }
}

TEST(PrincipalXvfb, LosAnchosDelMezcladorConUnoYCuatroPlatos) {
    EscenaVentana e;
    e.diseno.ponerAnchoMezclador(300);
    e.m->ponerDisposicion(Disposicion::unPlato);
    ASSERT_TRUE(mostrarYEsperar(*e.ventana));
    EXPECT_EQ(e.partes().mezclador->width(), 180);
    e.m->ponerDisposicion(Disposicion::cuatro);
    esperarVuelta();
    // 330 at the least, more where the four strips need it at the mixer's height.
    const int minimo = std::max(330, anchoMinimo(*e.partes().mezclador));
    EXPECT_EQ(e.partes().mezclador->width(), minimo);
    e.diseno.ponerAnchoMezclador(400);
    esperarVuelta();
    EXPECT_EQ(e.partes().mezclador->width(), 400);
    e.diseno.ponerAnchoMezclador(250);
    esperarVuelta();
    EXPECT_EQ(e.partes().mezclador->width(), minimo);
    // The splitters still hold the stored 250: the first drag starts from it, clamped to
    // where the mixer shows itself whole.
    Divisor& izquierdo = *e.partes().divisores[0];
    presionar(izquierdo, {3, 20});
    EXPECT_EQ(e.diseno.anchoMezclador(), minimo);
    soltar(izquierdo, {3, 20});
}

TEST(PrincipalXvfb, ArrastrarUnDivisorMenosDosEnsanchaElMezcladorElDobleDelRecorrido) {
    EscenaVentana e;
    ASSERT_TRUE(mostrarYEsperar(*e.ventana));
    const Principal::Partes& p = e.partes();
    Divisor& izquierdo = *p.divisores[0];
    const int antes = p.mezclador->width();
    const QRect mezclador = en(*p.mezclador, *e.ventana);
    arrastrar(izquierdo, {3, 50}, {3 - 30, 50});
    esperarVuelta();
    EXPECT_EQ(p.mezclador->width(), antes + 60);
    EXPECT_EQ(e.diseno.anchoMezclador(), 310);
    // The column grows on both sides alike.
    EXPECT_EQ(en(*p.mezclador, *e.ventana).center().x(), mezclador.center().x());
    EXPECT_EQ(e.ventana->k(), factorEscala(872, e.ventana->zonasEscala()));
}

TEST(PrincipalXvfb, ElRecuadroMasterSoloConUnVideo) {
    EscenaVentana e;
    ASSERT_TRUE(mostrarYEsperar(*e.ventana));
    ASSERT_TRUE(e.partes().filaOndas->conVideo());
    EXPECT_EQ(e.partes().filaOndas->visor()->pantalla().camino(), CaminoVideo::gpu);
    e.m->deck(0).expulsar();
    esperarVuelta();
    EXPECT_FALSE(e.partes().filaOndas->conVideo());
    EXPECT_TRUE(e.partes().filaOndas->apiladas());
    e.m->ponerDisposicion(Disposicion::vertical);
    esperarVuelta();
    EXPECT_FALSE(e.partes().visor);
    e.m.cargar(1, pistaConVideo());
    esperarVuelta();
    EXPECT_TRUE(e.partes().visor);
    e.captura("2-platos-ondas-verticales-video-plato-2-1440x872");
}

} // namespace
} // namespace tarvela
