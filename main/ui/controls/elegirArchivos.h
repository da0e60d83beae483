#pragma once

// Main thread: blocks its caller until the user closes the chooser; events go on being
// handled inside it.

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace tarvela {

// Kinds of item the chooser can be limited to.
enum class TipoContenido { audio, video, imagen, carpeta };

// What to let the user choose.
struct PeticionArchivos {
    bool carpetas = false;                                // folders can be chosen
    bool archivos = true;                                 // files can be chosen
    bool multiples = true;                                // more than one item
    std::optional<std::vector<TipoContenido>> tipos = {}; // only files of these kinds
    QString mensaje = {};                                 // shown at the top of the chooser
};

// The one place where the user picks files or folders: a modal chooser. Returns what was
// chosen, in the chooser's order, or nothing when the user cancels.
//   elegirArchivos({.carpetas = true, .archivos = false, .mensaje = "Elige tu carpeta"})
std::vector<QUrl> elegirArchivos(const PeticionArchivos& peticion);

// What elegirArchivos runs; tests put their own in its place. An empty one brings back
// the real chooser.
using SelectorArchivos = std::function<std::vector<QUrl>(const PeticionArchivos&)>;
void ponerSelectorArchivos(SelectorArchivos selector);

// The real chooser, set up for a request but not yet shown, tamanoDialogoArchivos large
// (or nine tenths of its screen's free area where that is smaller); accepting it yields
// elegidos(dialogo).
inline constexpr QSize tamanoDialogoArchivos{900, 560};
std::unique_ptr<QFileDialog> dialogoArchivos(const PeticionArchivos& peticion,
                                             QWidget* padre = nullptr);
std::vector<QUrl> elegidos(const QFileDialog& dialogo);

} // namespace tarvela
