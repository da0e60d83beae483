#pragma once

// Main thread.

#include <QDialog>

namespace tarvela {

// The About panel: the logo (when there is one), the name, "Versión " and the version, the
// copyright line and what the program is for.
class AcercaDe : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* descripcion = "Mezcla de música y video con tus archivos locales.";

    explicit AcercaDe(QWidget* padre = nullptr);

    // Shows the one About panel of `padre` in front, making it the first time.
    static AcercaDe& mostrar(QWidget* padre);
};

} // namespace tarvela
