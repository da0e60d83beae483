/*
 * Draws a one-line strip from the state of Automix and the engine. Both models' cambio signals and
 * a repeating timer lead to refrescar, which detects the switch between on and off, then fills the
 * texts and picks the part to show: mixing progress, countdown or neither. programar keeps the
 * timer chain going by scheduling itself again after each refresh, and ronda_ tells a pending
 * callback whether its chain is still current. The buttons act on Automix and leave the redrawing
 * to its signal.
 */
#include "ui/automix/BarraAutomix.h"

#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "plataforma/Temporizador.h"
#include "ui/automix/tituloSiguiente.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/Pasos.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"
#include "ui/decks/Marbete.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal ladoSimboloBarra = 12;
constexpr qreal letraMarcaBarra = 11; // "AUTOMIX", heavy
constexpr EstiloBoton estiloBotonBarra{.color = Color::blanco, .alto = 20, .letra = 11};

Marbete* lineaBarra(QFont::Weight peso, bool cortar) {
    auto* m = new Marbete({}, {.fuente = dibujo::fuente(BarraAutomix::letra, peso),
                               .tinta = Color::blanco,
                               .cortar = cortar});
    // A line that is cut when the bar is narrow, and never wider than its text.
    if (cortar) m->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return m;
}

// Shows or hides a part only when that changes, so that a refresh that changes nothing lays
// nothing out again.
void mostrarParte(QWidget* w, bool visible) {
    // Asks relative to the parent because isVisible is false for a part whose window or container
    // is hidden, which would make this call setVisible again on each refresh.
    if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

} // namespace

QString BarraAutomix::textoSonando(const Deck* deck) {
    // A null deck and a deck without a track both read as a dash.
    return u"Sonando: "_s + (deck && deck->pista() ? deck->pista()->titulo : u"—"_s);
}

QString BarraAutomix::textoSigue(const Automix& automix) {
    return u"Sigue: "_s + tituloSiguiente(automix);
}

QString BarraAutomix::textoMezclando(const std::optional<TransicionAutomix>& estilo) {
    // A transition whose style is not known still gets a label, without the separator.
    return estilo ? u"Mezclando · "_s + textoCrudo(*estilo) : u"Mezclando"_s;
}

QString BarraAutomix::textoCuenta(double segundos, const Preferencias& prefs) {
    return u"Mezcla en "_s + reloj(segundos) + u" · "_s + entero(prefs.automixTiempos) +
           u" tiempos · "_s + textoCrudo(prefs.automixTempo);
}

BarraAutomix::BarraAutomix(Motor& motor, Automix& automix, QWidget* padre)
    : BarraAutomix(motor, automix, std::make_unique<TemporizadorPrincipal>(), nullptr, padre) {}

BarraAutomix::BarraAutomix(Motor& motor, Automix& automix, Temporizador& temporizador,
                           QWidget* padre)
    : BarraAutomix(motor, automix, nullptr, &temporizador, padre) {}

// The public constructors each pass one timer, owned or borrowed, and temporizador_ points to
// whichever was given. propio_ must stay declared before temporizador_, because temporizador_ is
// initialized from propio_.get() after the move.
BarraAutomix::BarraAutomix(Motor& motor, Automix& automix, std::unique_ptr<Temporizador> propio,
                           Temporizador* ajeno, QWidget* padre)
    : QWidget(padre), motor_(&motor), automix_(&automix), propio_(std::move(propio)),
      temporizador_(ajeno ? ajeno : propio_.get()), ronda_(std::make_shared<int>(0)) {
    // The height is fixed to the size hint, which follows contenido_: with that hidden and no
    // margins around it, nothing is left to give the bar a height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    contenido_ = new QWidget;
    capa->addWidget(contenido_);
    auto* fila = new QHBoxLayout(contenido_);
    fila->setContentsMargins(14, 5, 14, 5);
    fila->setSpacing(separacion);

    auto* marca = new QHBoxLayout;
    marca->setSpacing(4);
    marca->addWidget(new FiguraSimbolo(u"infinity"_s, Color::blanco, ladoSimboloBarra));
    marca->addWidget(
        new Marbete(u"AUTOMIX"_s, {.fuente = dibujo::fuente(letraMarcaBarra, QFont::Black),
                                   .tinta = Color::blanco}));
    fila->addLayout(marca);

    sonando_ = lineaBarra(QFont::Normal, true);
    fila->addWidget(sonando_);
    fila->addWidget(new FiguraSimbolo(u"arrow.right"_s, Color::conOpacidad(Color::blanco, 0.6),
                                      ladoSimboloBarra));
    sigue_ = lineaBarra(QFont::Normal, true);
    fila->addWidget(sigue_);
    // Flexible space, at least 6 wide.
    fila->addSpacerItem(new QSpacerItem(6, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    bloqueMezcla_ = new QWidget;
    auto* mezcla = new QHBoxLayout(bloqueMezcla_);
    mezcla->setContentsMargins(0, 0, 0, 0);
    mezcla->setSpacing(8);
    mezclando_ = lineaBarra(QFont::Bold, false);
    mezcla->addWidget(mezclando_);
    progreso_ = new BarraProgreso(Color::blanco);
    progreso_->setFixedWidth(anchoProgreso);
    mezcla->addWidget(progreso_);
    fila->addWidget(bloqueMezcla_);
    cuenta_ = lineaBarra(QFont::Normal, false);
    fila->addWidget(cuenta_);

    // The button callbacks hold a guarded pointer, so a click after Automix is gone does nothing.
    const QPointer<Automix> a(&automix);
    mezclarYa_ = new BotonDJ(u"Mezclar ya"_s, false, estiloBotonBarra, [a] {
        if (a) a->adelantar();
    });
    detener_ = new BotonDJ(u"Detener"_s, false, estiloBotonBarra, [a] {
        if (a) a->ponerActivo(false);
    });
    for (BotonDJ* b : {mezclarYa_, detener_}) {
        b->setFixedWidth(b->sizeHint().width() + 16);
        fila->addWidget(b);
    }

    // encendida_ starts false and refrescar touches this visibility only when the state changes,
    // so the content has to start hidden for an Automix that is off.
    contenido_->hide();
    connect(&automix, &Automix::cambio, this, &BarraAutomix::refrescar);
    connect(&motor, &Motor::cambio, this, &BarraAutomix::refrescar);
    refrescar();
}

// Defined here, where Temporizador is a complete type, because the unique_ptr needs the full type
// to delete its object.
BarraAutomix::~BarraAutomix() = default;

void BarraAutomix::programar() {
    // The callback carries a weak pointer to the counter and the counter's value at scheduling. A
    // failed lock means the bar is gone, so it is checked before the bar is touched. The count
    // rises on each switch, on or off: a callback scheduled at 1 finds 3 after Automix goes off
    // and on again, and returns, so the two runs' chains do not add up.
    temporizador_->programar(periodo, [vive = std::weak_ptr<int>(ronda_), r = *ronda_, this] {
        const auto ronda = vive.lock();
        if (!ronda || *ronda != r) return;
        refrescar();
        programar();
    });
}

void BarraAutomix::refrescar() {
    // A destroyed Automix or engine counts as off, so both pointers are valid after the early
    // return below.
    const bool activo = automix_ && motor_ && automix_->activo();
    if (activo != encendida_) {
        encendida_ = activo;
        // Makes the previous run's pending callbacks stale before programar reads the count for a
        // new chain.
        ++*ronda_;
        contenido_->setVisible(activo);
        updateGeometry();
        update();
        // The first refresh is this one; the next come every half second while it is on.
        if (activo) programar();
    }
    if (!activo) return;
    // Counts only the refreshes made while Automix is on.
    ++refrescos_;
    const Automix& a = *automix_;
    sonando_->ponerTexto(textoSonando(a.audible()));
    sigue_->ponerTexto(textoSigue(a));
    const bool mezclando = a.transicionando();
    // During a transition the time left is not asked for, so the countdown hides while the mixing
    // block shows. With no transition and no known time, both are hidden.
    const std::optional<double> falta = mezclando ? std::nullopt : a.faltaParaMezcla();
    if (mezclando) {
        mezclando_->ponerTexto(textoMezclando(a.estiloActual()));
        progreso_->ponerFraccion(a.progreso());
    } else if (falta) {
        cuenta_->ponerTexto(textoCuenta(*falta, motor_->prefs()));
    }
    mostrarParte(bloqueMezcla_, mezclando);
    mostrarParte(cuenta_, falta.has_value());
}

void BarraAutomix::pintar(QPainter& p) const {
    if (!encendida_) return;
    QLinearGradient g(0, 0, width(), 0);
    const bool derechaAIzquierda = layoutDirection() == Qt::RightToLeft;
    // The stronger colour belongs at the edge where reading starts, so the stops swap under a
    // right-to-left layout: 0.85 sits at x = 0 normally and at x = width() when mirrored.
    g.setColorAt(derechaAIzquierda ? 1 : 0, Color::conOpacidad(Color::morado, 0.85));
    g.setColorAt(derechaAIzquierda ? 0 : 1, Color::conOpacidad(Color::morado, 0.55));
    QPainterPath r;
    r.addRect(rect());
    dibujo::rellenar(p, r, g);
}

void BarraAutomix::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
