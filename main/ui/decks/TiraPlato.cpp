/*
 * Puts a deck's main controls in one row and keeps their texts and colours in step with it. Clicks
 * go straight to the deck, which reports back through its change signal; that runs the refresh,
 * while lit states are read through bindings of their own. Handlers hold a guarded pointer to the
 * deck and do nothing once it is gone.
 */
#include "ui/decks/TiraPlato.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionTira = 4;
constexpr int anchoCueTira = 26;
constexpr int anchoLoopTira = 44;
constexpr int anchoPitchTira = 46;

} // namespace

TiraPlato::TiraPlato(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    QPointer<Deck> d(&deck);
    // Makes a read-only lit state from any reader. The binding copies the guarded pointer and the
    // reader, so it outlives this constructor, and it reads as unlit once the deck is destroyed.
    const auto luz = [&deck, d](auto leer) {
        return Enlace<bool>([d, leer] { return d && leer(*d); }, {}, cambiosDe(&deck));
    };
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(separacionTira);

    // Called with true on the press and false on the release; the second argument to the deck is
    // fixed at false, so modifier keys play no part in this row.
    cue_ = new BotonMantener(u"CUE"_s, false, {.color = Color::naranja, .alto = alto},
                             [d](bool presionado) {
                                 if (d) d->cueJump(presionado, false);
                             });
    cue_->vigilar(&deck);
    play_ = new BotonDJ(u"▶"_s, luz([](const Deck& x) { return x.tocando(); }),
                        {.color = Color::deck(deck.id), .alto = alto}, [d] {
                            if (d) d->alternar();
                        });
    sync_ = new BotonDJ(u"SYNC"_s, luz([](const Deck& x) { return x.sync(); }),
                        {.color = Color::blanco, .alto = alto}, [d] {
                            if (d) d->toqueSync();
                        });
    for (QWidget* w : std::initializer_list<QWidget*>{cue_, play_, sync_})
        fila->addWidget(w);
    // Pads count from 0 in the deck but are labelled from 1, so pad 0 shows "1". The index is
    // captured by value, since the loop variable is gone by the time of a click.
    for (int i = 0; i < numCues; ++i) {
        cues_[size_t(i)] =
            new BotonDJ(QString::number(i + 1),
                        luz([i](const Deck& x) { return x.cues()[size_t(i)].has_value(); }),
                        {.color = Color::cue(i), .ancho = anchoCueTira, .alto = alto}, [d, i] {
                            if (d) d->hotCue(i);
                        });
        fila->addWidget(cues_[size_t(i)]);
    }
    loop_ = new BotonDJ(u"LOOP"_s, luz([](const Deck& x) { return x.loopActivo(); }),
                        {.color = Color::verde, .ancho = anchoLoopTira, .alto = alto}, [d] {
                            if (d) d->autoLoop();
                        });
    fila->addWidget(loop_);
    // A fixed-pitch font and a fixed width keep the row from shifting as the digits change.
    pitch_ = rotulo({}, 10, Color::blanco);
    pitch_->setFont(dibujo::fuenteFija(10));
    pitch_->setFixedWidth(anchoPitchTira);
    pitch_->setAlignment(Qt::AlignCenter);
    fila->addWidget(pitch_);

    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
    refrescar();
}

// The children die in the QWidget destructor, after deck_ has been destroyed but before QObject
// drops its connections, so a refresh at that point would use a dead member.
TiraPlato::~TiraPlato() {
    // A CUE held now lets go as the children go, and the deck then announces the change.
    if (deck_) disconnect(deck_, nullptr, this, nullptr);
}

// The pitch is a fraction: 0.08 becomes 8 and shows as "+8.0%", and zero shows as "+0.0%".
QString TiraPlato::textoPitch(double pitch) {
    return QString::asprintf("%+.1f%%", pitch * 100);
}

// Runs at every deck change, so each text or colour is set only if it differs from what is shown.
void TiraPlato::refrescar() {
    if (!deck_) return;
    const QString juego = deck_->tocando() ? u"❚❚"_s : u"▶"_s;
    if (play_->texto() != juego) play_->ponerTexto(juego);
    for (int i = 0; i < numCues; ++i) {
        const auto& c = deck_->cues()[size_t(i)];
        // A set cue brings its own colour index; an empty pad falls back to its position, so the
        // third one uses index 2.
        const QColor color = Color::cue(c ? c->color : i);
        if (cues_[size_t(i)]->color() != color) cues_[size_t(i)]->ponerColor(color);
    }
    // While a loop runs the button shows its length in beats in place of the word.
    const QString loop = deck_->loopActivo() ? formatoBeats(deck_->loopBeats()) : u"LOOP"_s;
    if (loop_->texto() != loop) loop_->ponerTexto(loop);
    const QString pitch = textoPitch(deck_->pitch());
    if (pitch != pitch_->text()) pitch_->setText(pitch);
}

} // namespace tarvela
