#include "app/atajos/Atajo.h"

#include "plataforma/DistribucionTeclado.h"

#include <QJsonValue>
#include <QKeyEvent>

namespace tarvela {

namespace {

// The keys taken by their place, whatever the layout writes on them.
struct TeclaFija {
    uint32_t codigo; // X key code
    char16_t tecla;
};
constexpr TeclaFija teclasFijas[] = {
    {21, u'+'},      // "=" of the main keyboard
    {86, u'+'},      // keypad "+"
    {20, u'\u2212'}, // "-" of the main keyboard
    {82, u'\u2212'}, // keypad "-"
    {36, u'⏎'},      // Return
    {104, u'⏎'},     // keypad Enter
    {22, u'⌫'},      // Backspace
    {113, u'←'},     {114, u'→'}, {116, u'↓'}, {111, u'↑'},
};

// The keypad's keys by what they are, for keypads whose codes differ.
std::optional<char16_t> teclaDelTeclado(const QKeyEvent& e) {
    if (!(e.modifiers() & Qt::KeypadModifier)) return std::nullopt;
    switch (e.key()) {
    case Qt::Key_Plus:
        return u'+';
    case Qt::Key_Minus:
        return u'\u2212';
    case Qt::Key_Enter:
        return u'⏎';
    default:
        return std::nullopt;
    }
}

} // namespace

QString Atajo::texto() const {
    QString t;
    if (cmd) t += QStringLiteral("Ctrl+");
    if (opt) t += QStringLiteral("Alt+");
    if (shift) t += QStringLiteral("Shift+");
    if (ctrl) t += QStringLiteral("Super+");
    return t + tecla.toUpper();
}

QJsonObject Atajo::json() const {
    return {{"tecla", tecla}, {"cmd", cmd}, {"opt", opt}, {"ctrl", ctrl}, {"shift", shift}};
}

std::optional<Atajo> Atajo::deJson(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue tecla = o.value("tecla");
    if (!tecla.isString()) return std::nullopt;
    Atajo a{tecla.toString()};
    for (auto [nombre, campo] : {std::pair{"cmd", &a.cmd}, std::pair{"opt", &a.opt},
                                 std::pair{"ctrl", &a.ctrl}, std::pair{"shift", &a.shift}}) {
        const QJsonValue b = o.value(QLatin1String(nombre));
        if (!b.isBool()) return std::nullopt;
        *campo = b.toBool();
    }
    return a;
}

std::optional<Atajo> Atajo::de(const QKeyEvent& e, const DistribucionTeclado* teclado) {
    const Qt::KeyboardModifiers m = e.modifiers();
    Atajo a{{},
            m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier),
            m.testFlag(Qt::MetaModifier),
            m.testFlag(Qt::ShiftModifier)};
    const uint32_t codigo = e.nativeScanCode();
    for (const TeclaFija& f : teclasFijas)
        if (f.codigo == codigo) {
            a.tecla = QChar(f.tecla);
            return a;
        }
    if (const auto t = teclaDelTeclado(e)) {
        a.tecla = QChar(*t);
        return a;
    }
    if (codigo == 0 || !teclado) return std::nullopt;
    // Only an X event says its layout group; elsewhere the first group is the layout.
    const uint32_t grupo =
        teclado->delServidorX() ? DistribucionTeclado::grupoX(e.nativeModifiers()) : 0;
    a.tecla = teclado->texto(codigo, grupo).toLower();
    if (a.tecla.isEmpty()) return std::nullopt;
    return a;
}

} // namespace tarvela
