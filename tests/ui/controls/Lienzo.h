#pragma once

// Drawing controls into images and driving them with a synthetic mouse, for the tests of
// the interface. The images are also written to the test build folder, for eyes.

#include "ui/controls/Color.h"
#include "ui/controls/VistaVumetro.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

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
