/*
 * Builds the main window's column and keeps its zones' heights in step with the window, the screen
 * layout, the visibility flags and the sizes the user drags. A change of layout or flags first
 * creates or removes widgets (construirMedio, aplicarZonas); recalcular then derives k_ and ends
 * in aplicarTamanos, which measures the panels, shares out the height and fixes their sizes. That
 * order matters because the sharing is based on the widgets that exist at that moment. partes_
 * points into the current middle zone and is replaced with it, while construida_ records the
 * layout those widgets were built for.
 */
#include "app/ventana/Principal.h"

#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/atajos/HojaAtajos.h"
#include "app/cabecera/Cabecera.h"
#include "app/ventana/FilaOndasYMaster.h"
#include "app/ventana/VisibilidadZonas.h"
#include "app/ventana/ZoomOndas.h"
#include "app/ventana/panelesVentana.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Plegable.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/vaciar.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndasApiladas.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"
#include "ui/decks/rotulo.h"
#include "ui/library/VistaBiblioteca.h"
#include "ui/video/VisorMaster.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tarvela {

namespace {

// Halves go away from zero: 112.5 gives 113.
int redondo(double v) {
    return int(std::lround(v));
}

// The least height a panel can show itself in: with what it may let go gone.
int plegado(QWidget* w) {
    // An absent panel counts as 0, so the callers can take a maximum over panels without asking
    // which of them the layout or the flags have created.
    if (!w) return 0;
    if (auto* p = dynamic_cast<Plegable*>(w)) return p->altoPlegado();
    return w->minimumSizeHint().height();
}

// The least width a panel needs at that height.
int anchoPara(QWidget* w, int alto) {
    if (!w) return 0;
    if (auto* p = dynamic_cast<Plegable*>(w)) return p->anchoPara(alto);
    return w->minimumSizeHint().width();
}

// The height of a slot of the window's column, as its content asks (none when empty).
int altoRanura(QVBoxLayout* ranura) {
    return ranura->count() ? ranura->sizeHint().height() : 0;
}

// A slot of the window's column whose content comes and goes; it takes the height of what
// it holds, none when empty.
QVBoxLayout* ranura(QVBoxLayout* columna) {
    auto* w = new QWidget;
    // Fixed in height, so the slot stays at its content's hint and the spare height goes to the
    // library pane, the one item of the column added with a stretch.
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    columna->addWidget(w);
    return l;
}

// The corners of the library pane, cut round by painting the window's background over them.
class EsquinasBiblioteca : public QWidget {
public:
    explicit EsquinasBiblioteca(QWidget* padre) : QWidget(padre) {
        // This widget lies over the whole library pane; without the attribute it would take the
        // clicks meant for the list below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // The full rectangle minus the rounded one leaves just the four corners, so the fill does
        // not cover the library. The path depends on the size alone and is kept between paints.
        QPainterPath fuera;
        fuera.addRect(rect());
        esquinas_ = fuera.subtracted(dibujo::redondeado(rect(), Principal::radioBiblioteca));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(esquinas_, Color::fondo);
    }

private:
    QPainterPath esquinas_;
};

// The library pane inside the window's side margins, its corners rounded.
class MarcoBiblioteca : public QWidget {
public:
    MarcoBiblioteca(QWidget* contenido, QWidget* padre) : QWidget(padre), contenido_(contenido) {
        contenido_->setParent(this);
        esquinas_ = new EsquinasBiblioteca(this);
        // The content is placed by hand, without a layout, so its own least size does not reach
        // this frame; the floor has to be set here.
        setMinimumHeight(Principal::altoMinimoBiblioteca);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QRect r = rect().adjusted(Principal::margenLado, 0, -Principal::margenLado, 0);
        contenido_->setGeometry(r);
        esquinas_->setGeometry(r);
        // Kept above the content, which would otherwise be drawn over the painted corners.
        esquinas_->raise();
    }

private:
    QWidget* contenido_;
    QWidget* esquinas_;
};

} // namespace

Principal::Principal(Motor& motor, QWidget* padre)
    : Principal(motor, VisibilidadZonas::compartida(), padre) {}

Principal::Principal(Motor& motor, VisibilidadZonas& zonas, QWidget* padre)
    : QWidget(padre), motor_(motor), zonas_(zonas), diseno_(Diseno::de(motor)),
      zoom_(new ZoomOndas(this)), construida_(motor.disposicion()) {
    // Qt no longer clears the background before painting, so paintEvent must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Its least size is the one the zones' sharing works out (minimumSizeHint).
    columna->setSizeConstraint(QLayout::SetNoConstraint);

    // Each link pairs a getter and a setter of the visibility flags. The window does not listen to
    // the header for these; it reacts to the change signal of the flags themselves, whoever
    // changed them.
    cabecera_ = new Cabecera(
        motor, enlazar(&zonas, &VisibilidadZonas::verSampler, &VisibilidadZonas::ponerVerSampler),
        enlazar(&zonas, &VisibilidadZonas::verMic, &VisibilidadZonas::ponerVerMic),
        enlazar(&zonas, &VisibilidadZonas::verFX, &VisibilidadZonas::ponerVerFX));
    columna->addWidget(cabecera_);
    ranuraAutomix_ = ranura(columna);
    ranuraFX_ = ranura(columna);
    ranuraMedio_ = ranura(columna);
    ranuraMedio_->setContentsMargins(margenLado, margenMedio, margenLado, 0);
    ranuraSampler_ = ranura(columna);

    divisorBiblioteca_ =
        new Divisor(Divisor::Eje::horizontal,
                    enlazar(&diseno_, &Diseno::altoBiblioteca, &Diseno::ponerAltoBiblioteca),
                    rangoDivisor::biblioteca, -1);
    divisorBiblioteca_->ponerLimites([this] { return limitesDe(*divisorBiblioteca_); });
    columna->addWidget(divisorBiblioteca_);
    biblioteca_ = new VistaBiblioteca(motor, motor.biblioteca());
    marcoBiblioteca_ = new MarcoBiblioteca(biblioteca_, this);
    columna->addWidget(marcoBiblioteca_, 1);

    pie_ = new QWidget;
    auto* filaPie = new QHBoxLayout(pie_);
    filaPie->setContentsMargins(12, 4, 12, 4);
    filaPie->addWidget(rotulo(textoPie, 10, Color::texto2));
    filaPie->addStretch();
    filaPie->addWidget(rotulo(textoVersion(), 10, Color::texto2));
    columna->addWidget(pie_);

    // Must come after the slots, the header, the library frame and the footer exist: it ends by
    // filling the slots and measuring all of those to share out the height.
    construirMedio();

    connect(&motor, &Motor::disposicionCambiada, this, [this] {
        // The signal may come with the layout already built; rebuilding then would throw away the
        // panels for nothing.
        if (motor_.disposicion() == construida_) return;
        construirMedio();
        recalcular();
    });
    connect(&zonas, &VisibilidadZonas::cambio, this, [this] {
        // The bars and the sampler row are created or removed first, so that recalcular measures
        // the zones as the new flags leave them.
        aplicarZonas();
        recalcular();
    });
    connect(&zonas, &VisibilidadZonas::falloGuardado, this,
            [this](const QString& m) { motor_.ponerAviso(m); });
    // A size is in place when its change is announced; k follows on the next turn, once the
    // drag step that changed it is over.
    connect(&diseno_, &Diseno::cambio, this, [this] {
        aplicarTamanos();
        recalcularLuego();
    });
    connect(&Notificaciones::centro(), &Notificaciones::mostrarAtajos, this,
            &Principal::mostrarAtajos);
}

Principal::~Principal() = default;

QString Principal::textoVersion() {
    return QStringLiteral("Versión ") + Marca::version() + QStringLiteral(" · ") +
           QString::fromUtf8(Marca::firma);
}

ZonasEscala Principal::zonasEscala() const {
    return zonasEscala(diseno_.valores());
}

ZonasEscala Principal::zonasEscala(const Diseno::Valores& v) const {
    return zonasCon({motor_.disposicion(), zonas_.verFX(), zonas_.verSampler(), zonas_.verMic()},
                    v);
}

std::vector<Deck*> Principal::decks(std::initializer_list<int> ids) const {
    std::vector<Deck*> v;
    for (int i : ids)
        v.push_back(&motor_.deck(i));
    return v;
}

void Principal::construirMedio() {
    vaciar(ranuraMedio_);
    // These pointers led into the middle zone just emptied. They are reset together, so that no
    // measuring or sizing during the rebuild reaches a panel of the earlier layout.
    partes_ = {};
    // One entry per deck, null until its panel is made, so that code may index by deck whatever
    // the layout: minimoMedio reads entry 1 even with a single deck on screen.
    partes_.platos.assign(Motor::numDecks, nullptr);
    construida_ = motor_.disposicion();
    medio_ = new QWidget;
    ranuraMedio_->addWidget(medio_);

    const auto plato = [&](int i, EstiloPlato estilo) {
        QWidget* w = crearVistaPlato(motor_, motor_.deck(i), estilo);
        partes_.platos[size_t(i)] = w;
        return w;
    };
    // Makes a splitter tied to one zone size, and records it in partes_. The sign is negative for
    // a splitter to the left of or above the zone it sizes and positive to the right or below; its
    // magnitude is 2 where a pair of splitters flanks the zone, both of them writing the same
    // size.
    const auto divisor = [&](Divisor::Eje eje, double (Diseno::*leer)() const,
                             void (Diseno::*poner)(double), Divisor::Rango rango, double signo) {
        auto* d = new Divisor(eje, enlazar(&diseno_, leer, poner), rango, signo);
        // The splitter hands itself over because limitesDe tells splitters apart by address.
        d->ponerLimites([this, d] { return limitesDe(*d); });
        partes_.divisores.push_back(d);
        return d;
    };
    const auto fila = [](QWidget* padre = nullptr) {
        auto* l = new QHBoxLayout(padre);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return l;
    };
    auto* columna = new QVBoxLayout(medio_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    const Disposicion d = construida_;
    const auto divisorMezclador = [&](double signo) {
        return divisor(Divisor::Eje::vertical, &Diseno::anchoMezclador,
                       &Diseno::ponerAnchoMezclador, rangoMezclador(d), signo);
    };
    const auto divisorOndas = [&](double signo) {
        return divisor(Divisor::Eje::vertical, &Diseno::anchoOndasVert,
                       &Diseno::ponerAnchoOndasVert, rangoDivisor::ondasVerticales, signo);
    };
    // Every case must set partes_.fila to the widget that takes the middle's height:
    // aplicarTamanos returns at once while it is null, and the window would then stay unsized.
    switch (d) {
    case Disposicion::unPlato: {
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, EstiloPlato::grande), 1);
        l->addWidget(divisorMezclador(-1));
        partes_.mezclador = crearVistaMezclador(motor_, decks({0}));
        l->addWidget(partes_.mezclador);
        columna->addWidget(partes_.fila);
        break;
    }
    case Disposicion::vinilo:
    case Disposicion::ondas: {
        const EstiloPlato estilo =
            d == Disposicion::vinilo ? EstiloPlato::vinilo : EstiloPlato::ondas;
        partes_.filaOndas = new FilaOndasYMaster(motor_, decks({0, 1}), zoom_->enlace());
        // A starting height; aplicarTamanos replaces it with the row's share, which may go down to
        // altoFilaOndasMinimo. The spacing added below the row is counted apart, in medidas.
        partes_.filaOndas->setFixedHeight(altoFilaOndas);
        columna->addWidget(partes_.filaOndas);
        columna->addSpacing(bajoOndas);
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, estilo), 1);
        l->addWidget(divisorMezclador(-2));
        partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addWidget(divisorMezclador(2));
        l->addWidget(plato(1, estilo), 1);
        columna->addWidget(partes_.fila);
        break;
    }
    case Disposicion::vertical: {
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, EstiloPlato::vinilo), 1);
        // In this layout the splitters size the waveform column, not the mixer, which has none of
        // its own. limitesDe relies on this when it takes the mixer's current width as given.
        l->addWidget(divisorOndas(-2));
        partes_.columnaOndas = new QWidget;
        auto* c = new QVBoxLayout(partes_.columnaOndas);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(4);
        QHBoxLayout* ondas = fila();
        ondas->setSpacing(3);
        for (int i : {0, 1}) {
            auto* o = new OndaDetalle(motor_.deck(i), true, zoom_->enlace());
            partes_.ondasVerticales.push_back(o);
            ondas->addWidget(o);
        }
        c->addLayout(ondas, 1);
        l->addWidget(partes_.columnaOndas);
        l->addWidget(divisorOndas(2));
        partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addWidget(plato(1, EstiloPlato::vinilo), 1);
        columna->addWidget(partes_.fila);
        // The column is the context of these connections, so they end when it is destroyed; with
        // the window as context, each return to this layout would add another pair.
        for (int i : {0, 1})
            connect(&motor_.deck(i), &Deck::cambio, partes_.columnaOndas,
                    [this] { aplicarVisorVertical(); });
        // A video may already be loaded when the layout is built, and no change signal would then
        // announce it.
        aplicarVisorVertical();
        break;
    }
    case Disposicion::cuatro: {
        partes_.apiladas = new OndasApiladas(decks({0, 1, 2, 3}), zoom_->enlace());
        partes_.apiladas->setFixedHeight(altoOndasCuatro);
        columna->addWidget(partes_.apiladas);
        columna->addSpacing(bajoOndas);
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        // The even decks on the left, the odd ones on the right.
        for (int lado : {0, 1}) {
            auto* c = new QVBoxLayout;
            // minimoMedio adds this same 4 between the two decks of a column; the two must change
            // together.
            c->setSpacing(4);
            c->addStretch();
            c->addWidget(plato(lado, EstiloPlato::compacto));
            c->addWidget(plato(lado + 2, EstiloPlato::compacto));
            c->addStretch();
            // The two turns build the row from left to right: the first adds its deck column, a
            // splitter and the mixer, the second a splitter and its column, which leaves the mixer
            // between both splitters.
            if (lado == 1) {
                l->addWidget(divisorMezclador(2));
            }
            l->addLayout(c, 1);
            if (lado == 0) {
                l->addWidget(divisorMezclador(-2));
                partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1, 2, 3}));
                l->addWidget(partes_.mezclador);
            }
        }
        columna->addWidget(partes_.fila);
        break;
    }
    case Disposicion::video: {
        // The page itself plays the part of the row here, so the middle's height goes to it; the
        // compact decks below get a height of their own through filaCompacta.
        partes_.video = crearVistaVideoPrincipal(motor_);
        partes_.fila = partes_.video;
        columna->addWidget(partes_.video);
        columna->addWidget(divisor(Divisor::Eje::horizontal, &Diseno::altoVideo,
                                   &Diseno::ponerAltoVideo, rangoDivisor::video, 1));
        partes_.filaCompacta = new QWidget;
        QHBoxLayout* l = fila(partes_.filaCompacta);
        l->addWidget(plato(0, EstiloPlato::compacto), 1);
        l->addSpacing(margenLado);
        partes_.mezclador = crearMezcladorCompacto(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addSpacing(margenLado);
        l->addWidget(plato(1, EstiloPlato::compacto), 1);
        columna->addWidget(partes_.filaCompacta);
        break;
    }
    case Disposicion::automix:
        partes_.automix = crearVistaAutomix(motor_);
        partes_.fila = partes_.automix;
        columna->addWidget(partes_.automix);
        break;
    }
    // The bars come first because their heights are taken off what the panels can have.
    // aplicarZonas sets sizes only when it builds a sampler row, so the new panels need the second
    // call in any case.
    aplicarZonas();
    aplicarTamanos();
}

void Principal::aplicarVisorVertical() {
    // The column exists only in the vertical layout; a call in another one ends here.
    if (!partes_.columnaOndas) return;
    const bool video = motor_.deck(0).videoURL() || motor_.deck(1).videoURL();
    // Decks report changes constantly while playing, so nothing is done unless the presence of the
    // tile disagrees with the presence of a video.
    if (video == (partes_.visor != nullptr)) return;
    if (video) {
        partes_.visor = new VisorMaster(motor_);
        static_cast<QVBoxLayout*>(partes_.columnaOndas->layout())->insertWidget(0, partes_.visor);
        aplicarTamanos();
    } else {
        // Hidden first, so the layout stops giving it room at once; the deletion waits for the
        // event loop, as this can run inside a deck's signal.
        partes_.visor->hide();
        partes_.visor->deleteLater();
        partes_.visor = nullptr;
    }
}

void Principal::aplicarZonas() {
    const Disposicion d = motor_.disposicion();
    // True when the bar is wanted, which is in each layout except the Automix page.
    const bool automix = d != Disposicion::automix;
    // The bar is made or removed only when its presence has to change, so a change of another flag
    // leaves the existing one untouched. The effects bar below follows the same rule.
    if (automix != (barraAutomix_ != nullptr)) {
        vaciar(ranuraAutomix_);
        barraAutomix_ = automix ? crearBarraAutomix(motor_) : nullptr;
        if (barraAutomix_) ranuraAutomix_->addWidget(barraAutomix_);
    }
    const bool fx = zonas_.verFX() && d != Disposicion::automix && d != Disposicion::video;
    if (fx != (barraFX_ != nullptr)) {
        vaciar(ranuraFX_);
        barraFX_ = fx ? new BarraFX(motor_, decks({0, 1})) : nullptr;
        if (barraFX_) ranuraFX_->addWidget(barraFX_);
    }
    construirFilaSampler();
}

void Principal::construirFilaSampler() {
    const bool hay = hayFilaSampler(zonasEscala());
    const bool conSampler = hay && zonas_.verSampler(), conMic = hay && zonas_.verMic();
    // The row is kept when its presence and both its panels are as wanted. If the sampler is
    // showing and the microphone is switched on, conMic differs from filaConMic_ and the whole row
    // is built again, now with a splitter between the two.
    if (hay == (filaSampler_ != nullptr) && conSampler == filaConSampler_ && conMic == filaConMic_)
        return;
    vaciar(ranuraSampler_);
    // Cleared before anything is measured: medidas and aplicarTamanos take a null pointer to mean
    // that the panel is absent.
    divisorSampler_ = nullptr;
    filaSampler_ = nullptr;
    sampler_ = nullptr;
    divisorMic_ = nullptr;
    microfono_ = nullptr;
    filaConSampler_ = conSampler;
    filaConMic_ = conMic;
    // No sizes are set on this way out; both callers of aplicarZonas go on to set them.
    if (!hay) return;
    divisorSampler_ =
        new Divisor(Divisor::Eje::horizontal,
                    enlazar(&diseno_, &Diseno::altoSampler, &Diseno::ponerAltoSampler),
                    rangoDivisor::sampler, -1);
    divisorSampler_->ponerLimites([this] { return limitesDe(*divisorSampler_); });
    ranuraSampler_->addWidget(divisorSampler_);
    filaSampler_ = new QWidget;
    auto* l = new QHBoxLayout(filaSampler_);
    l->setContentsMargins(margenLado, 0, margenLado, 0);
    l->setSpacing(0);
    if (conSampler) {
        sampler_ = new VistaSampler(motor_.sampler());
        l->addWidget(sampler_, 1);
    }
    // A width to drag exists only when the two panels share the row. divisorMic_ is therefore
    // non-null exactly when both are there, which limitesDe needs to measure them.
    if (conSampler && conMic) {
        divisorMic_ = new Divisor(Divisor::Eje::vertical,
                                  enlazar(&diseno_, &Diseno::anchoMic, &Diseno::ponerAnchoMic),
                                  rangoDivisor::mic, -1);
        divisorMic_->ponerLimites([this] { return limitesDe(*divisorMic_); });
        l->addWidget(divisorMic_);
    }
    if (conMic) {
        microfono_ = new VistaMicrofono(motor_);
        l->addWidget(microfono_, conSampler ? 0 : 1);
    }
    ranuraSampler_->addWidget(filaSampler_);
    aplicarTamanos();
}

int Principal::minimoMedio() const {
    const Partes& p = partes_;
    const auto plato = [&](int i) { return plegado(p.platos[size_t(i)]); };
    switch (construida_) {
    case Disposicion::cuatro:
        // Each side stacks two decks with a gap of 4, and the tallest of the two sides and the
        // mixer decides. Decks that fold to 100 each make a side of 204, so a mixer that folds to
        // 180 does not count.
        return std::max({plato(0) + 4 + plato(2), plato(1) + 4 + plato(3), plegado(p.mezclador)});
    case Disposicion::video:
    case Disposicion::automix:
        return plegado(p.fila);
    default: {
        // These panels stand side by side, so the tallest decides; a deck without a panel counts
        // as 0.
        int m = std::max({plato(0), plato(1), plegado(p.mezclador)});
        if (p.columnaOndas) m = std::max(m, p.columnaOndas->minimumSizeHint().height());
        return m;
    }
    }
}

int Principal::minimoSampler() const {
    // The panels share one row, so the taller decides and an absent one adds nothing.
    return std::max(plegado(sampler_), plegado(microfono_));
}

MedidasVentana Principal::medidas() const {
    MedidasVentana m;
    // The layout built, not the one the engine reports: between a change of layout and the
    // rebuild, the widgets measured here still belong to the earlier one.
    m.zonas = {construida_, zonas_.verFX(), zonas_.verSampler(), zonas_.verMic()};
    m.alto = height();
    EntradaReparto& e = m.columna;
    // Heights that are not up for sharing: both bars, the margin above the middle and the
    // library's splitter. Whatever else the column shows, such as another splitter or gap, must be
    // added below, or the zones would be given more height than there is.
    e.fijo = altoRanura(ranuraAutomix_) + altoRanura(ranuraFX_) + margenMedio + Divisor::grosor;
    e.cabecera = {cabecera_->altoCompleto(), cabecera_->altoPlegado()};
    // The footer may go down to 0, and aplicarTamanos hides it then.
    e.pie = {pie_->sizeHint().height(), 0, true};
    if (partes_.filaOndas) e.ondas = {altoFilaOndas, altoFilaOndasMinimo};
    if (partes_.apiladas) e.ondas = {altoOndasCuatro, altoOndasCuatroMinimo};
    if (e.ondas.preferido) e.fijo += bajoOndas;
    // Only the video layout has this row, and with it the splitter under the page, whose thickness
    // joins the fixed part.
    if (partes_.filaCompacta) {
        e.fijo += Divisor::grosor;
        e.filaCompacta = {partes_.filaCompacta->sizeHint().height(),
                          std::max({plegado(partes_.platos[0]), plegado(partes_.platos[1]),
                                    plegado(partes_.mezclador)})};
    }
    e.medio.minimo = minimoMedio();
    m.filaSampler = filaSampler_ != nullptr;
    if (m.filaSampler) {
        e.fijo += Divisor::grosor;
        e.sampler.minimo = minimoSampler();
    }
    e.bibliotecaMinima =
        std::max(altoMinimoBiblioteca, marcoBiblioteca_->minimumSizeHint().height());
    return m;
}

void Principal::aplicarTamanos() {
    // Null from the moment construirMedio clears partes_ until the new row is made; there is
    // nothing to size in between.
    if (!partes_.fila) return;
    const EntradaReparto e = entradaReparto(medidas(), k_, diseno_.valores());
    // One sharing feeds all the fixed heights below, so they belong together; it is also kept for
    // reparto(). The heights go first because the widths further down depend on them.
    reparto_ = repartirAltos(e);
    const RepartoAltos& r = reparto_;
    cabecera_->setFixedHeight(r.cabecera);
    pie_->setVisible(r.pie > 0);
    if (partes_.filaOndas) partes_.filaOndas->setFixedHeight(r.ondas);
    if (partes_.apiladas) partes_.apiladas->setFixedHeight(r.ondas);
    if (partes_.filaCompacta) partes_.filaCompacta->setFixedHeight(r.filaCompacta);
    partes_.fila->setFixedHeight(r.medio);
    if (filaSampler_) filaSampler_->setFixedHeight(r.sampler);

    const Disposicion d = construida_;
    // The compact mixer of the video layout has no splitter and keeps its own width.
    if (partes_.mezclador && d != Disposicion::video) {
        const int ancho = redondo(anchoMezclador(d, diseno_.anchoMezclador()));
        // Never narrower than what it shows at its height.
        partes_.mezclador->setFixedWidth(std::max(ancho, anchoPara(partes_.mezclador, r.medio)));
    }
    if (partes_.columnaOndas)
        partes_.columnaOndas->setFixedWidth(std::max(
            redondo(diseno_.anchoOndasVert()), partes_.columnaOndas->minimumSizeHint().width()));
    // 16:9 on the width the user chose for the column: 200 gives 112.5, rounded to 113.
    if (partes_.visor) partes_.visor->setFixedHeight(redondo(diseno_.anchoOndasVert() * 9 / 16));
    // The microphone alone takes the row; beside the sampler it keeps its own width.
    if (microfono_ && sampler_)
        microfono_->setFixedWidth(
            std::max(redondo(diseno_.anchoMic()), anchoPara(microfono_, r.sampler)));

    // The slots whose content was just made anew measure it again now, not at the next turn.
    for (QVBoxLayout* r : {ranuraAutomix_, ranuraFX_, ranuraMedio_, ranuraSampler_})
        r->parentWidget()->updateGeometry();
    // The same input that gave the sizes gives the least height, so the two cannot disagree.
    ajustarMinimo(e);
}

void Principal::ajustarMinimo(const EntradaReparto& e) {
    // The width comes from the layout, which knows what its panels need side by side; the height
    // comes from the sharing, since the panels now have fixed heights and the layout would report
    // those as the least.
    const QSize minimo(layout()->totalMinimumSize().width(), altoMinimoReparto(e));
    // An unchanged size is not announced again; layout requests lead here through event, and each
    // would otherwise raise further geometry updates.
    if (minimo == minimo_) return;
    minimo_ = minimo;
    // Said, not imposed: the window that holds it keeps to it (a window of its own, as the
    // pictures make, is given its size).
    updateGeometry();
    emit minimoCambiado();
}

// On a layout request only the least size is worked out again. No panel is resized here, since
// that would itself post new layout requests.
bool Principal::event(QEvent* e) {
    const bool r = QWidget::event(e);
    // The panels were measured anew (a width given to one of them reaches this layout only
    // now): the least size again.
    if (e->type() == QEvent::LayoutRequest && partes_.fila)
        ajustarMinimo(entradaReparto(medidas(), k_, diseno_.valores()));
    return r;
}

QSize Principal::minimumSizeHint() const {
    // Until the first sharing minimo_ is an invalid size, and the widget's own hint stands in.
    return minimo_.isValid() ? minimo_ : QWidget::minimumSizeHint();
}

Divisor::Rango Principal::limitesDe(const Divisor& divisor) const {
    // Measured afresh instead of reading reparto_, as panels may have changed what they need since
    // the last sizing.
    const MedidasVentana m = medidas();
    const Diseno::Valores& v = diseno_.valores();
    if (&divisor == divisorBiblioteca_) return limitesBiblioteca(m, v);
    if (&divisor == divisorSampler_) return limitesEscalado(m, v, Diseno::Campo::altoSampler);

    // Side by side: each panel keeps at least its least width at the height it has.
    const RepartoAltos r = repartirAltos(entradaReparto(m, k_, v));
    // The margins apply on both sides: a window 1200 wide leaves 1188 for the row.
    const int ancho = width() - 2 * margenLado;
    if (&divisor == divisorMic_)
        return limitesMic(ancho, anchoPara(sampler_, r.sampler), anchoPara(microfono_, r.sampler));
    // The video page's bar, the one splitter of the middle in "Video".
    if (construida_ == Disposicion::video) return limitesEscalado(m, v, Diseno::Campo::altoVideo);
    AnchosFila a;
    a.ancho = ancho;
    for (QWidget* p : partes_.platos)
        a.platos.push_back(anchoPara(p, r.medio));
    a.divisores = int(partes_.divisores.size());
    // In the vertical layout the column is what the drag resizes, so the mixer counts with the
    // width it has. In the other layouts left here the mixer is the one resized, and its least
    // width counts instead.
    if (partes_.columnaOndas) {
        a.mezclador = partes_.mezclador->width();
        a.columnaOndasMinima = partes_.columnaOndas->minimumSizeHint().width();
        return limitesOndasVerticales(a);
    }
    a.mezcladorMinimo = anchoPara(partes_.mezclador, r.medio);
    return limitesMezclador(construida_, a);
}

void Principal::recalcular() {
    // Cleared first, so that a recalculation still queued from recalcularLuego finds nothing left
    // to do when a resize or a show has already done it.
    recalculoPendiente_ = false;
    // k is worked out as if the library stood at its least height plus nothing more: in a window
    // 900 high with the library set 50 above its least, the height passed is 850. So a taller
    // library leaves less for the scalable zones.
    k_ = ajustarEscala(height() - (diseno_.altoBiblioteca() - altoMinimoBiblioteca), k_,
                       zonasEscala());
    aplicarTamanos();
}

void Principal::recalcularLuego() {
    // Several size changes in one turn of the event loop share a single recalculation.
    if (recalculoPendiente_) return;
    recalculoPendiente_ = true;
    // With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (recalculoPendiente_) recalcular();
    });
}

void Principal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    recalcular();
}

void Principal::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    recalcular();
}

void Principal::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only the exposed area is filled, which is all that WA_OpaquePaintEvent asks for.
    p.fillRect(e->rect(), Color::fondo);
}

void Principal::mostrarAtajos() {
    if (hoja_ && hoja_->isVisible()) return;
    // Made on first use as a child of the window and then used again. hoja_ is a QPointer, so if
    // the sheet is ever destroyed it turns null and the next request makes a new one.
    if (!hoja_) hoja_ = new HojaAtajos(this);
    // open returns at once, so the caller is not held up while the sheet shows.
    hoja_->open();
}

} // namespace tarvela
