/*
 * A button that shows the chosen effect's name, or FX when there is none, and opens a menu of the
 * catalogue grouped by package. The menu is built on the first left press and reused after that.
 * Picking an entry writes the binding, and a redraw follows only if the label differs from the one
 * last painted.
 */
#include "ui/controls/MenuEfecto.h"

#include "fx/CatalogoFX.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

QString texto(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const QFont& fuenteRotulo() {
    static const QFont f = dibujo::fuente(MenuEfecto::letra, QFont::DemiBold);
    return f;
}

// The down chevron at the right end of the label.
constexpr qreal anchoFlecha = 12;

} // namespace

const std::vector<QString>& paquetesFX() {
    // Keeps each package once, in order of first appearance: types from packages A, B, A give A,
    // B. The list is made on the first call and kept, so it does not follow later changes to the
    // catalogue.
    static const std::vector<QString> paquetes = [] {
        std::vector<QString> v;
        for (const TipoFX& t : CatalogoFX::todos()) {
            const QString p = texto(t.paquete());
            if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
        }
        return v;
    }();
    return paquetes;
}

MenuEfecto::MenuEfecto(Enlace<std::optional<QString>> nombre, int ancho, QWidget* padre)
    : QWidget(padre), nombre_(std::move(nombre)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    nombre_.seguir(this, [this] { refrescar(); });
}

QMenu& MenuEfecto::menu() {
    if (menu_) return *menu_;
    menu_ = std::make_unique<QMenu>();
    menu_->addAction("Ninguno", this, [this] { elegir(std::nullopt); });
    for (const QString& paquete : paquetesFX()) {
        QMenu* sub = menu_->addMenu(paquete);
        for (const TipoFX& t : CatalogoFX::todos()) {
            if (texto(t.paquete()) != paquete) continue;
            const QString n = texto(t.nombre());
            // Passing this widget as the context ends the connection with it; n is captured by
            // value because the handler runs long after the loop.
            sub->addAction(n, this, [this, n] { elegir(n); });
        }
    }
    return *menu_;
}

// Defined where QMenu is a complete type, which deleting the owned menu requires.
MenuEfecto::~MenuEfecto() = default;

QString MenuEfecto::rotulo() const {
    return nombre_.leer().value_or("FX");
}

QSize MenuEfecto::sizeHint() const {
    return QSize(width(), int(std::ceil(QFontMetricsF(fuenteRotulo()).height())) + 6);
}

void MenuEfecto::elegir(std::optional<QString> nombre) {
    // The write may delete this widget, so the refresh waits on the guarded pointer.
    QPointer<MenuEfecto> yo(this);
    nombre_.escribir(std::move(nombre));
    if (yo) refrescar();
}

void MenuEfecto::refrescar() {
    if (rotulo() != pintado_) update();
}

void MenuEfecto::pintar(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const QFontMetricsF fm(fuenteRotulo());
    const QColor tinta = Color::conOpacidad(Color::blanco, 0.85);
    p.setFont(fuenteRotulo());
    p.setPen(tinta);
    // Long names are cut before the chevron: at a width of 80 the text runs from 2 to 68.
    const QRectF zonaTexto = r.adjusted(2, 0, -anchoFlecha, 0);
    p.drawText(zonaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fm.elidedText(rotulo(), Qt::ElideRight, zonaTexto.width()));
    // A small down chevron, as borderless menu buttons carry.
    dibujo::flechaAbajo(p, QPointF(r.right() - anchoFlecha / 2, r.center().y()));
}

void MenuEfecto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
    pintado_ = rotulo();
}

void MenuEfecto::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // popup returns at once, so the choice arrives later through elegir. The menu opens at the
    // button's lower left corner.
    menu().popup(mapToGlobal(QPoint(0, height())));
}

} // namespace tarvela
