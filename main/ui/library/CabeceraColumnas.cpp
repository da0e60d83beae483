/*
 * Paints the column titles and turns clicks on them into sort requests to the library. Painting
 * and hit testing both take their geometry from zonaTitulo, so the clickable area is the one
 * drawn. A click changes nothing in the widget itself: the new order comes back through the
 * library's change signal, which asks for a repaint when it differs from the order last painted.
 */
#include "ui/library/CabeceraColumnas.h"

#include "library/Biblioteca.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/library/RejillaColumnas.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

struct Titulo {
    const char* texto;
    std::optional<ColumnaOrden> orden;
};

// Indexed by column number, so the order must match the grid's cells and alignments. A missing
// entry at the end would still compile and leave a blank title that sorts nothing.
constexpr std::array<Titulo, rejilla::numColumnas> titulos{{
    {"", std::nullopt},
    {"TÍTULO", ColumnaOrden::titulo},
    {"ARTISTA", ColumnaOrden::artista},
    {"ÁLBUM", ColumnaOrden::album},
    {"GÉNERO", ColumnaOrden::genero},
    {"BPM", ColumnaOrden::bpm},
    {"TONO", ColumnaOrden::tono},
    {"TIEMPO", ColumnaOrden::duracion},
    {"★", ColumnaOrden::valoracion},
    {"CARGAR", std::nullopt},
}};

constexpr double separacionChevron = 2;

QFont fuenteTitulos() {
    return dibujo::fuente(CabeceraColumnas::letra, QFont::Bold);
}

} // namespace

CabeceraColumnas::CabeceraColumnas(Biblioteca& biblioteca, QWidget* padre)
    : QWidget(padre), biblioteca_(biblioteca), ordenPintado_(biblioteca.orden()),
      ascendentePintado_(biblioteca.ascendente()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    // The signal also comes for changes that don't touch the sort; comparing with what was last
    // painted avoids repainting for those.
    connect(&biblioteca_, &Biblioteca::cambio, this, [this] {
        if (biblioteca_.orden() != ordenPintado_ || biblioteca_.ascendente() != ascendentePintado_)
            update();
    });
}

void CabeceraColumnas::ponerReservaDerecha(int px) {
    if (px == reserva_) return;
    reserva_ = px;
    update();
}

// The column must lie between 0 and numColumnas - 1; the index is not checked, here or in ordenDe.
QString CabeceraColumnas::titulo(int columna) {
    return QString::fromUtf8(titulos[static_cast<size_t>(columna)].texto);
}

std::optional<ColumnaOrden> CabeceraColumnas::ordenDe(int columna) {
    return titulos[static_cast<size_t>(columna)].orden;
}

bool CabeceraColumnas::marcada(int columna) const {
    const auto orden = ordenDe(columna);
    return orden && *orden == biblioteca_.orden() && *orden != ColumnaOrden::ninguna;
}

// Rounded up so that a fractional font height isn't cut off. The width is nominal, as the widget
// expands sideways.
QSize CabeceraColumnas::sizeHint() const {
    const QFontMetricsF fm(fuenteTitulos());
    return QSize(200, int(std::ceil(fm.height() + margenAbajo)));
}

QRectF CabeceraColumnas::zonaTitulo(int columna) const {
    const auto c = rejilla::celdas(width() - reserva_)[static_cast<size_t>(columna)];
    const QString t = titulo(columna);
    if (t.isEmpty()) return {};
    const double alto = height() - margenAbajo;
    double ancho = QFontMetricsF(fuenteTitulos()).horizontalAdvance(t);
    if (marcada(columna)) ancho += separacionChevron + letraChevron;
    // A title never leaves its cell; paintEvent shortens the text to fit. For a cell at 100, 60
    // wide, a marked title of 30 takes 30 + 2 + 7 = 39 and starts at 121 when right-aligned, 110.5
    // centred, 100 otherwise.
    ancho = std::min(ancho, c.ancho);
    const Qt::Alignment a = rejilla::alineaciones[static_cast<size_t>(columna)];
    const double x = a & Qt::AlignRight     ? c.x + c.ancho - ancho
                     : a & Qt::AlignHCenter ? c.x + (c.ancho - ancho) / 2
                                            : c.x;
    return QRectF(x, 0, ancho, alto);
}

// The icon column has an empty zone, which contains no point, so it is never returned.
std::optional<int> CabeceraColumnas::columnaEn(QPointF punto) const {
    for (int i = 0; i < rejilla::numColumnas; ++i)
        if (zonaTitulo(i).contains(punto)) return i;
    return std::nullopt;
}

void CabeceraColumnas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = fuenteTitulos();
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(Color::texto2);
    // Noted while painting, not when the signal arrives, so that later changes are compared with
    // what is on screen.
    ordenPintado_ = biblioteca_.orden();
    ascendentePintado_ = biblioteca_.ascendente();
    for (int i = 0; i < rejilla::numColumnas; ++i) {
        const QRectF zona = zonaTitulo(i);
        if (zona.isEmpty()) continue;
        QRectF texto = zona;
        if (marcada(i)) {
            // Takes back the room zonaTitulo added for the chevron, which goes in the freed strip
            // at the right.
            texto.setRight(zona.right() - separacionChevron - letraChevron);
            const QRectF chevron(texto.right() + separacionChevron,
                                 zona.center().y() - letraChevron / 2, letraChevron, letraChevron);
            FiguraSimbolo::dibujar(p,
                                   biblioteca_.ascendente() ? u"chevron.up"_s : u"chevron.down"_s,
                                   chevron, Color::texto2);
        }
        // Left-aligned in every column, because zonaTitulo has already placed the zone by the
        // column's alignment.
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(titulo(i), Qt::ElideRight, texto.width()));
    }
}

void CabeceraColumnas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const std::optional<int> c = columnaEn(e->position());
    if (!c) return;
    // "CARGAR" is found by columnaEn but has no sort, so a click on it ends here.
    if (const auto orden = ordenDe(*c)) biblioteca_.ordenarPor(*orden);
}

} // namespace tarvela
