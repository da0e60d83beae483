#pragma once

// Main thread.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvela {

// The shape of a flat button, in logical pixels.
struct EstiloBoton {
    QColor color = Color::blanco;  // the fill when lit; text and outline when unlit
    std::optional<int> ancho = {}; // fixed width; none = takes the width the row offers
    int alto = 26;                 // fixed height
    qreal letra = 10.5;            // font size of the label (bold)
    bool flexible = false;         // hold buttons only: at least 20 high, as high as offered
};

// The face the two flat buttons share: a bold label on a rounded card, lit (a solid fill
// of the button's colour and black text) or unlit (a faint fill, coloured text and
// outline). The label shrinks down to 0.6 of its size to fit, then is cut off.
class CaraBoton : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal radio = 5;
    static constexpr qreal escalaMinima = 0.6;

    const QString& texto() const { return texto_; }
    void ponerTexto(QString t);
    const QColor& color() const { return estilo_.color; }
    void ponerColor(const QColor& c);
    // The lit state the caller gives, read each time the button is drawn.
    void ponerActivo(Enlace<bool> activo);
    bool activo() const { return activo_.leer(); }
    // What the face shows now.
    virtual bool iluminado() const { return activo(); }

    // The label as drawn at the current width: its font and its (possibly cut) text.
    const QFont& fuenteVisible() const;
    const QString& textoVisible() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void pintar(QPainter& p) const;

protected:
    CaraBoton(QString texto, Enlace<bool> activo, EstiloBoton estilo, QWidget* padre);

    // The outline of an unlit button is always drawn; a lit one shows it only if true.
    virtual bool contornoEncendido() const { return false; }
    // Dims the face while a press is under way.
    virtual bool apretado() const { return false; }
    // Re-reads the lit state and redraws if what the face shows changed.
    void refrescar();

    void paintEvent(QPaintEvent*) override;

private:
    // Lays the label out again when the text or the width changed.
    void disponer() const;

    QString texto_;
    Enlace<bool> activo_;
    EstiloBoton estilo_;
    QMetaObject::Connection oyente_;
    mutable QFont fuenteVisible_;
    mutable QString textoVisible_;
    mutable int anchoDispuesto_ = -1;
    bool pintadoIluminado_ = false;
};

// The face of a flat button of that style drawn into `r`, lit or unlit, with its outline when
// `contorno` (an unlit face always has one): what a CaraBoton draws, for painters that have
// no widget per button (the rows of a list).
void pintarCara(QPainter& p, const QRectF& r, const QString& texto, const EstiloBoton& estilo,
                bool iluminado, bool contorno = false);

// The colour of a menu button's label (and of a symbol beside it).
inline const QColor colorRotuloMenu = Color::conOpacidad(Color::blanco, 0.85);

// The face of a button that opens a menu: the unlit card, the label in `fuente` from
// `izquierda` on (cut to fit) and the down chevron at the right end; dimmed while pressed.
void pintarCaraMenu(QPainter& p, const QRectF& r, const QString& texto, const QFont& fuente,
                    qreal izquierda, bool apretado);

} // namespace tarvela
