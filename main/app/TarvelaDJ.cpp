#include "app/TarvelaDJ.h"

#include "app/EstiloPrograma.h"
#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/SenalesSalida.h"
#include "app/preferencias/VentanaPreferencias.h"
#include "app/ventana/VentanaPrincipal.h"
#include "automix/Automix.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "ui/controls/Color.h"
#include "ui/video/SalidaVideo.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tarvela {

namespace {

// Runs `accion` once the widget has been painted for the first time (after that paint, and
// whatever else the same turn of the event loop handles).
class TrasPrimeraPintura : public QObject {
public:
    TrasPrimeraPintura(QWidget& w, std::function<void()> accion)
        : QObject(&w), accion_(std::move(accion)) {
        w.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                accion_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> accion_;
};

} // namespace

TarvelaDJ::TarvelaDJ(EntornoMotor entorno) : entorno_(std::move(entorno)) {
    connect(&Notificaciones::centro(), &Notificaciones::mostrarPreferencias, this,
            &TarvelaDJ::mostrarPreferencias);
}

TarvelaDJ::TarvelaDJ(Motor& motor) : TarvelaDJ(EntornoMotor{}) {
    motor_ = &motor;
}

TarvelaDJ::~TarvelaDJ() {
    senales_.reset();
    ventana_.reset();
    preferencias_.reset();
}

Motor& TarvelaDJ::motor() {
    if (!motor_) {
        propio_ = std::make_unique<Motor>(std::move(entorno_));
        acoplarAutomix(*propio_);
        motor_ = propio_.get();
    }
    return *motor_;
}

VentanaPrincipal& TarvelaDJ::ventana() {
    if (!ventana_) {
        ventana_ = std::make_unique<VentanaPrincipal>(motor());
        connect(ventana_.get(), &VentanaPrincipal::cerrada, this, &TarvelaDJ::alCerrarVentana);
    }
    return *ventana_;
}

void centrarSobre(QWidget& ventana, const QWidget& sobre) {
    // Not yet shown: the size its layout gives it.
    if (!ventana.testAttribute(Qt::WA_Resized)) ventana.adjustSize();
    QRect r(QPoint(), ventana.frameGeometry().size());
    r.moveCenter(sobre.frameGeometry().center());
    if (const QScreen* pantalla = sobre.screen()) {
        const QRect libre = pantalla->availableGeometry();
        r.moveLeft(std::max(libre.left(), std::min(r.left(), libre.right() + 1 - r.width())));
        r.moveTop(std::max(libre.top(), std::min(r.top(), libre.bottom() + 1 - r.height())));
    }
    ventana.move(r.topLeft());
}

VentanaPreferencias& TarvelaDJ::preferencias() {
    if (!preferencias_) preferencias_ = std::make_unique<VentanaPreferencias>(motor());
    return *preferencias_;
}

void TarvelaDJ::mostrarPreferencias() {
    VentanaPreferencias& p = preferencias();
    // A window of its own: left to the window manager it opens in a corner of the screen,
    // away from where the DJ looks.
    if (!p.isVisible() && ventana_ && ventana_->isVisible()) centrarSobre(p, *ventana_);
    p.show();
    p.raise();
    p.activateWindow();
}

void TarvelaDJ::salir() {
    if (ventana_ && ventana_->isVisible())
        ventana_->close();
    else
        alCerrarVentana();
}

void TarvelaDJ::alCerrarVentana() {
    // An open output or preferences window would keep the program alive on its own.
    SalidaVideo::compartida().cerrar();
    if (preferencias_) preferencias_->close();
    QCoreApplication::quit();
}

void TarvelaDJ::detener() {
    if (Motor* m = Motor::actual()) m->detenerTodo();
}

int TarvelaDJ::ejecutar() {
    senales_ = std::make_unique<SenalesSalida>([this](int) { salir(); });
    const QMetaObject::Connection fin =
        connect(qApp, &QCoreApplication::aboutToQuit, this, &TarvelaDJ::detener);
    // The first paint waits for nothing it does not show: the video frames (and their
    // memory) start after it, when the engine's tick finds them needed.
    VideoMotor& video = motor().video();
    video.retenerCuadros(true);
    new TrasPrimeraPintura(ventana(), [&video] { video.retenerCuadros(false); });
    ventana().mostrar();
    const int estado = QApplication::exec();
    disconnect(fin);
    senales_.reset();
    return estado;
}

QPalette TarvelaDJ::paletaOscura() {
    QPalette p;
    const QColor blanco = Color::blanco;
    p.setColor(QPalette::Window, Color::fondo);
    p.setColor(QPalette::WindowText, blanco);
    // Fields and check boxes a step lighter than the panels, so that they stand out.
    p.setColor(QPalette::Base, Color::panel2);
    p.setColor(QPalette::AlternateBase, Color::panel);
    p.setColor(QPalette::Text, blanco);
    p.setColor(QPalette::Button, Color::panel2);
    p.setColor(QPalette::ButtonText, blanco);
    p.setColor(QPalette::BrightText, Color::rojo);
    p.setColor(QPalette::Highlight, Color::deckA);
    p.setColor(QPalette::HighlightedText, blanco);
    p.setColor(QPalette::Link, Color::deckA);
    p.setColor(QPalette::ToolTipBase, Color::panel2);
    p.setColor(QPalette::ToolTipText, blanco);
    p.setColor(QPalette::PlaceholderText, Color::texto2);
    p.setColor(QPalette::Light, Color::conOpacidad(blanco, 0.25));
    p.setColor(QPalette::Midlight, Color::conOpacidad(blanco, 0.15));
    p.setColor(QPalette::Mid, Color::panel2);
    p.setColor(QPalette::Dark, Color::fondo);
    p.setColor(QPalette::Shadow, Color::negro);
    for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rol, Color::gris);
    return p;
}

void TarvelaDJ::prepararAspecto(QApplication& app) {
    app.setStyle(new EstiloPrograma);
    app.setPalette(paletaOscura());
    if (const auto& logo = Marca::logo()) app.setWindowIcon(QIcon(QPixmap::fromImage(*logo)));
}

int TarvelaDJ::iniciar() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        prepararAspecto(*app);
    TarvelaDJ aplicacion;
    const int estado = aplicacion.ejecutar();
    // The shutdown has run: the recording is closed, the library saved, the sound stopped,
    // and every setting was written as it changed; the caches are written to a temporary
    // file and renamed. Taking the engine apart (its threads, its hundred thousand tracks)
    // would only keep the user waiting, seconds with a large library: the process ends here.
    std::fflush(nullptr);
    std::_Exit(estado);
}

} // namespace tarvela
