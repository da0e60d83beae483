// Every control of the kit in its main states on one sheet, drawn at both pixel ratios
// into the test build folder (controles/hoja@1x.png, hoja@2x.png), for a person to look
// at. The other tests check the pixels; this one only checks that the sheet is drawn.

#include "Lienzo.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Fader.h"
#include "ui/controls/MenuEfecto.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/VistaTiempo.h"
#include "ui/controls/VistaVumetro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Paints the gaps between the cards in the window's background colour. pintar asks render for
// children only, without the widget's own background, so the colour has to come from paintEvent or
// from the image's fill.
class Fondo : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Color::fondo); }
};

TEST(Hoja, CadaControlEnSusEstadosPrincipales) {
    // Declared before hoja, as valores is, so both outlive the controls: locals are destroyed in
    // reverse order, and hoja deletes its children while their bindings still point here.
    RelojPantalla reloj;
    std::deque<double> valores; // stable addresses for the local bindings
    // Adds a number to the deque and binds to its address. emplace_back on a deque leaves earlier
    // elements where they are; a vector would move them as it grows and leave earlier bindings
    // dangling.
    const auto valor = [&](double v) { return enlazarLocal(&valores.emplace_back(v)); };

    Fondo hoja;
    auto* columnas = new QHBoxLayout(&hoja);
    columnas->setContentsMargins(12, 12, 12, 12);
    columnas->setSpacing(12);

    // Buttons.
    auto* botones = new QGridLayout;
    botones->setSpacing(4);
    const QColor colores[] = {Color::deckA, Color::deckB, Color::amarillo, Color::cian};
    for (int i = 0; i < 4; ++i) {
        // Column i holds one colour, with false in row 0 and true in row 1, so the two states
        // stand one above the other.
        botones->addWidget(new BotonDJ("SYNC", false, {.color = colores[i], .ancho = 48}, [] {}), 0,
                           i);
        botones->addWidget(new BotonDJ("SYNC", true, {.color = colores[i], .ancho = 48}, [] {}), 1,
                           i);
    }
    botones->addWidget(new BotonDJ("BACKSPIN", false, {.ancho = 48}, [] {}), 2, 0);
    botones->addWidget(new BotonDJ("UN TEXTO LARGUÍSIMO", false, {.ancho = 48}, [] {}), 2, 1);
    auto* mantener =
        new BotonMantener("CUE", false, {.color = Color::naranja, .ancho = 48}, [](bool) {});
    botones->addWidget(mantener, 2, 2);
    botones->addWidget(
        new BotonMantener("PAD", true, {.color = Color::morado, .ancho = 48}, [](bool) {}), 2, 3);
    auto* fila = new QHBoxLayout;
    // The QString makes the comparison one of text, not of pointers; only the third button gets
    // true.
    for (const char* t : {"1/16", "1/8", "1/4", "1/2"})
        fila->addWidget(
            new BotonDJ(t, QString(t) == "1/4", {.color = Color::verde, .alto = 20}, [] {}));
    botones->addLayout(fila, 3, 0, 1, 4);
    // Static because the bindings keep these addresses: a plain local declared after hoja would be
    // destroyed before the menus that use it. One holds a name and the other is empty, so the
    // sheet has both cases.
    static std::optional<QString> efecto = "Echo", ninguno;
    auto* menus = new QHBoxLayout;
    menus->addWidget(new MenuEfecto(enlazarLocal(&efecto)));
    menus->addWidget(new MenuEfecto(enlazarLocal(&ninguno)));
    botones->addLayout(menus, 4, 0, 1, 4);
    auto* tiempo = new VistaTiempo([] { return LecturaTiempo{83.4, 215}; }, reloj);
    tiempo->setFixedSize(tiempo->sizeHint());
    botones->addWidget(tiempo, 5, 0, 1, 4, Qt::AlignRight);
    botones->addWidget(new Etiqueta("ETIQUETA"), 6, 0, 1, 4);
    columnas->addWidget(new Panel(botones));

    // Knobs.
    auto* perillas = new QGridLayout;
    perillas->setSpacing(6);
    // Static for the same reason as efecto above. HIGH and MID share vivo and LOW uses matado, so
    // live and killed knobs stand together.
    static bool matado = true, vivo = false;
    const struct {
        const char* titulo;
        double v;
        OpcionesPerilla o;
    } knobs[] = {
        {"GAIN", 0, {.tamano = 23}},
        {"HIGH", 0.5, {.color = Color::deckA, .kill = enlazarLocal(&vivo), .tamano = 24}},
        {"MID", -1, {.color = Color::deckA, .kill = enlazarLocal(&vivo), .tamano = 24}},
        {"LOW", 0.3, {.color = Color::deckA, .kill = enlazarLocal(&matado), .tamano = 24}},
        {"FILTER", -0.6, {.color = Color::cian, .tamano = 24}},
        {"CUE/MIX", 0, {.bipolar = false, .color = Color::amarillo, .tamano = 23}},
        {"PHONES", 0.8, {.bipolar = false, .color = Color::amarillo, .tamano = 23}},
        {"ECO", 1, {.bipolar = false, .color = Color::morado, .tamano = 28}},
        {"GRANDE", 0.25, {.color = Color::deckB}},
    };
    int n = 0;
    for (const auto& k : knobs) {
        // Fills rows of three: PHONES, index 6, lands in row 2, column 0.
        perillas->addWidget(new Perilla(k.titulo, valor(k.v), k.o), n / 3, n % 3, Qt::AlignCenter);
        ++n;
    }
    columnas->addWidget(new Panel(perillas));

    // Faders, meters and the crossfader.
    auto* mezcla = new QVBoxLayout;
    mezcla->setSpacing(8);
    auto* faders = new QHBoxLayout;
    faders->setSpacing(3);
    const float niveles[] = {0.f, 0.05f, 0.5f, 1.f};
    const double posiciones[] = {0, 0.35, 0.85, 1};
    for (int i = 0; i < 4; ++i) {
        auto* f = new Fader(valor(posiciones[i]), {.color = Color::deck(i)});
        f->setFixedSize(28, 113);
        faders->addWidget(f);
        // The level is captured by value: i changes with each turn and the meter lives on after
        // the loop.
        auto* v = new VistaVumetro([nivel = niveles[i]] { return nivel; }, reloj);
        v->setFixedSize(6, 113);
        faders->addWidget(v);
        faders->addSpacing(6);
    }
    // Value 0.02 is 0.1 / 0.16 = 0.625 of the range; inverted, the cap sits 0.625 of its travel
    // below the top instead of 0.375.
    auto* tempo = new Fader(valor(0.02), {.minimo = -0.08,
                                          .maximo = 0.08,
                                          .color = Color::deckA,
                                          .centro = true,
                                          .invertido = true});
    tempo->setFixedSize(28, 113);
    faders->addWidget(tempo);
    mezcla->addLayout(faders);
    for (double x : {-1.0, 0.0, 0.6}) {
        auto* c = new CrossfaderVista(valor(x));
        c->setFixedSize(220, 30);
        mezcla->addWidget(c);
    }
    auto* video = new CrossfaderVista(valor(-0.3), Color::deckC, Color::deckD);
    video->setFixedSize(220, 30);
    mezcla->addWidget(video);
    columnas->addWidget(new Panel(mezcla));

    hoja.resize(hoja.sizeHint());
    // The sheet is never shown, so its layout is run by hand; the press below needs mantener at
    // its final size.
    hoja.layout()->activate();
    presionar(*mantener, {24, 13});
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(hoja, dpr, Color::fondo);
        guardar(img, "hoja");
        EXPECT_EQ(img.size(), hoja.size() * dpr);
    }
    // Released only after both pictures, so the button is drawn while held down in each.
    soltar(*mantener, {24, 13});
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
