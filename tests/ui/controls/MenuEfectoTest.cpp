#include "ui/controls/MenuEfecto.h"
#include "Lienzo.h"
#include "fx/CatalogoFX.h"
#include "soporte/ModeloPrueba.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The length is passed because a string_view need not end in a zero byte.
QString texto(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

TEST(MenuEfecto, PaquetesUnaVezEnElOrdenDeSuPrimerEfecto) {
    const auto& paquetes = paquetesFX();
    // Guards the front() call below, which is undefined on an empty vector.
    ASSERT_FALSE(paquetes.empty());
    EXPECT_EQ(paquetes.front(), texto(CatalogoFX::todos()[0].paquete()));
    // Keeps the first appearance of each package: packages in the order A, B, A would give A, B.
    std::vector<QString> esperados;
    for (const TipoFX& t : CatalogoFX::todos())
        if (esperados.empty() ||
            std::find(esperados.begin(), esperados.end(), texto(t.paquete())) == esperados.end())
            esperados.push_back(texto(t.paquete()));
    EXPECT_EQ(paquetes, esperados);
}

TEST(MenuEfecto, NingunoYLuegoUnSubmenuPorPaqueteEnElOrdenDelCatalogo) {
    ModeloPrueba m;
    MenuEfecto menu(enlazar(&m, &ModeloPrueba::efecto, &ModeloPrueba::ponerEfecto));
    const QList<QAction*> acciones = menu.menu().actions();
    ASSERT_EQ(acciones.size(), qsizetype(1 + paquetesFX().size()));
    EXPECT_EQ(acciones[0]->text(), "Ninguno");
    EXPECT_EQ(acciones[0]->menu(), nullptr);
    int efectos = 0;
    for (size_t i = 0; i < paquetesFX().size(); ++i) {
        // Action 0 is the entry for no effect, so package i sits at i + 1.
        QMenu* sub = acciones[qsizetype(i + 1)]->menu();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->title(), paquetesFX()[i]);
        QStringList nombres, esperados;
        for (QAction* a : sub->actions()) {
            EXPECT_FALSE(a->isSeparator());
            nombres << a->text();
        }
        for (const TipoFX& t : CatalogoFX::todos())
            if (texto(t.paquete()) == paquetesFX()[i]) esperados << texto(t.nombre());
        EXPECT_EQ(nombres, esperados);
        efectos += int(nombres.size());
    }
    EXPECT_EQ(efectos, 52);
}

TEST(MenuEfecto, ElegirEscribeElNombreYElRotuloLoSigue) {
    ModeloPrueba m;
    MenuEfecto menu(enlazar(&m, &ModeloPrueba::efecto, &ModeloPrueba::ponerEfecto));
    EXPECT_EQ(menu.width(), 96);
    EXPECT_EQ(menu.rotulo(), "FX");
    const QList<QAction*> acciones = menu.menu().actions();
    QAction* eco = acciones[1]->menu()->actions().first();
    eco->trigger();
    EXPECT_EQ(m.efecto(), texto(CatalogoFX::todos()[0].nombre()));
    EXPECT_EQ(menu.rotulo(), "Echo");
    // Last action of the last submenu; it matches entry 51 only while the final catalogue entry
    // belongs to the package that appears last.
    acciones.back()->menu()->actions().back()->trigger();
    EXPECT_EQ(m.efecto(), texto(CatalogoFX::todos()[51].nombre()));
    acciones[0]->trigger();
    EXPECT_FALSE(m.efecto().has_value());
    EXPECT_EQ(menu.rotulo(), "FX");

    MenuEfecto estrecho(enlazar(&m, &ModeloPrueba::efecto, &ModeloPrueba::ponerEfecto), 60);
    EXPECT_EQ(estrecho.width(), 60);
}

TEST(MenuEfecto, DibujaSuRotulo) {
    std::optional<QString> nombre = "Echo";
    MenuEfecto menu(enlazarLocal(&nombre));
    menu.resize(menu.sizeHint());
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(menu, dpr);
        guardar(img, "menuefecto");
        // Light letters at the left, nothing but the panel at the far right of the text area.
        int claros = 0;
        // Steps are logical pixels, so at 2x one device pixel in four is looked at, and the
        // threshold of 5 serves both ratios.
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < menu.height(); ++y)
                claros += en(img, x, y).lightness() > 150;
        EXPECT_GT(claros, 5);
        EXPECT_TRUE(cerca(en(img, 60, menu.height() / 2.0), Color::panel));
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
