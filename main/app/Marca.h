#pragma once

// Any thread: the first use of version() or logo() makes the value once, safely; the logo is
// drawn with the GUI application's fonts when one exists.

#include <QImage>
#include <QString>

#include <optional>

namespace tarvela {

// What identifies the program on screen: the copyright line, the version and the logo.
class Marca {
public:
    Marca() = delete;

    static constexpr const char* firma = "© 2025 Tarvela DJ · Equipo Tarvela";
    // Shown when the build carries no version.
    static constexpr const char* versionPorDefecto = "2.1";

    // The build's version ("0.1.0"), else versionPorDefecto.
    static const QString& version();
    // The program's logo; none when it cannot be made.
    static const std::optional<QImage>& logo();

    // The version shown for a build version text: itself, or versionPorDefecto when it is
    // missing or empty.
    static QString versionDe(const char* compilada);
};

} // namespace tarvela
