#pragma once

// Main thread.

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QToolButton>

#include <vector>

class QMenu;
class QScreen;

namespace tarvela {

// A screen as the output menu offers it.
struct DatosPantalla {
    QString fabricante, modelo;
    QString conector;  // the connector's name (QScreen::name())
    bool esta = false; // it holds the window that has the focus
    QPointer<QScreen> pantalla;
};

// The screens attached now, in the platform's order; " (esta)" goes to the screen of the
// focused window (the primary screen while no window has the focus).
std::vector<DatosPantalla> pantallasAhora();

// "Pantalla n: <nombre>[ (esta)] — pantalla completa", n counted from 1; the name is the
// manufacturer and the model, or the connector's name when both are empty.
QString textoPantalla(int indice, const DatosPantalla& d);

// The header's projector menu: a button 140 wide whose label, after the "tv" symbol, says
// whether the output is open ("Salida de video" / "Video: activo"). Its menu, built again each time
// it opens from the screens attached then, opens the output full size on a screen or in a window
// and, while an output is open, closes it.
class BotonSalidaVideo : public QToolButton {
    Q_OBJECT

public:
    static constexpr int ancho = 140;
    static constexpr qreal letra = 11;
    static constexpr qreal margen = 8;
    static constexpr qreal ladoSimbolo = 13;

    explicit BotonSalidaVideo(QWidget* padre = nullptr);
    ~BotonSalidaVideo() override;

    // What the label reads now.
    static QString rotulo();
    // Fills the menu for these screens (what opening it does with pantallasAhora()).
    void llenarMenu(const std::vector<DatosPantalla>& pantallas);
    QMenu& menuSalida() const { return *menu_; }

    QSize sizeHint() const override;
    // Where the symbol is drawn, left of the label.
    QRectF cajaSimbolo() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMenu* menu_; // a child, owned by Qt
};

} // namespace tarvela
