// The key handler: an event filter on the application that turns keys into actions.

#include "app/atajos/Atajos.h"

#include "decks/Motor.h"
#include "plataforma/DistribucionTeclado.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace tarvela {

namespace {

bool esEscape(const QKeyEvent& e) {
    return e.nativeScanCode() == Atajo::codigoEscape || e.key() == Qt::Key_Escape;
}

// The keys belong where the user is typing text, or to an open menu (a menu bar's, a
// context menu, a combo box's list), which moves with the arrows.
bool tecladoOcupado() {
    if (QApplication::activePopupWidget()) return true;
    const QWidget* f = QApplication::focusWidget();
    if (!f) return false;
    if (qobject_cast<const QLineEdit*>(f) || qobject_cast<const QTextEdit*>(f) ||
        qobject_cast<const QPlainTextEdit*>(f) || qobject_cast<const QAbstractSpinBox*>(f))
        return true;
    const auto* c = qobject_cast<const QComboBox*>(f);
    return c && c->isEditable();
}

} // namespace

void Atajos::instalar(Motor& motor) {
    if (instalado_) return;
    instalado_ = true;
    motor_ = &motor;
    if (tecladoDelSistema_) teclado_ = DistribucionTeclado::delSistema();
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Atajos::alCambiarEstado);
}

// Every event of the program passes here: anything but a key leaves at once.
bool Atajos::eventFilter(QObject*, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        return alPresionar(static_cast<QKeyEvent&>(*evento));
    case QEvent::KeyRelease:
        return alSoltar(static_cast<const QKeyEvent&>(*evento));
    case QEvent::ShortcutOverride:
        return alAnticipar(static_cast<QKeyEvent&>(*evento));
    default:
        return false;
    }
}

// A key event travels from the window to the focused widget and up through its parents,
// passing here at each step; every step that lets it go on changes nothing, so the answer
// stays the same all the way.

bool Atajos::capturar(const QKeyEvent& e, const std::optional<Atajo>& atajo) {
    if (!grabandoPara_) return false;
    if (esEscape(e)) {
        ponerGrabandoPara(std::nullopt);
        return true;
    }
    if (!atajo) return false;
    const QString id = *std::exchange(grabandoPara_, std::nullopt);
    asignar(id, *atajo);
    return true;
}

const AccionAtajo* Atajos::accionPara(const QKeyEvent& e, const Atajo& atajo) const {
    if (!activos_ || tecladoOcupado()) return nullptr;
    if (e.isAutoRepeat()) {
        const auto it = mantenidas_.constFind(e.nativeScanCode());
        if (it != mantenidas_.cend()) return &acciones_[size_t(*it)];
    }
    return accionDe(atajo);
}

bool Atajos::alPresionar(QKeyEvent& e) {
    if (!motor_) return false;
    const std::optional<Atajo> atajo = Atajo::de(e, teclado_.get());
    if (capturar(e, atajo)) return true;
    if (!atajo) return false;
    const AccionAtajo* accion = accionPara(e, *atajo);
    if (!accion) return false;
    // A repeat of a held key runs nothing, and no view sees it.
    if (e.isAutoRepeat()) return true;
    if (accion->mantener) {
        // A key still held whose release never arrived lets its action go first.
        const uint32_t codigo = e.nativeScanCode();
        if (const auto it = mantenidas_.constFind(codigo); it != mantenidas_.cend()) {
            const int anterior = *it;
            mantenidas_.erase(it);
            acciones_[size_t(anterior)].ejecutar(*motor_, false);
            if (!motor_) return true;
        }
        mantenidas_.insert(codigo, int(accion - acciones_.data()));
    }
    accion->ejecutar(*motor_, true);
    return true;
}

bool Atajos::alSoltar(const QKeyEvent& e) {
    // X11 sends a held key's repeats as pairs of a release and a press, both marked as
    // repeats: such a release is not the key coming up, and goes where its press goes.
    if (e.isAutoRepeat()) {
        if (!motor_) return false;
        const std::optional<Atajo> atajo = Atajo::de(e, teclado_.get());
        return atajo && accionPara(e, *atajo);
    }
    const auto it = mantenidas_.find(e.nativeScanCode());
    if (it == mantenidas_.end()) return false;
    const int i = *it;
    mantenidas_.erase(it);
    if (!motor_) return false;
    acciones_[size_t(i)].ejecutar(*motor_, false);
    return true;
}

// Asked before a key goes down whether a view or a menu shortcut may have it: taken when it
// would run an action or a capture would take it.
bool Atajos::alAnticipar(QKeyEvent& e) {
    if (!motor_) return false;
    const std::optional<Atajo> atajo = Atajo::de(e, teclado_.get());
    const bool tomada =
        grabandoPara_ ? (esEscape(e) || atajo.has_value()) : (atajo && accionPara(e, *atajo));
    if (!tomada) return false;
    e.accept();
    return true;
}

void Atajos::soltarMantenidas() {
    const QHash<uint32_t, int> soltar = std::exchange(mantenidas_, {});
    for (const int i : soltar) {
        if (!motor_) return;
        acciones_[size_t(i)].ejecutar(*motor_, false);
    }
}

void Atajos::alCambiarEstado(Qt::ApplicationState estado) {
    if (estado != Qt::ApplicationActive) return soltarMantenidas();
    // The layout may have been changed in another program meanwhile.
    if (tecladoDelSistema_)
        if (auto t = DistribucionTeclado::delSistema()) teclado_ = std::move(t);
}

} // namespace tarvela
