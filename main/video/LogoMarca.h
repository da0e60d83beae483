#pragma once

// Main thread (it may draw text, which needs the GUI application); the image it returns is
// a value for any thread.

#include <QImage>

namespace tarvela {

// The application's logo: "Tarvela DJ" beside a record on a dark rounded panel, drawn once
// per program run at a fixed size, with a transparent background outside the panel.
struct LogoMarca {
    static constexpr int ancho = 1024;
    static constexpr int alto = 384;

    // Premultiplied ARGB32, ancho × alto. Without a GUI application the name is left out.
    static QImage imagen();
};

} // namespace tarvela
