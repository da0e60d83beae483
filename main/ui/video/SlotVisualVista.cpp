/*
 * Turns one visual-effect slot into a row of controls over a single binding, and supplies such
 * bindings for the slots of a deck and of the master. The menu and the button read the current
 * slot, change part of it and write it back whole; elementoSlot then puts it into the owner's pair
 * and passes both slots to the setter. Changes made elsewhere come back through the same binding,
 * from which refrescar recomputes the menu's caption.
 */
#include "ui/video/SlotVisualVista.h"

#include "decks/Deck.h"
#include "decks/VideoMotor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/enlacesFX.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/pilas.h"

#include <QMenu>
#include <QToolButton>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Element k of a pair of slots, read and written back whole through the owner's setter.
template <class M>
Enlace<SlotVisual> elementoSlot(M& dueno, int k,
                                std::function<std::array<SlotVisual, 2>(const M&)> leer,
                                std::function<void(M&, std::array<SlotVisual, 2>)> poner) {
    // The owner is held weakly: once it is gone, reads give a default slot and writes are dropped.
    // k indexes a two-element array unchecked, so it must be 0 or 1.
    QPointer<M> d(&dueno);
    return Enlace<SlotVisual>([d, k, leer] { return d ? leer(*d)[size_t(k)] : SlotVisual{}; },
                              [d, k, leer, poner](SlotVisual s) {
                                  if (!d) return;
                                  // The pair is read again at each write, so that the other slot
                                  // goes back with its present value: for k = 1, a[1] is replaced
                                  // and a[0] returns as just read.
                                  auto a = leer(*d);
                                  a[size_t(k)] = s;
                                  poner(*d, a);
                              },
                              cambiosDe(&dueno));
}

} // namespace

Enlace<SlotVisual> enlaceVisualDeck(Deck& deck, int k) {
    return elementoSlot<Deck>(
        deck, k, [](const Deck& d) { return d.visuales(); },
        [](Deck& d, std::array<SlotVisual, 2> a) { d.ponerVisuales(a); });
}

Enlace<SlotVisual> enlaceVisualMaster(VideoMotor& video, int k) {
    return elementoSlot<VideoMotor>(
        video, k, [](const VideoMotor& v) { return v.visualesMaster(); },
        [](VideoMotor& v, std::array<SlotVisual, 2> a) { v.ponerVisualesMaster(a); });
}

SlotVisual SlotVisualVista::alternar(SlotVisual s) {
    // The effect is filled in before the switch flips, so a press on an empty slot that is off
    // gives one that encendido() accepts.
    if (!s.efecto) s.efecto = EfectoVisual::kaleidoscope;
    s.activo = !s.activo;
    return s;
}

std::vector<EfectoVisual> SlotVisualVista::efectosDeSlot() {
    std::vector<EfectoVisual> v;
    // The raw value's ending decides, so the spelling of a new effect settles whether it is
    // offered here.
    for (EfectoVisual e : ValoresCrudos<EfectoVisual>::casos)
        if (!valorCrudo(e).ends_with(" AV")) v.push_back(e);
    return v;
}

SlotVisualVista::SlotVisualVista(Enlace<SlotVisual> slot, QColor color, QWidget* padre)
    : QWidget(padre), slot_(std::move(slot)) {
    auto* f = fila(separacion);
    setLayout(f);

    menu_ = new QToolButton;
    menu_->setFont(dibujo::fuente(10));
    menu_->setPalette(paletaPaneles());
    menu_->setFixedWidth(anchoMenu);
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    menu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menu_->setFocusPolicy(Qt::NoFocus);
    auto* m = new QMenu(menu_);
    const Enlace<SlotVisual> s = slot_;
    m->addAction(u"Ninguno"_s, this, [this, s] {
        SlotVisual v = s.leer();
        // The switch goes off along with the effect, so an effect picked later stays off until
        // "ON" is pressed. Amount and parameter are kept.
        v.efecto.reset();
        v.activo = false;
        s.escribir(v);
        refrescar();
    });
    for (EfectoVisual e : efectosDeSlot())
        m->addAction(textoCrudo(e), this, [this, s, e] {
            SlotVisual v = s.leer();
            // Only the effect changes: a slot that is on stays on.
            v.efecto = e;
            s.escribir(v);
            refrescar();
        });
    menu_->setMenu(m);
    f->addWidget(menu_, 0, Qt::AlignVCenter);

    // The lit state is derived from two fields, so this binding has no writer; a press goes
    // through the callback below.
    const Enlace<bool> lit([s] { return encendido(s.leer()); }, {}, oyenteDe(s));
    boton_ =
        new BotonDJ(u"ON"_s, lit, {.color = color, .ancho = 32, .alto = 20, .letra = 9}, [this, s] {
            s.escribir(alternar(s.leer()));
            refrescar();
        });
    f->addWidget(boton_, 0, Qt::AlignVCenter);

    cantidad_ = new Deslizador(campoDe(s, &SlotVisual::cantidad), 0, 1, 1000, color);
    cantidad_->setToolTip(u"Cantidad"_s);
    cantidad_->setFixedWidth(anchoDeslizador);
    f->addWidget(cantidad_, 0, Qt::AlignVCenter);
    parametro_ = new Deslizador(campoDe(s, &SlotVisual::parametro), 0, 1, 1000, color);
    parametro_->setToolTip(u"Parámetro"_s);
    parametro_->setFixedWidth(anchoDeslizador);
    f->addWidget(parametro_, 0, Qt::AlignVCenter);

    s.seguir(this, [this] { refrescar(); });
    refrescar();
}

QMenu& SlotVisualVista::entradas() const {
    return *menu_->menu();
}

void SlotVisualVista::refrescar() {
    // Only the caption needs work here, as the button and the sliders have bindings of their own.
    // An empty slot reads "Efecto", not "Ninguno".
    const SlotVisual v = slot_.leer();
    const QString t = v.efecto ? textoCrudo(*v.efecto) : u"Efecto"_s;
    if (menu_->text() != t) menu_->setText(t);
}

} // namespace tarvela
