#pragma once

// Main thread: made and read where the key events arrive.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

struct xkb_keymap;

namespace tarvela {

// A keyboard layout (libxkbcommon): what each physical key writes, by X key code (the
// kernel's code + 8, which is also what Wayland sends) and layout group.
class DistribucionTeclado {
public:
    // The layout the X server uses now; where there is no X server, the default one of
    // libxkbcommon (the XKB_DEFAULT_* variables, else a US keyboard). None when neither
    // can be built.
    static std::shared_ptr<const DistribucionTeclado> delSistema();
    // A layout from a complete keymap in XKB's text form; none when it does not compile.
    static std::shared_ptr<const DistribucionTeclado> deTexto(const QByteArray& keymap);

    // The text the key writes with no modifier held (its first level) in that group: one
    // character; empty for a key without one (a modifier, a function key, a dead key) or a
    // code the layout does not know. A group past the key's own wraps around.
    QString texto(uint32_t codigo, uint32_t grupo = 0) const;

    // The layout group an X key event was typed in: bits 13 and 14 of the core event's
    // state (Qt's nativeModifiers() on X11).
    static uint32_t grupoX(uint32_t estado) { return (estado >> 13) & 3; }

    // Whether this layout was read from the X server (and so may change under it).
    bool delServidorX() const { return delServidorX_; }

    struct Liberar {
        void operator()(xkb_keymap* k) const;
    };
    using Keymap = std::unique_ptr<xkb_keymap, Liberar>;

    DistribucionTeclado(Keymap keymap, bool delServidorX)
        : keymap_(std::move(keymap)), delServidorX_(delServidorX) {}

private:
    Keymap keymap_;
    bool delServidorX_;
};

} // namespace tarvela
