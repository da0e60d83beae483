// The projector menu: its texts for the screens attached, and its label.

#include "ui/video/BotonSalidaVideo.h"

#include "../controls/Lienzo.h"
#include "video/SalidaPantalla.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// A separator has no useful text of its own, so it is listed as a dash. That lets one list
// comparison cover the entries, their order and the place of the divider.
QStringList textos(const QMenu& m) {
    QStringList t;
    for (const QAction* a : m.actions())
        t << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return t;
}

TEST(BotonSalidaVideo, UnaEntradaPorPantalla) {
    const DatosPantalla portatil{"Dell", "U2720Q", "DP-1", true, nullptr};
    const DatosPantalla proyector{"Epson", "EB-X41", "HDMI-1", false, nullptr};
    // The model is a single space, and the expected entry is the connector, "HDMI-2": a blank name
    // counts as none. The next screen has a model but no maker, and must show "Proyector" without
    // a leading space.
    const DatosPantalla sinNombre{"", " ", "HDMI-2", false, nullptr};
    const DatosPantalla soloModelo{"", "Proyector", "VGA-1", false, nullptr};
    struct Caso {
        const char* nombre;
        std::vector<DatosPantalla> pantallas;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"una pantalla",
         {portatil},
         {"Pantalla 1: Dell U2720Q (esta) — pantalla completa", "En una ventana"}},
        {"dos pantallas",
         {portatil, proyector},
         {"Pantalla 1: Dell U2720Q (esta) — pantalla completa",
          "Pantalla 2: Epson EB-X41 — pantalla completa", "En una ventana"}},
        {"el foco en el proyector",
         {DatosPantalla{"Dell", "U2720Q", "DP-1", false, nullptr},
          DatosPantalla{"Epson", "EB-X41", "HDMI-1", true, nullptr}},
         {"Pantalla 1: Dell U2720Q — pantalla completa",
          "Pantalla 2: Epson EB-X41 (esta) — pantalla completa", "En una ventana"}},
        {"sin fabricante ni modelo",
         {portatil, sinNombre, soloModelo},
         {"Pantalla 1: Dell U2720Q (esta) — pantalla completa",
          "Pantalla 2: HDMI-2 — pantalla completa", "Pantalla 3: Proyector — pantalla completa",
          "En una ventana"}},
    };
    // One button serves all cases, so each filling has to replace the entries of the one before;
    // if they piled up, the second case would already fail.
    BotonSalidaVideo b;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        b.llenarMenu(c.pantallas);
        EXPECT_EQ(textos(b.menuSalida()), c.esperado);
    }

    // While an output is open the menu ends with a divider and the close item.
    SalidaPantalla::compartida().ponerAbierta(true);
    b.llenarMenu({portatil});
    EXPECT_EQ(textos(b.menuSalida()),
              QStringList({"Pantalla 1: Dell U2720Q (esta) — pantalla completa", "En una ventana",
                           "—", "Cerrar salida de video"}));
    // The output state is shared by the whole program, so it is put back for later tests. The
    // refilled menu must lose both the divider and the close item, leaving the screen and the
    // window entry.
    SalidaPantalla::compartida().ponerAbierta(false);
    b.llenarMenu({portatil});
    EXPECT_EQ(textos(b.menuSalida()).size(), 2);
}

TEST(BotonSalidaVideo, RotuloSigueALaSalida) {
    BotonSalidaVideo b;
    EXPECT_EQ(b.width(), BotonSalidaVideo::ancho);
    EXPECT_EQ(b.toolTip(), "Elige la pantalla del proyector. Esc cierra la pantalla completa.");
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Salida de video");
    // The "tv" symbol left of the label, in the label's colour: its frame's left side lit, its
    // screen the card's, at both pixel ratios.
    const QRectF caja = b.cajaSimbolo();
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage img = pintar(b, dpr);
        // The lightest device pixel within the part (u, v, w, h) of the symbol's square.
        const auto masClaro = [&](qreal u, qreal v, qreal w, qreal h) {
            // The part is widened to whole logical pixels. With a square 16 wide at x 0, u = 0.04
            // and w = 0.08 span 0.64 to 1.92, which becomes pixels 0 and 1.
            const QRect r = QRectF(caja.x() + u * caja.width(), caja.y() + v * caja.height(),
                                   w * caja.width(), h * caja.height())
                                .toAlignedRect();
            int claro = 0;
            // QRect's bottom() and right() are the last pixel inside, hence the + 1 before
            // scaling. At ratio 2, rows 3 to 4 become device rows 6 to 9.
            for (int y = int(r.top() * dpr); y < int((r.bottom() + 1) * dpr); ++y)
                for (int x = int(r.left() * dpr); x < int((r.right() + 1) * dpr); ++x)
                    claro = std::max(claro, img.pixelColor(x, y).lightness());
            return claro;
        };
        // For the frame one light pixel in the strip is enough, whereas the limit on the screen's
        // maximum holds for every pixel of its patch.
        EXPECT_GT(masClaro(0.04, 0.3, 0.08, 0.3), 140);
        EXPECT_LT(masClaro(0.35, 0.35, 0.3, 0.2), 80);
    }
    EXPECT_GE(caja.left(), 4);
    guardar(pintar(b, 2), "boton-salida", "video");
    SalidaPantalla::compartida().ponerAbierta(true);
    // The label is static and reads the shared state, so it changes without the button being
    // touched.
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Video: activo");
    guardar(pintar(b, 2), "boton-salida-activo", "video");
    SalidaPantalla::compartida().ponerAbierta(false);
    EXPECT_EQ(BotonSalidaVideo::rotulo(), "Salida de video");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
