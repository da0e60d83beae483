/*
 * Makes the main window's panels, each a PanelPendiente card that paints its own name. The crear…
 * functions go through pendiente(), and those whose place in the window needs a set size fix it
 * afterwards. The engine argument is not used; a deck lends only its number to the text, and a
 * list of decks only its length.
 */
#include "app/panelesVentana.h"

#include "decks/Deck.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

namespace tarvela {

namespace {

// Indexed by the numeric value of EstiloPlato, so the order must stay that of the enumeration:
// compacto is 2 and gives "compacto". A new style needs its entry here too.
constexpr const char* nombresEstilo[] = {"vinilo", "ondas", "compacto", "grande"};

QWidget* pendiente(const QString& nombre, QWidget* padre) {
    return new PanelPendiente(nombre, padre);
}

} // namespace

PanelPendiente::PanelPendiente(QString nombre, QWidget* padre)
    : QWidget(padre), nombre_(std::move(nombre)) {
    // Reads the member, since the parameter was moved from in the initializer list.
    setObjectName(nombre_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PanelPendiente::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn one pixel inside the widget, so that the smoothed border is not cut at the edge.
    dibujo::tarjeta(p, QRectF(rect()).adjusted(1, 1, -1, -1), 6, Color::panel,
                    Color::conOpacidad(Color::blanco, 0.12));
    p.setFont(dibujo::fuente(10, QFont::DemiBold));
    p.setPen(Color::texto2);
    p.drawText(rect(), Qt::AlignCenter, nombre_);
}

QWidget* crearBotonAutomix(Motor&, QWidget* padre) {
    QWidget* w = pendiente(QStringLiteral("BotonAutomix"), padre);
    w->setFixedSize(110, 26);
    return w;
}

QWidget* crearBarraAutomix(Motor&, QWidget* padre) {
    // The bar shows content only while Automix runs; until it exists it takes no room.
    QWidget* w = pendiente(QStringLiteral("BarraAutomix"), padre);
    w->setFixedHeight(0);
    return w;
}

QWidget* crearVistaPlato(Motor&, Deck& deck, EstiloPlato estilo, QWidget* padre) {
    return pendiente(QStringLiteral("VistaPlato %1 · %2")
                         .arg(deck.numero(), nombresEstilo[static_cast<int>(estilo)]),
                     padre);
}

QWidget* crearVistaMezclador(Motor&, const std::vector<Deck*>& platos, QWidget* padre) {
    // With two decks the card reads "VistaMezclador · 2"; the pointers are not followed.
    return pendiente(QStringLiteral("VistaMezclador · %1").arg(platos.size()), padre);
}

QWidget* crearMezcladorCompacto(Motor&, const std::vector<Deck*>& platos, QWidget* padre) {
    QWidget* w = pendiente(QStringLiteral("MezcladorCompacto · %1").arg(platos.size()), padre);
    w->setFixedWidth(220);
    return w;
}

QWidget* crearVistaVideoPrincipal(Motor&, QWidget* padre) {
    return pendiente(QStringLiteral("VistaVideoPrincipal"), padre);
}

QWidget* crearVistaAutomix(Motor&, QWidget* padre) {
    return pendiente(QStringLiteral("VistaAutomix"), padre);
}

} // namespace tarvela
