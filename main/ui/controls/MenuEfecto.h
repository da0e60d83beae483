#pragma once

// Main thread.

#include "ui/controls/Enlace.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace tarvela {

// The effect packages of the catalogue, each once, in the order of their first effect.
const std::vector<QString>& paquetesFX();

// The drop-down with which an effect slot picks its effect: "Ninguno", then one submenu per
// package with its effects in catalogue order. Writes the chosen effect's display name
// (absent for "Ninguno") through its binding; its label is that name, or "FX".
class MenuEfecto : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal letra = 10;

    explicit MenuEfecto(Enlace<std::optional<QString>> nombre, int ancho = 96,
                        QWidget* padre = nullptr);
    ~MenuEfecto() override;

    // What the label reads now.
    QString rotulo() const;
    // The menu the control opens, built the first time it is needed.
    QMenu& menu();

    QSize sizeHint() const override;
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void elegir(std::optional<QString> nombre);
    void refrescar();

    Enlace<std::optional<QString>> nombre_;
    std::unique_ptr<QMenu> menu_;
    QString pintado_;
};

} // namespace tarvela
