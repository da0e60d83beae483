#include "ui/decks/VistaTornamesa.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/dibujo.h"
#include "ui/video/PantallaVideo.h"
#include "video/LogoMarca.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Where a drag on the platter bends instead of scratching: beyond this part of the shorter
// side from the centre.
constexpr double radioBorde = 0.44;
// A rim drag of at most this many degrees per event sends a bend that is not pressed.
constexpr double minimoBend = 0.2;
// Turning clockwise at this many degrees a second plays at normal speed (33⅓ turns a minute).
constexpr double gradosPorSegundo = 200;
constexpr double minimoIntervalo = 0.004;

// The logo scaled to fit `caja` whole, centred (its proportions kept).
QRectF encajado(const QImage& logo, const QRectF& caja) {
    const QSizeF t = QSizeF(logo.size()).scaled(caja.size(), Qt::KeepAspectRatio);
    return QRectF(caja.center() - QPointF(t.width() / 2, t.height() / 2), t);
}

// The record's disc and grooves, which depend on the distance from the centre only: the
// colour of each ring of pixels, sampled every 1/8 pixel, and what the grooves lay over it.
// The grooves' coverage of a pixel is that of a box one pixel wide across the ring.
struct Perfil {
    static constexpr int pasos = 8;
    std::vector<std::array<float, 2>> fondo;  // grey (premultiplied) and alpha of the disc
    std::vector<std::array<float, 2>> surcos; // the grooves' layer, likewise

    explicit Perfil(int e) {
        const double mitad = e / 2.0;
        const size_t n = size_t(std::ceil((mitad + 2) * pasos)) + 2;
        fondo.assign(n, {0, 0});
        surcos.assign(n, {0, 0});
        std::vector<double> radios;
        std::vector<int> numeros;
        double r = 0.2 * e;
        for (int g = 0; r < 0.495 * e; ++g) {
            radios.push_back(r);
            numeros.push_back(g);
            r += g % 9 == 8 ? 0.012 * e : 0.0045 * e;
        }
        const double ancho = 0.0018 * e;
        for (size_t k = 0; k < n; ++k) {
            const double d = double(k) / pasos;
            // The clip to the disc's circle, antialiased over one pixel.
            const double borde = std::clamp(mitad - d + 0.5, 0.0, 1.0);
            if (d >= 0.18 * e) {
                const double t = std::min((d - 0.18 * e) / (0.32 * e), 1.0);
                const double g = 0.13 + (0.03 - 0.13) * t;
                fondo[k] = {float(g * borde), float(borde)};
            }
            double cg = 0, ca = 0;
            for (size_t i = 0; i < radios.size(); ++i) {
                const double cobertura =
                    std::max(0.0, std::min(d + 0.5, radios[i] + ancho / 2) -
                                      std::max(d - 0.5, radios[i] - ancho / 2));
                if (cobertura <= 0) continue;
                const bool marcado = numeros[i] % 3 == 0;
                const double a = std::min(cobertura, 1.0) * (marcado ? 0.55 : 0.35) * borde;
                const double g = marcado ? 0.22 : 0.16;
                cg = g * a + cg * (1 - a);
                ca = a + ca * (1 - a);
            }
            surcos[k] = {float(cg), float(ca)};
        }
    }

    // The grooves laid over the disc, for a record without a picture under its grooves.
    std::vector<std::array<float, 2>> juntos() const {
        std::vector<std::array<float, 2>> j(fondo.size());
        for (size_t k = 0; k < j.size(); ++k)
            j[k] = {surcos[k][0] + fondo[k][0] * (1 - surcos[k][1]),
                    surcos[k][1] + fondo[k][1] * (1 - surcos[k][1])};
        return j;
    }

    // Lays `capa` at distance d over the pixel `px` (source over, premultiplied).
    static QRgb sobre(const std::vector<std::array<float, 2>>& capa, float d, QRgb px) {
        const float x = d * pasos;
        const size_t k = std::min(size_t(x), capa.size() - 2);
        const float f = x - float(k);
        const float g = capa[k][0] + (capa[k + 1][0] - capa[k][0]) * f;
        const float a = capa[k][1] + (capa[k + 1][1] - capa[k][1]) * f;
        if (a <= 0) return px;
        const float q = 1 - a;
        // Every value is positive: adding a half and truncating rounds it.
        const auto canal = [&](int c) { return int(255 * g + float(c) * q + 0.5f); };
        return qRgba(canal(qRed(px)), canal(qGreen(px)), canal(qBlue(px)),
                     int(255 * a + float(qAlpha(px)) * q + 0.5f));
    }
};

// Lays a layer of the profile over every pixel of the image.
void cubrir(QImage& img, const std::vector<std::array<float, 2>>& capa) {
    const int e = img.width();
    const float c = float(e) / 2;
    for (int y = 0; y < e; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        const float dy = float(y) + 0.5f - c;
        for (int x = 0; x < e; ++x) {
            const float dx = float(x) + 0.5f - c;
            fila[x] = Perfil::sobre(capa, std::sqrt(dx * dx + dy * dy), fila[x]);
        }
    }
}

} // namespace

VistaTornamesa::VistaTornamesa(Deck& deck, QWidget* padre)
    : VistaTornamesa(deck, RelojPantalla::compartido(), padre) {}

VistaTornamesa::VistaTornamesa(Deck& deck, RelojPantalla& reloj, QWidget* padre)
    : QWidget(padre), deck_(&deck), reloj_(reloj) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setToolTip(u"Arrastra en círculo para hacer scratch · en el borde: pitch bend"_s);
    reloj.seguir(this);
    const auto pedir = [this] { reloj_.pedir(this); };
    connect(&deck, &Deck::cambio, this, [this, pedir] {
        actualizarVideo();
        pedir();
    });
    connect(&deck, &Deck::relojMovido, this, pedir);
    if (const Motor* m = deck.motor()) connect(m, &Motor::prefsCambiadas, this, pedir);
    actualizarVideo();
}

VistaTornamesa::~VistaTornamesa() {
    // A drag under way when the view goes (its panel closed) ends as a release would.
    terminarArrastre();
}

std::optional<VistaTornamesa::Geometria> VistaTornamesa::geometria(QSizeF tam) {
    const qreal s = std::min(tam.width(), tam.height());
    if (!(s > 10)) return std::nullopt;
    Geometria g;
    g.s = s;
    g.base = QRectF((tam.width() - s) / 2, (tam.height() - s) / 2, s, s);
    const qreal d = 0.86 * s;
    g.disco = QRectF(g.base.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
    g.aro = g.base.adjusted(0.035 * s, 0.035 * s, -0.035 * s, -0.035 * s);
    g.radioAnillo = s / 2 - 0.012 * s;
    g.anchoAnillo = 0.02 * s;
    return g;
}

QImage VistaTornamesa::imagenDisco(int lado, int id, bool pictureDisc, bool cinta) {
    const int e = lado;
    if (e <= 4) return {};
    QImage img(e, e, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const Perfil perfil(e);
    const QImage logo = LogoMarca::imagen();
    const bool conPicture = pictureDisc && !logo.isNull();
    // Without a picture between them, disc and grooves are laid in one pass.
    cubrir(img, conPicture ? perfil.fondo : perfil.juntos());

    const QPointF centro(e / 2.0, e / 2.0);
    if (conPicture) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circulo;
        circulo.addEllipse(centro, e / 2.0, e / 2.0);
        p.setClipPath(circulo);
        p.setOpacity(0.55);
        const QRectF caja = encajado(logo, QRectF(0.06 * e, 0.06 * e, 0.88 * e, 0.88 * e));
        dibujo::imagenEscalada(p, caja, logo, caja, true);
        p.end();
        cubrir(img, perfil.surcos);
    }

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [r, g, b] = rgbDeck(id);
    QPainterPath etiqueta;
    etiqueta.addEllipse(centro, 0.19 * e, 0.19 * e);
    p.fillPath(etiqueta, Color::rgb(r * 0.65, g * 0.65, b * 0.65));
    if (!logo.isNull()) {
        const qreal m = 0.92 * 0.19 * e;
        const QRectF caja = encajado(logo, QRectF(centro - QPointF(m, m), QSizeF(2 * m, 2 * m)));
        dibujo::imagenEscalada(p, caja, logo, caja);
    }
    // At twelve o'clock of the unturned record: above the label.
    if (cinta)
        dibujo::rellenarRect(p, QRectF(e / 2.0 - 0.006 * e, e / 2.0 - 0.47 * e, 0.012 * e, 0.2 * e),
                             Color::rgb(0.95, 0.95, 0.95, 0.95));
    return img;
}

void VistaTornamesa::prepararFijos(const Geometria& g, qreal dpr) {
    const QSize px(int(std::ceil(g.s * dpr)), int(std::ceil(g.s * dpr)));
    if (px == tamFijos_ && dpr == dprFijos_) return;
    tamFijos_ = px;
    dprFijos_ = dpr;
    const QPointF c(g.s / 2, g.s / 2);

    fondo_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    fondo_.setDevicePixelRatio(dpr);
    fondo_.fill(Qt::transparent);
    QPainter p(&fondo_);
    p.setRenderHint(QPainter::Antialiasing);
    // Qt's conical gradient runs counter-clockwise from its angle, the rim's clockwise from
    // six o'clock: the stops are laid in reverse.
    constexpr std::array grisesAro{0.55, 0.85, 0.45, 0.9, 0.5, 0.8, 0.55};
    QConicalGradient aro(c, 270);
    for (size_t k = 0; k < grisesAro.size(); ++k)
        aro.setColorAt(1 - double(k) / (grisesAro.size() - 1),
                       Color::rgb(grisesAro[k], grisesAro[k], grisesAro[k]));
    QPainterPath disco;
    disco.addEllipse(c, 0.465 * g.s, 0.465 * g.s);
    dibujo::rellenar(p, disco, aro);
    QPainterPath anillo;
    anillo.addEllipse(c, g.radioAnillo, g.radioAnillo);
    dibujo::trazar(p, anillo, QPen(Color::conOpacidad(Color::blanco, 0.08), g.anchoAnillo));
    p.end();

    // The sheen over the record: clockwise from half past one, likewise reversed.
    const qreal d = g.disco.width();
    const QSize pxDisco(int(std::ceil(d * dpr)), int(std::ceil(d * dpr)));
    brillo_ = QImage(pxDisco, QImage::Format_ARGB32_Premultiplied);
    brillo_.setDevicePixelRatio(dpr);
    brillo_.fill(Qt::transparent);
    QPainter q(&brillo_);
    q.setRenderHint(QPainter::Antialiasing);
    constexpr std::array<std::pair<double, double>, 6> paradas{
        {{0, 0}, {0.12, 0.1}, {0.25, 0}, {0.5, 0}, {0.62, 0.07}, {0.75, 0}}};
    QConicalGradient brillo(QPointF(d / 2, d / 2), 45);
    brillo.setColorAt(0, Color::conOpacidad(Color::blanco, 0));
    for (const auto& [t, a] : paradas)
        brillo.setColorAt(1 - t, Color::conOpacidad(Color::blanco, a));
    QPainterPath cara;
    cara.addEllipse(QPointF(d / 2, d / 2), d / 2, d / 2);
    dibujo::rellenar(q, cara, brillo);
}

void VistaTornamesa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

void VistaTornamesa::pintar(QPainter& p) {
    const std::optional<Geometria> g = geometria(size());
    if (!deck_ || !g) return;
    const qreal dpr = dibujo::escala(p);
    prepararFijos(*g, dpr);

    // The record at twice its size in points, whatever the screen; made again for another
    // size or deck, and when the vinyl style or the tape mark is changed in the preferences.
    const Motor* m = deck_->motor();
    const ClaveDisco clave{int(2 * g->disco.width()), deck_->id,
                           m && m->prefs().vinilo == EstiloVinilo::picture,
                           !m || m->prefs().marcaCinta};
    if (!(clave == claveDisco_)) {
        claveDisco_ = clave;
        disco_ = imagenDisco(clave.lado, clave.id, clave.picture, clave.cinta);
        ++discosHechos_;
    }

    const QPointF origen(dibujo::alPixel(g->base.left(), dpr), dibujo::alPixel(g->base.top(), dpr));
    p.drawImage(origen, fondo_);
    const QPointF c = g->base.center();
    if (!tieneVideo_) {
        dibujo::imagenGirada(p, disco_, c, g->disco.width(), giro(deck_->reloj().posicion));
        p.drawImage(
            QPointF(dibujo::alPixel(g->disco.left(), dpr), dibujo::alPixel(g->disco.top(), dpr)),
            brillo_);
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath eje;
    eje.addEllipse(c, 0.015 * g->s, 0.015 * g->s);
    p.fillPath(eje, Color::rgb(0.85, 0.85, 0.85));

    const double dur = deck_->duracion();
    const double f = dur > 0 ? std::clamp(deck_->reloj().posicion / dur, 0.0, 1.0) : 0.0;
    if (f > 0) {
        const qreal r = g->radioAnillo;
        QPainterPath arco;
        arco.moveTo(c + QPointF(0, -r));
        arco.arcTo(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), 90, -360 * f);
        p.strokePath(arco, QPen(Color::deck(deck_->id), g->anchoAnillo, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
    }
}

void VistaTornamesa::resizeEvent(QResizeEvent*) {
    colocarVideo();
}

void VistaTornamesa::actualizarVideo() {
    const bool quiere = deck_ && deck_->videoURL() && deck_->id <= 1 && deck_->motor() != nullptr;
    if (quiere == tieneVideo_) return;
    tieneVideo_ = quiere;
    if (!quiere) {
        delete video_;
        video_ = nullptr;
    } else {
        video_ = new PantallaVideo(&deck_->motor()->video(), VideoMotor::Fuente::plato(deck_->id),
                                   true, this);
        video_->ponerForma(FormaVideo::circulo());
        // The platter's gestures work over the video too.
        video_->setAttribute(Qt::WA_TransparentForMouseEvents);
        colocarVideo();
        video_->show();
    }
    update();
}

void VistaTornamesa::colocarVideo() {
    if (!video_) return;
    const std::optional<Geometria> g = geometria(size());
    video_->setVisible(g.has_value());
    if (g) video_->setGeometry(g->disco.toAlignedRect());
}

std::pair<double, double> VistaTornamesa::polar(QPointF p) const {
    const double dx = p.x() - width() / 2.0, dy = height() / 2.0 - p.y();
    return {std::atan2(dy, dx) * 180 / M_PI, std::hypot(dx, dy)};
}

void VistaTornamesa::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !deck_) return e->ignore();
    if (!arrastre_.empezar()) return;
    arrastre_.vigilar(deck_);
    const auto [a, r] = polar(e->position());
    enBorde_ = r > radioBorde * std::min(width(), height());
    if (!enBorde_) deck_->empezarScratch();
    anguloPrevio_ = a;
    tiempoPrevio_ = double(e->timestamp()) / 1000;
}

void VistaTornamesa::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastre_.sujeto() || !deck_) return;
    const auto [a, r] = polar(e->position());
    double delta = a - anguloPrevio_;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    const double t = double(e->timestamp()) / 1000;
    if (enBorde_)
        deck_->pitchBend(delta < 0 ? 1 : -1, std::abs(delta) > minimoBend);
    else
        deck_->moverScratch(delta / std::max(t - tiempoPrevio_, minimoIntervalo) /
                            -gradosPorSegundo);
    anguloPrevio_ = a;
    tiempoPrevio_ = t;
}

void VistaTornamesa::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return e->ignore();
    terminarArrastre();
}

bool VistaTornamesa::event(QEvent* e) {
    // Hidden or disabled mid-drag, no release would come: the deck would stay held.
    if (Sujecion::sinSuelta(*this, *e)) terminarArrastre();
    return QWidget::event(e);
}

void VistaTornamesa::terminarArrastre() {
    if (!arrastre_.terminar() || !deck_) return;
    if (enBorde_) {
        deck_->pitchBend(0, false);
    } else {
        deck_->moverScratch(0);
        deck_->terminarScratch();
    }
}

} // namespace tarvela
