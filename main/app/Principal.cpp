/*
 * Builds the main window's contents as one column and keeps it matched to the layout, the visible
 * zones and the sizes the user drags. The constructor makes the fixed parts and the slots;
 * construirMedio() fills the middle slot for the current layout and aplicarZonas() the optional
 * bars. aplicarTamanos() then multiplies the stored row heights by k_, the scale that recalcular()
 * finds from the window's height. Pointers to replaced widgets must be reset when their slot is
 * emptied, because the size pass tests them for null.
 */
#include "app/Principal.h"

#include "app/Cabecera.h"
#include "app/FilaOndasYMaster.h"
#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/VisibilidadZonas.h"
#include "app/VisorMaster.h"
#include "app/ZoomOndas.h"
#include "app/atajos/HojaAtajos.h"
#include "app/panelesVentana.h"
#include "app/vaciar.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/BarraFX.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndasApiladas.h"
#include "ui/decks/VistaMicrofono.h"
#include "ui/decks/VistaSampler.h"
#include "ui/decks/rotulo.h"
#include "ui/library/VistaBiblioteca.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tarvela {

namespace {

// Halves go away from zero: 90.5 gives 91.
int redondo(double v) {
    return int(std::lround(v));
}

// A slot of the window's column whose content comes and goes; it takes the height of what
// it holds, none when empty.
QVBoxLayout* ranura(QVBoxLayout* columna) {
    auto* w = new QWidget;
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
        // This widget lies over the library, so clicks and drags have to pass through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        QPainterPath fuera;
        fuera.addRect(rect());
        // What remains is the full rectangle less the rounded one: the corner pieces, worked out
        // again only when the size changes.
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
        setMinimumHeight(Principal::altoMinimoBiblioteca);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QRect r = rect().adjusted(Principal::margenLado, 0, -Principal::margenLado, 0);
        contenido_->setGeometry(r);
        esquinas_->setGeometry(r);
        // The corners must stay the topmost child, or the library would paint over them.
        esquinas_->raise();
    }

private:
    QWidget* contenido_;
    QWidget* esquinas_;
};

} // namespace

Principal::Principal(Motor& motor, QWidget* padre)
    : Principal(motor, VisibilidadZonas::compartida(), padre) {}

// The engine and the zones are kept by reference, so both must outlive this widget.
Principal::Principal(Motor& motor, VisibilidadZonas& zonas, QWidget* padre)
    : QWidget(padre), motor_(motor), zonas_(zonas), diseno_(Diseno::de(motor)),
      zoom_(new ZoomOndas(this)), construida_(motor.disposicion()) {
    setMinimumSize(anchoMinimo, altoMinimo);
    // Promises Qt that paintEvent() covers the whole exposed area; Qt then does not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    cabecera_ = new Cabecera(
        motor, enlazar(&zonas, &VisibilidadZonas::verSampler, &VisibilidadZonas::ponerVerSampler),
        enlazar(&zonas, &VisibilidadZonas::verMic, &VisibilidadZonas::ponerVerMic),
        enlazar(&zonas, &VisibilidadZonas::verFX, &VisibilidadZonas::ponerVerFX));
    columna->addWidget(cabecera_);
    // The slots are added in screen order, top to bottom, even while empty, so a part that appears
    // later lands in its place without any index.
    ranuraAutomix_ = ranura(columna);
    ranuraFX_ = ranura(columna);
    ranuraMedio_ = ranura(columna);
    ranuraMedio_->setContentsMargins(margenLado, margenMedio, margenLado, 0);
    ranuraSampler_ = ranura(columna);

    divisorBiblioteca_ = new Divisor(
        Divisor::Eje::horizontal,
        enlazar(&diseno_, &Diseno::altoBiblioteca, &Diseno::ponerAltoBiblioteca), {80, 900}, -1);
    columna->addWidget(divisorBiblioteca_);
    biblioteca_ = new VistaBiblioteca(motor, motor.biblioteca());
    // The only stretch in the column: window height that the other parts do not claim goes to the
    // library.
    columna->addWidget(new MarcoBiblioteca(biblioteca_, this), 1);

    pie_ = new QWidget;
    auto* filaPie = new QHBoxLayout(pie_);
    filaPie->setContentsMargins(12, 4, 12, 4);
    filaPie->addWidget(rotulo(textoPie, 10, Color::texto2));
    filaPie->addStretch();
    filaPie->addWidget(rotulo(textoVersion(), 10, Color::texto2));
    columna->addWidget(pie_);

    // Runs after the slots exist, since through aplicarZonas() it also fills those of the automix,
    // the effects and the sampler.
    construirMedio();

    connect(&motor, &Motor::disposicionCambiada, this, [this] {
        if (motor_.disposicion() == construida_) return;
        construirMedio();
        recalcular();
    });
    connect(&zonas, &VisibilidadZonas::cambio, this, [this] {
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

// A snapshot of what the scale depends on: the layout, which zones show and the stored, unscaled
// heights.
ZonasEscala Principal::zonasEscala() const {
    return {motor_.disposicion(),  zonas_.verFX(),       zonas_.verSampler(), zonas_.verMic(),
            diseno_.altoSampler(), diseno_.altoPlatos(), diseno_.altoVideo()};
}

std::vector<Deck*> Principal::decks(std::initializer_list<int> ids) const {
    std::vector<Deck*> v;
    for (int i : ids)
        v.push_back(&motor_.deck(i));
    return v;
}

void Principal::construirMedio() {
    // The slot is emptied and partes_ cleared before anything new is built, so that no size pass
    // can reach a widget of the previous layout. construida_ is set here because aplicarTamanos()
    // goes by it.
    vaciar(ranuraMedio_);
    partes_ = {};
    // One place per deck, indexed by deck number; decks that the layout does not show stay null.
    partes_.platos.assign(Motor::numDecks, nullptr);
    construida_ = motor_.disposicion();
    medio_ = new QWidget;
    ranuraMedio_->addWidget(medio_);

    const auto plato = [&](int i, EstiloPlato estilo) {
        QWidget* w = crearVistaPlato(motor_, motor_.deck(i), estilo);
        partes_.platos[size_t(i)] = w;
        return w;
    };
    // Ties a divider to one stored size through its getter and setter. The divider changes only
    // that size; the widgets follow through Diseno::cambio and aplicarTamanos().
    const auto divisor = [&](Divisor::Eje eje, double (Diseno::*leer)() const,
                             void (Diseno::*poner)(double), Divisor::Rango rango, double signo) {
        auto* d = new Divisor(eje, enlazar(&diseno_, leer, poner), rango, signo);
        partes_.divisores.push_back(d);
        return d;
    };
    const auto vertical = [&](double (Diseno::*leer)() const, void (Diseno::*poner)(double),
                              Divisor::Rango rango, double signo) {
        return divisor(Divisor::Eje::vertical, leer, poner, rango, signo);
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
    switch (d) {
    case Disposicion::unPlato: {
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, EstiloPlato::grande), 1);
        l->addWidget(
            vertical(&Diseno::anchoMezclador, &Diseno::ponerAnchoMezclador, {120, 520}, -1));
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
        partes_.filaOndas->setFixedHeight(altoFilaOndas);
        columna->addWidget(partes_.filaOndas);
        columna->addSpacing(bajoOndas);
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, estilo), 1);
        // Both dividers set the same mixer width, with opposite factors. The plates share the
        // remaining width equally, so a mixer 20 px wider moves each of its edges by 10 px, half
        // the change.
        l->addWidget(
            vertical(&Diseno::anchoMezclador, &Diseno::ponerAnchoMezclador, {200, 520}, -2));
        partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addWidget(
            vertical(&Diseno::anchoMezclador, &Diseno::ponerAnchoMezclador, {200, 520}, 2));
        l->addWidget(plato(1, estilo), 1);
        columna->addWidget(partes_.fila);
        break;
    }
    case Disposicion::vertical: {
        partes_.fila = new QWidget;
        QHBoxLayout* l = fila(partes_.fila);
        l->addWidget(plato(0, EstiloPlato::vinilo), 1);
        // In this layout the dividers set the width of the wave column; the mixer has none of its
        // own.
        l->addWidget(
            vertical(&Diseno::anchoOndasVert, &Diseno::ponerAnchoOndasVert, {90, 500}, -2));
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
        l->addWidget(vertical(&Diseno::anchoOndasVert, &Diseno::ponerAnchoOndasVert, {90, 500}, 2));
        partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addWidget(plato(1, EstiloPlato::vinilo), 1);
        columna->addWidget(partes_.fila);
        // The connections take the wave column as their context, so they end with it when the
        // layout is replaced.
        for (int i : {0, 1})
            connect(&motor_.deck(i), &Deck::cambio, partes_.columnaOndas,
                    [this] { aplicarVisorVertical(); });
        // The signal covers later changes only; a deck may already hold a video.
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
            c->setSpacing(4);
            c->addStretch();
            c->addWidget(plato(lado, EstiloPlato::compacto));
            c->addWidget(plato(lado + 2, EstiloPlato::compacto));
            c->addStretch();
            // Each divider goes on the side that faces the mixer: before the right column, after
            // the left one. The row reads decks 0 and 2, divider, mixer, divider, decks 1 and 3.
            if (lado == 1) {
                l->addWidget(
                    vertical(&Diseno::anchoMezclador, &Diseno::ponerAnchoMezclador, {260, 620}, 2));
            }
            l->addLayout(c, 1);
            if (lado == 0) {
                l->addWidget(vertical(&Diseno::anchoMezclador, &Diseno::ponerAnchoMezclador,
                                      {260, 620}, -2));
                partes_.mezclador = crearVistaMezclador(motor_, decks({0, 1, 2, 3}));
                l->addWidget(partes_.mezclador);
            }
        }
        columna->addWidget(partes_.fila);
        break;
    }
    case Disposicion::video: {
        partes_.video = crearVistaVideoPrincipal(motor_);
        // The video stands in as the row, so the size pass gives it the scaled height; no height
        // is set for the decks below it.
        partes_.fila = partes_.video;
        columna->addWidget(partes_.video);
        columna->addWidget(divisor(Divisor::Eje::horizontal, &Diseno::altoVideo,
                                   &Diseno::ponerAltoVideo, {200, 900}, 1));
        QHBoxLayout* l = fila();
        l->addWidget(plato(0, EstiloPlato::compacto), 1);
        l->addSpacing(margenLado);
        partes_.mezclador = crearMezcladorCompacto(motor_, decks({0, 1}));
        l->addWidget(partes_.mezclador);
        l->addSpacing(margenLado);
        l->addWidget(plato(1, EstiloPlato::compacto), 1);
        columna->addLayout(l);
        break;
    }
    case Disposicion::automix:
        partes_.automix = crearVistaAutomix(motor_);
        partes_.fila = partes_.automix;
        columna->addWidget(partes_.automix);
        break;
    }
    // Both calls are needed: aplicarZonas() leads to a size pass only when it builds a new sampler
    // row, and the new widgets of the middle have no size yet.
    aplicarZonas();
    aplicarTamanos();
}

void Principal::aplicarVisorVertical() {
    if (!partes_.columnaOndas) return;
    const bool video = motor_.deck(0).videoURL() || motor_.deck(1).videoURL();
    // Nothing to do while the viewer's presence agrees with the decks; one video replaced by
    // another keeps the same viewer.
    if (video == (partes_.visor != nullptr)) return;
    if (video) {
        partes_.visor = new VisorMaster(motor_);
        static_cast<QVBoxLayout*>(partes_.columnaOndas->layout())->insertWidget(0, partes_.visor);
        aplicarTamanos();
    } else {
        // Deletion waits for the event loop. Hiding the viewer frees its space in the layout at
        // once, and the null pointer keeps aplicarTamanos() away from it.
        partes_.visor->hide();
        partes_.visor->deleteLater();
        partes_.visor = nullptr;
    }
}

void Principal::aplicarZonas() {
    const Disposicion d = motor_.disposicion();
    // True in the layouts other than automix, despite its name: the bar accompanies those, while
    // the automix layout has a view of its own.
    const bool automix = d != Disposicion::automix;
    // A bar is rebuilt only when it has to appear or go, so a change between two layouts that both
    // show it keeps the same widget.
    if (automix != (barraAutomix_ != nullptr)) {
        vaciar(ranuraAutomix_);
        barraAutomix_ = automix ? crearBarraAutomix(motor_) : nullptr;
        if (barraAutomix_) ranuraAutomix_->addWidget(barraAutomix_);
    }
    // The stored choice in zonas_ is not touched, so a bar the user had on comes back on leaving
    // the automix or video layout.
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
    // Comparing all three keeps the row and its widgets when the call comes from a change
    // elsewhere.
    if (hay == (filaSampler_ != nullptr) && conSampler == filaConSampler_ && conMic == filaConMic_)
        return;
    vaciar(ranuraSampler_);
    // These pointers refer to the emptied row. They go back to null before the early return below,
    // since aplicarTamanos() uses whichever are set.
    divisorSampler_ = nullptr;
    filaSampler_ = nullptr;
    sampler_ = nullptr;
    divisorMic_ = nullptr;
    microfono_ = nullptr;
    filaConSampler_ = conSampler;
    filaConMic_ = conMic;
    if (!hay) return;
    divisorSampler_ = new Divisor(
        Divisor::Eje::horizontal,
        enlazar(&diseno_, &Diseno::altoSampler, &Diseno::ponerAltoSampler), {70, 360}, -1);
    ranuraSampler_->addWidget(divisorSampler_);
    filaSampler_ = new QWidget;
    auto* l = new QHBoxLayout(filaSampler_);
    l->setContentsMargins(margenLado, 0, margenLado, 0);
    l->setSpacing(0);
    if (conSampler) {
        sampler_ = new VistaSampler(motor_.sampler());
        l->addWidget(sampler_, 1);
    }
    if (conSampler && conMic) {
        divisorMic_ = new Divisor(Divisor::Eje::vertical,
                                  enlazar(&diseno_, &Diseno::anchoMic, &Diseno::ponerAnchoMic),
                                  {220, 700}, -1);
        l->addWidget(divisorMic_);
    }
    if (conMic) {
        microfono_ = new VistaMicrofono(motor_);
        l->addWidget(microfono_, conSampler ? 0 : 1);
    }
    ranuraSampler_->addWidget(filaSampler_);
    aplicarTamanos();
}

// Gives the stored sizes to whatever parts exist, without creating any. The heights of the middle
// and sampler rows are multiplied by k_, the widths are not: altoPlatos 400 with k_ 0.8 gives a
// row of 320 px, to which three of the layouts add extraOndas() unscaled.
void Principal::aplicarTamanos() {
    const Disposicion d = construida_;
    const double platos = diseno_.altoPlatos() * k_;
    if (partes_.fila) {
        switch (d) {
        case Disposicion::unPlato:
        case Disposicion::vertical:
        case Disposicion::automix:
            partes_.fila->setFixedHeight(redondo(platos + extraOndas(d)));
            break;
        case Disposicion::video:
            partes_.fila->setFixedHeight(redondo(diseno_.altoVideo() * k_));
            break;
        default:
            partes_.fila->setFixedHeight(redondo(platos));
        }
    }
    if (partes_.mezclador && d != Disposicion::video) {
        const double m = diseno_.anchoMezclador();
        // A single plate gets 60% of the shared mixer width, so 300 gives 180; with four decks the
        // width does not go below anchoMinimoMezclador4, whatever is stored.
        partes_.mezclador->setFixedWidth(d == Disposicion::unPlato ? redondo(m * 0.6)
                                         : d == Disposicion::cuatro
                                             ? redondo(std::max<double>(m, anchoMinimoMezclador4))
                                             : redondo(m));
    }
    if (partes_.columnaOndas)
        partes_.columnaOndas->setFixedWidth(redondo(diseno_.anchoOndasVert()));
    // A 16:9 picture as wide as the wave column: 160 wide gives 90 high.
    if (partes_.visor) partes_.visor->setFixedHeight(redondo(diseno_.anchoOndasVert() * 9 / 16));
    if (filaSampler_) filaSampler_->setFixedHeight(redondo(diseno_.altoSampler() * k_));
    // The microphone alone takes the row; beside the sampler it keeps its own width.
    if (microfono_ && sampler_) microfono_->setFixedWidth(redondo(diseno_.anchoMic()));
}

// The current k_ goes into the calculation, and an equal result stops before any layout work.
// Clearing the flag first also turns a call still queued by recalcularLuego() into nothing.
void Principal::recalcular() {
    recalculoPendiente_ = false;
    const double k = ajustarEscala(height(), k_, zonasEscala());
    if (k == k_) return;
    k_ = k;
    aplicarTamanos();
}

// Several calls in one turn of the loop end in a single recalculation. The timer looks at the flag
// again because a direct recalcular() may have done the work in between.
void Principal::recalcularLuego() {
    if (recalculoPendiente_) return;
    recalculoPendiente_ = true;
    QTimer::singleShot(0, this, [this] {
        if (recalculoPendiente_) recalcular();
    });
}

void Principal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Noted so that a resize event with this same height does not repeat the work.
    altoAnterior_ = height();
    recalcular();
}

void Principal::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The scale depends on the height, not the width, so a change of width alone is left to the
    // layouts.
    if (height() == altoAnterior_) return;
    altoAnterior_ = height();
    recalcular();
}

void Principal::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), Color::fondo);
}

// The sheet is made at the first request and kept for later ones; a request while it is visible
// changes nothing. open() returns at once, without waiting for the sheet to close.
void Principal::mostrarAtajos() {
    if (hoja_ && hoja_->isVisible()) return;
    if (!hoja_) hoja_ = new HojaAtajos(this);
    hoja_->open();
}

} // namespace tarvela
