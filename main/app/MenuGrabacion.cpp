/*
 * Draws a record button and fills its drop-down menu. The change signals of the engine and its
 * meter lead to a repaint only when the label differs from the one last painted, which
 * paintEvent() keeps in pintado_. The menu is built anew each time it is about to open, so its
 * items match whether a recording is running.
 */
#include "app/MenuGrabacion.h"

#include "audio/Rutas.h"
#include "decks/Medidor.h"
#include "ui/controls/CaraBoton.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QUrl>

namespace tarvela {

namespace {

// Made on first use and not at static initialisation, when no application exists yet.
const QFont& fuenteGrabacion() {
    static const QFont f = dibujo::fuente(11, QFont::DemiBold);
    return f;
}

constexpr qreal anchoFlechaGrabacion = 14;

} // namespace

MenuGrabacion::MenuGrabacion(Motor& motor, QWidget* padre)
    : QToolButton(padre), motor_(&motor), menu_(new QMenu(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ancho, alto);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &MenuGrabacion::llenarMenu);
    // The label changes with the recording's state and, while one runs, once a second.
    const auto refrescar = [this] {
        if (rotulo() != pintado_) update();
    };
    connect(&motor, &Motor::cambio, this, refrescar);
    connect(&motor.medidor(), &Medidor::cambio, this, refrescar);
    llenarMenu();
}

QString MenuGrabacion::rotulo(const std::optional<ModoGrabacion>& modo, double segundos) {
    if (!modo) return QStringLiteral("Grabar");
    return (*modo == ModoGrabacion::video ? QStringLiteral("Video ") : QStringLiteral("Audio ")) +
           reloj(segundos);
}

QString MenuGrabacion::rotulo() const {
    // The engine may already be gone; the button then reads as idle.
    if (!motor_) return rotulo(std::nullopt, 0);
    return rotulo(motor_->grabando(), motor_->medidor().grabado());
}

void MenuGrabacion::llenarMenu() {
    menu_->clear();
    const bool grabando = motor_ && motor_->grabando();
    // The actions capture a guarded pointer to the engine, so one triggered after the engine's end
    // does nothing.
    const QPointer<Motor> m = motor_;
    QAction* audio = menu_->addAction(QStringLiteral("Grabar audio"), this, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::audio);
    });
    QAction* video = menu_->addAction(QStringLiteral("Grabar video (con el audio)"), this, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::video);
    });
    // The two start items are greyed when the menu opens during a recording; stopping then has an
    // item of its own, added only in that case.
    audio->setEnabled(!grabando);
    video->setEnabled(!grabando);
    if (grabando)
        menu_->addAction(QStringLiteral("Detener grabación"), this, [m] {
            if (m) m->terminarGrabacion();
        });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Abrir carpeta de grabaciones"), this, [] {
        const QString carpeta = QString::fromStdString(Rutas::grabaciones().string());
        // The folder may not exist yet, and the desktop cannot open one that is missing.
        QDir().mkpath(carpeta);
        QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
    });
}

QSize MenuGrabacion::sizeHint() const {
    return QSize(ancho, alto);
}

void MenuGrabacion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (isDown()) p.setOpacity(0.7);
    dibujo::tarjeta(p, r, CaraBoton::radio, Color::conOpacidad(Color::blanco, 0.07),
                    Color::conOpacidad(Color::blanco, 0.3));
    const QRectF punto(8, (r.height() - ladoPunto) / 2, ladoPunto, ladoPunto);
    dibujo::rellenar(p, dibujo::capsula(punto), Color::rojo);
    pintado_ = rotulo();
    // The text runs from 4 px after the dot to 14 px before the right edge and is elided to that
    // width. The arrow is centred 14 / 2 + 2 = 9 px from the edge, inside the strip kept free.
    const QRectF zonaTexto = r.adjusted(punto.right() + 4, 0, -anchoFlechaGrabacion, 0);
    const QFontMetricsF fm(fuenteGrabacion());
    p.setFont(fuenteGrabacion());
    p.setPen(Color::conOpacidad(Color::blanco, 0.85));
    p.drawText(zonaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fm.elidedText(pintado_, Qt::ElideRight, zonaTexto.width()));
    dibujo::flechaAbajo(p, QPointF(r.right() - anchoFlechaGrabacion / 2 - 2, r.center().y()));
}

} // namespace tarvela
