#pragma once

// Main thread.

#include "ui/library/FilaLateral.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tarvela {

class BarraLateral;

// The rows of the library sidebar, painted in one widget inside its scroll area: a column
// with 6 of margin above and below and 1 between lines. Only the rows inside the part being
// redrawn are painted, so a library of thousands of folders costs what the visible rows cost.
class ContenidoLateral : public QWidget {
    Q_OBJECT

public:
    explicit ContenidoLateral(BarraLateral& barra);

    const std::vector<FilaLateral>& filas() const { return filas_; }
    // New rows: those that differ are redrawn; the column is laid out again when lines come
    // or go.
    void ponerFilas(std::vector<FilaLateral> filas);
    // The selection moved: the rows of both are redrawn.
    void seleccionMovida(const SeleccionBiblioteca& antes, const SeleccionBiblioteca& ahora);

    // Geometry, in the widget's coordinates.
    //
    // The whole line of row i (the full width: every point of a row takes its clicks).
    QRectF rectFila(int i) const;
    // Where row i's selection highlight lies.
    QRectF resaltado(int i) const;
    // The fold button of a folder row with subfolders.
    QRectF botonPlegar(int i) const;
    // Button k of a section header.
    QRectF botonCabecera(int i, int k) const;
    // The row under the point.
    std::optional<int> filaEn(QPointF p) const;
    // The tooltip at the point (a header button's), empty for none.
    QString ayudaEn(QPointF p) const;
    // The row a drag of tracks hovers over.
    std::optional<int> soltandoEn() const { return soltando_; }
    // A row that takes dropped tracks: a playlist (added to it) or the Automix queue
    // (appended to it). Ids of no library track are left out; a drop with none says so.
    static bool recibePistas(const FilaLateral& f);

    void pintar(QPainter& p, const QRectF& zona) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // What a press hit: a row, its fold button, or a header button.
    struct Blanco {
        int fila;
        enum class Parte { fila, plegar, boton } parte;
        int boton = 0;
        bool operator==(const Blanco&) const = default;
    };
    std::optional<Blanco> blancoEn(QPointF p) const;
    void actuar(const Blanco& b);
    qreal altoDe(const FilaLateral& f) const;
    void maquetar();
    void seguirArrastre(QDragMoveEvent* e);
    void ponerSoltando(std::optional<int> fila);
    void pintarFila(QPainter& p, int i) const;

    BarraLateral& barra_;
    std::vector<FilaLateral> filas_;
    std::vector<qreal> y_;    // top of each row
    std::vector<qreal> alto_; // height of each row
    qreal anchoMaquetado_ = -1;
    std::optional<Blanco> presionado_;
    std::optional<int> soltando_;
};

} // namespace tarvela
