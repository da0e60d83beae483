/*
 * Draws the recording button and fills its popup menu from the engine's state. The change signals
 * of the engine and of its meter ask for a repaint, and paintEvent keeps the label it drew so that
 * later signals can be compared with it. Opening the menu rebuilds its items, whose actions go
 * straight to the engine; the button keeps no recording state of its own.
 */
#include "app/cabecera/MenuGrabacion.h"

#include "audio/Rutas.h"
#include "decks/Medidor.h"
#include "ui/controls/CaraBoton.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QUrl>

namespace tarvela {

namespace {

const QFont& fuenteGrabacion() {
    static const QFont f = dibujo::fuente(11, QFont::DemiBold);
    return f;
}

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
        // Compared with the label last painted, so meter changes within the same displayed second
        // cause no repaint.
        if (rotulo() != pintado_) update();
    };
    connect(&motor, &Motor::cambio, this, refrescar);
    connect(&motor.medidor(), &Medidor::cambio, this, refrescar);
    // Filled here as well, so the menu has items before its first opening.
    llenarMenu();
}

QString MenuGrabacion::rotulo(const std::optional<ModoGrabacion>& modo, double segundos) {
    if (!modo) return QStringLiteral("Grabar");
    return (*modo == ModoGrabacion::video ? QStringLiteral("Video ") : QStringLiteral("Audio ")) +
           reloj(segundos);
}

QString MenuGrabacion::rotulo() const {
    if (!motor_) return rotulo(std::nullopt, 0);
    return rotulo(motor_->grabando(), motor_->medidor().grabado());
}

void MenuGrabacion::llenarMenu() {
    menu_->clear();
    const bool grabando = motor_ && motor_->grabando();
    // The items capture a guarded pointer: one clicked after the engine is gone does nothing.
    const QPointer<Motor> m = motor_;
    QAction* audio = menu_->addAction(QStringLiteral("Grabar audio"), this, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::audio);
    });
    QAction* video = menu_->addAction(QStringLiteral("Grabar video (con el audio)"), this, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::video);
    });
    audio->setEnabled(!grabando);
    video->setEnabled(!grabando);
    if (grabando)
        menu_->addAction(QStringLiteral("Detener grabación"), this, [m] {
            if (m) m->terminarGrabacion();
        });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Abrir carpeta de grabaciones"), this, [] {
        const QString carpeta = QString::fromStdString(Rutas::grabaciones().string());
        // Creates the folder and any missing parents, so there is one to open even before the
        // first recording.
        QDir().mkpath(carpeta);
        QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
    });
}

QSize MenuGrabacion::sizeHint() const {
    return QSize(ancho, alto);
}

void MenuGrabacion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With a height of 26 and a dot of 9, the top is at 8.5; the dot ends at x 17 and the label's
    // start is given as 21.
    const QRectF punto(8, (height() - ladoPunto) / 2, ladoPunto, ladoPunto);
    pintado_ = rotulo();
    pintarCaraMenu(p, rect(), pintado_, fuenteGrabacion(), punto.right() + 4, isDown());
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    dibujo::rellenar(p, dibujo::capsula(punto), Color::rojo);
}

} // namespace tarvela
