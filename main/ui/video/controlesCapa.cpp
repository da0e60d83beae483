/*
 * Makes the small widgets that the layer rows and editor headers are assembled from, giving them a
 * common font and palette. Pickers and checkboxes take a binding: they show what it reads, write
 * the user's choice through it and follow its changes. Buttons just run the action handed to them.
 */
#include "ui/video/controlesCapa.h"

#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/iconoDibujado.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"
#include "ui/video/nombreAlineacion.h"

#include <QCheckBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace tarvela {

namespace {
// The small control size of the layer rows.
constexpr qreal letraControlCapa = 11;
constexpr qreal letraLeyendaCapa = 10;
constexpr int ladoIconoCapa = 14;

// A symbol of the kit's table as a button's icon, sharp at pixel ratios 1 and 2.
QIcon iconoFigura(const QString& nombre, const QColor& color) {
    return iconoDibujado(ladoIconoCapa, [&](QPainter& p, const QRectF& r) {
        FiguraSimbolo::dibujar(p, nombre, r, color);
    });
}
} // namespace

QLabel* leyendaCapa(const QString& texto, QColor color) {
    return rotulo(texto, letraLeyendaCapa, color);
}

// A width of 0 or less leaves the widget to its layout; a positive one fixes it.
void controlPequeno(QWidget* w, int ancho) {
    w->setFont(dibujo::fuente(letraControlCapa));
    w->setPalette(paletaPaneles());
    if (ancho > 0) w->setFixedWidth(ancho);
}

// The items carry raw integers because the binding is an int, unlike the destination picker, whose
// items hold the enum value itself.
QComboBox* selectorAlineacion(Enlace<int> alineacion) {
    std::vector<std::pair<QString, int>> items;
    for (AlineacionCapa a : todasLasAlineaciones)
        items.emplace_back(nombreAlineacion(a), valorCrudo(a));
    return selector(std::move(items), std::move(alineacion), 110);
}

QComboBox* selectorDestino(Enlace<DestinoCapa> destino) {
    std::vector<std::pair<QString, DestinoCapa>> items;
    for (DestinoCapa d : todosLosDestinos)
        items.emplace_back(nombre(d), d);
    return selector(std::move(items), std::move(destino), 90);
}

QCheckBox* casilla(Enlace<bool> valor, const QString& texto) {
    auto* c = new QCheckBox(texto);
    controlPequeno(c);
    // Runs at creation and on each change the binding reports. Without the blocker, setChecked
    // would emit toggled and write the value just read back into the binding; for a layer field
    // that means assigning the whole list again.
    auto mostrar = [c, valor] {
        if (c->isChecked() == valor.leer()) return;
        const QSignalBlocker b(c);
        c->setChecked(valor.leer());
    };
    mostrar();
    // The checkbox is also the connection's context, so the link ends with it.
    QObject::connect(c, &QCheckBox::toggled, c, [valor](bool v) { valor.escribir(v); });
    valor.seguir(c, mostrar);
    return c;
}

QToolButton* botonQuitar(std::function<void()> accion) {
    auto* b = new QToolButton;
    controlPequeno(b);
    b->setAutoRaise(true);
    b->setIcon(iconoFigura(QStringLiteral("minus.circle"), Color::texto2));
    b->setToolTip(QStringLiteral("Quitar"));
    QObject::connect(b, &QToolButton::clicked, b, std::move(accion));
    return b;
}

QToolButton* botonEncabezado(const QString& texto, bool mas, std::function<void()> accion) {
    auto* b = new QToolButton;
    controlPequeno(b);
    b->setText(texto);
    if (mas) b->setIcon(iconoFigura(QStringLiteral("plus"), Color::blanco));
    // Without the symbol the style is text only, so no room is kept for an icon.
    b->setToolButtonStyle(mas ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    QObject::connect(b, &QToolButton::clicked, b, std::move(accion));
    return b;
}

} // namespace tarvela
