#pragma once

// Main thread.

#include <QWidget>

namespace tarvela {

class Motor;
class PantallaVideo;

// The master tile: the program output as the audience sees it, fitted at 16:9 into the
// tile's top-left corner over black, captioned "MASTER", with rounded corners and a faint
// white rim.
class VisorMaster : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal radio = 5;
    static inline const QString ayuda = QStringLiteral("Lo que sale a la pantalla o proyector");

    explicit VisorMaster(Motor& motor, QWidget* padre = nullptr);

    PantallaVideo& pantalla() const { return *pantalla_; }
    QWidget& rotulo() const { return *rotulo_; }

    // The largest 16:9 rectangle at the top left of a tile of that size (the video keeps clear
    // of the rounded corners by its inset).
    static QRect encuadre(QSize tile);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    PantallaVideo* pantalla_;
    QWidget* rotulo_;
};

} // namespace tarvela
