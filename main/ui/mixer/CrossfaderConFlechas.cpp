/*
 * Builds the crossfader block and ties it to the engine in both directions. User input goes out
 * through the arrows, the crossfader's binding and cambiarPrefCrossfader, which stores a changed
 * copy of the preferences. State comes back through refrescar, which rereads the preferences and
 * the automix whenever either signals a change, so a menu choice does not set its own title: the
 * stored preference does. ponerEnUnaFila moves the checkbox between the two layouts and counts on
 * the item order the constructor gives them.
 */
#include "ui/mixer/CrossfaderConFlechas.h"

#include "automix/Automix.h"
#include "decks/ControlesMezcla.h"
#include "decks/Motor.h"
#include "decks/Preferencias.h"
#include "ui/controls/BarraProgreso.h"
#include "ui/controls/BotonSimbolo.h"
#include "ui/controls/Color.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/TextoCortable.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/paletaPaneles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionBloqueCrossfader = 3;
constexpr int separacionFilaCrossfader = 6;
constexpr qreal ladoFlecha = 14;
constexpr qreal letraMenusCrossfader = 9;
// The transition bar fills its whole height.
constexpr qreal grosorProgresoTransicion = 4;

// Changes one field of the preferences: a copy of the record with that field set, stored
// back (an equal record stores nothing).
template <class T> void cambiarPrefCrossfader(Motor* m, T Preferencias::*campo, T valor) {
    // The callers pass the data of a QPointer, null once the engine is gone; the change is then
    // dropped.
    if (!m) return;
    Preferencias p = m->prefs();
    p.*campo = valor;
    m->ponerPrefs(p);
}

// A pull-down of the crossfader block: as wide as it is designed where there is room, down
// to its title's own width where there is not, and narrower still only with the title cut.
class MenuCrossfader : public QToolButton, public TextoCortable {
public:
    // QToolButton is the first base, so it is already built when TextoCortable receives the
    // reference to it.
    explicit MenuCrossfader(int ancho)
        : TextoCortable(static_cast<QWidget&>(*this)), ancho_(ancho) {
        setMaximumWidth(ancho);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QString textoCompleto() const override { return text(); }
    // Since ancho_ is the maximum width, a title counts as cut either when the layout squeezes the
    // button below the title's width or when the title needs more than ancho_.
    bool textoCortado() const override { return anchoTexto() > width(); }
    QSize sizeHint() const override { return {ancho_, QToolButton::sizeHint().height()}; }
    // With ancho_ 90, a title needing 60 lets the button shrink to 60, while one needing 110 gives
    // 90, which keeps the minimum within the maximum width.
    QSize minimumSizeHint() const override {
        return {std::min(anchoTexto(), ancho_), QToolButton::sizeHint().height()};
    }

protected:
    bool event(QEvent* e) override { return ayudaPedida(e) || QToolButton::event(e); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton o;
        initStyleOption(&o);
        // Only the style option's copy of the title is shortened; text() stays whole for
        // textoCompleto and for the comparison in refrescar.
        o.text = fontMetrics().elidedText(o.text, Qt::ElideRight, width());
        p.drawComplexControl(QStyle::CC_ToolButton, o);
    }

private:
    // Names the base class because this class's own sizeHint returns ancho_ whatever the title.
    int anchoTexto() const { return QToolButton::sizeHint().width(); }

    int ancho_;
};

// A borderless pull-down of that width whose title is the current choice; its items carry
// no mark.
QToolButton* menuCrossfader(int ancho, QMenu*& menu, const QString& ayuda) {
    auto* b = new MenuCrossfader(ancho);
    b->setFont(dibujo::fuente(letraMenusCrossfader));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setPalette(paletaPaneles());
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(u"QToolButton { border: none; color: white; }"
                     "QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    b->setToolTip(ayuda);
    // setMenu does not take ownership, so the button is made the menu's parent here and the two go
    // together.
    menu = new QMenu(b);
    menu->setPalette(paletaPaneles());
    b->setMenu(menu);
    return b;
}

} // namespace

CrossfaderConFlechas::CrossfaderConFlechas(Motor& motor, QWidget* padre)
    : QWidget(padre), motor_(&motor) {
    ControlesMezcla& c = motor.controles();
    // The lambdas below hold the engine weakly, so a click after it is gone does nothing.
    QPointer<Motor> m(&motor);
    auto* bloque = new QVBoxLayout(this);
    bloque->setContentsMargins(0, 0, 0, 0);
    bloque->setSpacing(separacionBloqueCrossfader);

    auto* filaCrossfader = new QHBoxLayout;
    filaCrossfader->setSpacing(separacionFilaCrossfader);
    izquierda_ = new BotonSimbolo(u"chevron.left.2"_s, Color::deckA, ladoFlecha);
    izquierda_->setToolTip(ayudaIzquierda);
    connect(izquierda_, &QAbstractButton::clicked, this, [m] {
        if (m) m->transicion(-1);
    });
    crossfader_ = new CrossfaderVista(
        enlazar(&c, &ControlesMezcla::crossfader, &ControlesMezcla::ponerCrossfader));
    crossfader_->setFixedHeight(altoCrossfader);
    crossfader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    derecha_ = new BotonSimbolo(u"chevron.right.2"_s, Color::deckB, ladoFlecha);
    derecha_->setToolTip(ayudaDerecha);
    connect(derecha_, &QAbstractButton::clicked, this, [m] {
        if (m) m->transicion(1);
    });
    filaCrossfader->addWidget(izquierda_, 0, Qt::AlignVCenter);
    filaCrossfader->addWidget(crossfader_, 1, Qt::AlignVCenter);
    filaCrossfader->addWidget(derecha_, 0, Qt::AlignVCenter);
    bloque->addLayout(filaCrossfader);

    auto* filaMenus = filaMenus_ = new QHBoxLayout;
    filaMenus->setSpacing(separacionFilaCrossfader);
    curva_ = menuCrossfader(anchoCurva, menuCurva_, ayudaCurva);
    for (CurvaCrossfader k : ValoresCrudos<CurvaCrossfader>::casos)
        menuCurva_->addAction(textoCrudo(k), this,
                              [m, k] { cambiarPrefCrossfader(m.data(), &Preferencias::curva, k); });
    fusion_ = menuCrossfader(anchoFusion, menuFusion_, ayudaFusion);
    for (TransicionAutomix k : ValoresCrudos<TransicionAutomix>::casos)
        menuFusion_->addAction(textoCrudo(k), this, [m, k] {
            cambiarPrefCrossfader(m.data(), &Preferencias::automixTransicion, k);
        });
    // ponerEnUnaFila relies on these positions: curve menu 0, stretch 1, spacing 2, style menu 3.
    filaMenus->addWidget(curva_);
    filaMenus->addStretch(1);
    filaMenus->addSpacing(2);
    filaMenus->addWidget(fusion_);
    bloque->addLayout(filaMenus);

    faderStart_ = new QCheckBox(u"Fader Start"_s);
    faderStart_->setFont(dibujo::fuente(letraMenusCrossfader));
    faderStart_->setPalette(paletaPaneles());
    faderStart_->setFocusPolicy(Qt::NoFocus);
    faderStart_->setToolTip(ayudaFaderStart);
    // setChecked does not emit clicked, so refrescar can set the box without storing the
    // preference again.
    connect(faderStart_, &QCheckBox::clicked, this,
            [m](bool v) { cambiarPrefCrossfader(m.data(), &Preferencias::faderStart, v); });
    bloque->addWidget(faderStart_, 0, Qt::AlignHCenter);

    // The running transition's progress: a thin purple bar on a faint purple track.
    progreso_ = new BarraProgreso(Color::morado, Color::conOpacidad(Color::morado, 0.2),
                                  grosorProgresoTransicion, int(grosorProgresoTransicion));
    // Its row stays laid out while no transition runs.
    QSizePolicy sp = progreso_->sizePolicy();
    // sizePolicy() returned a copy, so the flag takes effect only once the policy is set back.
    sp.setRetainSizeWhenHidden(true);
    progreso_->setSizePolicy(sp);
    bloque->addWidget(progreso_);

    connect(&motor, &Motor::prefsCambiadas, this, [this] { refrescar(); });
    connect(&automixDe(motor), &Automix::cambio, this, [this] { refrescar(); });
    // Runs last because it uses the menus, the checkbox and the bar made above, and gives them
    // their first values.
    refrescar();
}

void CrossfaderConFlechas::ponerEnUnaFila(bool v) {
    // Repeating a state would do harm: a second fold would insert another stretch, and a second
    // unfold would take out the spacing at index 2.
    if (v == enUnaFila_) return;
    enUnaFila_ = v;
    auto* bloque = static_cast<QVBoxLayout*>(layout());
    if (v) {
        bloque->removeWidget(faderStart_);
        // Between the menus, a flexible space on either side.
        filaMenus_->insertWidget(2, faderStart_, 0, Qt::AlignVCenter);
        // The row is now curve menu 0, stretch 1, checkbox 2, this new stretch 3, spacing 4, style
        // menu 5.
        filaMenus_->insertStretch(3, 1);
    } else {
        filaMenus_->removeWidget(faderStart_);
        // With the checkbox out, the stretch added on folding has moved from index 3 to 2. takeAt
        // gives up ownership of the item, so it is deleted here.
        delete filaMenus_->takeAt(2);
        // Index 2 of the block is below the crossfader and menu rows and above the progress bar.
        bloque->insertWidget(2, faderStart_, 0, Qt::AlignHCenter);
    }
}

void CrossfaderConFlechas::refrescar() {
    if (!motor_) return;
    const Preferencias& p = motor_->prefs();
    const QString curva = textoCrudo(p.curva);
    if (curva != curva_->text()) curva_->setText(curva);
    const QString fusion = u"Fusión: "_s + textoCrudo(p.automixTransicion);
    if (fusion != fusion_->text()) fusion_->setText(fusion);
    if (faderStart_->isChecked() != p.faderStart) faderStart_->setChecked(p.faderStart);
    const bool transicion = automixDe(*motor_).transicionando();
    // isVisibleTo tells whether the bar would show if this block were shown, so the comparison
    // also holds while the block itself is hidden.
    if (progreso_->isVisibleTo(this) != transicion) progreso_->setVisible(transicion);
    progreso_->ponerFraccion(automixDe(*motor_).progreso());
}

} // namespace tarvela
