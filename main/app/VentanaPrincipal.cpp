/*
 * Assembles the main window: the body in the centre, then the menus, then a size fitted to the
 * screen. Showing it installs the key handler, and an accepted close is announced with cerrada().
 */
#include "app/VentanaPrincipal.h"

#include "app/Marca.h"
#include "app/Menus.h"
#include "app/Principal.h"
#include "app/atajos/Atajos.h"
#include "ui/controls/Color.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace tarvela {

QWidget* VentanaPrincipal::crearContenido(Motor& motor) {
    return new Principal(motor);
}

VentanaPrincipal::VentanaPrincipal(Motor& motor, QWidget* padre)
    : QMainWindow(padre), motor_(motor) {
    setWindowTitle(QStringLiteral("Tarvela DJ"));
    if (const auto& logo = Marca::logo()) setWindowIcon(QIcon(QPixmap::fromImage(*logo)));
    QPalette p = palette();
    p.setColor(QPalette::Window, Color::fondo);
    setPalette(p);
    setAutoFillBackground(true);
    setCentralWidget(crearContenido(motor));
    llenarMenus(*menuBar(), *this, motor);
    // As large as the screen allows, up to the size the window is designed at.
    QSize tam(1440, 900);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        tam = tam.boundedTo(s->availableGeometry().size());
    // Needs the body and menus in place for the hint. The minimum wins over the screen: 1280x720
    // available gives that size unless the hint is larger.
    resize(tam.expandedTo(minimumSizeHint()));
}

void VentanaPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A second call does nothing.
    Atajos::compartido().instalar(motor_);
}

void VentanaPrincipal::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    // The base class may leave the event refused; the window then stays open and nothing is
    // announced.
    if (e->isAccepted()) emit cerrada();
}

} // namespace tarvela
