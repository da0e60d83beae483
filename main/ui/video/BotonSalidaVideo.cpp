/*
 * Draws the video output button and fills its menu. Each opening lists the screens afresh through
 * pantallasAhora and llenarMenu, so the entries match what is connected at that moment. The
 * entries open or close the output through SalidaVideo, while whether it is open is read from
 * SalidaPantalla, whose cambio signal repaints the button so that rotulo is asked again.
 */
#include "ui/video/BotonSalidaVideo.h"

#include "ui/controls/CaraBoton.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/video/SalidaVideo.h"
#include "video/SalidaPantalla.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace tarvela {

namespace {

const QFont& fuenteRotulo() {
    // Built on the first call rather than at program start, when there may be no application
    // object for fonts yet.
    static const QFont f = dibujo::fuente(BotonSalidaVideo::letra, QFont::DemiBold);
    return f;
}

} // namespace

std::vector<DatosPantalla> pantallasAhora() {
    const QWindow* foco = QGuiApplication::focusWindow();
    // Without a focused window, as when another application is in front, the primary screen counts
    // as the current one.
    const QScreen* esta = foco ? foco->screen() : QGuiApplication::primaryScreen();
    std::vector<DatosPantalla> v;
    for (QScreen* s : QGuiApplication::screens())
        v.push_back({s->manufacturer(), s->model(), s->name(), s == esta, s});
    return v;
}

QString textoPantalla(int indice, const DatosPantalla& d) {
    QStringList partes;
    for (const QString& t : {d.fabricante.trimmed(), d.modelo.trimmed()})
        if (!t.isEmpty()) partes << t;
    // Blank maker and model are skipped, and with neither the connector name stands in. Index 0
    // with no maker, model "X27" and esta set gives "Pantalla 1: X27 (esta) — pantalla completa".
    const QString nombre = partes.isEmpty() ? d.conector : partes.join(QLatin1Char(' '));
    // Both texts go in through one arg call, so a "%3" inside a screen's name is not taken for a
    // placeholder.
    return QStringLiteral("Pantalla %1: %2%3 — pantalla completa")
        .arg(indice + 1)
        .arg(nombre, d.esta ? QStringLiteral(" (esta)") : QString());
}

BotonSalidaVideo::BotonSalidaVideo(QWidget* padre) : QToolButton(padre), menu_(new QMenu(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ancho, 26);
    setToolTip(QStringLiteral("Elige la pantalla del proyector. Esc cierra la pantalla completa."));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, [this] { llenarMenu(pantallasAhora()); });
    connect(&SalidaPantalla::compartida(), &SalidaPantalla::cambio, this,
            qOverload<>(&QWidget::update));
}

BotonSalidaVideo::~BotonSalidaVideo() = default;

QString BotonSalidaVideo::rotulo() {
    return SalidaPantalla::compartida().abierta() ? QStringLiteral("Video: activo")
                                                  : QStringLiteral("Salida de video");
}

void BotonSalidaVideo::llenarMenu(const std::vector<DatosPantalla>& pantallas) {
    menu_->clear();
    for (int i = 0; i < int(pantallas.size()); ++i) {
        // A screen unplugged while the menu was open is not opened on.
        const QPointer<QScreen> s = pantallas[std::size_t(i)].pantalla;
        menu_->addAction(textoPantalla(i, pantallas[std::size_t(i)]), this, [s] {
            if (s) SalidaVideo::compartida().abrir(s);
        });
    }
    menu_->addAction(QStringLiteral("En una ventana"), this,
                     [] { SalidaVideo::compartida().abrir(nullptr); });
    if (SalidaPantalla::compartida().abierta()) {
        menu_->addSeparator();
        menu_->addAction(QStringLiteral("Cerrar salida de video"), this,
                         [] { SalidaVideo::compartida().cerrar(); });
    }
}

QSize BotonSalidaVideo::sizeHint() const {
    return QSize(ancho, 26);
}

QRectF BotonSalidaVideo::cajaSimbolo() const {
    return QRectF(margen, (height() - ladoSimbolo) / 2, ladoSimbolo, ladoSimbolo);
}

void BotonSalidaVideo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF simbolo = cajaSimbolo();
    pintarCaraMenu(p, rect(), rotulo(), fuenteRotulo(), simbolo.right() + 4, isDown());
    p.setRenderHint(QPainter::Antialiasing);
    // Set after the face is drawn, so it dims only the symbol; pintarCaraMenu is told of the
    // pressed state itself.
    if (isDown()) p.setOpacity(0.7);
    FiguraSimbolo::dibujar(p, QStringLiteral("tv"), simbolo, colorRotuloMenu);
}

} // namespace tarvela
