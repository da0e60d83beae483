/*
 * Exercises how the main window shares out its height and which zones it shows. The flag test
 * works on a settings store alone; the window tests build an EscenaMostrada, whose base fixes the
 * zone sizes and the layout before the window is made. Changes then go in through the engine, the
 * flags, the design sizes or the notification centre, and the effect is read back from the
 * window's parts. The expected scale factor is the height left after a fixed part, divided by the
 * nominal heights of the zones that shrink, with 1 as its ceiling.
 */
#include "app/Principal.h"

#include "EscenaPrincipal.h"
#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/VisibilidadZonas.h"
#include "app/atajos/HojaAtajos.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Lienzo.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"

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
    // The window is made here but not shown, so a test can still read its state before any resize.
    EscenaMostrada() { crear(); }
    void mostrar(int alto) {
        ventana->resize(1440, alto);
        ventana->show();
        QCoreApplication::processEvents();
    }
};

TEST(VisibilidadZonas, MissingFlagsReadShownAndChangesAreStored) {
    auto ajustes = ajustesZonas();
    {
        VisibilidadZonas z(*ajustes);
        EXPECT_TRUE(z.verFX());
        EXPECT_TRUE(z.verSampler());
        EXPECT_TRUE(z.verMic());
        z.ponerVerSampler(false);
    }
    EXPECT_EQ(ajustes->texto("ver.sampler.v3"), "false");
    // A second object over the same store shows that the flag came from the settings and not from
    // the first object's memory.
    VisibilidadZonas otra(*ajustes);
    EXPECT_FALSE(otra.verSampler());
    EXPECT_TRUE(otra.verMic());

    // The View menu writes the store itself and says so.
    int cambios = 0;
    QObject::connect(&otra, &VisibilidadZonas::cambio, [&] { ++cambios; });
    // Write first, notify second: whoever reacts to the notice must already find the new value
    // under this key.
    ajustes->ponerTexto("ver.fx.v3", "false");
    Notificaciones::centro().avisarVerZona("ver.fx.v3");
    EXPECT_FALSE(otra.verFX());
    EXPECT_EQ(cambios, 1);
}

TEST(Principal, TheFactorFollowsTheHeightButNotSmallChanges) {
    EscenaMostrada e;
    EXPECT_EQ(e.ventana->k(), 1);
    e.mostrar(760);
    // 466 is the deck row plus the sampler, 370 + 96. At 760 the factor is 306 / 466, about 0.657,
    // which gives rows of 243 and 63 pixels.
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 466, 1e-9);
    EXPECT_EQ(e.ventana->partes().fila->height(), 243);
    EXPECT_EQ(e.ventana->filaSampler()->height(), 63);
    const double k = e.ventana->k();
    e.ventana->resize(1440, 762);
    // 762 would give about 0.661; so small a step must leave the factor exactly as it was, hence
    // the comparison without tolerance.
    EXPECT_EQ(e.ventana->k(), k);
    e.ventana->resize(1440, 1000);
    // The formula would give 546 / 466, about 1.17, but zones never grow past their nominal size
    // here.
    EXPECT_EQ(e.ventana->k(), 1);
    EXPECT_EQ(e.ventana->partes().fila->height(), 370);
    e.ventana->resize(1440, 600); // below the minimum: the window keeps 760
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 466, 1e-9);
}

TEST(Principal, AChangeOfLayoutOrOfAFlagRecomputesTheFactor) {
    EscenaMostrada e;
    e.mostrar(760);
    e.m->ponerDisposicion(Disposicion::video);
    EXPECT_NEAR(e.ventana->k(), (760.0 - 304) / (350 + 200 + 96), 1e-9);
    EXPECT_EQ(e.ventana->partes().video->height(), std::lround(350 * e.ventana->k()));
    e.zonas.ponerVerSampler(false);
    e.zonas.ponerVerMic(false);
    // The sampler and the microphone share this row, so it goes only with both flags off; its 96
    // then leaves the divisor, 646 becoming 550.
    EXPECT_FALSE(e.ventana->filaSampler());
    EXPECT_FALSE(e.ventana->divisorSampler());
    EXPECT_NEAR(e.ventana->k(), (760.0 - 304) / 550, 1e-9);
}

TEST(Principal, AZoneSizeChangeRecomputesOnTheNextTurn) {
    EscenaMostrada e;
    e.mostrar(760);
    e.diseno.ponerAltoPlatos(300);
    // The old factor still holds until the event loop turns; afterwards the divisor is 300 + 96 =
    // 396.
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 466, 1e-9);
    QCoreApplication::processEvents();
    EXPECT_NEAR(e.ventana->k(), (760.0 - 454) / 396, 1e-9);
}

TEST(Principal, TheSamplerRowFollowsTheFlags) {
    EscenaMostrada e;
    e.mostrar(872);
    ASSERT_TRUE(e.ventana->sampler());
    ASSERT_TRUE(e.ventana->microfono());
    EXPECT_TRUE(e.ventana->divisorMic());
    // The width stays at its nominal 330 although this height gives a factor below 1: only heights
    // are scaled.
    EXPECT_EQ(e.ventana->microfono()->width(), std::lround(e.diseno.anchoMic()));
    e.zonas.ponerVerSampler(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.ventana->sampler());
    EXPECT_FALSE(e.ventana->divisorMic());
    ASSERT_TRUE(e.ventana->microfono());
    EXPECT_EQ(e.ventana->microfono()->width(), 1440 - 2 * Principal::margenLado);
    e.zonas.ponerVerFX(false);
    EXPECT_FALSE(e.ventana->barraFX());
    e.zonas.ponerVerFX(true);
    EXPECT_TRUE(e.ventana->barraFX());
}

TEST(Principal, TheFooterSaysTheVersion) {
    EscenaMostrada e;
    QStringList textos;
    for (const QLabel* l : e.ventana->pie().findChildren<QLabel*>())
        textos << l->text();
    EXPECT_EQ(textos, (QStringList{Principal::textoPie, "Versión " + Marca::version() + " · " +
                                                            QString::fromUtf8(Marca::firma)}));
    // Pins the version of the build, so raising it means changing this line too.
    EXPECT_EQ(Marca::version(), "0.1.0");
}

TEST(Principal, TheShortcutSheetOpensOnRequestAndCloses) {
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

    // The window hands out a plain QDialog; the unchecked cast relies on the sheet being a
    // HojaAtajos.
    static_cast<HojaAtajos*>(hoja)->cerrar().click();
    // Closing must hide the sheet without destroying it, as the same pointer is used again below.
    EXPECT_FALSE(hoja->isVisible());
    Notificaciones::centro().pedirAtajos();
    EXPECT_TRUE(hoja->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(hoja, &esc);
    EXPECT_FALSE(hoja->isVisible());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
