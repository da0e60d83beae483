#pragma once

// Main thread.

#include "ui/controls/TextoCortable.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tarvela {

// A line of text on an optional rounded fill: a deck's number badge, a key or MASTER tag, a
// title. With `cortar` the text is cut off with an ellipsis to the width it is given (and
// asks for almost none, and gives the whole text in its tooltip while cut); otherwise it is
// as wide as its text.
class Marbete : public QWidget, public TextoCortable {
    Q_OBJECT

public:
    struct Estilo {
        QFont fuente;
        QColor tinta;
        QColor relleno = Qt::transparent;
        qreal radio = 0;
        qreal margen = 0; // at left and right
        bool cortar = false;
    };

    Marbete(QString texto, Estilo estilo, QWidget* padre = nullptr);

    const QString& texto() const { return texto_; }
    void ponerTexto(const QString& t);
    const Estilo& estilo() const { return estilo_; }
    void ponerColores(const QColor& tinta, const QColor& relleno);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString textoCompleto() const override { return texto_; }
    bool textoCortado() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString texto_;
    Estilo estilo_;
};

} // namespace tarvela
