#pragma once

// Drawing controls into images and driving them with a synthetic mouse, for the tests of
// the interface. The images are also written to the test build folder, for eyes.

#include "ui/controls/CaraBoton.h"
#include "ui/controls/Color.h"
#include "ui/controls/Fader.h"
#include "ui/controls/VistaVumetro.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvela::pruebas {

// The widget at its current size, drawn into an image at the given pixel ratio over `fondo`.
inline QImage pintar(QWidget& w, qreal dpr, QColor fondo = Color::panel) {
    QImage img((QSizeF(w.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(fondo);
    QPainter p(&img);
    w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return img;
}

// Writes the image as <bin>/<subcarpeta>/<nombre>@<dpr>x.png for a person to look at.
inline void guardar(const QImage& img, const QString& nombre,
                    const QString& subcarpeta = QStringLiteral("controles")) {
    const QString carpeta = QStringLiteral(TARVELA_BIN) + "/" + subcarpeta;
    QDir().mkpath(carpeta);
    const QString archivo =
        QString("%1/%2@%3x.png").arg(carpeta, nombre).arg(img.devicePixelRatio());
    EXPECT_TRUE(img.save(archivo)) << archivo.toStdString();
}

// The colour of the device pixel under the logical point (x, y).
inline QColor en(const QImage& img, qreal x, qreal y) {
    const qreal d = img.devicePixelRatio();
    return img.pixelColor(int(std::floor(x * d)), int(std::floor(y * d)));
}

// `color` at opacity `alfa` laid over the opaque `fondo`.
inline QColor sobre(QColor fondo, QColor color, double alfa = -1) {
    const double a = alfa < 0 ? color.alphaF() : alfa * color.alphaF();
    const auto canal = [&](double f, double c) {
        return int(std::lround(255 * (f + (c - f) * a)));
    };
    return QColor(canal(fondo.redF(), color.redF()), canal(fondo.greenF(), color.greenF()),
                  canal(fondo.blueF(), color.blueF()));
}

// Equal within `tol` in each 8-bit channel.
inline ::testing::AssertionResult cerca(QColor real, QColor esperado, int tol = 4) {
    const int d =
        std::max({std::abs(real.red() - esperado.red()), std::abs(real.green() - esperado.green()),
                  std::abs(real.blue() - esperado.blue())});
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << real.name().toStdString() << " is not " << esperado.name().toStdString();
}

// A child widget's rectangle in the logical coordinates of `base`.
inline QRectF zonaDe(const QWidget& hijo, const QWidget& base) {
    return QRectF(QPointF(hijo.mapTo(&base, QPoint(0, 0))), QSizeF(hijo.size()));
}

// How many device pixels of the logical rectangle `zona` differ by more than `tol` in a
// channel from the pixel at its top left corner (the background there): the ink of what is
// drawn in it, a caption say.
inline int tinta(const QImage& img, const QRectF& zona, int tol = 60) {
    const qreal d = img.devicePixelRatio();
    const QRect r = QRectF(zona.topLeft() * d, zona.size() * d).toAlignedRect() & img.rect();
    if (r.isEmpty()) return 0;
    const QColor fondo = img.pixelColor(r.topLeft());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += !cerca(img.pixelColor(x, y), fondo, tol);
    return n;
}

// Whether a flat button of `base` is drawn lit in `img` (a picture of `base`): its face just
// inside the left edge, at half height, holds the button's own colour (an unlit face has a
// faint fill there, a missing one the background). Over a view dimmed by the window's
// background at opacity `velo`, the colour dimmed so.
inline bool pintadoEncendido(const QImage& img, const CaraBoton& b, const QWidget& base,
                             double velo = 0) {
    const QPointF p = zonaDe(b, base).topLeft() + QPointF(2.5, b.height() / 2.0);
    return cerca(en(img, p.x(), p.y()), sobre(b.color(), Color::fondo, velo), 12);
}

// How many device pixels of the logical rectangle `zona` are within `tol` of `color`.
inline int pixelesDe(const QImage& img, const QRectF& zona, QColor color, int tol = 12) {
    const qreal d = img.devicePixelRatio();
    const QRect r = QRectF(zona.topLeft() * d, zona.size() * d).toAlignedRect() & img.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += cerca(img.pixelColor(x, y), color, tol);
    return n;
}

// The top of a fader's light cap as drawn in `img` (a picture of `base`), in `base`'s logical
// coordinates: the first pixel of the cap's colour down the fader's middle (dimmed as
// pintadoEncendido says); -1 without one.
inline qreal tapaPintada(const QImage& img, const Fader& f, const QWidget& base, double velo = 0) {
    const QColor tapa = sobre(Color::rgb(0.88, 0.88, 0.88), Color::fondo, velo);
    const QRectF z = zonaDe(f, base);
    const qreal d = img.devicePixelRatio();
    const int x = int(std::floor(z.center().x() * d));
    for (int y = int(std::floor(z.top() * d)); y < int(std::ceil(z.bottom() * d)); ++y)
        if (cerca(img.pixelColor(x, y), tapa, 6)) return y / d;
    return -1;
}

// Where the model puts a fader's cap top: its value's share of the travel down from the top,
// in `base`'s logical coordinates.
inline qreal tapaSegunValor(const Fader& f, const QWidget& base) {
    const OpcionesFader& o = f.opciones();
    double q = (f.valor() - o.minimo) / (o.maximo - o.minimo);
    if (o.invertido) q = 1 - q;
    return zonaDe(f, base).top() + (1 - q) * (f.height() - Fader::altoTapa);
}

// Checks that a level meter drawn into `img` (over the panel colour) lights exactly its `n`
// lowest segments: probes the highest lit one, the one above it, and both ends.
inline void vumetroEncendido(const QImage& img, int n) {
    const qreal alto = img.height() / img.devicePixelRatio(),
                x = img.width() / img.devicePixelRatio() / 2;
    const QColor fondo = sobre(Color::panel, Color::negro, 0.45);
    for (int i : {1, n, n + 1, VistaVumetro::segmentos}) {
        if (i < 1 || i > VistaVumetro::segmentos) continue;
        const auto [a, b] = VistaVumetro::filas(i, alto, img.devicePixelRatio());
        const QColor c = VistaVumetro::colorSegmento(i);
        EXPECT_TRUE(cerca(en(img, x, (a + b) / 2), i <= n ? c : sobre(fondo, c, 0.13)))
            << "segment " << i << " of " << n << " lit, at " << img.devicePixelRatio() << "x";
    }
}

// The mouse, in the widget's own logical coordinates.
inline void raton(QWidget& w, QEvent::Type tipo, QPointF p, Qt::MouseButton boton,
                  Qt::MouseButtons botones, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(tipo, p, w.mapToGlobal(p), boton, botones, mods);
    QApplication::sendEvent(&w, &e);
}
inline void presionar(QWidget& w, QPointF p, Qt::KeyboardModifiers mods = {}) {
    raton(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
}
inline void mover(QWidget& w, QPointF p) {
    raton(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
inline void soltar(QWidget& w, QPointF p, Qt::KeyboardModifiers mods = {}) {
    raton(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
}
// A click with the keys `mods` held throughout, as the window system delivers it: they come
// with the press and with the release.
inline void clic(QWidget& w, QPointF p, Qt::KeyboardModifiers mods = {}) {
    presionar(w, p, mods);
    soltar(w, p, mods);
}
// A double click as the window system delivers it: press, release, double-click, release.
inline void dobleClic(QWidget& w, QPointF p) {
    clic(w, p);
    raton(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    soltar(w, p);
}
// Press at `desde`, move in steps to `hasta`, release there.
inline void arrastrar(QWidget& w, QPointF desde, QPointF hasta, int pasos = 4) {
    presionar(w, desde);
    for (int i = 1; i <= pasos; ++i)
        mover(w, desde + (hasta - desde) * (double(i) / pasos));
    soltar(w, hasta);
}

} // namespace tarvela::pruebas
