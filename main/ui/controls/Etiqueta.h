#pragma once

// Main thread.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tarvela {

// A small caption: bold, 8.5 logical pixels, Color::texto2 unless its caller colours it, on
// one line (cut off with an ellipsis when narrower than its text), centred.
class Etiqueta : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal letra = 8.5;

    explicit Etiqueta(QString t, QWidget* padre = nullptr);

    const QString& texto() const { return t_; }
    void ponerTexto(QString t);
    const QColor& color() const { return color_; }
    void ponerColor(const QColor& c);
    // The caption's font, shared by every caption.
    static const QFont& fuente();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString t_;
    QColor color_;
};

} // namespace tarvela
