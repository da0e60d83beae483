/*
 * Builds the two kinds of window that show the master output, an ordinary one and one covering a
 * screen. A single PantallaVideo fills either, and both close through closeEvent, which emits
 * cerrada for the owner to act on.
 */
#include "ui/video/VentanaSalida.h"

#include "ui/video/PantallaVideo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvela {

VentanaSalida::VentanaSalida(VideoMotor* video)
    : pantalla_(new PantallaVideo(video, VideoMotor::Fuente::master(), false, this)) {
    setWindowTitle(QStringLiteral("Tarvela DJ · Salida de video"));
    setPalette(QPalette(Qt::black));
    setAutoFillBackground(true);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(pantalla_);
    resize(anchoVentana, altoVentana);
    // The output does not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void VentanaSalida::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // The base class decides first: a refused close leaves the window open and must not be
    // announced.
    if (e->isAccepted()) emit cerrada();
}

VentanaCompleta::VentanaCompleta(VideoMotor* video, QScreen& pantalla) : VentanaSalida(video) {
    setWindowFlag(Qt::FramelessWindowHint);
    setScreen(&pantalla);
    setGeometry(pantalla.geometry());
}

void VentanaCompleta::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Going through close() keeps the cerrada announcement.
        close();
        return;
    }
    VentanaSalida::keyPressEvent(e);
}

} // namespace tarvela
