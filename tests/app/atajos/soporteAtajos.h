#pragma once

// Keys as X11 delivers them, for the tests of the shortcuts: keyboard layouts built here
// from the system's XKB data, the X key codes of a standard PC keyboard, and a widget that
// records the key events that reach it.

#include "app/atajos/Atajo.h"
#include "plataforma/DistribucionTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tarvela {

// Failures show a combination as the user reads it.
inline void PrintTo(const Atajo& a, std::ostream* os) {
    *os << '"' << (a.vacio() ? QStringLiteral("(vacío)") : a.texto()).toStdString() << '"';
}

} // namespace tarvela

namespace tarvela::pruebas {

// A PC keyboard with the given XKB layout ("us", "es").
inline std::shared_ptr<const DistribucionTeclado> distribucion(const char* nombre) {
    const QByteArray keymap = QByteArray("xkb_keymap {\n"
                                         "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                         "  xkb_types { include \"complete\" };\n"
                                         "  xkb_compat { include \"complete\" };\n"
                                         "  xkb_symbols { include \"pc+") +
                              nombre + "+inet(evdev)\" };\n};\n";
    return DistribucionTeclado::deTexto(keymap);
}

// X key codes (the kernel's + 8) of a PC keyboard.
namespace codigo {
constexpr uint32_t escape = 9, menos = 20, igual = 21, borrar = 22, intro = 36, shift = 50, f1 = 67,
                   kpMenos = 82, kpMas = 86, kpIntro = 104, arriba = 111, izquierda = 113,
                   derecha = 114, abajo = 116, ene = 47;

// The key of a letter or digit of the main block.
constexpr uint32_t de(char c) {
    constexpr std::string_view filas[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr uint32_t primeros[] = {10, 24, 38, 52};
    for (int f = 0; f < 4; ++f)
        if (const auto i = filas[f].find(c); i != std::string_view::npos)
            return primeros[f] + uint32_t(i);
    return 0;
}
} // namespace codigo

// A key event as the X11 platform makes it: the X key code, Qt's modifiers, the key
// repeat flag. Qt's own key code matters only to Esc and the keypad.
inline QKeyEvent tecla(QEvent::Type tipo, uint32_t codigoX, Qt::KeyboardModifiers mods = {},
                       bool repeticion = false, int qt = Qt::Key_unknown) {
    return QKeyEvent(tipo, qt, mods, codigoX, 0, 0, QString(), repeticion);
}

// Records the presses and releases that reach it; the keys are sent to it through the
// application, so that the application's event filters see them first.
class Receptor : public QWidget {
public:
    std::vector<QEvent::Type> recibidos;

    bool enviar(QKeyEvent e) {
        QApplication::sendEvent(this, &e);
        return e.isAccepted();
    }
    void presionar(uint32_t c, Qt::KeyboardModifiers mods = {}, int qt = Qt::Key_unknown) {
        enviar(tecla(QEvent::KeyPress, c, mods, false, qt));
    }
    void soltar(uint32_t c, Qt::KeyboardModifiers mods = {}) {
        enviar(tecla(QEvent::KeyRelease, c, mods));
    }
    // A press and its release.
    void pulsar(uint32_t c, Qt::KeyboardModifiers mods = {}, int qt = Qt::Key_unknown) {
        presionar(c, mods, qt);
        soltar(c, mods);
    }
    // What X11 sends while a key stays down: a release and a press, both marked as repeats.
    void repetir(uint32_t c, Qt::KeyboardModifiers mods = {}, int veces = 3) {
        for (int i = 0; i < veces; ++i) {
            enviar(tecla(QEvent::KeyRelease, c, mods, true));
            enviar(tecla(QEvent::KeyPress, c, mods, true));
        }
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            recibidos.push_back(e->type());
        return QWidget::event(e);
    }
};

} // namespace tarvela::pruebas
