// The overview: the whole track as a row of mirrored bars, one every 2 logical pixels,
// computed once per track, width and colour scheme.

#include "decks/Deck.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/VistaOnda.h"
#include "ui/decks/coloresOnda.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvela {

// Half the width, rounded down, and held to 1 … 2^24: 301 gives 150, while 3, a negative width and
// NaN all give 1. The result is never 0, so `rangoColumna` can divide by it, and the cap keeps the
// conversion to int in range.
int VistaOnda::columnasGeneral(qreal ancho) {
    const qreal c = std::floor(ancho * 0.5);
    return c < 2 || !std::isfinite(c) ? 1 : int(std::min<qreal>(c, 1 << 24));
}

// Neighbouring ranges meet without gaps: 10 peaks over 4 columns give [0, 2), [2, 5), [5, 7), [7,
// 10). With 3 peaks over 6 columns, columns 0 and 1 both take [0, 1). With no peaks every range is
// empty.
std::pair<int64_t, int64_t> VistaOnda::rangoColumna(int64_t n, int columnas, int i) {
    const int64_t s = n * i / columnas;
    return {s, std::min(n, std::max(s + 1, n * (i + 1) / columnas))};
}

void VistaOnda::columnasAlDia(const Deck& d, int columnas, bool nivel) {
    const std::vector<uint8_t>& picos = d.picos();
    const auto n = int64_t(picos.size());
    // With at least one column the key is positive, so the initial -1 in `claveGeneral_` makes the
    // first call build.
    const int64_t clave = n * 31 + columnas * 7 + (nivel ? 1 : 0);
    // Two tracks of the same length give the same key: the track itself counts too.
    const QUuid pista = d.pista() ? d.pista()->id : QUuid();
    if (clave == claveGeneral_ && pista == pistaGeneral_) return;
    claveGeneral_ = clave;
    pistaGeneral_ = pista;
    // `barrasAlDia` compares this count with its own to learn that its images are stale.
    ++construcciones_;
    colAmp_.clear();
    colNivel_.clear();
    colRGB_.clear();
    colAmp_.reserve(size_t(columnas));
    colNivel_.reserve(size_t(columnas));
    colRGB_.reserve(size_t(columnas));
    for (int i = 0; i < columnas; ++i) {
        const auto [s, e] = rangoColumna(n, columnas, i);
        // The strict comparison keeps the first of equal peaks; a silent column keeps its start
        // `s`. The colour is then read at the peak that gives the bar its height.
        uint8_t pico = 0;
        int64_t indice = s;
        for (int64_t k = s; k < e; ++k)
            if (picos[size_t(k)] > pico) {
                pico = picos[size_t(k)];
                indice = k;
            }
        const float a = float(pico) / 255.0f;
        colAmp_.push_back(a);
        colNivel_.push_back(coloresOnda::indiceNivel(a));
        const auto c = coloresOnda::colorBandas(d.bandas(), size_t(indice));
        colRGB_.push_back(QColor::fromRgbF(float(c.r), float(c.g), float(c.b)));
    }
}

// Needs `columnasAlDia` to have run for this frame, as it reads the columns and their construction
// count.
void VistaOnda::barrasAlDia(int columnas, bool nivel, qreal k) {
    // Rounded up so that a partly covered last device pixel has room: 301 wide at scale 1.5 is
    // 451.5, hence 452.
    const QSize px(int(std::ceil(width() * k)), int(std::ceil(height() * k)));
    // Both images are made in the same pass, so checking one is enough.
    if (barrasDe_ == construcciones_ && barras_[1].size() == px &&
        barras_[1].devicePixelRatio() == k)
        return;
    barrasDe_ = construcciones_;
    const qreal h = height();
    const auto& paleta = coloresOnda::paletaNivel();
    const int barras = std::min(int(colAmp_.size()), columnas);
    for (int i = 0; i < 2; ++i) {
        QImage& img = barras_[size_t(i)];
        img = QImage(px, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(k);
        img.fill(Qt::transparent);
        QPainter q(&img);
        for (int s = 0; s < barras; ++s) {
            QColor c = nivel ? paleta[size_t(colNivel_[size_t(s)])] : colRGB_[size_t(s)];
            // Played bars are drawn at 0.35.
            if (i == 0) c.setAlphaF(0.35f);
            const qreal mitad = colAmp_[size_t(s)] * h / 2;
            dibujo::rellenarRect(
                q, enPixeles(QRectF(2 * s, h / 2 - mitad, 1.4, std::max(2 * mitad, 1.0)), k), c);
        }
    }
}

// At width 300, scale 2 and a quarter of the track, the playhead is at x = 75 and the result is
// {148, 152, 38}. The third number must be worked out as `jugadas` is in `pintarGeneral`, or a
// shift of the dimmed part could go unnoticed.
std::array<int, 3> VistaOnda::huellaGeneral(const Deck& d, qreal k) const {
    const double dur = d.duracion();
    const double q = dur > 0 ? d.reloj().posicion / dur : 0;
    const int columnas = columnasGeneral(width());
    const int barras = std::min(int(colAmp_.size()), columnas);
    // An unsmoothed fill covers the device pixels between its rounded edges.
    const double x = width() * q;
    return {qRound((x - 1) * k), qRound((x + 1) * k),
            int(std::clamp(std::ceil(q * columnas), 0.0, double(barras)))};
}

void VistaOnda::pintarGeneral(QPainter& p, const Deck& d) {
    const qreal w = width(), h = height();
    const int columnas = columnasGeneral(w);
    const bool nivel = esquemaNivel();
    // Comes first: the bar images, the played count and the footprint below all depend on these
    // columns.
    columnasAlDia(d, columnas, nivel);

    const double dur = d.duracion();
    const double q = d.reloj().posicion / dur;
    const auto x = [&](double t) { return w * t / dur; };
    const QRectF marco = rect();
    const qreal k = dibujo::escala(p);

    if (d.loopActivo()) {
        const double x0 = x(d.loopIni());
        // At least 2 wide, so that a very short loop in a long track still shows; drawn before the
        // bars, it lies beneath them.
        const QRectF banda = QRectF(x0, 0, std::max(x(d.loopFin()) - x0, 2.0), h) & marco;
        if (!banda.isEmpty())
            dibujo::rellenarRect(p, enPixeles(banda, k), Color::rgb(0.2, 0.9, 0.3, 0.25));
    }

    // Columns before the playhead's are drawn from the dimmed bars, the rest from the full
    // ones; the split falls where bar m starts, in the gap before it.
    barrasAlDia(columnas, nivel, k);
    const int barras = std::min(int(colAmp_.size()), columnas);
    // Rounding up counts the column the playhead is inside as played: 37.5 columns give 38.
    const int jugadas = int(std::clamp(std::ceil(q * columnas), 0.0, double(barras)));
    const QImage& tenues = barras_[0];
    const QImage& llenas = barras_[1];
    // The cut is in device pixels, as the source rectangles are; dividing by `k` brings it back to
    // logical ones. 38 played columns at scale 2 cut at 152, and the full bars start at x = 76.
    const int corte = std::min(qRound(2 * jugadas * k), llenas.width());
    if (corte > 0) p.drawImage(QPointF(0, 0), tenues, QRectF(0, 0, corte, tenues.height()));
    if (corte < llenas.width())
        p.drawImage(QPointF(corte / k, 0), llenas,
                    QRectF(corte, 0, llenas.width() - corte, llenas.height()));

    // Centred on its time and clipped to the view: a mark at 0 shows only its right half, 1 pixel
    // wide.
    const auto marca = [&](double t, qreal alto, const QColor& c) {
        const QRectF r = QRectF(x(t) - 1, 0, 2, alto) & marco;
        if (!r.isEmpty()) p.fillRect(r, c);
    };
    marca(d.cue(), h, Color::naranja);
    for (const std::optional<PuntoCue>& cue : d.cues())
        if (cue) marca(cue->tiempo, 7, Color::cue(cue->color));
    // Drawn after the marks, so the playhead stays visible where it meets a cue.
    const QRectF cabezal = QRectF(w * q - 1, 0, 2, h) & marco;
    if (!cabezal.isEmpty()) p.fillRect(cabezal, Color::blanco);
    pintarBadge(p, d.id);
    // Taken with the scale just painted at, so that later moves are measured against what is on
    // screen.
    huellaPintada_ = huellaGeneral(d, k);
}

} // namespace tarvela
