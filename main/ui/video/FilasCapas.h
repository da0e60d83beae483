#pragma once

// Main thread.

#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tarvela {

// The scrolling list of a layer editor: one row per layer, in the list's order. The rows
// are made again only when the layers' identities change (one added or removed), never for
// an edit inside a row, so a row being typed in keeps its focus and cursor.
class FilasCapas : public QScrollArea {
    Q_OBJECT

public:
    using NuevaFila = std::function<QWidget*(QUuid)>;

    FilasCapas(int separacion, NuevaFila nueva, QWidget* padre = nullptr);

    // Makes the rows of these layers, unless they are the ones shown.
    void mostrar(const std::vector<QUuid>& ids);

    QSize sizeHint() const override;

    int cuantas() const { return int(filas_.size()); }
    QWidget& fila(int k) const { return *filas_[size_t(k)]; }

private:
    NuevaFila nueva_;
    QVBoxLayout* lista_;
    std::vector<QWidget*> filas_;
    std::vector<QUuid> ids_;
    bool hecha_ = false;
};

} // namespace tarvela
