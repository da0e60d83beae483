#pragma once

// Main thread.

#include "ui/controls/TextoCortable.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tarvela {

// A small caption: bold, 8.5 logical pixels, Color::texto2 unless its caller colours it, on
// one line (cut off with an ellipsis when narrower than its text, which its tooltip then
// gives whole), centred.
class Etiqueta : public QWidget, public TextoCortable {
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

    QString textoCompleto() const override { return t_; }
    bool textoCortado() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString t_;
    QColor color_;
};

} // namespace tarvela
