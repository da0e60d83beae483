#include "ui/automix/BotonAutomix.h"

#include "escenaAutomix.h"
#include "ui/decks/soportePaneles.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// Off: "Automix" on a faint white fill; on: "Automix activo" in white on purple; each with its
// tooltip. A press with nothing to play switches Automix on, which warns and switches itself
// off again: the button follows.
TEST(BotonAutomix, EstadosTextosYColores) {
    EscenaAutomix e;
    e.m->biblioteca().ponerPistas({});
    BotonAutomix boton(e.am());
    mostrar(boton, boton.sizeHint());
    EXPECT_EQ(boton.text(), u"Automix"_s);
    EXPECT_EQ(boton.toolTip(), u"Empezar el Automix (mezcla sola las canciones de la cola o de la "
                               u"lista elegida)"_s);
    const QSize apagado = boton.sizeHint();
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(boton, dpr, Color::fondo);
        // Inside the rounded fill, left of the symbol.
        EXPECT_TRUE(
            cerca(en(img, 4, boton.height() / 2.0), sobre(Color::fondo, Color::blanco, 0.08)));
        guardar(img, u"boton-apagado"_s, u"automix"_s);
    }

    clic(boton, QPointF(10, 10));
    EXPECT_TRUE(e.am().activo());
    EXPECT_EQ(boton.text(), u"Automix activo"_s);
    EXPECT_EQ(boton.toolTip(), u"Detener el Automix"_s);
    EXPECT_GT(boton.sizeHint().width(), apagado.width());
    boton.resize(boton.sizeHint());
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(boton, dpr, Color::fondo);
        EXPECT_TRUE(cerca(en(img, 4, boton.height() / 2.0), Color::morado));
        guardar(img, u"boton-activo"_s, u"automix"_s);
    }

    EXPECT_EQ(e.m->aviso(), u"Agrega canciones a la biblioteca o a la cola para usar Automix"_s);
    e.m.ejecutarTrabajos();
    EXPECT_FALSE(e.am().activo());
    EXPECT_EQ(boton.text(), u"Automix"_s);

    // With something to play it stays on; a second press switches it off.
    e.m->biblioteca().ponerPistas({e.a});
    clic(boton, QPointF(10, 10));
    e.m.ejecutarTrabajos();
    EXPECT_TRUE(e.am().activo());
    clic(boton, QPointF(10, 10));
    EXPECT_FALSE(e.am().activo());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
