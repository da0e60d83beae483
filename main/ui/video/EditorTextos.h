#pragma once

// Main thread.

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <vector>

class QToolButton;

namespace tarvela {

class FilasCapas;
class VideoMotor;

// The "Textos" tab: "Agregar texto" and one row per text layer of the video engine (shown,
// text, font, colour, size, opacity, anchor, destination, remove). Every edit assigns the
// whole list, which the engine stores at once. The rows are made again only when a layer is
// added or removed, so typing in a row keeps its focus and cursor.
class EditorTextos : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 4;
    static constexpr int separacionFila = 6;

    // The eight font names offered, in their order.
    static const std::vector<QString>& fuentesPorDefecto();

    explicit EditorTextos(VideoMotor& video, std::vector<QString> fuentes = fuentesPorDefecto(),
                          QWidget* padre = nullptr);

    QToolButton& botonAgregar() const { return *agregar_; }
    // The rows shown now, one per layer in the list's order.
    FilasCapas& filas() const { return *filas_; }

private:
    QWidget* nuevaFila(QUuid id);

    QPointer<VideoMotor> video_;
    const std::vector<QString> fuentes_;
    QToolButton* agregar_;
    FilasCapas* filas_;
};

} // namespace tarvela
