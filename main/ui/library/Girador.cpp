#include "ui/library/Girador.h"

#include "ui/controls/Color.h"
#include "ui/controls/RelojPantalla.h"

#include <QPainter>

#include <chrono>
#include <cmath>

namespace tarvela {

namespace {

constexpr int rayos = 12;

} // namespace

Girador::Girador(QWidget* padre) : QWidget(padre) {
    setFixedSize(lado, lado);
    RelojPantalla::compartido().seguir(this);
}

void Girador::paintEvent(QPaintEvent*) {
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const int primero = static_cast<int>(std::fmod(t * rayos, rayos));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(lado / 2.0, lado / 2.0);
    for (int i = 0; i < rayos; ++i) {
        // The spoke `primero` is the brightest; the ones behind it fade.
        const int atras = (primero - i + rayos) % rayos;
        QColor c = Color::texto2;
        c.setAlphaF(float(1.0 - 0.75 * atras / (rayos - 1)));
        p.save();
        p.rotate(360.0 * i / rayos);
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -3.2), QPointF(0, -6.8));
        p.restore();
    }
    // It turns for as long as it is shown: the next frame is asked for at once.
    RelojPantalla::compartido().pedir(this);
}

} // namespace tarvela
