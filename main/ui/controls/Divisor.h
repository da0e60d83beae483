#pragma once

// Main thread.

#include "ui/controls/Enlace.h"
#include "ui/controls/rangosDivisores.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tarvela {

// The thin bar between two zones of the window that the user drags to resize them. It is
// bound to one size: a drag sets it to the size at the press plus the pointer's travel along
// the bar's axis (in screen coordinates, so the bar moving under the pointer makes no
// drift) times `signo`, kept inside `rango`. The first press, even without a move, brings a
// size from outside the range into it.
class Divisor : public QWidget {
    Q_OBJECT

public:
    // `horizontal`: a bar across the window between a zone above and one below, dragged up
    // and down; `vertical`: a bar between a zone on the left and one on the right.
    enum class Eje { horizontal, vertical };
    using Rango = RangoTamano;
    static constexpr int grosor = 7;

    Divisor(Eje eje, Enlace<double> valor, Rango rango, double signo = 1, QWidget* padre = nullptr);

    Eje eje() const { return eje_; }
    // The values a drag may give.
    const Rango& rango() const { return rango_; }
    void ponerRango(Rango r) { rango_ = r; }
    // What narrows the range to what the zones on either side can show, asked at each press.
    using Limites = std::function<Rango()>;
    void ponerLimites(Limites l) { limites_ = std::move(l); }
    // The pointer is over the bar.
    bool encima() const { return encima_; }
    // The size when the drag in progress began; none between drags.
    const std::optional<double>& inicio() const { return inicio_; }

    void pintar(QPainter& p) const;

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void seguir(QPointF global);

    Eje eje_;
    Enlace<double> valor_;
    Rango rango_;
    Limites limites_;
    double signo_;
    std::optional<double> inicio_;
    QPointF desde_; // where the press was, in screen coordinates
    bool encima_ = false;
};

} // namespace tarvela
