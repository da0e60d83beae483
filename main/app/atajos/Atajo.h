#pragma once

// Any thread: a plain value. de() reads a key event on the main thread.

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

class QJsonValue;
class QKeyEvent;

namespace tarvela {

class DistribucionTeclado;

// One key combination. The modifier flags keep the names of the stored form: `cmd` is
// Ctrl, `opt` is Alt, `ctrl` is Super; all four must match exactly (Shift+Q is not Q).
// An empty `tecla` is a combination that matches no key (an action the user left without
// one).
struct Atajo {
    // A lower-case character as the key writes it with no modifier, or one of "+", "−",
    // "⏎", "⌫", "←", "→", "↓", "↑" for the keys taken by their place.
    QString tecla;
    bool cmd = false;
    bool opt = false;
    bool ctrl = false;
    bool shift = false;

    bool operator==(const Atajo&) const = default;

    bool vacio() const { return tecla.isEmpty(); }

    // As shown to the user: "Ctrl+", "Alt+", "Shift+", "Super+" for the held modifiers in
    // that order, then the key upper-cased ("Alt+Super+5", "Shift+Q", "Ctrl+←").
    QString texto() const;

    // The stored form: {"tecla": …, "cmd": …, "opt": …, "ctrl": …, "shift": …}.
    QJsonObject json() const;
    // Reads the stored form; none unless all five members are there with their types.
    static std::optional<Atajo> deJson(const QJsonValue& v);

    // The combination a key event stands for, in the given layout (none: only the keys
    // taken by their place are known); none for a key that writes nothing (a modifier
    // alone, a function key) or an event without an X key code.
    // The "=" and "-" keys, the keypad's "+" and "-", Return, Enter, Backspace and the
    // arrows are taken by their place on the keyboard; any other key by what it writes
    // with no modifier in the current layout group, so Shift stays a flag ("Shift+1", not
    // "!"). Caps Lock, Num Lock and the keypad flag are ignored.
    static std::optional<Atajo> de(const QKeyEvent& e, const DistribucionTeclado* teclado);

    // X key codes the handler needs by name.
    static constexpr uint32_t codigoEscape = 9;
};

inline size_t qHash(const Atajo& a, size_t semilla = 0) {
    return qHashMulti(semilla, a.tecla, a.cmd, a.opt, a.ctrl, a.shift);
}

} // namespace tarvela
