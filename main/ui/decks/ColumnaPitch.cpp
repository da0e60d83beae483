/*
 * Stacks the controls for a deck's tempo and keeps them in step with it. User actions go straight
 * to the deck: the menu sets range and pitch, the fader writes through its link, and the button or
 * a double click resets the tempo. Changes come back through Deck::cambio and the engine's
 * preference signal, both of which run refrescar to renew the labels and the fader's options.
 */
#include "ui/decks/ColumnaPitch.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Fader.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The fader spans the deck's range on both sides of zero: 0.08 gives -0.08 to 0.08. A deck without
// an engine gets the direction that is not inverted.
OpcionesFader opcionesDe(const Deck& deck) {
    const Motor* m = deck.motor();
    return {.minimo = -deck.rango(),
            .maximo = deck.rango(),
            .color = Color::deck(deck.id),
            .centro = true,
            .invertido = m && m->prefs().invertirPitch};
}

} // namespace

ColumnaPitch::ColumnaPitch(Deck& deck, std::vector<double> rangos, QWidget* padre)
    : QWidget(padre), deck_(&deck) {
    setFixedWidth(ancho);
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(5);

    // Shared by the menu and button handlers, which do nothing once the deck is gone.
    QPointer<Deck> d(&deck);
    botonRango_ = new QToolButton;
    botonRango_->setFixedWidth(46);
    botonRango_->setFont(dibujo::fuente(10, QFont::Bold));
    botonRango_->setFocusPolicy(Qt::NoFocus);
    botonRango_->setAutoRaise(true);
    botonRango_->setPalette(paletaPaneles());
    botonRango_->setPopupMode(QToolButton::InstantPopup);
    botonRango_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Borderless, and no arrow: the label alone is the menu's face.
    botonRango_->setStyleSheet(u"QToolButton { border: none; color: white; }"
                               "QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    menuRango_ = new QMenu(botonRango_);
    menuRango_->setPalette(paletaPaneles());
    for (double r : rangos)
        menuRango_->addAction(textoItem(r), this, [d, r] {
            if (!d) return;
            d->ponerRango(r);
            // The pitch is pulled into the range just chosen: 0.12 under a range of 0.08 becomes
            // 0.08, while -0.03 stays as it is.
            d->ponerPitch(std::max(-r, std::min(d->pitch(), r)));
        });
    botonRango_->setMenu(menuRango_);
    columna->addWidget(botonRango_, 0, Qt::AlignHCenter);

    fader_ = new Fader(enlazar(&deck, &Deck::pitch, &Deck::ponerPitch), opcionesDe(deck));
    fader_->setFixedWidth(34);
    // Lets eventFilter see the fader's events before the fader does.
    fader_->installEventFilter(this);
    columna->addWidget(fader_, 1, Qt::AlignHCenter);

    lectura_ = rotulo({}, 9.5, Color::blanco);
    lectura_->setFont(dibujo::fuenteFija(9.5));
    lectura_->setAlignment(Qt::AlignCenter);
    columna->addWidget(lectura_, 0, Qt::AlignHCenter);

    cero_ = new BotonDJ(u"0"_s, false, {.ancho = 40, .alto = 20}, [d] {
        if (d) d->resetTempo();
    });
    cero_->setToolTip(u"Tempo normal"_s);
    columna->addWidget(cero_, 0, Qt::AlignHCenter);

    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
    // The fader is turned over when the preference changes.
    if (Motor* m = deck.motor()) connect(m, &Motor::prefsCambiadas, this, [this] { refrescar(); });
    // Comes last because refrescar uses the range button, the fader and the read-out without null
    // checks.
    refrescar();
}

QString ColumnaPitch::textoRango(double rango) {
    // Rounding and truncation differ on fractions of a percent: 0.125 reads "±13%" here and "±12
    // %" in textoItem.
    return u"±%1%"_s.arg(std::lround(rango * 100));
}

QString ColumnaPitch::textoItem(double rango) {
    return u"±%1 %"_s.arg(static_cast<long>(std::trunc(rango * 100)));
}

QString ColumnaPitch::textoPitch(double pitch) {
    // The plus flag writes a sign for positive values too, so 0 reads "+0.00%"; the doubled
    // percent sign prints one.
    return QString::asprintf("%+.2f%%", pitch * 100);
}

bool ColumnaPitch::eventFilter(QObject* objeto, QEvent* evento) {
    // The kit's fader has no double click of its own: here it resets the tempo, and is kept
    // from the fader, which would take it as a press and move the pitch again.
    if (objeto == fader_ && evento->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (deck_) deck_->resetTempo();
        // The double click is consumed even when the deck is gone; other events take the default
        // path.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void ColumnaPitch::refrescar() {
    // The column may outlive its deck; it then keeps its last texts.
    if (!deck_) return;
    const QString rango = textoRango(deck_->rango());
    if (rango != botonRango_->text()) botonRango_->setText(rango);
    // Renewed on each refresh, since the limits depend on the deck's range and the direction on
    // the preferences. The pitch is not passed here: the fader has its own link to it.
    fader_->ponerOpciones(opcionesDe(*deck_));
    const QString pitch = textoPitch(deck_->pitch());
    if (pitch != lectura_->text()) lectura_->setText(pitch);
}

} // namespace tarvela
