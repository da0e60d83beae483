/*
 * Lays out a page in three columns: the sounding deck above the next track, the mixer of two
 * decks, and the scrolling settings. Change signals from Automix, the library, the engine, its mix
 * controls and both decks lead to refrescar, which reads the state afresh, so the order in which
 * they arrive does not matter. sonando_ and activoMostrado_ remember what is on show, so that the
 * waveforms and the start button are touched only when their subject changes. The buttons change
 * Automix and leave the redrawing to its signal.
 */
#include "ui/automix/VistaAutomix.h"

#include "automix/Automix.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "ui/automix/AjustesAutomix.h"
#include "ui/automix/tituloSiguiente.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonEtiqueta.h"
#include "ui/controls/Color.h"
#include "ui/controls/Panel.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/EncabezadoPlato.h"
#include "ui/decks/Marbete.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"
#include "ui/mixer/VistaMezclador.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraPieAutomix = 10;     // the caption font
constexpr qreal letraTitularAutomix = 13; // the headline font
constexpr qreal letraNadaSonando = 15;    // the title-3 font
constexpr int separacionAutomix = 8;

// The page's large buttons: a symbol and a 13-pixel label on the platform's faint button fill.
AspectoBoton aspectoGrande(QString simbolo, std::optional<qreal> ancho = {}) {
    return {.simbolo = std::move(simbolo),
            .tinta = Color::blanco,
            .relleno = Color::conOpacidad(Color::blanco, 0.14),
            .margenX = 12,
            .margenY = 7,
            .anchoEtiqueta = ancho};
}

AspectoBoton aspectoEmpezar(bool activo) {
    // Both states ask for the same label width, so the button need not change size when its text
    // does.
    return aspectoGrande(activo ? u"stop.fill"_s : u"play.fill"_s,
                         VistaAutomix::anchoEtiquetaEmpezar);
}

QString textoEmpezar(bool activo) {
    return activo ? u"Detener Automix"_s : u"Empezar Automix"_s;
}

void mostrarEnPagina(QWidget* w, bool visible) {
    // Compares relative to the parent, since a part inside the stack's hidden page is not
    // isVisible even when it is set to show.
    if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

// Hidden, the part keeps its room: the rows below it stay where they are.
void guardarSitio(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

QString VistaAutomix::textoFusion(bool transicionando, const Automix& automix) {
    // Empty outside a transition and while the style is unknown; the second test also guards the
    // dereference below.
    if (!transicionando || !automix.estiloActual()) return {};
    return u"Fusión: "_s + textoCrudo(*automix.estiloActual());
}

VistaAutomix::VistaAutomix(Motor& motor, Automix& automix, Biblioteca& biblioteca, QWidget* padre)
    : QWidget(padre), motor_(&motor), automix_(&automix), biblioteca_(&biblioteca) {
    setPalette(paletaPaneles());
    auto* columnas = new QHBoxLayout(this);
    columnas->setContentsMargins(0, 0, 0, 0);
    columnas->setSpacing(separacionAutomix);

    // Now playing.
    auto* ahora = new QVBoxLayout;
    ahora->setContentsMargins(0, 0, 0, 0);
    ahora->setSpacing(6);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(rotulo(u"Sonando ahora"_s, letraPieAutomix, Color::texto2));
    cabecera->addStretch(1);
    fusion_ = new Marbete(
        {}, {.fuente = dibujo::fuente(letraPieAutomix, QFont::Bold), .tinta = Color::morado});
    guardarSitio(fusion_);
    cabecera->addWidget(fusion_);
    ahora->addLayout(cabecera);
    // The sounding deck's header and waveforms, or "Nada sonando" in the same room (a stack
    // is as tall as its tallest page). One of the two headers always takes its place in the
    // deck's page, so that the page measures the same whichever shows.
    platoSonando_ = new QWidget;
    auto* plato = new QVBoxLayout(platoSonando_);
    plato->setContentsMargins(0, 0, 0, 0);
    plato->setSpacing(6);
    // One header per deck, in deck order, so that refrescar and encabezado can match a deck's id
    // with an index in encabezados_. Only the first starts shown.
    for (int i = 0; i < 2; ++i) {
        encabezados_[size_t(i)] = new EncabezadoPlato(motor.deck(i));
        plato->addWidget(encabezados_[size_t(i)]);
    }
    encabezados_[1]->hide();
    // Deck 0 is just a starting value for both waveforms; refrescar points them at the sounding
    // deck.
    general_ = new OndaGeneral(motor.deck(0));
    general_->setFixedHeight(altoGeneral);
    plato->addWidget(general_);
    detalle_ = new OndaDetalle(motor.deck(0), false, enlazarLocal(&zoom_));
    detalle_->ponerZoom(zoom_);
    detalle_->setFixedHeight(altoDetalle);
    plato->addWidget(detalle_);
    nada_ = rotulo(u"Nada sonando"_s, letraNadaSonando, Color::texto2);
    nada_->setAlignment(Qt::AlignCenter);
    nada_->setMinimumHeight(altoNadaSonando);
    nada_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    zonaSonando_ = new QStackedWidget;
    // The first widget added becomes the current one, so the stack opens on the deck's page until
    // refrescar chooses.
    zonaSonando_->addWidget(platoSonando_);
    zonaSonando_->addWidget(nada_);
    ahora->addWidget(zonaSonando_);
    progreso_ = new BarraProgreso(Color::morado);
    guardarSitio(progreso_);
    ahora->addWidget(progreso_);
    tarjetaSonando_ = new Panel(ahora);

    // Next.
    auto* despues = new QHBoxLayout;
    despues->setContentsMargins(0, 0, 0, 0);
    despues->setSpacing(separacionAutomix);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotulo(u"A continuación"_s, letraPieAutomix, Color::texto2));
    siguiente_ = new Marbete({}, {.fuente = dibujo::fuente(letraTitularAutomix, QFont::DemiBold),
                                  .tinta = Color::blanco,
                                  .cortar = true});
    textos->addWidget(siguiente_);
    despues->addLayout(textos, 1);
    // Guarded and copied into both callbacks, so that a click after Automix is gone does nothing.
    const QPointer<Automix> a(&automix);
    empezar_ =
        new BotonEtiqueta(textoEmpezar(automix.activo()), aspectoEmpezar(automix.activo()), [a] {
            if (a) a->ponerActivo(!a->activo());
        });
    despues->addWidget(empezar_, 0, Qt::AlignVCenter);
    mezclarYa_ = new BotonEtiqueta(u"Mezclar ya"_s, aspectoGrande(u"forward.fill"_s), [a] {
        if (a) a->adelantar();
    });
    mezclarYa_->setToolTip(u"Empieza la transición a la siguiente ahora"_s);
    despues->addWidget(mezclarYa_, 0, Qt::AlignVCenter);
    // Records the state the button was just built with, so that refrescar redraws it only once
    // that has changed.
    activoMostrado_ = automix.activo();

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(separacionAutomix);
    izquierda->addWidget(tarjetaSonando_);
    izquierda->addWidget(new Panel(despues));
    izquierda->addStretch(1);
    columnas->addLayout(izquierda, 1);

    // The mixer of decks 1 and 2; decks 3 and 4 never show here.
    mezclador_ = new VistaMezclador(motor, {&motor.deck(0), &motor.deck(1)});
    columnas->addWidget(mezclador_, 0, Qt::AlignTop);

    // The settings, scrolling in a column 300 wide.
    ajustes_ = new AjustesAutomix(motor);
    auto* margen = new QWidget;
    auto* conMargen = new QVBoxLayout(margen);
    conMargen->setContentsMargins(0, 0, 6, 0);
    conMargen->addWidget(ajustes_);
    desplazamiento_ = new QScrollArea;
    desplazamiento_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the notes wrap to the column and the pane scrolls
    // by height alone.
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazamiento_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desplazamiento_->viewport()->setAutoFillBackground(false);
    margen->setAutoFillBackground(false);
    desplazamiento_->setWidget(margen);
    auto* columnaAjustes = new Panel(desplazamiento_);
    columnaAjustes->setFixedWidth(anchoAjustes);
    // As tall as the page: the pane scrolls within it.
    columnas->addWidget(columnaAjustes);

    connect(&automix, &Automix::cambio, this, &VistaAutomix::refrescar);
    connect(&biblioteca, &Biblioteca::cambio, this, &VistaAutomix::refrescar);
    connect(&motor, &Motor::cambio, this, &VistaAutomix::refrescar);
    connect(&motor.controles(), &ControlesMezcla::cambio, this, &VistaAutomix::refrescar);
    // Only the two decks that have a header on this page are followed.
    for (int i = 0; i < 2; ++i)
        connect(&motor.deck(i), &Deck::cambio, this, &VistaAutomix::refrescar);
    // Fills the page at once, before a signal has arrived.
    refrescar();
}

EncabezadoPlato* VistaAutomix::encabezado() const {
    // The id indexes the two headers, so it must be 0 or 1. With nothing sounding the result is
    // null.
    return sonando_ ? encabezados_[size_t(sonando_->id)] : nullptr;
}

void VistaAutomix::refrescar() {
    // Once one of the three models is gone, the page stays as it last was.
    if (!motor_ || !automix_ || !biblioteca_) return;
    const Automix& a = *automix_;

    Deck* s = a.audible();
    // dispuesta_ forces a first pass through this block even when s equals sonando_. Without it, a
    // page built with nothing sounding could compare null with null and stay on the deck's page,
    // which the stack opens on.
    if (s != sonando_ || !dispuesta_) {
        sonando_ = s;
        dispuesta_ = true;
        // With nothing sounding, the headers and waveforms keep the deck they had, out of sight
        // behind nada_.
        if (s) {
            for (int i = 0; i < 2; ++i)
                mostrarEnPagina(encabezados_[size_t(i)], s->id == i);
            general_->ponerDeck(s);
            detalle_->ponerDeck(s);
        }
        zonaSonando_->setCurrentWidget(s ? platoSonando_ : static_cast<QWidget*>(nada_));
    }

    const bool transicionando = a.transicionando();
    fusion_->ponerTexto(textoFusion(transicionando, a));
    // A transition of unknown style hides the label, whose text is then empty.
    mostrarEnPagina(fusion_, transicionando && a.estiloActual());
    // Outside a transition the fraction is left as it was, since the next line hides the bar.
    if (transicionando) progreso_->ponerFraccion(a.progreso());
    mostrarEnPagina(progreso_, transicionando);

    siguiente_->ponerTexto(tituloSiguiente(a));
    // Many of the signals that lead here have nothing to do with the button, so it is redrawn only
    // when Automix has gone on or off since the last time.
    if (a.activo() != activoMostrado_) {
        activoMostrado_ = a.activo();
        empezar_->ponerAspecto(textoEmpezar(activoMostrado_), aspectoEmpezar(activoMostrado_));
    }
}

} // namespace tarvela
