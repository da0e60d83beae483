#include "app/ventana/VentanaPrincipal.h"

#include "app/Marca.h"
#include "app/atajos/Atajos.h"
#include "app/menus/Menus.h"
#include "app/ventana/Principal.h"
#include "audio/Fallo.h"
#include "decks/Motor.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/controls/Color.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <cstdio>

namespace tarvela {

VentanaPrincipal::VentanaPrincipal(Motor& motor, QWidget* padre)
    : QMainWindow(padre), motor_(motor) {
    setWindowTitle(QStringLiteral("Tarvela DJ"));
    if (const auto& logo = Marca::logo()) setWindowIcon(QIcon(QPixmap::fromImage(*logo)));
    QPalette p = palette();
    p.setColor(QPalette::Window, Color::fondo);
    setPalette(p);
    setAutoFillBackground(true);
    contenido_ = new Principal(motor);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(contenido_);
    setCentralWidget(area);
    llenarMenus(*menuBar(), *this, motor);
    connect(contenido_, &Principal::minimoCambiado, this, &VentanaPrincipal::ajustarMinimo);
    ajustarMinimo();
    resize(areaLibre());
}

void VentanaPrincipal::mostrar() {
    if (colocada_) {
        show();
        return;
    }
    colocada_ = true;
    // Qt brings a place off every screen (a monitor unplugged since) back within one.
    const std::optional<QByteArray> guardada = motor_.almacen().datos(claveGeometria);
    if (guardada && restoreGeometry(QByteArray::fromBase64(*guardada))) {
        show();
        return;
    }
    // Its frame is the window manager's: a size given before it is known would push the
    // frame's bottom off the screen.
    showMaximized();
}

void VentanaPrincipal::guardarGeometria() {
    if (!colocada_) return;
    try {
        motor_.almacen().ponerDatos(claveGeometria, saveGeometry().toBase64());
    } catch (const Fallo& f) {
        // The window is closing: nobody would see the warning.
        std::fprintf(stderr, "Tarvela DJ: no se pudo guardar el lugar de la ventana: %s\n",
                     f.mensaje().c_str());
    }
}

QSize VentanaPrincipal::areaLibre() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return size();
    const QSize marco = frameGeometry().size() - geometry().size();
    return s->availableGeometry().size() - marco;
}

void VentanaPrincipal::ajustarMinimo() {
    const QSize cuerpo = contenido_->minimumSizeHint() + QSize(0, menuBar()->sizeHint().height());
    setMinimumSize(cuerpo.boundedTo(areaLibre()));
}

void VentanaPrincipal::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Its frame is known now, and its screen may change.
    ajustarMinimo();
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &VentanaPrincipal::ajustarMinimo,
                Qt::UniqueConnection);
    // A second call does nothing.
    Atajos::compartido().instalar(motor_);
}

void VentanaPrincipal::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    if (!e->isAccepted()) return;
    guardarGeometria();
    emit cerrada();
}

} // namespace tarvela
