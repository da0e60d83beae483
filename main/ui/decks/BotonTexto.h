#pragma once

// Main thread: the action runs inside the button's event handling.

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace tarvela {

// A button that is only its text (the header's "½" and "×2"): no face, no outline; it dims
// while pressed.
class BotonTexto : public QAbstractButton {
    Q_OBJECT

public:
    BotonTexto(const QString& texto, const QFont& fuente, QColor color,
               std::function<void()> accion, QWidget* padre = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

} // namespace tarvela
