/*
 * Covers the three forms of a shortcut: the text shown to the user, the stored JSON and the value
 * made from a key event. An Atajo holds a key and four flags, in the order cmd, opt, ctrl, shift,
 * which here stand for Ctrl, Alt, Super and Shift. Key events are resolved by the key's place or,
 * failing that, by what the keyboard layout writes on it; the last test checks the layout lookup
 * on its own.
 */
#include "app/atajos/Atajo.h"

#include "app/atajos/soporteAtajos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The text has its own order, Ctrl, Alt, Shift, Super, different from that of the fields. Letters
// are stored in lower case and shown in upper case, ñ included, and an empty shortcut gives an
// empty text.
TEST(Atajo, TextoConNombresDeLinux) {
    const struct {
        Atajo atajo;
        const char* texto;
    } casos[] = {
        {{"5", false, true, true, false}, "Alt+Super+5"},
        {{"q", false, false, false, true}, "Shift+Q"},
        {{"←", true}, "Ctrl+←"},
        {{"d", true, false, false, true}, "Ctrl+Shift+D"},
        {{"k", true, true, true, true}, "Ctrl+Alt+Shift+Super+K"},
        {{"ñ"}, "Ñ"},
        {{"−", false, true}, "Alt+−"},
        {{"⏎", true}, "Ctrl+⏎"},
        {{}, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.atajo.texto(), QString::fromUtf8(c.texto));
}

// Reading is strict about the five known members: each must be present and of its exact type, so 0
// does not pass for false. An empty key is still valid and reads as an empty shortcut, which is
// different from a failed read.
TEST(Atajo, FormaGuardadaEstricta) {
    const Atajo a{"k", true, false, true, false};
    EXPECT_EQ(Atajo::deJson(a.json()), a);
    EXPECT_EQ(a.json(), QJsonDocument::fromJson(R"({"tecla":"k","cmd":true,"opt":false,
        "ctrl":true,"shift":false})")
                            .object());
    // Members the reader does not know are left alone.
    EXPECT_EQ(Atajo::deJson(QJsonDocument::fromJson(R"({"tecla":"","cmd":false,"opt":false,
        "ctrl":false,"shift":false,"otro":1})")
                                .object()),
              Atajo{});

    const char* malos[] = {
        R"({"cmd":false,"opt":false,"ctrl":false,"shift":false})",
        R"({"tecla":"k","opt":false,"ctrl":false,"shift":false})",
        R"({"tecla":"k","cmd":false,"opt":false,"ctrl":false})",
        R"({"tecla":1,"cmd":false,"opt":false,"ctrl":false,"shift":false})",
        R"({"tecla":"k","cmd":0,"opt":false,"ctrl":false,"shift":false})",
        R"({"tecla":"k","cmd":false,"opt":"no","ctrl":false,"shift":false})",
        R"(["k",false,false,false,false])",
    };
    for (const char* m : malos) {
        const QJsonDocument d = QJsonDocument::fromJson(m);
        // The last case is an array at the top level; it is wrapped as such so that the reader
        // itself has to refuse it.
        EXPECT_FALSE(Atajo::deJson(d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array())))
            << m;
    }
}

// Each row gives an X key code, Qt modifiers and a Qt key, with the shortcut expected under a US
// and a Spanish layout. Control sets cmd and Meta sets ctrl, so Ctrl+Shift+Super+Up becomes "↑"
// with true, false, true, true. The keypad modifier leaves no trace in the result.
TEST(Atajo, DeUnaTeclaEnDosDistribuciones) {
    const auto us = distribucion("us");
    const auto es = distribucion("es");
    ASSERT_TRUE(us && es);
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                ctrl = Qt::ControlModifier, super = Qt::MetaModifier,
                                kp = Qt::KeypadModifier;
    const struct {
        uint32_t codigo;
        Qt::KeyboardModifiers mods;
        int qt;
        std::optional<Atajo> us, es; // es unset: as us
        // This flag decides whether the Spanish result is compared with us or es. An empty es
        // could not decide it alone, since an empty optional also means that no shortcut is
        // expected.
        bool igual = true;
    } casos[] = {
        // Taken by their place, whatever the layout writes there.
        {codigo::igual, {}, 0, Atajo{"+"}, {}},
        {codigo::igual, shift, 0, Atajo{"+", false, false, false, true}, {}},
        {codigo::menos, {}, 0, Atajo{"−"}, {}},
        {codigo::kpMas, kp, Qt::Key_Plus, Atajo{"+"}, {}},
        {codigo::kpMenos, kp, Qt::Key_Minus, Atajo{"−"}, {}},
        {codigo::intro, {}, Qt::Key_Return, Atajo{"⏎"}, {}},
        {codigo::kpIntro, kp, Qt::Key_Enter, Atajo{"⏎"}, {}},
        {codigo::borrar, {}, Qt::Key_Backspace, Atajo{"⌫"}, {}},
        {codigo::izquierda, ctrl, Qt::Key_Left, Atajo{"←", true}, {}},
        {codigo::derecha, {}, Qt::Key_Right, Atajo{"→"}, {}},
        {codigo::arriba, ctrl | shift | super, Qt::Key_Up, Atajo{"↑", true, false, true, true}, {}},
        {codigo::abajo, {}, Qt::Key_Down, Atajo{"↓"}, {}},
        // A keypad that sends other codes is still known by its keys.
        {0, kp, Qt::Key_Plus, Atajo{"+"}, {}},
        // Shift stays a flag: Alt+Shift+1 is "1", not "!".
        {codigo::de('1'), alt | shift, Qt::Key_Exclam, Atajo{"1", false, true, false, true}, {}},
        {codigo::de('5'), alt | super, Qt::Key_5, Atajo{"5", false, true, true, false}, {}},
        {codigo::de('q'), shift, Qt::Key_Q, Atajo{"q", false, false, false, true}, {}},
        {codigo::de('z'), {}, Qt::Key_Z, Atajo{"z"}, {}},
        // What the layout writes on that key.
        {codigo::ene, {}, 0, Atajo{";"}, Atajo{"ñ"}, false},
        {codigo::de('0'), shift, Qt::Key_Equal, Atajo{"0", false, false, false, true}, {}},
        // Keys that write nothing, and an event without an X key code.
        {codigo::f1, {}, Qt::Key_F1, std::nullopt, {}},
        {codigo::shift, shift, Qt::Key_Shift, std::nullopt, {}},
        {0, {}, Qt::Key_1, std::nullopt, {}},
    };
    for (const auto& c : casos) {
        const QKeyEvent e = tecla(QEvent::KeyPress, c.codigo, c.mods, false, c.qt);
        EXPECT_EQ(Atajo::de(e, us.get()), c.us) << "us, code " << c.codigo;
        EXPECT_EQ(Atajo::de(e, es.get()), c.igual ? c.us : c.es) << "es, code " << c.codigo;
    }
    // Without a layout only the keys taken by their place are known.
    EXPECT_EQ(Atajo::de(tecla(QEvent::KeyPress, codigo::izquierda), nullptr), Atajo{"←"});
    // A letter's key is known only through the layout, so without one there is no shortcut, even
    // for "q".
    EXPECT_EQ(Atajo::de(tecla(QEvent::KeyPress, codigo::de('q')), nullptr), std::nullopt);
}

TEST(Atajo, GrupoDeLaDistribucionEnX11) {
    // Bits 13 and 14 of the X state carry the layout group.
    EXPECT_EQ(DistribucionTeclado::grupoX(0), 0u);
    // The low bit is X's Shift mask and must not leak into the group: 0x2001 still gives 1.
    EXPECT_EQ(DistribucionTeclado::grupoX(1u << 13 | 1u), 1u);
    EXPECT_EQ(DistribucionTeclado::grupoX(3u << 13), 3u);
    // Two groups in one keymap: US as group 0 and Russian as group 1, written ":2" because XKB
    // counts from one. The includes name standard XKB components, which must be installed for this
    // to compile.
    const auto dos =
        DistribucionTeclado::deTexto("xkb_keymap {\n"
                                     "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                     "  xkb_types { include \"complete\" };\n"
                                     "  xkb_compat { include \"complete\" };\n"
                                     "  xkb_symbols { include \"pc+us+ru:2+inet(evdev)\" };\n};\n");
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->texto(codigo::de('q'), 0), "q");
    EXPECT_EQ(dos->texto(codigo::de('q'), 1), "й");
    // With two groups, index 2 comes round to 0, hence the Latin letter again.
    EXPECT_EQ(dos->texto(codigo::de('q'), 2), "q"); // past the last group: wraps
    EXPECT_EQ(dos->texto(codigo::f1), "");
    // A code outside the keymap gives an empty text, just like a key that writes nothing.
    EXPECT_EQ(dos->texto(5000), "");
    // Text that does not parse gives a null result, so callers have to test it before use.
    EXPECT_FALSE(DistribucionTeclado::deTexto("no es un keymap"));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
