#pragma once

// Main thread.

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace tarvela {

// The named symbols the panels show ("film", "tv", ...): one table of shapes drawn by us in
// the caller's colour and size, so that none depends on an icon theme that may be missing.
// A view that needs another symbol adds its shape to the table.
class FiguraSimbolo : public QWidget {
    Q_OBJECT

public:
    // `lado`: the side of the square the symbol is drawn into, in logical pixels.
    FiguraSimbolo(QString nombre, QColor color, qreal lado, QWidget* padre = nullptr);

    const QString& nombre() const { return nombre_; }
    void ponerColor(const QColor& c);

    // The symbol's shape within the unit square (y down), filled with the odd-even rule;
    // empty for a name the table lacks.
    static QPainterPath forma(const QString& nombre);
    static bool existe(const QString& nombre) { return !forma(nombre).isEmpty(); }
    // Draws the symbol, kept square and centred, into `caja` in `color`.
    static void dibujar(QPainter& p, const QString& nombre, const QRectF& caja,
                        const QColor& color);

    // The symbol as an icon `lado` logical pixels square, sharp at device pixel ratios 1
    // and 2 (tabs, menus).
    static QIcon icono(const QString& nombre, const QColor& color, int lado = 16);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString nombre_;
    QColor color_;
    qreal lado_;
};

} // namespace tarvela
