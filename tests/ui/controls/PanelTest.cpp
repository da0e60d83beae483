#include "ui/controls/Panel.h"
#include "Lienzo.h"
#include "ui/controls/Etiqueta.h"

#include <QFontInfo>
#include <QLayout>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Content of a fixed size, painted in one flat colour.
class Bloque : public QWidget {
public:
    explicit Bloque(QSize s) {
        setFixedSize(s);
        setAutoFillBackground(true);
        QPalette p;
        p.setColor(QPalette::Window, Qt::magenta);
        setPalette(p);
    }
};

TEST(Panel, TarjetaAlrededorDelContenidoConSuMargen) {
    for (int relleno : {8, 0, 3}) {
        auto* bloque = new Bloque({40, 20});
        Panel panel(bloque, relleno);
        panel.resize(panel.sizeHint());
        panel.layout()->activate();
        EXPECT_EQ(panel.size(), QSize(40 + 2 * relleno, 20 + 2 * relleno)) << relleno;
        EXPECT_EQ(bloque->pos(), QPoint(relleno, relleno)) << relleno;
    }
}

TEST(Panel, RellenoBordeYEsquinasRedondeadas) {
    auto* bloque = new Bloque({60, 30});
    Panel panel(bloque);
    panel.resize(panel.sizeHint());
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(panel, dpr, Color::fondo);
        guardar(img, "panel");
        // Inside the margin: the panel's fill.
        EXPECT_TRUE(cerca(en(img, 4, 20), Color::panel, 2));
        // The rim: white at 6 % along the edge, one pixel wide.
        EXPECT_TRUE(cerca(en(img, 38, 0), sobre(Color::panel, Color::blanco, 0.06), 2));
        // The corner itself lies outside the card's curve.
        EXPECT_TRUE(cerca(en(img, 0, 0), Color::fondo, 2));
        // The content on top.
        EXPECT_EQ(en(img, 30, 20), QColor(Qt::magenta));
    }
}

TEST(Etiqueta, RotuloEnNegritaEnTextoSecundarioEnUnaLinea) {
    Etiqueta e("GAIN");
    const QFontInfo info(Etiqueta::fuente());
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(info.pixelSize(), 9); // 8.5, rounded by the font database
    e.resize(e.sizeHint());
    EXPECT_LT(e.height(), 14);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(e, dpr);
        guardar(img, "etiqueta");
        // The letters are drawn in texto2: the brightest pixel is that colour.
        QColor max = Color::panel;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() > max.lightness()) max = img.pixelColor(x, y);
        EXPECT_TRUE(cerca(max, Color::texto2, 12));
    }
    // Narrower than its text: cut off on its one line.
    e.resize(e.sizeHint().width() / 2, e.height());
    EXPECT_NO_FATAL_FAILURE(pintar(e, 1));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
