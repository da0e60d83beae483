#include "ui/decks/HerrFX.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/SlotFXVista.h"
#include "ui/decks/enlacesFX.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<const char*, 3> nombresModo{"Manual", "Instant", "Pad"};

QWidget* pagina(QLayout* contenido) {
    auto* w = new QWidget;
    contenido->setContentsMargins(0, 0, 0, 0);
    contenido->setSpacing(4);
    w->setLayout(contenido);
    return w;
}

} // namespace

HerrFX::HerrFX(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);

    // The mode picker: three segments, the chosen one lit.
    auto* selector = new QHBoxLayout;
    selector->setSpacing(2);
    for (int m = 0; m < 3; ++m) {
        segmentos_[size_t(m)] =
            new BotonDJ(QString::fromUtf8(nombresModo[size_t(m)]),
                        Enlace<bool>([this, m] { return modo_ == m; }),
                        {.color = Color::gris, .ancho = 58, .alto = 17, .letra = 8.5},
                        [this, m] { ponerModo(m); });
        selector->addWidget(segmentos_[size_t(m)]);
    }
    columna->addLayout(selector);
    columna->setAlignment(selector, Qt::AlignHCenter);

    paginas_ = new QStackedWidget;

    auto* manual = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        slots_[size_t(i)] = new SlotFXVista(enlaceSlotFX(deck, i), Color::deck(deck.id));
        manual->addWidget(slots_[size_t(i)]);
    }
    manual->addStretch(1);
    paginas_->addWidget(pagina(manual));

    auto* instantes = new QHBoxLayout;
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
    paginas_->addWidget(pagina(envoltura));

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
    paginas_->addWidget(pagina(conPad));

    columna->addWidget(paginas_, 1);
    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
}

HerrFX::~HerrFX() {
    // A pad or button held now lets go as its children are destroyed, and the deck then
    // announces the change: this view, half gone by then, must no longer hear it.
    if (deck_) disconnect(deck_, nullptr, this, nullptr);
}

QString HerrFX::leyendaPad(const Deck& deck) {
    return u"Efecto del pad: "_s + deck.fx()[0].nombre.value_or(u"Echo"_s);
}

void HerrFX::ponerModo(int m) {
    if (m == modo_) return;
    modo_ = m;
    // Any other value shows the pad, as the last mode.
    paginas_->setCurrentIndex(m == manual ? 0 : m == instant ? 1 : 2);
    for (BotonDJ* s : segmentos_)
        s->update();
}

void HerrFX::refrescar() {
    if (!deck_) return;
    const QString t = leyendaPad(*deck_);
    if (t != leyenda_->text()) leyenda_->setText(t);
}

} // namespace tarvela
