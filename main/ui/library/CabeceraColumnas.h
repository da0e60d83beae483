#pragma once

// Main thread.

#include "library/ColumnaOrden.h"

#include <QWidget>

#include <optional>

namespace tarvela {

class Biblioteca;

// The titles over the track list's columns, on the rows' grid: small bold captions, the sort
// column marked with a chevron (up ascending, down descending). A click on a title sorts by
// its column (ascending, descending, unsorted, and again); the icon cell and "CARGAR" are
// no buttons. Holds no state: the mark follows the library's sort, whoever changes it.
class CabeceraColumnas : public QWidget {
    Q_OBJECT

public:
    static constexpr double letra = 9;
    static constexpr double letraChevron = 7;
    static constexpr double margenAbajo = 3;

    explicit CabeceraColumnas(Biblioteca& biblioteca, QWidget* padre = nullptr);

    // Room at the right that the titles leave free (the rows' scroll bar, when it shows).
    void ponerReservaDerecha(int px);

    // The title of each column (empty for the icon) and the sort it asks for (none for the
    // icon and "CARGAR").
    static QString titulo(int columna);
    static std::optional<ColumnaOrden> ordenDe(int columna);
    // Where the title of a column stands (with its chevron when sorted); empty for none.
    QRectF zonaTitulo(int columna) const;
    // The column whose title is under the point; none elsewhere.
    std::optional<int> columnaEn(QPointF punto) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool marcada(int columna) const;

    Biblioteca& biblioteca_;
    int reserva_ = 0;
    ColumnaOrden ordenPintado_;
    bool ascendentePintado_ = true;
};

} // namespace tarvela
