/*
 * Lays out, paints and handles the mouse and drags for the sidebar's rows, all drawn by one
 * widget. ponerFilas takes the rows and maquetar turns them into y_ and alto_, which run parallel
 * to filas_; painting and hit testing depend on the three agreeing. A click is resolved by
 * blancoEn into a row and a part of it, and actuar passes it on to the sidebar or the library.
 * Drags share the same row lookup and keep the row to outline in soltando_.
 */
#include "ui/library/ContenidoLateral.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "library/archivoSoltado.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/library/BarraLateral.h"
#include "ui/library/FilaSoltable.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

using Fila = FilaLateral;

constexpr qreal margen = 6;        // above and below the column
constexpr qreal espacio = 1;       // between lines
constexpr qreal exterior = 4;      // beside the selection highlight
constexpr qreal interior = 6;      // inside the highlight, before the row's content
constexpr qreal vertical = 3;      // above and below a row's content
constexpr qreal sangria = 13;      // per folder level
constexpr qreal separacion = 5;    // between the parts of a row
constexpr qreal anchoPlegar = 10;  // the fold button, or the gap in its place
constexpr qreal anchoIcono = 15;   // the frame of a row's picture
constexpr qreal ladoIcono = 13;    // the picture itself
constexpr qreal ladoChevron = 8;   // the fold button's chevron
constexpr qreal minimoHueco = 4;   // between a title and its count
constexpr qreal margenTitulo = 10; // left and right of section titles and the hint
constexpr qreal sobreTitulo = 10;  // above a section title
constexpr qreal bajoTitulo = 2;    // below it
constexpr qreal finCabecera = 8;   // after a header's last button
constexpr qreal ladoBoton = 13;    // a header button's picture
constexpr qreal holguraBoton = 3;  // around it, where it takes clicks
// Between two buttons' pictures; their click areas each reach 3 into it, which leaves 2 between
// them.
constexpr qreal entreBotones = 8;
constexpr qreal radioResaltado = 5;

// Made at the first call, not while the program loads, because Qt fonts need the application
// object to exist.
const QFont& fuenteFila() {
    static const QFont f = dibujo::fuente(12);
    return f;
}
const QFont& fuenteTitulo() {
    static const QFont f = dibujo::fuente(9.5, QFont::Bold);
    return f;
}
// The small print of counts and of the hint.
const QFont& fuenteNota() {
    static const QFont f = dibujo::fuente(10);
    return f;
}

qreal altoLinea(const QFont& f) {
    return std::ceil(QFontMetricsF(f).height());
}

// The taller of text and icon decides: a text line of 16 gives 16 + 6 = 22, one of 12 gives 15 + 6
// = 21.
qreal altoEntrada() {
    static const qreal a = std::max(altoLinea(fuenteFila()), anchoIcono) + 2 * vertical;
    return a;
}

qreal altoTitulo() {
    static const qreal a = sobreTitulo + altoLinea(fuenteTitulo()) + bajoTitulo;
    return a;
}

QColor tintaTitulo() {
    return Color::conOpacidad(Color::blanco, 0.88);
}

} // namespace

ContenidoLateral::ContenidoLateral(BarraLateral& barra) : QWidget(&barra), barra_(barra) {
    setAcceptDrops(true);
    setMouseTracking(false);
    // Nothing here fills the background, so Qt has to paint what lies behind before the rows are
    // drawn.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

qreal ContenidoLateral::altoDe(const Fila& f) const {
    switch (f.tipo) {
    case Fila::Tipo::seccion:
    case Fila::Tipo::cabecera:
        return altoTitulo();
    case Fila::Tipo::entrada:
        return altoEntrada();
    case Fila::Tipo::pista: {
        // The hint wraps, so its height depends on the width, and a new width needs a new layout.
        // At least 1 keeps the wrapping rectangle valid in a very narrow sidebar; the height of
        // 1e6 leaves the text room for all its lines.
        const qreal ancho = std::max<qreal>(width() - 2 * margenTitulo, 1);
        return std::ceil(QFontMetricsF(fuenteNota())
                             .boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap, f.titulo)
                             .height());
    }
    }
    return 0;
}

void ContenidoLateral::maquetar() {
    // Recorded before the height is set: setFixedHeight can bring a resizeEvent, which lays out
    // again only if the width differs from this one.
    anchoMaquetado_ = width();
    y_.resize(filas_.size());
    alto_.resize(filas_.size());
    qreal y = margen;
    for (size_t i = 0; i < filas_.size(); ++i) {
        y_[i] = y;
        alto_[i] = altoDe(filas_[i]);
        y += alto_[i] + espacio;
    }
    // The loop leaves one gap too many after the last row. Two rows of 22 start at 6 and 29 and
    // leave y at 52, so the total is 52 - 1 + 6 = 57.
    const qreal total = filas_.empty() ? 2 * margen : y - espacio + margen;
    setFixedHeight(static_cast<int>(std::ceil(total)));
}

void ContenidoLateral::ponerFilas(std::vector<Fila> nuevas) {
    // The shape is the same when the number of rows, their types and the hints' texts match. Then
    // the layout still holds, because other titles take one line whatever they say.
    bool igualForma = nuevas.size() == filas_.size();
    for (size_t i = 0; igualForma && i < nuevas.size(); ++i)
        igualForma = nuevas[i].tipo == filas_[i].tipo &&
                     (nuevas[i].tipo != Fila::Tipo::pista || nuevas[i].titulo == filas_[i].titulo);
    if (!igualForma) {
        filas_ = std::move(nuevas);
        // The index noted at the press may now mean another row, so the release must not act on
        // it.
        presionado_.reset();
        // The outline stays only if its index still names a playlist; otherwise the next drag move
        // sets it again.
        if (soltando_ && (*soltando_ >= int(filas_.size()) ||
                          filas_[size_t(*soltando_)].menu != Fila::Menu::playlist))
            soltando_.reset();
        maquetar();
        update();
        return;
    }
    // Compares old with new row by row, so it must run before the new rows replace the old ones.
    for (size_t i = 0; i < nuevas.size(); ++i)
        if (!(nuevas[i] == filas_[i])) update(rectFila(int(i)).toAlignedRect());
    filas_ = std::move(nuevas);
}

// The rows don't store whether they are selected; pintarFila asks the library. Repainting the row
// that lost the selection and the one that gained it is therefore enough.
void ContenidoLateral::seleccionMovida(const SeleccionBiblioteca& antes,
                                       const SeleccionBiblioteca& ahora) {
    for (size_t i = 0; i < filas_.size(); ++i) {
        const Fila& f = filas_[i];
        if (f.tipo == Fila::Tipo::entrada && (f.seleccion == antes || f.seleccion == ahora))
            update(rectFila(int(i)).toAlignedRect());
    }
}

// Needs a valid index and a layout made for the current rows; neither is checked.
QRectF ContenidoLateral::rectFila(int i) const {
    return QRectF(0, y_[size_t(i)], width(), alto_[size_t(i)]);
}

QRectF ContenidoLateral::resaltado(int i) const {
    return rectFila(i).adjusted(exterior, 0, -exterior, 0);
}

QRectF ContenidoLateral::botonPlegar(int i) const {
    const QRectF r = rectFila(i);
    // The same sum as the starting x in pintarFila, and the two must change together. At level 2
    // it gives 4 + 6 + 26 + 5 = 41, so the button spans 41 to 51 over the full height of the row.
    const qreal x = exterior + interior + filas_[size_t(i)].nivel * sangria + separacion;
    return QRectF(x, r.top(), anchoPlegar, r.height());
}

QRectF ContenidoLateral::botonCabecera(int i, int k) const {
    const auto botones = BarraLateral::botones(filas_[size_t(i)].cabecera);
    // Buttons are numbered from the left but placed from the right edge. In a width of 200 with
    // two buttons, button 1 has its picture at 179 to 192 and button 0 at 158 to 171, before the
    // click margin is added.
    const qreal derecha =
        width() - finCabecera - qreal(int(botones.size()) - 1 - k) * (ladoBoton + entreBotones);
    const qreal centro = y_[size_t(i)] + sobreTitulo + altoLinea(fuenteTitulo()) / 2;
    return QRectF(derecha - ladoBoton, centro - ladoBoton / 2, ladoBoton, ladoBoton)
        .adjusted(-holguraBoton, -holguraBoton, holguraBoton, holguraBoton);
}

std::optional<int> ContenidoLateral::filaEn(QPointF p) const {
    // Finds the first row that starts below the point; the one before it is the candidate. This
    // relies on y_ ascending. With rows of 22 at 6 and 29, y = 28.5 falls in the gap and gives
    // none, and y = 29 gives the second row.
    const auto it = std::upper_bound(y_.begin(), y_.end(), p.y());
    if (it == y_.begin()) return std::nullopt;
    const int i = int(it - y_.begin()) - 1;
    if (p.y() >= y_[size_t(i)] + alto_[size_t(i)]) return std::nullopt;
    return i;
}

std::optional<ContenidoLateral::Blanco> ContenidoLateral::blancoEn(QPointF p) const {
    const std::optional<int> i = filaEn(p);
    if (!i) return std::nullopt;
    const Fila& f = filas_[size_t(*i)];
    if (f.tipo == Fila::Tipo::cabecera) {
        const int n = int(BarraLateral::botones(f.cabecera).size());
        for (int k = 0; k < n; ++k)
            if (botonCabecera(*i, k).contains(p)) return Blanco{*i, Blanco::Parte::boton, k};
        return std::nullopt;
    }
    if (f.tipo != Fila::Tipo::entrada) return std::nullopt;
    // Tested before the row as a whole, since the fold button lies inside it. Without children the
    // same spot counts as part of the row.
    if (f.hijos && botonPlegar(*i).contains(p)) return Blanco{*i, Blanco::Parte::plegar};
    return Blanco{*i, Blanco::Parte::fila};
}

QString ContenidoLateral::ayudaEn(QPointF p) const {
    const std::optional<Blanco> b = blancoEn(p);
    if (!b || b->parte != Blanco::Parte::boton) return {};
    return QString::fromUtf8(
        BarraLateral::botones(filas_[size_t(b->fila)].cabecera)[size_t(b->boton)].ayuda);
}

void ContenidoLateral::actuar(const Blanco& b) {
    const Fila f = filas_[size_t(b.fila)]; // the action may change the rows
    switch (b.parte) {
    case Blanco::Parte::boton:
        barra_.pulsar(f.cabecera, b.boton);
        break;
    case Blanco::Parte::plegar:
        barra_.plegar(f.ruta);
        break;
    case Blanco::Parte::fila:
        barra_.biblioteca().ponerSeleccion(f.seleccion);
        break;
    }
}

void ContenidoLateral::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // The press only notes the target. Acting waits for the release, so moving off the target
    // before letting go cancels the click.
    presionado_ = blancoEn(e->position());
}

void ContenidoLateral::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    // Cleared before acting, because the action may replace the rows the noted index refers to.
    const std::optional<Blanco> b = std::exchange(presionado_, std::nullopt);
    if (b && blancoEn(e->position()) == b) actuar(*b);
}

void ContenidoLateral::contextMenuEvent(QContextMenuEvent* e) {
    const std::optional<int> i = filaEn(e->pos());
    if (!i) return e->ignore();
    const std::unique_ptr<QMenu> menu = barra_.menuDe(filas_[size_t(*i)]);
    if (!menu) return e->ignore();
    // exec returns once the menu has closed, so the menu outlives the action chosen in it and is
    // destroyed on leaving.
    menu->exec(e->globalPos());
}

// The header buttons are drawn, not widgets of their own, so their tooltips have to be found from
// the pointer's position.
bool ContenidoLateral::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    const auto* ayuda = static_cast<QHelpEvent*>(e);
    const QString texto = ayudaEn(ayuda->pos());
    if (texto.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(ayuda->globalPos(), texto, this);
    }
    return true;
}

// The queue has no playlist menu and is recognised by its selection instead. Drag moves and the
// drop both ask here, so a row that shows the outline is one that takes the tracks.
bool ContenidoLateral::recibePistas(const FilaLateral& f) {
    return f.menu == Fila::Menu::playlist || f.seleccion == SeleccionBiblioteca::cola();
}

// Repaints both the row that loses the outline and the one that gains it; an unchanged row costs
// nothing, which matters as drag moves come in quick succession.
void ContenidoLateral::ponerSoltando(std::optional<int> fila) {
    if (fila == soltando_) return;
    if (soltando_ && *soltando_ < int(filas_.size())) update(rectFila(*soltando_).toAlignedRect());
    soltando_ = fila;
    if (soltando_) update(rectFila(*soltando_).toAlignedRect());
}

void ContenidoLateral::seguirArrastre(QDragMoveEvent* e) {
    const std::optional<int> i = filaEn(e->position());
    // The rectangle tells Qt where the answer stays the same, so it may hold back further moves
    // within the row. Between rows it is empty and the answer covers no area.
    const QRect zona = i ? rectFila(*i).toAlignedRect() : QRect();
    if (i && recibePistas(filas_[size_t(*i)])) {
        e->setDropAction(Qt::CopyAction);
        e->accept(zona);
        ponerSoltando(i);
    } else {
        e->ignore(zona);
        ponerSoltando(std::nullopt);
    }
}

void ContenidoLateral::dragEnterEvent(QDragEnterEvent* e) {
    // Any text drag is followed, so that its moves over the rows arrive; files are left to
    // the library pane.
    if (!FilaSoltable::acepta(*e->mimeData())) return e->ignore();
    seguirArrastre(e);
    // Overrides a refusal by seguirArrastre, which only judged the row under the pointer: after a
    // refused enter event Qt would send no moves.
    e->accept();
}

void ContenidoLateral::dragMoveEvent(QDragMoveEvent* e) {
    seguirArrastre(e);
}

void ContenidoLateral::dragLeaveEvent(QDragLeaveEvent*) {
    ponerSoltando(std::nullopt);
}

void ContenidoLateral::dropEvent(QDropEvent* e) {
    const std::optional<int> i = filaEn(e->position());
    // Taken down first, so the outline goes whether or not the drop is accepted.
    ponerSoltando(std::nullopt);
    if (!i || !recibePistas(filas_[size_t(*i)])) return e->ignore();
    Biblioteca* b = &barra_.biblioteca();
    Motor* m = &barra_.motor();
    const Fila& f = filas_[size_t(*i)];
    // The callback captures the row's id and kind by value, not the row, as adding tracks may lead
    // to new rows. Ids unknown to the library are dropped; if none is left a notice is shown,
    // otherwise the rest go to the queue or to that playlist.
    FilaSoltable::soltar(
        *e->mimeData(), b,
        [b, m, id = f.id, cola = f.menu != Fila::Menu::playlist](std::vector<QUuid> ids) {
            // Only tracks of the library: an id of none would stay in the
            // list for ever, showing nothing.
            std::erase_if(ids, [b](const QUuid& p) { return !b->indice().contains(p); });
            if (ids.empty())
                m->ponerAviso(avisoSinPistas());
            else if (cola)
                b->alaCola(ids);
            else
                b->agregarA(id, ids);
        });
    // Reported as a copy, so the source of the drag doesn't take the tracks for moved away.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void ContenidoLateral::resizeEvent(QResizeEvent*) {
    // A change of height alone, such as the one maquetar makes, moves no row.
    if (width() != anchoMaquetado_) maquetar();
}

void ContenidoLateral::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    pintar(p, e->rect());
}

void ContenidoLateral::pintar(QPainter& p, const QRectF& zona) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Starts one row before the first that begins below the zone's top, because that row may reach
    // into it. With rows at 6, 29 and 52 and a zone from 40 to 50, only the second is painted.
    const auto desde = std::upper_bound(y_.begin(), y_.end(), zona.top());
    for (size_t i = desde == y_.begin() ? 0 : size_t(desde - y_.begin()) - 1;
         i < filas_.size() && y_[i] < zona.bottom(); ++i)
        pintarFila(p, int(i));
}

void ContenidoLateral::pintarFila(QPainter& p, int i) const {
    const Fila& f = filas_[size_t(i)];
    const QRectF linea = rectFila(i);
    const qreal ancho = width();
    switch (f.tipo) {
    case Fila::Tipo::seccion:
    case Fila::Tipo::cabecera: {
        const auto botones = BarraLateral::botones(f.cabecera);
        qreal fin = ancho - margenTitulo;
        for (int k = 0; k < int(botones.size()); ++k) {
            const QRectF b = botonCabecera(i, k);
            // The title ends before the leftmost button's click area: at 155 in a width of 200
            // with two buttons, at 190 with none.
            fin = std::min(fin, b.left());
            FiguraSimbolo::dibujar(
                p, QString::fromLatin1(botones[size_t(k)].simbolo),
                b.adjusted(holguraBoton, holguraBoton, -holguraBoton, -holguraBoton),
                Color::texto2);
        }
        const QRectF texto(margenTitulo, linea.top() + sobreTitulo, fin - margenTitulo,
                           altoLinea(fuenteTitulo()));
        p.setFont(fuenteTitulo());
        p.setPen(Color::texto2);
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(fuenteTitulo())
                       .elidedText(f.titulo, Qt::ElideRight, std::max<qreal>(texto.width(), 0)));
        return;
    }
    case Fila::Tipo::pista:
        p.setFont(fuenteNota());
        p.setPen(Color::texto2);
        p.drawText(linea.adjusted(margenTitulo, 0, -margenTitulo, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, f.titulo);
        return;
    case Fila::Tipo::entrada:
        break;
    }

    // Drawn before the icon and texts so that they lie on top of it.
    if (f.seleccion == barra_.biblioteca().seleccion())
        dibujo::rellenar(p, dibujo::redondeado(resaltado(i), radioResaltado),
                         Color::conOpacidad(Color::deckA, 0.35));
    if (soltando_ == i) FilaSoltable::pintarContorno(p, resaltado(i));

    const qreal cy = linea.center().y();
    qreal x = exterior + interior + f.nivel * sangria + separacion;
    if (f.hijos) {
        const QRectF b = botonPlegar(i);
        FiguraSimbolo::dibujar(p, f.plegada ? u"chevron.right"_s : u"chevron.down"_s,
                               QRectF(b.center().x() - ladoChevron / 2, cy - ladoChevron / 2,
                                      ladoChevron, ladoChevron),
                               Color::texto2);
    }
    // A folder without subfolders leaves the fold button's gap empty, so its icon lines up with
    // those of its siblings. At level 0 the icon's frame starts at 30 with the gap and at 15 for
    // rows that have neither children nor a path.
    if (f.hijos || !f.ruta.isEmpty()) x += anchoPlegar + separacion;
    FiguraSimbolo::dibujar(p, f.simbolo, QRectF(x, cy - ladoIcono / 2, anchoIcono, ladoIcono),
                           Color::deckA);
    x += anchoIcono + separacion;

    // Where the title must end when no count is shown: 181 in a width of 200.
    qreal finTitulo = ancho - exterior - interior - minimoHueco - separacion;
    // A count of zero is left out like a missing one. With a count 14 wide in a width of 200, the
    // number starts at 176 and the title ends at 176 - 5 - 4 - 5 = 162.
    if (f.total && *f.total > 0) {
        const QString n = QString::number(*f.total);
        const QFontMetricsF fm(fuenteNota());
        const qreal anchoN = fm.horizontalAdvance(n);
        const QRectF r(ancho - exterior - interior - anchoN, linea.top(), anchoN, linea.height());
        p.setFont(fuenteNota());
        p.setPen(Color::texto2);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, n);
        finTitulo = r.left() - separacion - minimoHueco - separacion;
    }
    // Deep nesting in a narrow sidebar can push x past the title's end; the width then stops at 0
    // instead of turning negative.
    const QRectF titulo(x, linea.top(), std::max<qreal>(finTitulo - x, 0), linea.height());
    p.setFont(fuenteFila());
    p.setPen(tintaTitulo());
    p.drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(fuenteFila()).elidedText(f.titulo, Qt::ElideRight, titulo.width()));
}

} // namespace tarvela
