/*
 * Finds the character a key gives at its base level, with no modifiers, by asking an xkbcommon
 * keymap. The two factories compile that keymap, from the X server or default names in one and
 * from text in the other, and return null when no context or keymap can be made. The finished
 * object owns its keymap, which texto() only reads.
 */
#include "plataforma/DistribucionTeclado.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace tarvela {

namespace {

// A context that finds the system's layout files; the keymaps made in it keep it alive.
std::unique_ptr<xkb_context, void (*)(xkb_context*)> contexto() {
    return {xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref};
}

xkb_keymap* delServidor(xkb_context* c) {
    // Null when Qt does not run on X11, as under Wayland; delSistema() then turns to the default
    // names.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* conexion = x11 ? x11->connection() : nullptr;
    // The XKB extension has to be set up on the connection before the device calls below.
    if (!conexion || !xkb_x11_setup_xkb_extension(
                         conexion, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const int32_t teclado = xkb_x11_get_core_keyboard_device_id(conexion);
    if (teclado < 0) return nullptr;
    return xkb_x11_keymap_new_from_device(c, conexion, teclado, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

} // namespace

void DistribucionTeclado::Liberar::operator()(xkb_keymap* k) const {
    xkb_keymap_unref(k);
}

std::shared_ptr<const DistribucionTeclado> DistribucionTeclado::delSistema() {
    const auto c = contexto();
    if (!c) return nullptr;
    if (Keymap k{delServidor(c.get())})
        return std::make_shared<const DistribucionTeclado>(std::move(k), true);
    // Null names let xkbcommon take its defaults, which the XKB_DEFAULT_* environment variables
    // can change.
    if (Keymap k{xkb_keymap_new_from_names(c.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)})
        return std::make_shared<const DistribucionTeclado>(std::move(k), false);
    return nullptr;
}

std::shared_ptr<const DistribucionTeclado> DistribucionTeclado::deTexto(const QByteArray& keymap) {
    const auto c = contexto();
    if (!c) return nullptr;
    Keymap k{xkb_keymap_new_from_buffer(c.get(), keymap.constData(), size_t(keymap.size()),
                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)};
    if (!k) return nullptr;
    return std::make_shared<const DistribucionTeclado>(std::move(k), false);
}

QString DistribucionTeclado::texto(uint32_t codigo, uint32_t grupo) const {
    const xkb_layout_index_t grupos = xkb_keymap_num_layouts_for_key(keymap_.get(), codigo);
    if (grupos == 0) return {};
    const xkb_keysym_t* simbolos = nullptr;
    // The group wraps round, so group 3 on a key with 2 layouts reads layout 1.
    const int n =
        xkb_keymap_key_get_syms_by_level(keymap_.get(), codigo, grupo % grupos, 0, &simbolos);
    if (n < 1) return {};
    const char32_t c = xkb_keysym_to_utf32(simbolos[0]);
    // Keys without a character, such as the arrows, give zero and so an empty text.
    if (c == 0) return {};
    return QString::fromUcs4(&c, 1);
}

} // namespace tarvela
