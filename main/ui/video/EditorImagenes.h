#pragma once

// Main thread.

#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace tarvela {

class FilasCapas;
class VideoMotor;

// The "Imágenes" tab: "Agregar imagen" (several picture files at once, a layer each),
// "Agregar el logo de Tarvela" and one row per picture layer of the video engine (shown,
// file name, scale, opacity, anchor, destination, remove). Every edit assigns the whole list,
// which the engine stores at once.
class EditorImagenes : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 4;
    static constexpr int separacionFila = 6;
    static constexpr int anchoNombre = 160;
    static constexpr double escalaLogo = 0.18;
    // The file the logo is written to, in the engine's data folder.
    static constexpr const char* archivoLogo = "logo.png";

    // The brand's logo; none when the program has none.
    using ProveedorLogo = std::function<std::optional<QImage>()>;
    // The logo the video engine draws when it is given none.
    static std::optional<QImage> logoPorDefecto();

    explicit EditorImagenes(VideoMotor& video, ProveedorLogo logo = logoPorDefecto,
                            QWidget* padre = nullptr);

    // The header's actions, as their buttons run them.
    void agregarImagenes();
    void agregarLogo();

    QToolButton& botonImagen() const { return *imagen_; }
    QToolButton& botonLogo() const { return *logo_; }
    FilasCapas& filas() const { return *filas_; }

private:
    QWidget* nuevaFila(QUuid id);

    QPointer<VideoMotor> video_;
    ProveedorLogo proveedorLogo_;
    QToolButton* imagen_;
    QToolButton* logo_;
    FilasCapas* filas_;
};

} // namespace tarvela
