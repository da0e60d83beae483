#include "ui/controls/Pliegues.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A panel of three parts, 30, 20 and 10 high, one under the other with no space between them;
// the second sits in a row of its own (a nested layout measures too).
struct Panel3 {
    QWidget panel;
    QWidget* a = parte(30);
    QWidget* b = parte(20);
    QWidget* c = parte(10);
    bool mensaje = false;
    Pliegues pliegues{panel};

    Panel3() {
        auto* columna = new QVBoxLayout(&panel);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(0);
        columna->addWidget(a);
        auto* fila = new QHBoxLayout;
        fila->addWidget(b);
        columna->addLayout(fila);
        columna->addWidget(c);
        pliegues.agregar({a});
        pliegues.agregar({b});
        // Only while a message shows.
        pliegues.agregar({c}, [this] { return mensaje; });
    }

    static QWidget* parte(int alto) {
        auto* w = new QWidget;
        w->setFixedHeight(alto);
        return w;
    }
    bool visibles(bool va, bool vb, bool vc) const {
        return a->isHidden() != va && b->isHidden() != vb && c->isHidden() != vc;
    }
};

TEST(Pliegues, ConservaCadaParteQueCabeYSueltaElRestoEnOrden) {
    Panel3 p;
    EXPECT_EQ(p.pliegues.minimoCon(0).height(), 60);
    EXPECT_EQ(p.pliegues.minimoCon(1).height(), 30);
    // The nested row is measured again too.
    EXPECT_EQ(p.pliegues.minimoCon(2).height(), 10);
    EXPECT_EQ(p.pliegues.altoMinimo(), 10);
    // Measuring leaves the panel as it was.
    EXPECT_TRUE(p.visibles(true, true, true));

    struct Caso {
        int alto, plegados;
        bool a, b, c;
    };
    const Caso casos[] = {
        {80, 0, true, true, true},
        {60, 0, true, true, true},
        {59, 1, false, true, true},
        {30, 1, false, true, true},
        {29, 2, false, false, true},
        // Nothing left that may go: the step that holds only with a message stays.
        {5, 2, false, false, true},
        {60, 0, true, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alto);
        p.pliegues.ajustar(c.alto);
        EXPECT_EQ(p.pliegues.plegados(), c.plegados);
        EXPECT_TRUE(p.visibles(c.a, c.b, c.c));
    }

    // With the message, its step may go too, once the panel measures again.
    p.mensaje = true;
    p.pliegues.olvidarMinimos();
    EXPECT_EQ(p.pliegues.altoMinimo(), 0);
    p.pliegues.ajustar(5);
    EXPECT_EQ(p.pliegues.plegados(), 3);
    EXPECT_TRUE(p.visibles(false, false, false));
    EXPECT_EQ(p.pliegues.pasosPara(35), 1);
}

TEST(Pliegues, UnPasoQueSeApoyaEnElAnteriorSeDeshacePrimero) {
    QWidget panel;
    auto* w = new QWidget(&panel);
    auto* l = new QVBoxLayout(&panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    // The shape of a strip: 0 as designed, 1 two by two, 2 without captions; each step
    // moves from the shape before it.
    int forma = 0;
    const auto altos = std::array{90, 60, 40};
    w->setFixedHeight(altos[0]);
    Pliegues p(panel);
    for (int i : {1, 2})
        p.agregar(
            [&, i](bool v) {
                EXPECT_EQ(forma, v ? i - 1 : i);
                forma = v ? i : i - 1;
                w->setFixedHeight(altos[size_t(forma)]);
            },
            {w});
    p.ajustar(40);
    EXPECT_EQ(forma, 2);
    p.ajustar(100);
    EXPECT_EQ(forma, 0);
    p.ajustar(70);
    EXPECT_EQ(forma, 1);
    EXPECT_EQ(p.minimoPara(70).height(), 60);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
