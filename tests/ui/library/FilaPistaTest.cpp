/*
 * Checks one row of the track list from two sides. The functions that turn values into cell texts
 * and button rectangles are called on their own, with no widget. The painted result is read from a
 * list that EscenaLista shows: a test changes the marks or the preferences, lets the events run,
 * then looks at rectangles and at the colour of chosen pixels.
 */
#include "ui/library/FilaPista.h"
#include "EscenaLista.h"
#include "ui/controls/Lienzo.h"
#include "ui/library/RejillaColumnas.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(FilaPista, TextosDeLasCeldas) {
    struct Tempo {
        std::optional<double> bpm;
        const char* texto;
    };
    // An unknown tempo and one that is not positive read differently. The others are rounded, not
    // cut: 127.6 gives 128 and 127.4 gives 127.
    for (const Tempo& t : {Tempo{std::nullopt, "…"}, Tempo{0.0, "—"}, Tempo{-3.0, "—"},
                           Tempo{127.6, "128"}, Tempo{127.4, "127"}})
        EXPECT_EQ(FilaPista::textoTempo(t.bpm), QString::fromUtf8(t.texto));

    // A minor: tonica counts semitones up from C, so 9 is A, which the Camelot wheel calls 8A. A
    // track with no key gives an empty text in both notations.
    Pista la;
    la.tonica = 9;
    la.menor = true;
    EXPECT_EQ(FilaPista::textoTono(la, NotacionTono::musical), la.tonalidad().value());
    EXPECT_EQ(FilaPista::textoTono(la, NotacionTono::camelot), "8A");
    EXPECT_EQ(FilaPista::textoTono(Pista{}, NotacionTono::musical), "");
    EXPECT_EQ(FilaPista::textoTono(Pista{}, NotacionTono::camelot), "");

    EXPECT_EQ(FilaPista::estrellas(std::nullopt), "");
    EXPECT_EQ(FilaPista::estrellas(0), "");
    EXPECT_EQ(FilaPista::estrellas(3), "★★★");
}

TEST(FilaPista, BotonesSegunLaDisposicion) {
    struct Caso {
        Disposicion d;
        int decks;
        double ancho;
    };
    const QRectF fila(0, 40, 1000, 24);
    // Cells count their x from the row's left edge. The row starts at 0 here, so they compare
    // directly with the button rectangles.
    const auto celda = rejilla::celdas(fila.width())[rejilla::botones];
    for (const Caso& c : {Caso{Disposicion::cuatro, 4, 15}, Caso{Disposicion::vinilo, 2, 28},
                          Caso{Disposicion::unPlato, 2, 28}, Caso{Disposicion::automix, 2, 28}}) {
        EXPECT_EQ(FilaPista::decksEnUso(c.d), c.decks);
        const FilaPista::Botones b = FilaPista::botones(fila, c.decks, 13);
        EXPECT_EQ(b.decks, c.decks);
        for (int i = 0; i < c.decks; ++i) {
            const QRectF& r = b.carga[size_t(i)];
            EXPECT_EQ(r.width(), c.ancho);
            EXPECT_EQ(r.height(), 18);
            EXPECT_GE(r.left(), celda.x);
            EXPECT_LE(r.right(), celda.x + celda.ancho) << "inside the 92-wide cell";
            EXPECT_EQ(FilaPista::botonEn(fila, r.center(), c.decks, 13), i);
        }
        // -1 is the headphones, 0 and up a load button, and no value a point on neither.
        EXPECT_EQ(FilaPista::botonEn(fila, b.escucha.center(), c.decks, 13), -1);
        EXPECT_EQ(FilaPista::botonEn(fila, {300, 50}, c.decks, 13), std::nullopt);
    }
}

TEST(FilaPista, FondosMarcaYRayas) {
    EscenaLista e(4);
    // Row 1 (odd) marked, row 3 odd, row 2 even; probed in the title cell past its text.
    e.lista->marcar(1, {});
    e.asentar();
    VistaFilas& v = e.lista->filas();
    const QImage img = pintar(v, 2, Color::panel);
    const auto en_ = [&](int fila) {
        const QRect r = v.visualRect(e.lista->modelo().index(fila, 0));
        const auto celda = rejilla::celdas(r.width())[rejilla::titulo];
        return en(img, r.left() + celda.x + celda.ancho - 4, r.center().y());
    };
    EXPECT_TRUE(cerca(en_(1), sobre(Color::panel, Color::deckA, 0.35)))
        << "the mark, not the stripe";
    EXPECT_TRUE(cerca(en_(3), sobre(Color::panel, Color::blanco, 0.025), 2));
    EXPECT_TRUE(cerca(en_(2), Color::panel, 1));
}

TEST(FilaPista, AltoYLetraDeLasPreferencias) {
    EscenaLista e(4);
    Preferencias p = e.m->prefs();
    p.altoFila = 30;
    p.tamanoLetra = 16;
    e.m->ponerPrefs(p);
    e.asentar();
    EXPECT_EQ(e.lista->filas().visualRect(e.lista->modelo().index(1, 0)).height(), 30);
    // Row 0 takes the first 30 pixels, so this also shows that the new height holds for the row
    // above.
    EXPECT_EQ(e.lista->filas().visualRect(e.lista->modelo().index(1, 0)).top(), 30);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*e.lista, dpr, Color::panel), "lista-letra-grande", "lista");
}

} // namespace
} // namespace tarvela
