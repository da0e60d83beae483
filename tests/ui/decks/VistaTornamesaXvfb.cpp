// The turntable of a deck playing a clip, on the GPU path under Xvfb: the channel's preview
// fills the record's circle and the record comes back when the clip is unloaded.

#include "ui/decks/VistaTornamesa.h"

#include "../controls/Lienzo.h"
#include "../video/Pantallas.h"
#include "decks/Deck.h"
#include "decks/Disposicion.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "ui/video/PantallaVideo.h"
#include "ui/video/VistaMetal.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace {

using namespace pruebas;

TEST(VistaTornamesaXvfb, VideoEnElDiscoPorGPU) {
    ASSERT_EQ(caminoPorDefecto(), CaminoVideo::gpu);
    const std::filesystem::path clip = clipDePrueba(5);
    std::unique_ptr<Motor> motor = crearMotor(0);
    motor->ponerDisposicion(Disposicion::video);
    Deck& deck = *motor->decks()[0];
    cargarPista(deck, QString::fromStdString(clip.string()));
    ASSERT_TRUE(esperarCarga(deck));
    ASSERT_TRUE(deck.videoURL().has_value());
    deck.reproducir();

    QWidget ventana;
    ventana.setPalette(QPalette(Color::panel));
    ventana.setAutoFillBackground(true);
    ventana.resize(300, 300);
    auto* v = new VistaTornamesa(deck, &ventana);
    v->setGeometry(0, 0, 300, 300);
    ASSERT_TRUE(mostrarYEsperar(ventana));
    ASSERT_NE(v->video(), nullptr);
    ASSERT_NE(v->video()->vistaGL(), nullptr);
    // The record is 258 across from (21, 21): the clip's picture fills its circle.
    const QRect disco(21, 21, 258, 258);
    EXPECT_EQ(v->video()->geometry(), disco);
    const bool pintado = esperarQue(
        [&] {
            return partePintada(ventana.grab().toImage(), disco.adjusted(60, 60, -60, -60)) > 0.9;
        },
        20);
    const QImage img = ventana.grab().toImage();
    guardar(img, "tornamesa-video-gl", "plato");
    EXPECT_TRUE(pintado);
    // Outside the circle, at the record's corner, the rim still shows.
    EXPECT_GT(img.pixelColor(55, 55).lightness(), 90);

    deck.expulsar();
    EXPECT_EQ(v->video(), nullptr);
}

} // namespace
} // namespace tarvela
