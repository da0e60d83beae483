#pragma once

// Main thread: the process's start, before the application object exists.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace tarvela {

// What the command line asks for when none of the modes acts: the window, the usage, the
// version, or an option the program does not know (named in `opcion`). Qt's own options
// (-platform, -style, -reverse…), the switches of the modes that were passed over for too few
// arguments, and words that are not options leave the window; the first option that is none
// of those decides.
struct PeticionLinea {
    enum class Tipo { ventana, ayuda, version, desconocida };
    Tipo tipo = Tipo::ventana;
    QString opcion{};
};
// From the whole argument list, the program's path first.
PeticionLinea peticionLinea(const QStringList& argumentos);

// The usage: how to start the window and every mode, one line each.
QString textoUso();
// "Tarvela DJ" and the version.
QString textoVersion();

// Answers the usage and the version on `salida` (status 0), an unknown option on `errores`
// with the usage after it (status 2), without any window; none when the window is asked for.
std::optional<int> responderLinea(const QStringList& argumentos, std::FILE* salida = stdout,
                                  std::FILE* errores = stderr);

} // namespace tarvela
