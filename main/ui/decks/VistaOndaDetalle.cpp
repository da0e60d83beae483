// The close-up: a window of `zoom` seconds centred on the playhead, its bars rendered every
// frame into a reused pixel buffer at the device's own density and drawn as one image, with
// the slicer and loop bands, the beat marks, the cue flags and the playhead around it.

#include "analysis/Analisis.h"
#include "decks/Deck.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/VistaOnda.h"
#include "ui/decks/coloresOnda.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

// x rounded to the nearest integer, halves away from zero.
double redondo(double x) {
    return std::round(x);
}

// Beat marks looked at per frame, at most.
constexpr int maxBeats = 512;

const QFont& fuenteFlag() {
    static const QFont f = dibujo::fuente(8.5, QFont::Bold);
    return f;
}

const QString& textoFlag(int k) {
    static const std::array<QString, 9> t = [] {
        std::array<QString, 9> r;
        r[0] = QStringLiteral("C");
        for (int i = 1; i < 9; ++i)
            r[size_t(i)] = QString::number(i);
        return r;
    }();
    return t[size_t(k)];
}

} // namespace

void VistaOnda::rasterizar(const Deck& d, double t0, double pps, qreal k, bool nivel) {
    const bool vertical = tipo_ == Tipo::vertical;
    const double largo = vertical ? height() : width(), ancho = vertical ? width() : height();
    const int T = int(std::max(redondo(largo * k), 1.0));
    const int X = int(std::max(redondo(ancho * k), 1.0));
    const QSize tam = vertical ? QSize(X, T) : QSize(T, X);
    if (bufOnda_.size() != size_t(T) * size_t(X)) {
        bufOnda_.assign(size_t(T) * size_t(X), 0);
        imagenOnda_ = QImage();
    }
    if (tam != tamanoBuf_ || imagenOnda_.isNull()) {
        tamanoBuf_ = tam;
        imagenOnda_ = QImage(reinterpret_cast<const uchar*>(bufOnda_.data()), tam.width(),
                             tam.height(), tam.width() * 4, QImage::Format_ARGB32_Premultiplied);
    }
    std::fill(bufOnda_.begin(), bufOnda_.end(), 0u);

    const std::vector<uint8_t>& picos = d.picos();
    const auto n = double(picos.size());
    // Columns on a fixed grid of the track: P device pixels apart, bars B wide.
    const int P = int(std::max(redondo(3 * k), 2.0));
    const int B = int(std::max(redondo(2 * k), 1.0));
    const double v = k * pps;
    const double dur = P / v;
    if (!std::isfinite(v) || !(dur > 0) || !std::isfinite(dur)) return;
    const double c0 = std::floor(t0 / dur);
    const double desfase = redondo((c0 * dur - t0) * v);
    if (!std::isfinite(desfase)) return;
    const int o = int(std::clamp(desfase, double(-P), 0.0));
    const int columnas = T / P + 3;
    const auto& paleta = coloresOnda::rgbaNivel();
    const double mitad = X * 0.5;
    uint32_t* buf = bufOnda_.data();

    for (int F = 0; F < columnas; ++F) {
        const double c = c0 + F;
        const double a = c * dur * Analisis::porSegundo;
        const double b = (c + 1) * dur * Analisis::porSegundo;
        if (b < 0 || a > n - 1) continue;
        double valor;
        size_t indice;
        if (b - a <= 1) {
            // At most one peak under the column: read between the two nearest.
            const double xm = std::clamp((a + b) / 2, 0.0, n - 1);
            const auto i0 = size_t(xm);
            const size_t i1 = std::min(i0 + 1, size_t(n) - 1);
            const double f = xm - double(i0);
            valor = (1 - f) * picos[i0] + f * picos[i1];
            indice = i0;
        } else {
            const auto i = size_t(std::max(std::trunc(a), 0.0));
            const auto e = size_t(std::min(std::max(std::ceil(b) - 1, double(i)), n - 1));
            indice = i;
            for (size_t j = i + 1; j <= e; ++j)
                if (picos[j] > picos[indice]) indice = j;
            valor = picos[indice];
        }
        const double amp = valor / 255;
        uint32_t palabra;
        if (nivel) {
            palabra = paleta[size_t(coloresOnda::indiceNivel(float(amp)))];
        } else {
            const auto rgb = coloresOnda::colorBandas(d.bandas(), indice);
            palabra = coloresOnda::rgba(rgb.r, rgb.g, rgb.b);
        }
        palabra = coloresOnda::nativa(palabra);

        const double medio = std::max(amp * mitad * 0.94, 1.0);
        const int primero = int(std::max(redondo(mitad - medio), 0.0));
        const int ultimo = int(std::min(redondo(mitad + medio) - 1, double(X - 1)));
        if (ultimo < primero) continue;
        const int desde = std::max(F * P + o, 0), hasta = std::min(F * P + o + B, T);
        if (hasta <= desde) continue;
        // Rows are stored from the bottom up, as the drawing this follows puts an image's
        // first row at the bottom: in `vertical` the earliest time lies at the bottom. Each
        // row is written as one run.
        if (vertical) {
            for (int t = desde; t < hasta; ++t) {
                uint32_t* fila = buf + size_t(T - 1 - t) * size_t(X);
                std::fill(fila + primero, fila + ultimo + 1, palabra);
            }
        } else {
            for (int r = primero; r <= ultimo; ++r) {
                uint32_t* fila = buf + size_t(X - 1 - r) * size_t(T);
                std::fill(fila + desde, fila + hasta, palabra);
            }
        }
    }
}

void VistaOnda::pintarDetalle(QPainter& p, const Deck& d) {
    const bool vertical = tipo_ == Tipo::vertical;
    const qreal w = width(), h = height();
    const double L = vertical ? h : w, C = vertical ? w : h;
    const QRectF marco = rect();
    const qreal k = dibujo::escala(p);
    // Across the axis, a rectangle from m along it, `largo` long, `grueso` wide from `desde`.
    const auto aTravesDe = [&](double m, double largo, double desde, double grueso) {
        return vertical ? QRectF(desde, m, grueso, largo) : QRectF(m, desde, largo, grueso);
    };
    const auto cabezal = [&] {
        p.fillRect(aTravesDe(L / 2 - 1, 2, 0, C), Color::blanco);
        pintarBadge(p, d.id);
    };
    // Past these a second spans no pixel or every pixel spans no time.
    if (!(zoom_ > 0) || !std::isfinite(zoom_) || !std::isfinite(L / zoom_)) return cabezal();

    const double pos = d.reloj().posicion + (d.tocando() ? d.velocidad() * 0.008 : 0);
    const double pps = L / zoom_;
    const double t0 = pos - zoom_ / 2;
    const auto u = [&](double t) { return (t - t0) * pps; };
    const auto eje = [&](double t) { return vertical ? L - u(t) : u(t); };
    const auto banda = [&](double a, double b, const QColor& c) {
        const double ma = eje(a), mb = eje(b);
        const QRectF r = aTravesDe(std::min(ma, mb), std::abs(ma - mb), 0, C) & marco;
        if (!r.isEmpty()) dibujo::rellenarRect(p, enPixeles(r, k), c);
    };

    if (d.slicer() && d.bpm() > 0)
        banda(d.slicerInicio(), d.mover(d.slicerInicio(), d.slicerBeats()),
              Color::rgb(0.6, 0.3, 1.0, 0.14));
    if (d.loopActivo()) banda(d.loopIni(), d.loopFin(), Color::rgb(0.2, 0.9, 0.3, 0.18));

    if (d.picos().size() >= 2) {
        rasterizar(d, t0, pps, k, esquemaNivel());
        p.drawImage(marco, imagenOnda_);
    }

    if (d.bpm() > 0) {
        lineas_.clear();
        ticks_.clear();
        double b = std::ceil(d.beatEn(t0));
        for (int i = 0; i < maxBeats; ++i, b += 1) {
            const double t = d.tiempoDe(b);
            if (t > t0 + zoom_) break;
            if (!(t >= 0)) continue;
            const double m = eje(t);
            if (std::fmod(b, 4) == 0) {
                lineas_.push_back(aTravesDe(m, 1, 0, C));
            } else {
                ticks_.push_back(aTravesDe(m, 1, 0, 0.14 * C));
                ticks_.push_back(aTravesDe(m, 1, 0.86 * C, 0.14 * C));
            }
        }
        for (const QRectF& r : lineas_)
            if (const QRectF a = r & marco; !a.isEmpty())
                dibujo::rellenarRect(p, enPixeles(a, k), Color::rgb(1, 1, 1, 0.38));
        for (const QRectF& r : ticks_)
            if (const QRectF a = r & marco; !a.isEmpty())
                dibujo::rellenarRect(p, enPixeles(a, k), Color::rgb(1, 1, 1, 0.6));
    }

    // The cue's flag ("C"), then the hot cues' (their slot numbers): a later one covers an
    // earlier one.
    const auto flag = [&](double t, const QColor& color, size_t n) {
        const double ut = u(t);
        const double m = vertical ? L - ut : ut;
        if (!(m > -14 && m < L + 14)) return;
        p.fillRect(aTravesDe(m - 1, 2, 0, C) & marco, color);
        const QPointF origen = vertical ? QPointF(1, m - 13) : QPointF(ut + 1, 1);
        p.fillRect(QRectF(origen, QSizeF(13, 12)) & marco, color);
        rotulosFlag_[n].dibujar(p, origen + QPointF(3, 0), textoFlag(int(n)), fuenteFlag(),
                                Color::negro);
    };
    flag(d.cue(), Color::naranja, 0);
    for (size_t i = 0; i < d.cues().size(); ++i)
        if (const auto& cue = d.cues()[i]) flag(cue->tiempo, Color::cue(cue->color), i + 1);

    cabezal();
}

} // namespace tarvela
