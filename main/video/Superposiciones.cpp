#include "video/Superposiciones.h"

#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvela::Superposiciones {

namespace {

constexpr int maxLadoTexto = 16383;

QColor colorDe(const ColorRGBA& c) {
    const auto f = [](double v) { return float(UtilVideo::limitar(v, 0, 1)); };
    return QColor::fromRgbF(f(c.r), f(c.g), f(c.b), f(c.a));
}

// The caption's shadow: black of 65 % of the text's opacity, blurred by 0.1 × px (a
// Gaussian of standard deviation 0.05 × px, half the blur, as bitmap drawing layers read
// a shadow's blur) and moved 0.03 × px down.
Imagen sombra(const Imagen& texto, double px) {
    const Imagen negra =
        UtilVideo::filtro("CIColorMatrix", {{clave::imagen, texto},
                                            {"inputRVector", Vector(0, 0, 0, 0)},
                                            {"inputGVector", Vector(0, 0, 0, 0)},
                                            {"inputBVector", Vector(0, 0, 0, 0)},
                                            {"inputAVector", Vector(0, 0, 0, 0.65)}});
    return UtilVideo::filtro("CIGaussianBlur", {{clave::imagen, negra}, {clave::radio, 0.05 * px}})
        .trasladada(0, -0.03 * px);
}

// Captions drawn lately, kept computed: a text layer stays the same from frame to frame, so
// its letters and blurred shadow are drawn once and then only composited. Kept as floats,
// the values the caption's recipe gives, so a kept caption shows exactly as a new one.
class MemoriaLeyendas {
public:
    struct Clave {
        QString texto, fuente;
        double tamano;
        ColorRGBA color;
        Tamano cuadro;
        bool operator==(const Clave&) const = default;
    };

    std::optional<Imagen> buscar(const Clave& c) {
        std::lock_guard g(m_);
        for (auto it = e_.begin(); it != e_.end(); ++it)
            if (it->first == c) {
                e_.splice(e_.begin(), e_, it);
                return e_.front().second;
            }
        return std::nullopt;
    }
    // The caption computed once over its extent (the recipe itself when it is too large to
    // keep). An empty recipe (a caption too large for its bitmap) is kept as it is, so that
    // it is not laid out again at every frame either.
    Imagen guardar(Clave c, const Imagen& receta) {
        if (receta.vacia()) {
            recordar(std::move(c), receta);
            return receta;
        }
        const Rectangulo e = receta.extension();
        if (!(e.ancho() * e.alto() * 16 <= maxBytes)) return receta;
        const Imagen fija = contexto_.fijar(receta, e);
        if (fija.vacia()) return receta;
        recordar(std::move(c), fija);
        return fija;
    }

    // Captions laid out so far.
    std::atomic<long> medidas{0};

private:
    void recordar(Clave c, const Imagen& imagen) {
        std::lock_guard g(m_);
        e_.emplace_front(std::move(c), imagen);
        if (e_.size() > maximo) e_.pop_back();
    }

    static constexpr std::size_t maximo = 4;
    static constexpr double maxBytes = 16 << 20;
    std::mutex m_;
    std::list<std::pair<Clave, Imagen>> e_; // most recently used first
    ContextoRender contexto_{1};            // on the calling thread
};

MemoriaLeyendas& leyendas() {
    static MemoriaLeyendas m;
    return m;
}

} // namespace

long leyendasMedidas() {
    return leyendas().medidas;
}

QFont fuente(const QString& nombre) {
    QString familia = nombre.trimmed();
    bool negrita = false;
    static const QString sufijo = QStringLiteral(" Bold");
    if (!QFontDatabase::hasFamily(familia) && familia.endsWith(sufijo, Qt::CaseInsensitive)) {
        familia.chop(sufijo.size());
        negrita = true;
    }
    QFont f(familia);
    f.setStyleHint(QFont::SansSerif); // the nearest family when this one is missing
    f.setWeight(negrita ? QFont::Bold : QFont::Normal);
    // Unhinted outlines: sizes and advances scale smoothly with the frame.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Imagen texto(const QString& texto, const QString& nombreFuente, double tamanoRelativo,
             const ColorRGBA& color, Tamano cuadro) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    MemoriaLeyendas::Clave clave{texto, nombreFuente, tamanoRelativo, color, cuadro};
    if (std::optional<Imagen> hecha = leyendas().buscar(clave)) return *hecha;
    ++leyendas().medidas;
    // A caption that can never be drawn is kept as nothing, so that it is not measured again
    // at every frame.
    const auto nada = [&] { return leyendas().guardar(std::move(clave), Imagen()); };
    double px =
        UtilVideo::limitar(tamanoRelativo, tamanoTextoMinimo, tamanoTextoMaximo) * cuadro.alto;
    if (!(px >= 4)) px = 4;
    if (!std::isfinite(px) || px > maxLadoTexto) return nada();

    // Pixel sizes for a bitmap of the default resolution (fractional sizes are kept).
    QImage dispositivo(1, 1, QImage::Format_ARGB32_Premultiplied);
    QFont f = fuente(nombreFuente);
    f.setPointSizeF(px * 72.0 / dispositivo.logicalDpiY());
    const QFontMetricsF fm(f, &dispositivo);

    const QStringList lineas = texto.split(QLatin1Char('\n'));
    const double ascenso = fm.ascent(), descenso = fm.descent(), interlineado = fm.leading();
    std::vector<double> anchos;
    double w = 0;
    for (const QString& l : lineas) {
        anchos.push_back(fm.horizontalAdvance(l));
        w = std::max(w, anchos.back());
    }
    const double m = 0.18 * px, L = ascenso + descenso + interlineado;
    const double wb = std::ceil(w + 2 * m);
    const double hb = std::ceil(2 * m + double(lineas.size()) * L - interlineado);
    if (!(wb >= 1 && hb >= 1 && wb <= maxLadoTexto && hb <= maxLadoTexto)) return nada();

    QImage lienzo(int(wb), int(hb), QImage::Format_ARGB32_Premultiplied);
    if (lienzo.isNull()) return {}; // short of memory now: tried again next time
    lienzo.fill(Qt::transparent);
    {
        QPainter p(&lienzo);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.setFont(f);
        p.setPen(colorDe(color));
        // Baselines measured from the top of the bitmap (rows top first).
        for (qsizetype i = 0; i < lineas.size(); ++i)
            p.drawText(QPointF((wb - anchos[std::size_t(i)]) * 0.5, m + ascenso + double(i) * L),
                       lineas[i]);
    }
    const Imagen letras = UtilVideo::desdeQImage(lienzo);
    if (letras.vacia()) return {};
    return leyendas().guardar(
        std::move(clave), letras.sobre(sombra(letras, px)).recortada(Rectangulo::de(0, 0, wb, hb)));
}

Imagen superponer(const Imagen& imagen, const Imagen& fondo, double escala, double opacidad,
                  AlineacionCapa alineacion, Tamano tamano) {
    const double W = tamano.ancho, H = tamano.alto;
    const Rectangulo cuadro = UtilVideo::rect(tamano);
    const double op = UtilVideo::limitar(opacidad, 0, 1);
    const Rectangulo e = imagen.extension();
    if (op <= 0 || e.esInfinito() || e.esVacio() || !(e.alto() > 0)) return fondo.recortada(cuadro);

    const double s = escala > 0 ? escala * H / e.alto() : 1;
    const double g = 0.04 * std::min(W, H);
    const int crudo = static_cast<int>(alineacion);
    const int columna = crudo % 3, fila = crudo / 3;
    const double ancho = e.ancho() * s, alto = e.alto() * s;
    const double x = columna == 0 ? g : columna == 1 ? (W - ancho) * 0.5 : W - ancho - g;
    const double y = fila == 0 ? H - alto - g : fila == 1 ? (H - alto) * 0.5 : g;

    Afin t = Afin::traslacion(-e.x0, -e.y0);
    if (s != 1) t = t.luego(Afin::escala(s, s));
    // Placed on whole pixels, so a picture at its own size is copied, not resampled.
    t = t.luego(Afin::traslacion(std::round(x), std::round(y)));
    Imagen pic = imagen.transformada(t);
    if (op < 1) pic = UtilVideo::opacidad(pic, op);
    return pic.sobre(fondo).recortada(cuadro);
}

Imagen ajustar(const Imagen& imagen, Tamano tamano, bool llenar) {
    const double W = tamano.ancho, H = tamano.alto;
    const Rectangulo e = imagen.extension();
    if (e.esInfinito() || e.esVacio()) return UtilVideo::negro(tamano);
    const double sx = W / e.ancho(), sy = H / e.alto();
    const double k = llenar ? (sy >= sx ? sy : sx) : (sx > sy ? sy : sx);
    Imagen p = imagen.trasladada(-e.x0, -e.y0);
    // An opaque picture of the frame's own size (a clip's decoded frame) is the frame as it
    // is: clamping, cutting and black underneath would only copy it, and a copy is what an
    // effect that samples around the picture would have to make.
    if (imagen.opaca() && e.ancho() == W && e.alto() == H) return p;
    if (std::abs(k - 1) > 1e-6 && k < 0.5)
        p = UtilVideo::filtro(
            "CILanczosScaleTransform",
            {{clave::imagen, p}, {clave::escala, k}, {clave::relacionAspecto, 1}});
    else if (std::abs(k - 1) > 1e-6)
        p = p.sujetada().escalada(k, k);
    // Sampled clamped to its own edge and cut at its place, so that a picture that spans the
    // frame has no half-transparent border row where sampling met the outside.
    const double x = (W - e.ancho() * k) * 0.5, y = (H - e.alto() * k) * 0.5;
    p = p.sujetada().trasladada(x, y).recortada(Rectangulo::de(x, y, e.ancho() * k, e.alto() * k));
    return p.sobre(UtilVideo::negro(tamano)).recortada(UtilVideo::rect(tamano));
}

Imagen fotos(const Imagen& actual, const std::optional<Imagen>& siguiente, double progreso,
             Tamano tamano) {
    const double p = UtilVideo::limitar(progreso, 0, 1), z = 0.05 * p;
    const Rectangulo cuadro = UtilVideo::rect(tamano);
    // Clamped to its extent so that no zoom ever shows an edge.
    const Imagen a = ajustar(actual, tamano, true).sujetada();
    if (!siguiente || siguiente->vacia())
        return UtilVideo::zoom(a, 1 + z, tamano, 0, 0).recortada(cuadro);
    const Imagen esta = UtilVideo::zoom(a, 1.05 + z, tamano, 0, 0).recortada(cuadro);
    const Imagen otra =
        UtilVideo::zoom(ajustar(*siguiente, tamano, true).sujetada(), 1 + z, tamano, 0, 0)
            .recortada(cuadro);
    return UtilVideo::mezclar(esta, otra, UtilVideo::suave(p)).recortada(cuadro);
}

} // namespace tarvela::Superposiciones
