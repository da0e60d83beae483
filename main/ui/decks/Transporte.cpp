/*
 * Builds a deck's two rows of controls and ties them to it in both directions. Buttons call the
 * deck through a guarded pointer, and its change signal comes back along two paths: bindings that
 * decide which buttons are lit, and a refresh that rewrites the play symbol and the key shift
 * text. The helper lambdas are used only while constructing; what they return holds copies, so it
 * can be called later.
 */
#include "ui/decks/Transporte.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Limit in semitones, applied by the two key shift buttons in both directions.
constexpr int maxTransponer = 12;

} // namespace

Transporte::Transporte(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    QPointer<Deck> d(&deck);
    // A lit state read from the deck, heard through its change signal.
    const auto luz = [&deck, d](bool (Deck::*miembro)() const) {
        // The guard is tested before the member call, so a destroyed deck reads as unlit. With no
        // writer, the binding cannot change the deck.
        return Enlace<bool>([d, miembro] { return d && ((*d).*miembro)(); }, {}, cambiosDe(&deck));
    };
    // A push button that calls one operation of the deck.
    const auto operacion = [d](void (Deck::*op)()) {
        // Takes only member functions without arguments that return void; operations needing a
        // value or the current state have their own lambdas below.
        return [d, op] {
            if (d) ((*d).*op)();
        };
    };

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(5);

    auto* primera = new QHBoxLayout;
    primera->setSpacing(5);
    cueSet_ = new BotonDJ(u"CUE SET"_s, false, {.color = Color::naranja, .alto = 30, .letra = 9.5},
                          operacion(&Deck::cueSet));
    cueSet_->setToolTip(
        u"Con el plato parado fija el cue; sonando, pone un cue en el sitio actual"_s);
    cue_ = new BotonMantener(u"CUE"_s, false, {.color = Color::naranja, .alto = 30},
                             [d](bool presionado, Qt::KeyboardModifiers teclas) {
                                 // The modifiers come with each call, so the press and the release
                                 // are judged separately: Ctrl may be down at one and not at the
                                 // other.
                                 if (d)
                                     d->cueJump(presionado, teclas.testFlag(Qt::ControlModifier));
                             });
    cue_->vigilar(&deck);
    cue_->setToolTip(
        u"Vuelve al cue. Mantén con el plato parado para escuchar desde ahí. Ctrl = slip"_s);
    play_ = new BotonDJ(u"▶"_s, luz(&Deck::tocando),
                        {.color = Color::deck(deck.id), .alto = 30, .letra = 14},
                        operacion(&Deck::alternar));
    sync_ = new BotonDJ(u"SYNC"_s, luz(&Deck::sync), {.color = Color::blanco, .alto = 30},
                        operacion(&Deck::toqueSync));
    sync_->setToolTip(
        u"Un toque: iguala el tempo · dos toques: también los beats · otro toque: apagar"_s);
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cueSet_, cue_, play_, sync_})
        primera->addWidget(w);
    columna->addLayout(primera);

    auto* segunda = new QHBoxLayout;
    segunda->setSpacing(4);
    // Makes one hold button for a direction, -1 down or 1 up. The deck gets the same direction at
    // the press and at the release, with only the flag changing. The inner handler copies the
    // direction, because this lambda's argument is gone by then.
    const auto bend = [&](const QString& texto, double direccion, const QString& ayuda) {
        auto* b = new BotonMantener(texto, false, {.color = Color::texto2, .ancho = 26, .alto = 22},
                                    [d, direccion](bool presionado) {
                                        if (d) d->pitchBend(direccion, presionado);
                                    });
        b->vigilar(&deck);
        b->setToolTip(ayuda);
        return b;
    };
    bendAbajo_ = bend(u"−"_s, -1, u"Pitch bend −"_s);
    bendArriba_ = bend(u"+"_s, 1, u"Pitch bend +"_s);
    key_ = new BotonDJ(u"KEY"_s, luz(&Deck::keyLock),
                       {.color = Color::amarillo, .ancho = 36, .alto = 22, .letra = 9}, [d] {
                           // The new value is the opposite of what the deck reads at the click,
                           // not of what the button shows.
                           if (d) d->ponerKeyLock(!d->keyLock());
                       });
    key_->setToolTip(u"Key lock: cambia la velocidad sin cambiar el tono"_s);
    bemol_ = new BotonDJ(u"♭"_s, false, {.ancho = 22, .alto = 22}, [d] {
        // Clamped at the lower end: from -11 it goes to -12, and from there max(-13, -12) leaves
        // it at -12.
        if (d) d->ponerTransponer(std::max(d->transponer() - 1, -maxTransponer));
    });
    bemol_->setToolTip(u"Bajar un semitono"_s);
    transponer_ = rotulo(textoTransponer(deck.transponer()), 10, Color::blanco);
    transponer_->setFont(dibujo::fuenteFija(10));
    // Wide enough is not enough: the fixed width also keeps the neighbouring buttons still when
    // "0" becomes "-12".
    transponer_->setFixedWidth(22);
    transponer_->setAlignment(Qt::AlignCenter);
    sostenido_ = new BotonDJ(u"♯"_s, false, {.ancho = 22, .alto = 22}, [d] {
        // The mirror of the flat button: from 12, min(13, 12) stays at 12.
        if (d) d->ponerTransponer(std::min(d->transponer() + 1, maxTransponer));
    });
    sostenido_->setToolTip(u"Subir un semitono"_s);
    match_ = new BotonDJ(u"MATCH"_s, false, {.ancho = 44, .alto = 22, .letra = 8.5},
                         operacion(&Deck::matchKey));
    match_->setToolTip(u"Igualar la tonalidad con el master"_s);
    slip_ = new BotonDJ(u"SLIP"_s, luz(&Deck::slip),
                        {.color = Color::cian, .ancho = 36, .alto = 22, .letra = 9}, [d] {
                            if (d) d->ponerSlip(!d->slip());
                        });
    slip_->setToolTip(u"Slip: al soltar un loop, scratch o cue, la pista sigue donde habría ido"_s);
    expulsar_ = new BotonDJ(u"⏏"_s, false, {.ancho = 24, .alto = 22}, operacion(&Deck::expulsar));
    expulsar_->setToolTip(u"Expulsar"_s);
    for (QWidget* w :
         std::initializer_list<QWidget*>{bendAbajo_, bendArriba_, key_, bemol_, transponer_,
                                         sostenido_, match_, slip_, expulsar_})
        segunda->addWidget(w);
    columna->addLayout(segunda);
    // The second row keeps its own width and sits centred, while the first fills the column.
    columna->setAlignment(segunda, Qt::AlignHCenter);

    // Connected once the widgets exist, since the refresh uses the play button and the label
    // unchecked; the call that follows brings them to the deck's present state.
    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
    refrescar();
}

// Must run before the QWidget destructor deletes the children: by then deck_ is already destroyed,
// while the connection itself would last until the QObject destructor.
Transporte::~Transporte() {
    // A CUE or bend held now lets go as its children are destroyed, and the deck then
    // announces the change: this view, half gone by then, must no longer hear it.
    if (deck_) disconnect(deck_, nullptr, this, nullptr);
}

// Zero is handled apart because "%+d" would print "+0"; 3 gives "+3" and -2 gives "-2".
QString Transporte::textoTransponer(int semitonos) {
    return semitonos == 0 ? u"0"_s : QString::asprintf("%+d", semitonos);
}

// Lit states are left out here, as their bindings listen to the deck themselves.
void Transporte::refrescar() {
    if (!deck_) return;
    play_->ponerTexto(deck_->tocando() ? u"❚❚"_s : u"▶"_s);
    const QString t = textoTransponer(deck_->transponer());
    if (t != transponer_->text()) transponer_->setText(t);
}

} // namespace tarvela
