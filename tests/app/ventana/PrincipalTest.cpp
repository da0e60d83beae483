#include "app/ventana/Principal.h"

#include "EscenaPrincipal.h"
#include "RevisionVentana.h"
#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/atajos/HojaAtajos.h"
#include "app/ventana/VisibilidadZonas.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Lienzo.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"
#include "ui/library/ListaPistas.h"
#include "ui/library/VistaBiblioteca.h"
#include "ui/library/VistaFilas.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The window of the examples, shown at a height; pending turns of the event loop run.
struct EscenaMostrada : EscenaPrincipal {
    EscenaMostrada() { crear(); }
    void mostrar(int alto) {
        ventana->resize(1440, alto);
        ventana->show();
        asentar();
    }
};

TEST(VisibilidadZonas, IndicadoresQueFaltanSeLeenVisiblesYLosCambiosSeGuardan) {
    auto ajustes = ajustesZonas();
    {
        VisibilidadZonas z(*ajustes);
        EXPECT_TRUE(z.verFX());
        EXPECT_TRUE(z.verSampler());
        EXPECT_TRUE(z.verMic());
        z.ponerVerSampler(false);
    }
    EXPECT_EQ(ajustes->texto("ver.sampler.v3"), "false");
    VisibilidadZonas otra(*ajustes);
    EXPECT_FALSE(otra.verSampler());
    EXPECT_TRUE(otra.verMic());

    // The View menu writes the store itself and says so.
    int cambios = 0;
    QObject::connect(&otra, &VisibilidadZonas::cambio, [&] { ++cambios; });
    ajustes->ponerTexto("ver.fx.v3", "false");
    Notificaciones::centro().avisarVerZona("ver.fx.v3");
    EXPECT_FALSE(otra.verFX());
    EXPECT_EQ(cambios, 1);
}

TEST(Principal, ElFactorSigueAlAltoPeroNoAPequenosCambios) {
    EscenaMostrada e;
    EXPECT_EQ(e.ventana->k(), 1);
    e.mostrar(760);
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 466, 1e-9);
    // The rows at their scaled sizes (243 and 63), never below what their panels need.
    const Principal::Partes& p = e.ventana->partes();
    EXPECT_EQ(p.fila->height(), std::max({243, e.plegado(p.platos[0]), e.plegado(p.mezclador)}));
    EXPECT_EQ(e.ventana->filaSampler()->height(),
              std::max({63, e.plegado(e.ventana->sampler()), e.plegado(e.ventana->microfono())}));
    const double k = e.ventana->k();
    e.ventana->resize(1440, 762);
    EXPECT_EQ(e.ventana->k(), k);
    e.ventana->resize(1440, 1000);
    EXPECT_EQ(e.ventana->k(), 1);
    EXPECT_EQ(e.ventana->partes().fila->height(), 370);
    // Its least height, every zone at its least, fits a 720-line laptop's window.
    EXPECT_LT(e.ventana->minimumSizeHint().height(), 680);
}

TEST(Principal, UnCambioDeDisposicionODeIndicadorRecalculaElFactor) {
    EscenaMostrada e;
    e.mostrar(760);
    e.m->ponerDisposicion(Disposicion::video);
    EXPECT_NEAR(e.ventana->k(), (760.0 - 304) / (350 + 200 + 96), 1e-9);
    EXPECT_EQ(e.ventana->partes().video->height(), std::max(int(std::lround(350 * e.ventana->k())),
                                                            e.plegado(e.ventana->partes().video)));
    e.zonas.ponerVerSampler(false);
    e.zonas.ponerVerMic(false);
    EXPECT_FALSE(e.ventana->filaSampler());
    EXPECT_FALSE(e.ventana->divisorSampler());
    EXPECT_NEAR(e.ventana->k(), (760.0 - 304) / 550, 1e-9);
}

TEST(Principal, UnCambioDeTamanoDeZonaRecalculaEnLaSiguienteVuelta) {
    EscenaMostrada e;
    e.mostrar(760);
    e.diseno.ponerAltoPlatos(300);
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 466, 1e-9);
    e.asentar();
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 396, 1e-9);
}

TEST(Principal, LaFilaDelSamplerSigueALosIndicadores) {
    EscenaMostrada e;
    e.mostrar(872);
    ASSERT_TRUE(e.ventana->sampler());
    ASSERT_TRUE(e.ventana->microfono());
    EXPECT_TRUE(e.ventana->divisorMic());
    EXPECT_EQ(e.ventana->microfono()->width(), std::lround(e.diseno.anchoMic()));
    e.zonas.ponerVerSampler(false);
    e.asentar();
    EXPECT_FALSE(e.ventana->sampler());
    EXPECT_FALSE(e.ventana->divisorMic());
    ASSERT_TRUE(e.ventana->microfono());
    EXPECT_EQ(e.ventana->microfono()->width(), 1440 - 2 * Principal::margenLado);
    e.zonas.ponerVerFX(false);
    EXPECT_FALSE(e.ventana->barraFX());
    e.zonas.ponerVerFX(true);
    EXPECT_TRUE(e.ventana->barraFX());
}

// The library pane's height: the user's, plus what a tall window has over.
int altoBiblioteca(const Principal& v) {
    return v.biblioteca().height();
}

TEST(Principal, LaBibliotecaTomaElAltoDadoYLoQueSobraEnUnaVentanaAlta) {
    EscenaMostrada e;
    e.diseno.ponerAltoBiblioteca(200);
    e.mostrar(1000);
    e.asentar();
    ASSERT_LT(e.ventana->k(), 1);
    const int antes = altoBiblioteca(*e.ventana);
    const int filas = e.ventana->partes().fila->height() + e.ventana->filaSampler()->height();
    // 60 more for the library: the scaled rows give them.
    e.diseno.ponerAltoBiblioteca(260);
    e.asentar();
    EXPECT_NEAR(altoBiblioteca(*e.ventana), antes + 60, 1);
    EXPECT_NEAR(e.ventana->partes().fila->height() + e.ventana->filaSampler()->height(), filas - 60,
                1);
    // A window taller than every zone's size: the rows keep their sizes, the library takes
    // the rest.
    e.ventana->resize(1440, 1300);
    EXPECT_EQ(e.ventana->k(), 1);
    EXPECT_EQ(e.ventana->partes().fila->height(), 370);
    EXPECT_EQ(e.ventana->filaSampler()->height(), 96);
    EXPECT_GT(altoBiblioteca(*e.ventana), 260 + 200);
}

TEST(Principal, ElDivisorDeLaBibliotecaFijaSuAltoYUnReinicioLoConserva) {
    MotorPrueba::Opciones segunda;
    int alto = 0;
    {
        EscenaMostrada e;
        e.mostrar(900);
        ASSERT_LT(e.ventana->k(), 1);
        const int antes = altoBiblioteca(*e.ventana);
        // Its bar dragged 50 up: the library 50 higher.
        arrastrar(e.ventana->divisorBiblioteca(), {300, 3}, {300, 3 - 50});
        e.asentar();
        EXPECT_EQ(e.diseno.altoBiblioteca(), Principal::altoMinimoBiblioteca + 50);
        alto = altoBiblioteca(*e.ventana);
        EXPECT_NEAR(alto, antes + 50, 1);
        for (auto it = e.m.ajustes->valores().begin(); it != e.m.ajustes->valores().end(); ++it)
            segunda.ajustes.insert(it.key(), it.value());
    }
    // The program again, over what the first stored.
    EscenaPrincipal e(std::move(segunda), false);
    e.crear();
    EXPECT_EQ(e.diseno.altoBiblioteca(), Principal::altoMinimoBiblioteca + 50);
    e.ventana->resize(1440, 900);
    e.ventana->show();
    e.asentar();
    EXPECT_EQ(altoBiblioteca(*e.ventana), alto);
}

TEST(Principal, UnDivisorSeDetieneDondeLasZonasVecinasNoDanMas) {
    EscenaMostrada e;
    e.mostrar(760);
    Principal& v = *e.ventana;
    const Principal::Partes& p = v.partes();
    const int minimoFila =
        std::max({e.plegado(p.platos[0]), e.plegado(p.platos[1]), e.plegado(p.mezclador)});
    // The sampler's bar dragged far up: the sampler row grows until the deck row and the
    // library are at their least, and no further.
    Divisor& sampler = *v.divisorSampler();
    arrastrar(sampler, {300, 3}, {300, 3 - 400});
    e.asentar();
    EXPECT_EQ(e.diseno.altoSampler(), sampler.rango().maximo);
    EXPECT_LT(sampler.rango().maximo, 360);
    EXPECT_EQ(p.fila->height(), minimoFila);
    EXPECT_EQ(v.biblioteca().height(), Principal::altoMinimoBiblioteca);
    EXPECT_TRUE(revisarVentana(v).isEmpty()) << revisarVentana(v).join(u'\n').toStdString();
    // And down to the least the sampler row shows itself in.
    arrastrar(sampler, {300, 3}, {300, 3 + 400});
    e.asentar();
    EXPECT_EQ(e.diseno.altoSampler(), sampler.rango().minimo);
    EXPECT_EQ(v.filaSampler()->height(),
              std::max(e.plegado(v.sampler()), e.plegado(v.microfono())));

    // The library's bar dragged far up: it stops where the rows above are at their least.
    Divisor& biblioteca = v.divisorBiblioteca();
    arrastrar(biblioteca, {300, 3}, {300, 3 - 800});
    e.asentar();
    EXPECT_EQ(e.diseno.altoBiblioteca(), biblioteca.rango().maximo);
    EXPECT_LT(biblioteca.rango().maximo, 900);
    EXPECT_EQ(p.fila->height(), minimoFila);
    EXPECT_GE(v.biblioteca().height(), biblioteca.rango().maximo);
    EXPECT_TRUE(revisarVentana(v).isEmpty()) << revisarVentana(v).join(u'\n').toStdString();

    // The mixer's bars: never narrower than the mixer shows itself, nor wider than the decks
    // beside it allow.
    Divisor& mezclador = *p.divisores[0];
    arrastrar(mezclador, {3, 40}, {3 + 300, 40});
    e.asentar();
    EXPECT_EQ(p.mezclador->width(), mezclador.rango().minimo);
    EXPECT_GE(p.mezclador->width(), p.mezclador->minimumSizeHint().width());
    arrastrar(mezclador, {3, 40}, {3 - 900, 40});
    e.asentar();
    EXPECT_EQ(e.diseno.anchoMezclador(), mezclador.rango().maximo);
    EXPECT_TRUE(revisarVentana(v).isEmpty()) << revisarVentana(v).join(u'\n').toStdString();
}

// In "Video" the microphone's bar beside the sampler keeps to the microphone's own widths, as
// in every other layout, not to the video page's heights.
TEST(Principal, LaBarraDelMicrofonoGuardaSusAnchosEnVideo) {
    EscenaPrincipal e;
    e.m->ponerDisposicion(Disposicion::video);
    e.crear();
    e.ventana->resize(1440, 900);
    e.ventana->show();
    e.asentar();
    Principal& v = *e.ventana;
    ASSERT_NE(v.divisorMic(), nullptr);
    Divisor& mic = *v.divisorMic();
    const auto minimo = [](QWidget* w) {
        return dynamic_cast<Plegable&>(*w).anchoPara(w->height());
    };
    // Narrower than the microphone can show itself: it stops at its least width.
    arrastrar(mic, {3, 20}, {3 + 900, 20});
    e.asentar();
    EXPECT_EQ(e.diseno.anchoMic(), mic.rango().minimo);
    EXPECT_EQ(v.microfono()->width(), std::max(220, minimo(v.microfono())));
    EXPECT_EQ(v.microfono()->width(), mic.rango().minimo);
    // Wider: up to where the sampler beside it is at its least.
    arrastrar(mic, {3, 20}, {3 - 900, 20});
    e.asentar();
    EXPECT_EQ(e.diseno.anchoMic(), mic.rango().maximo);
    EXPECT_LE(mic.rango().maximo, rangoDivisor::mic.maximo);
    EXPECT_EQ(v.sampler()->width(), minimo(v.sampler()));
    EXPECT_TRUE(revisarVentana(v).isEmpty()) << revisarVentana(v).join(u'\n').toStdString();
}

// A 1080-line screen less a 30-pixel panel: the body of a window that fills it, under its
// 24-pixel menu bar, with the zone sizes of a first start there.
TEST(Principal, UnPrimerArranqueEnUnaPantallaDe1080LineasMuestraDiezPistas) {
    MotorPrueba::Opciones o;
    for (int i = 0; i < 30; ++i)
        o.pistas.push_back(pistaDe("/pistas/" + std::to_string(i) + ".mp3", 180));
    EscenaPrincipal e(std::move(o));
    const Diseno::Valores v = Diseno::porDefecto(QSizeF(1920, 1050));
    for (int i = 0; i < Diseno::numCampos; ++i)
        e.diseno.poner(static_cast<Diseno::Campo>(i), v[size_t(i)]);
    e.crear();
    e.ventana->resize(1920, 1050 - 24);
    e.ventana->show();
    e.asentar();
    auto* lista = qobject_cast<ListaPistas*>(&e.ventana->biblioteca().contenido());
    ASSERT_TRUE(lista);
    ASSERT_TRUE(lista->filas().isVisible());
    EXPECT_GE(lista->filas().viewport()->height() / int(e.m->prefs().altoFila), 10);
    EXPECT_TRUE(revisarVentana(*e.ventana).isEmpty());
}

TEST(Principal, ElPieDiceLaVersion) {
    EscenaMostrada e;
    QStringList textos;
    for (const QLabel* l : e.ventana->pie().findChildren<QLabel*>())
        textos << l->text();
    EXPECT_EQ(textos, (QStringList{Principal::textoPie, "Versión " + Marca::version() + " · " +
                                                            QString::fromUtf8(Marca::firma)}));
    EXPECT_EQ(Marca::version(), "0.1.0");
}

TEST(Principal, LaHojaDeAtajosSeAbreAlPedirlaYSeCierra) {
    EscenaMostrada e;
    e.mostrar(872);
    EXPECT_FALSE(e.ventana->hojaAtajos());
    Notificaciones::centro().pedirAtajos();
    QDialog* hoja = e.ventana->hojaAtajos();
    ASSERT_TRUE(hoja);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_EQ(hoja->windowModality(), Qt::WindowModal);
    EXPECT_EQ(hoja->size(), QSize(560, 560));
    Notificaciones::centro().pedirAtajos();
    EXPECT_EQ(e.ventana->hojaAtajos(), hoja);
    EXPECT_TRUE(hoja->isVisible());

    static_cast<HojaAtajos*>(hoja)->cerrar().click();
    EXPECT_FALSE(hoja->isVisible());
    Notificaciones::centro().pedirAtajos();
    EXPECT_TRUE(hoja->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(hoja, &esc);
    EXPECT_FALSE(hoja->isVisible());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
