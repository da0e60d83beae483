#include "app/EstiloPrograma.h"

#include "app/TarvelaDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Lienzo.h"

#include <QCheckBox>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// WCAG's relative luminance and contrast ratio.
double luminancia(QColor c) {
    const auto lineal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}
double contraste(QColor a, QColor b) {
    const double x = luminancia(a), y = luminancia(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// An unchecked box stands out from every ground the program puts it on, on each of its four
// sides, at both pixel ratios: the strongest pixel of the band just inside each edge is at
// least 3:1 from the ground (WCAG's figure for a control's edge). A disabled one is left to
// read as such.
TEST(EstiloPrograma, LaCasillaSinMarcarSeDistingueDelFondo) {
    EstiloPrograma estilo;
    for (const QColor fondo : {Color::fondo, Color::panel, Color::panel2}) {
        QCheckBox c(QStringLiteral("Master del sync"));
        c.setStyle(&estilo);
        c.setPalette(TarvelaDJ::paletaOscura());
        c.adjustSize();
        QStyleOptionButton op;
        op.initFrom(&c);
        const QRect caja = estilo.subElementRect(QStyle::SE_CheckBoxIndicator, &op, &c);
        ASSERT_GE(caja.width(), 8);
        for (const qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(fondo.name().toStdString() + " at " + std::to_string(dpr) + "x");
            const QImage img = pintar(c, dpr, fondo);
            guardar(img, "casilla-" + fondo.name().mid(1), "aplicacion");
            const QPointF centro = QRectF(caja).center();
            // From the middle of each side, two logical pixels inwards.
            const struct {
                QPointF borde, paso;
            } lados[] = {{{qreal(caja.left()), centro.y()}, {0.5, 0}},
                         {{qreal(caja.right() + 1) - 0.5, centro.y()}, {-0.5, 0}},
                         {{centro.x(), qreal(caja.top())}, {0, 0.5}},
                         {{centro.x(), qreal(caja.bottom() + 1) - 0.5}, {0, -0.5}}};
            for (const auto& l : lados) {
                double mayor = 0;
                for (int i = 0; i < 4; ++i)
                    mayor = std::max(mayor, contraste(en(img, l.borde.x() + l.paso.x() * i,
                                                         l.borde.y() + l.paso.y() * i),
                                                      fondo));
                EXPECT_GE(mayor, 3.0) << "side at " << l.borde.x() << "," << l.borde.y();
            }
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
