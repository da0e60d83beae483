#pragma once

// Main thread: blocks its caller until the user closes the chooser; events go on being
// handled inside it.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace tarvela {

// Where to let the user save one file.
struct PeticionDestino {
    QString nombre = {};          // the file name proposed
    QString tipo = {};            // the name of the kind of file ("CSV")
    QStringList extensiones = {}; // the only extensions offered; the first is added to a
                                  // name typed without one
    QString mensaje = {};         // shown at the top of the chooser
};

// The one place where the user picks where a new file goes: a modal chooser that asks before
// replacing a file. The chosen location, or none when the user cancels.
//   elegirDestino({.nombre = "Sesión.csv", .tipo = "CSV", .extensiones = {"csv"}})
std::optional<QUrl> elegirDestino(const PeticionDestino& peticion);

// What elegirDestino runs; tests put their own in its place. An empty one brings back the
// real chooser.
using SelectorDestino = std::function<std::optional<QUrl>(const PeticionDestino&)>;
void ponerSelectorDestino(SelectorDestino selector);

// The real chooser, set up for a request but not yet shown; accepting it yields
// destino(dialogo).
std::unique_ptr<QFileDialog> dialogoDestino(const PeticionDestino& peticion,
                                            QWidget* padre = nullptr);
std::optional<QUrl> destino(const QFileDialog& dialogo);

} // namespace tarvela
