/*
 * Builds three pages in a stacked widget and switches between them with a segmented selector. The
 * selector is linked to modo_ and ponerModo(), so the stored mode and the visible page change
 * along one path. The slots, hold buttons and pad act on the deck directly, without passing
 * through this class again. Each change the deck announces runs refrescar(), which only rewrites
 * the pad's caption. The destructor cuts that connection before the child widgets go.
 */
#include "ui/decks/HerrFX.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/SlotFXVista.h"
#include "ui/decks/enlacesFX.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionFX = 4;

} // namespace

HerrFX::HerrFX(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    auto* columna = columnaDe(this, separacionFX);

    selector_ =
        new Segmentos({u"Manual"_s, u"Instant"_s, u"Pad"_s},
                      Enlace<int>([this] { return modo_; }, [this](int m) { ponerModo(m); }),
                      {.color = Color::gris, .ancho = 58, .alto = 17, .letra = 8.5});
    columna->addWidget(selector_, 0, Qt::AlignHCenter);

    paginas_ = new QStackedWidget;

    auto* manual = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        slots_[size_t(i)] = new SlotFXVista(enlaceSlotFX(deck, i), Color::deck(deck.id));
        manual->addWidget(slots_[size_t(i)]);
    }
    manual->addStretch(1);
    // Pages are added in the order of Modo, because ponerModo() picks them by index: manual 0,
    // instant 1, pad 2.
    paginas_->addWidget(pagina(manual, separacionFX));

    auto* instantes = new QHBoxLayout;
    // The callbacks below hold the deck weakly. The pointer turns null when the deck is destroyed,
    // so a late press or release does nothing and a lit state reads as false.
    QPointer<Deck> d(&deck);
    for (int i = 0; i < 6; ++i) {
        const Enlace<bool> lit([d, i] { return d && d->instantActivo()[size_t(i)]; }, {},
                               cambiosDe(&deck));
        auto* b = new BotonMantener(QString::fromUtf8(nombresInstant[size_t(i)]), lit,
                                    {.color = Color::morado, .alto = 46, .letra = 9},
                                    [d, i](bool presionado) {
                                        if (d) d->instant(i, presionado);
                                    });
        b->vigilar(&deck);
        instant_[size_t(i)] = b;
        instantes->addWidget(b, 1, Qt::AlignVCenter);
    }
    auto* envoltura = new QVBoxLayout;
    envoltura->addLayout(instantes);
    envoltura->addStretch(1);
    paginas_->addWidget(pagina(envoltura, separacionFX));

    auto* conPad = new QVBoxLayout;
    pad_ = new PadXY(u"parámetro"_s, u"mezcla"_s, Color::morado,
                     [d](double x, double y, bool presionado) {
                         if (d) d->padFX(x, y, presionado);
                     });
    pad_->vigilar(&deck);
    pad_->setFixedHeight(altoPad);
    conPad->addWidget(pad_);
    leyenda_ = rotulo(leyendaPad(deck), 9, Color::texto2);
    conPad->addWidget(leyenda_, 0, Qt::AlignHCenter);
    conPad->addStretch(1);
    paginas_->addWidget(pagina(conPad, separacionFX));

    columna->addWidget(paginas_, 1);
    // Connected last, since refrescar() uses leyenda_ without checking that it exists.
    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
}

HerrFX::~HerrFX() {
    // A pad or button held now lets go as its children are destroyed, and the deck then
    // announces the change: this view, half gone by then, must no longer hear it.
    if (deck_) disconnect(deck_, nullptr, this, nullptr);
}

BotonDJ& HerrFX::segmento(int m) const {
    return selector_->segmento(m);
}

QString HerrFX::leyendaPad(const Deck& deck) {
    return u"Efecto del pad: "_s + deck.fx()[0].nombre.value_or(u"Echo"_s);
}

void HerrFX::ponerModo(int m) {
    if (m == modo_) return;
    // Stored before the selector refreshes, because the selector's link reads its value from
    // modo_.
    modo_ = m;
    // Any other value shows the pad, as the last mode.
    paginas_->setCurrentIndex(m == manual ? 0 : m == instant ? 1 : 2);
    selector_->refrescar();
}

void HerrFX::refrescar() {
    if (!deck_) return;
    const QString t = leyendaPad(*deck_);
    // The announced change may concern something other than the first slot. Comparing first leaves
    // the label alone when its text is still right.
    if (t != leyenda_->text()) leyenda_->setText(t);
}

} // namespace tarvela
