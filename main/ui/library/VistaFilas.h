#pragma once

// Main thread.

#include <QListView>

#include <optional>

namespace tarvela {

class FilaPista;

// The scrolling rows of the track list: one uniform row per listed track, painted by the
// row delegate, built only for what is scrolled into view. It tells its owner what the mouse
// did to a row, after the row's buttons have had their chance: a click (when the mouse is
// released without having dragged), a double click, the start of a drag, a context menu.
class VistaFilas : public QListView {
    Q_OBJECT

public:
    VistaFilas(FilaPista& fila, QWidget* padre = nullptr);

    // The row at a point of the viewport; none below the last.
    std::optional<int> filaEn(QPoint punto) const;
    // Lays the rows out again (their height changed).
    void redisponer() { scheduleDelayedItemsLayout(); }

signals:
    void clic(int fila, Qt::KeyboardModifiers modificadores);
    void dobleClic(int fila);
    void arrastre(int fila);
    void menu(int fila, QPoint global);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Hands the event to the row's buttons; true when they took it.
    bool aLosBotones(QMouseEvent* e, int fila);

    struct Presion {
        QPoint punto;
        int fila;
    };
    FilaPista& fila_;
    std::optional<Presion> presion_;
    std::optional<int> filaBoton_; // the row whose button was pressed
};

} // namespace tarvela
