/*
 * Paints the logo from vector shapes and text into a transparent image, back to front: panel,
 * record, label, spindle hole and lettering. The first request draws it and later ones share that
 * result.
 */
#include "video/LogoMarca.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tarvela {

namespace {

// The accent blue of deck 1's channel.
const QColor azul = QColor::fromRgbF(0.24f, 0.55f, 1.0f);
const QColor rojo = QColor::fromRgbF(0.96f, 0.27f, 0.27f);

QImage dibujar() {
    const int W = LogoMarca::ancho, H = LogoMarca::alto;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The panel.
    const QRectF panel(4, 4, W - 8, H - 8);
    QLinearGradient fondo(0, 0, 0, H);
    fondo.setColorAt(0, QColor(0x1b, 0x24, 0x38));
    fondo.setColorAt(1, QColor(0x0c, 0x10, 0x1a));
    // The 6-pixel pen reaches 3 pixels beyond the panel's edge, which the inset of 4 keeps inside
    // the image.
    p.setPen(QPen(azul, 6));
    p.setBrush(fondo);
    p.drawRoundedRect(panel, 56, 56);

    // A record: grooves, a two-colour label and the spindle hole.
    const QPointF centro(H / 2.0, H / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x06, 0x07, 0x0b));
    p.drawEllipse(centro, 140, 140);
    p.setBrush(Qt::NoBrush);
    // Draws six rings, from radius 128 down to 68, clear of the label's radius of 56.
    for (int r = 128; r > 64; r -= 12) {
        p.setPen(QPen(QColor(0x2a, 0x30, 0x40), 2));
        p.drawEllipse(centro, r, r);
    }
    p.setPen(Qt::NoPen);
    QRadialGradient etiqueta(centro, 56);
    etiqueta.setColorAt(0, rojo);
    etiqueta.setColorAt(1, azul);
    p.setBrush(etiqueta);
    p.drawEllipse(centro, 56, 56);
    p.setBrush(QColor(0x06, 0x07, 0x0b));
    p.drawEllipse(centro, 9, 9);

    // The name, where fonts can be drawn (a GUI application exists).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(120);
        const QString nombre = QStringLiteral("Tarvela");
        const QString dj = QStringLiteral(" DJ");
        const double disponible = W - H - 40.0;
        const double ancho = QFontMetricsF(f).horizontalAdvance(nombre + dj);
        // The room is 1024 − 384 − 40 = 600 pixels; lettering 750 wide at size 120 would be set at
        // 96.
        if (ancho > disponible) f.setPixelSize(int(120 * disponible / ancho));
        const QFontMetricsF m(f);
        const double x = H + 8.0;
        // Centres the text's ascent and descent on the middle of the image: an ascent of 100 and a
        // descent of 20 put the baseline at 232.
        const double base = H / 2.0 + (m.ascent() - m.descent()) / 2;
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPointF(x, base), nombre);
        p.setPen(azul);
        p.drawText(QPointF(x + m.horizontalAdvance(nombre), base), dj);
    }
    p.end();
    return img;
}

} // namespace

QImage LogoMarca::imagen() {
    // A local static is initialised once, even with concurrent callers. The first call therefore
    // settles whether the name is in the picture for the rest of the run.
    static const QImage logo = dibujar();
    return logo;
}

} // namespace tarvela
