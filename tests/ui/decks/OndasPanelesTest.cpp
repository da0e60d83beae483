#include "soporteOndas.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/OndasApiladas.h"

#include <QCoreApplication>
#include <QLayout>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Runs the calls queued for the next turn of the event loop.
void siguienteTurno() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

TEST(OndasPaneles, GeneralYAmpliadaTomanLosAjustesDeSuDueno) {
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20);
    OndaGeneral g(d);
    EXPECT_EQ(g.tipo(), VistaOnda::Tipo::general);
    EXPECT_EQ(g.deck(), &d);
    EXPECT_TRUE(g.toolTip().isEmpty());

    double zoom = 12;
    OndaDetalle v(d, true, enlazarLocal(&zoom), "1");
    EXPECT_EQ(v.tipo(), VistaOnda::Tipo::vertical);
    EXPECT_EQ(v.deck(), &d);
    EXPECT_EQ(v.zoom(), 12);
    EXPECT_EQ(v.numero(), "1");
    EXPECT_EQ(v.toolTip(), "Arrastra para hacer scratch · rueda o pellizco: zoom");
    EXPECT_EQ(OndaDetalle(d, false, enlazarLocal(&zoom)).tipo(), VistaOnda::Tipo::detalle);

    // The wheel acts on the view at once, and reaches the owner on the next turn.
    v.resize(100, 400);
    rueda(v, {0, 10});
    EXPECT_DOUBLE_EQ(v.zoom(), 9.6);
    EXPECT_EQ(zoom, 12);
    siguienteTurno();
    EXPECT_DOUBLE_EQ(zoom, 9.6);

    // An owner's zoom within 0.001 s of the view's is left alone; one further off is taken,
    // outside 2 … 32 too.
    zoom = 9.6005;
    v.actualizar();
    EXPECT_DOUBLE_EQ(v.zoom(), 9.6);
    for (double z : {9.602, 40.0, 1.0}) {
        zoom = z;
        v.actualizar();
        EXPECT_EQ(v.zoom(), z);
    }
}

TEST(OndasPaneles, LasFilasApiladasCompartenUnZoom) {
    MotorPrueba m;
    Deck& a = cargarOnda(m, 0, 120, 20);
    Deck& b = cargarOnda(m, 1, 126, 20);
    double zoom = 8;
    OndasApiladas pila({&a, &b}, enlazarLocal(&zoom));
    pila.resize(400, 82);
    pila.layout()->activate();
    const auto& filas = pila.filas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0]->numero(), "1");
    EXPECT_EQ(filas[1]->numero(), "2");
    EXPECT_EQ(filas[0]->tipo(), VistaOnda::Tipo::detalle);
    EXPECT_EQ(filas[0]->radio(), 4);
    EXPECT_EQ(filas[1]->y() - filas[0]->geometry().bottom() - 1, 2);
    EXPECT_EQ(filas[0]->width(), 400);

    rueda(*filas[1], {0, -100});
    EXPECT_EQ(filas[1]->zoom(), 24);
    EXPECT_EQ(filas[0]->zoom(), 8);
    siguienteTurno();
    EXPECT_EQ(zoom, 24);
    EXPECT_EQ(filas[0]->zoom(), 24);

    // Rows follow their decks.
    OndaDetalle* filaB = filas[1];
    pila.ponerDecks({&b});
    ASSERT_EQ(pila.filas().size(), 1u);
    EXPECT_EQ(pila.filas()[0], filaB);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
