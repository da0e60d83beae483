/*
 * Checks drawn symbols by their pixels and text signs by their glyphs. The first test walks a
 * table whose rows name a symbol and two points on it, one that must stay transparent and one that
 * must carry the caller's colour; pintar draws the row at one or two sizes and both pixel ratios,
 * and en and cerca probe the result. The second test draws nothing: it lays out short strings and
 * reads the glyph numbers the fonts give.
 */
#include "ui/controls/FiguraSimbolo.h"

#include "ui/controls/Lienzo.h"
#include "ui/controls/dibujo.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

TEST(FiguraSimbolo, FigurasConNombreEnElColorYTamanoDeQuienLlama) {
    EXPECT_FALSE(FiguraSimbolo::existe(u"no.such.symbol"_s));
    // Each with a point that must be a hole (the picture, the screen) and one that is ink.
    // The shapes of thin lines and the finer ones (the preferences window's tab symbols) are
    // probed at the larger size only: at 12 pixels a line or a gap is about a pixel, split
    // between two.
    struct Caso {
        QString nombre;
        // Fractions of the side, x to the right and y down: {0.5, 0.29} at 12 is the logical point
        // (6, 3.48), which en turns into device pixel (6, 3) at 1x and (12, 6) at 2x.
        QPointF hueco, tinta;
        bool pequeno = true;
    };
    for (const auto& [nombre, hueco, tinta, pequeno] :
         {Caso{u"film"_s, {0.5, 0.29}, {0.5, 0.08}},
          Caso{u"tv"_s, {0.5, 0.45}, {0.5, 0.15}},
          Caso{u"xmark"_s, {0.5, 0.15}, {0.5, 0.5}},
          Caso{u"chevron.left.2"_s, {0.35, 0.5}, {0.18, 0.5}},
          Caso{u"chevron.right.2"_s, {0.65, 0.5}, {0.82, 0.5}},
          Caso{u"xmark.circle.fill"_s, {0.5, 0.5}, {0.5, 0.12}},
          Caso{u"infinity"_s, {0.73, 0.5}, {0.93, 0.5}},
          Caso{u"infinity.circle.fill"_s, {0.81, 0.5}, {0.5, 0.12}},
          Caso{u"arrow.right"_s, {0.3, 0.25}, {0.5, 0.5}},
          Caso{u"play.fill"_s, {0.1, 0.5}, {0.4, 0.5}},
          Caso{u"stop.fill"_s, {0.05, 0.05}, {0.5, 0.5}},
          Caso{u"forward.fill"_s, {0.25, 0.15}, {0.25, 0.5}},
          Caso{u"plus"_s, {0.2, 0.2}, {0.5, 0.5}},
          Caso{u"minus.circle"_s, {0.5, 0.3}, {0.5, 0.5}},
          Caso{u"mic"_s, {0.5, 0.3}, {0.5, 0.075}},
          Caso{u"mic.fill"_s, {0.3, 0.3}, {0.5, 0.3}},
          Caso{u"gearshape"_s, {0.5, 0.5}, {0.5, 0.25}},
          Caso{u"music.note.house"_s, {0.33, 0.5}, {0.44, 0.71}, false},
          Caso{u"list.number"_s, {0.67, 0.36}, {0.67, 0.5}, false},
          Caso{u"record.circle"_s, {0.5, 0.22}, {0.5, 0.5}},
          Caso{u"folder.fill"_s, {0.75, 0.08}, {0.5, 0.54}},
          Caso{u"folder"_s, {0.5, 0.6}, {0.5, 0.4}, false},
          Caso{u"music.note.list"_s, {0.33, 0.55}, {0.65, 0.77}, false},
          Caso{u"clock"_s, {0.29, 0.5}, {0.5, 0.38}, false},
          Caso{u"chevron.right"_s, {0.33, 0.5}, {0.62, 0.5}, false},
          Caso{u"chevron.down"_s, {0.5, 0.83}, {0.5, 0.62}, false},
          Caso{u"chevron.up"_s, {0.5, 0.17}, {0.5, 0.38}, false},
          Caso{u"arrow.clockwise"_s, {0.5, 0.54}, {0.5, 0.88}, false},
          Caso{u"folder.badge.plus"_s, {0.38, 0.46}, {0.81, 0.77}, false},
          Caso{u"music.note"_s, {0.2, 0.3}, {0.35, 0.75}},
          Caso{u"headphones"_s, {0.5, 0.58}, {0.22, 0.71}},
          Caso{u"headphones.circle.fill"_s, {0.33, 0.63}, {0.5, 0.5}, false},
          Caso{u"arrow.uturn.backward"_s, {0.59, 0.57}, {0.23, 0.33}, false},
          Caso{u"arrow.uturn.forward"_s, {0.41, 0.57}, {0.77, 0.33}, false},
          Caso{u"waveform"_s, {0.56, 0.5}, {0.5, 0.5}, false},
          Caso{u"trash"_s, {0.5, 0.56}, {0.5, 0.25}, false},
          Caso{u"slider.vertical.3"_s, {0.35, 0.5}, {0.5, 0.1}, false},
          Caso{u"speaker.wave.2"_s, {0.58, 0.5}, {0.3, 0.5}, false},
          Caso{u"paintbrush"_s, {0.2, 0.2}, {0.7, 0.3}, false},
          Caso{u"keyboard"_s, {0.5, 0.3}, {0.5, 0.22}, false}}) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(FiguraSimbolo::existe(nombre)) << nombre.toStdString();
        for (int lado : {12, 48}) {
            if (lado == 12 && !pequeno) continue;
            FiguraSimbolo s(nombre, Color::naranja, lado);
            // The widget is never shown or put in a layout, so its size is set by hand; pintar
            // draws it at the size it has.
            s.resize(s.sizeHint());
            EXPECT_EQ(s.size(), QSize(lado, lado));
            for (qreal dpr : {1.0, 2.0}) {
                // The transparent ground, in place of pintar's panel colour, lets the checks below
                // read gaps from alpha.
                const QImage img = pintar(s, dpr, Qt::transparent);
                // The side is part of the name, or the 48 picture would overwrite the 12 one;
                // guardar adds the pixel ratio itself.
                guardar(img, u"simbolo-%1-%2"_s.arg(nombre).arg(lado), "simbolos");
                int lleno = 0, vacio = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        const QColor c = img.pixelColor(x, y);
                        // Pixels with alpha from 1 to 128, the soft edges, count as neither ink
                        // nor gap.
                        if (c.alpha() > 128) ++lleno;
                        if (c.alpha() == 0) ++vacio;
                    }
                EXPECT_EQ(en(img, hueco.x() * lado, hueco.y() * lado).alpha(), 0)
                    << nombre.toStdString() << " " << lado << " " << dpr;
                // cerca compares red, green and blue but not alpha; the tolerance of 1 leaves room
                // for rounding in the premultiplied image.
                EXPECT_TRUE(cerca(en(img, tinta.x() * lado, tinta.y() * lado), Color::naranja, 1));
                // A shape with holes: both ink and gaps, in proportion at every size.
                const double n = img.width() * img.height();
                // At 12 and 1x there are 144 pixels, so 15 must be inked and 15 empty; at 48 and
                // 2x, 922 of 9216.
                EXPECT_GT(lleno / n, 0.1) << nombre.toStdString() << " " << lado;
                EXPECT_GT(vacio / n, 0.1) << nombre.toStdString() << " " << lado;
            }
        }
    }
}

TEST(FiguraSimbolo, LosSignosDeBotonTienenFuente) {
    // Each glyph the buttons and labels show resolves to a real glyph of some installed
    // font, never to the missing-glyph box (glyph 0).
    for (const char* texto :
         {"▶", "❚❚", "⏏", "♭", "♯", "🎧", "★", "●", "−", "½", "×2", "—", "…", "±", "·"}) {
        // A text layout, unlike a single raw font, picks a substitute font for characters the
        // asked one lacks, as drawn text does.
        QTextLayout capa(QString::fromUtf8(texto), dibujo::fuente(14, QFont::Bold));
        capa.beginLayout();
        capa.createLine();
        capa.endLayout();
        // Glyph runs exist only for laid-out lines, hence the three calls above. One string may
        // give several runs, each with its own font.
        const QList<QGlyphRun> tiradas = capa.glyphRuns();
        ASSERT_FALSE(tiradas.isEmpty()) << texto;
        for (const QGlyphRun& t : tiradas)
            for (quint32 g : t.glyphIndexes())
                EXPECT_NE(g, 0u) << texto << " in " << t.rawFont().familyName().toStdString();
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
