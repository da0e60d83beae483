/*
 * Lays a deck's hot cues out as pads whose look is worked out afresh from the deck. Clicks go
 * through accionPad, menu entries call the deck or open the rename sheet, and changes of the deck
 * come back through refrescar, which updates the pads and the edit button. Only renaming has state
 * here: renombrar sets the slot and text, typing updates the text, and closing the sheet uses and
 * clears the slot.
 */
#include "ui/decks/HerrCues.h"

#include "decks/Deck.h"
#include "decks/coloresCue.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/HojaNombre.h"
#include "ui/decks/Marbete.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraAyuda = 9;
constexpr qreal letraEditar = 11; // a push button of the small size

const std::optional<PuntoCue>& cueDe(const Deck& d, int i) {
    return d.cues()[size_t(i)];
}

// A cue pad: a flat button with a context menu, and the delete mark in its top-right corner in
// edit mode.
class PadCue : public BotonConMenu {
public:
    PadCue(Deck& deck, int i, Enlace<bool> lit, AccionConTeclas accion, Menu menu)
        : BotonConMenu(HerrCues::textoPad(deck, i), std::move(lit),
                       {.color = HerrCues::colorPad(deck, i), .alto = HerrCues::altoPad},
                       std::move(accion), std::move(menu)),
          deck_(&deck), i_(i) {}

    void refrescar() {
        if (!deck_) return;
        ponerTexto(HerrCues::textoPad(*deck_, i_));
        ponerColor(HerrCues::colorPad(*deck_, i_));
        // marcado_ is what was last painted. A mark can come or go while caption and colour stay
        // the same, so it needs a repaint of its own.
        if (HerrCues::padMarcado(*deck_, i_) != marcado_) update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        BotonConMenu::paintEvent(e);
        marcado_ = deck_ && HerrCues::padMarcado(*deck_, i_);
        if (!marcado_) return;
        QPainter p(this);
        // The cross fills the square a glyph of the mark's font size would.
        const qreal lado = 0.72 * HerrCues::letraMarca;
        FiguraSimbolo::dibujar(
            p, QStringLiteral("xmark"),
            {width() - HerrCues::margenMarca - lado, HerrCues::margenMarca, lado, lado},
            Color::blanco);
    }

private:
    QPointer<Deck> deck_;
    int i_;
    bool marcado_ = false;
};

} // namespace

HerrCues::HerrCues(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(separacion);

    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(separacion);
    const QPointer<Deck> d(&deck);
    for (int i = 0; i < Deck::numCues; ++i) {
        auto* pad = new PadCue(
            deck, i, leer([i](const Deck& x) { return padEncendido(x, i); }),
            [d, i](Qt::KeyboardModifiers teclas) {
                if (d) accionPad(*d, i, teclas);
            },
            [this, i] { return menuPad(i); });
        pads_[size_t(i)] = pad;
        // Fills row by row: pad 5 lands in row 1, column 1. pads_ has eight places, so numCues
        // must not exceed that.
        rejilla->addWidget(pad, i / columnas, i % columnas);
    }
    for (int c = 0; c < columnas; ++c)
        rejilla->setColumnStretch(c, 1);
    columna->addLayout(rejilla);

    auto* pie = new QHBoxLayout;
    // Cut off with "…" rather than widen the panel; its tooltip then gives it whole.
    ayuda_ =
        new Marbete(u"Clic: saltar/fijar · Alt+clic: volver a fijar · Shift+clic: cue loop"_s,
                    {.fuente = dibujo::fuente(letraAyuda), .tinta = Color::texto2, .cortar = true});
    pie->addWidget(ayuda_, 1);
    editar_ = new QPushButton;
    editar_->setFont(dibujo::fuente(letraEditar));
    editar_->setFocusPolicy(Qt::NoFocus);
    connect(editar_, &QPushButton::clicked, this, [d] {
        if (d) d->ponerEditandoCues(!d->editandoCues());
    });
    pie->addWidget(editar_);
    columna->addLayout(pie);
    columna->addStretch(1);

    alCambiar([this] { refrescar(); });
    refrescar();
}

HerrCues::~HerrCues() = default;

void HerrCues::accionPad(Deck& deck, int i, Qt::KeyboardModifiers teclas) {
    // The order of the tests is the priority: edit mode ignores the keys, and with Alt and Shift
    // together Alt wins.
    if (deck.editandoCues())
        deck.borrarHotCue(i);
    else if (teclas & Qt::AltModifier)
        deck.fijarHotCue(i);
    else if (teclas & Qt::ShiftModifier)
        deck.cueLoop(i);
    else
        deck.hotCue(i);
}

QString HerrCues::textoPad(const Deck& deck, int i) {
    const auto& c = cueDe(deck, i);
    // An empty slot and a cue without a name both show the number counted from 1, so slot 0 reads
    // "1".
    return c && !c->nombre.isEmpty() ? c->nombre : QString::number(i + 1);
}

QColor HerrCues::colorPad(const Deck& deck, int i) {
    const auto& c = cueDe(deck, i);
    // An empty slot takes the colour numbered like itself, so its pad has a colour before a cue is
    // set.
    return Color::cue(c ? c->color : i);
}

bool HerrCues::padEncendido(const Deck& deck, int i) {
    return cueDe(deck, i) && !deck.editandoCues();
}

bool HerrCues::padMarcado(const Deck& deck, int i) {
    return cueDe(deck, i) && deck.editandoCues();
}

void HerrCues::refrescar() {
    Deck* d = deck();
    if (!d) return;
    for (BotonConMenu* p : pads_)
        static_cast<PadCue*>(p)->refrescar();
    const QString t = d->editandoCues() ? u"Listo"_s : u"Editar"_s;
    if (editar_->text() != t) editar_->setText(t);
}

std::unique_ptr<QMenu> HerrCues::menuPad(int i) {
    auto menu = std::make_unique<QMenu>();
    const QPointer<Deck> d = deck();
    // Wraps a deck action so that it does nothing if the deck is gone when the entry is chosen.
    const auto sobre = [d](std::function<void(Deck&)> f) {
        return [d, f = std::move(f)] {
            if (d) f(*d);
        };
    };
    menu->addAction(u"Fijar aquí"_s, sobre([i](Deck& x) { x.fijarHotCue(i); }));
    menu->addAction(u"Cue Loop"_s, sobre([i](Deck& x) { x.cueLoop(i); }));
    menu->addAction(u"Renombrar…"_s, [yo = QPointer<HerrCues>(this), i] {
        if (yo) yo->renombrar(i);
    });
    QMenu* color = menu->addMenu(u"Color"_s);
    // c serves both as index into the names and as the colour number passed to colorCue, so both
    // must keep the same order and coloresCue must not exceed nine.
    for (int c = 0; c < coloresCue; ++c)
        color->addAction(QString::fromUtf8(nombresColor[size_t(c)]),
                         sobre([i, c](Deck& x) { x.colorCue(i, c); }));
    menu->addSeparator();
    menu->addAction(u"Borrar"_s, sobre([i](Deck& x) { x.borrarHotCue(i); }));
    return menu;
}

void HerrCues::renombrar(int i) {
    Deck* d = deck();
    if (!d) return;
    const auto& c = cueDe(*d, i);
    nombre_ = c ? c->nombre : QString();
    renombrando_ = i;
    const QString titulo = u"Nombre del cue "_s + QString::number(i + 1);
    // The sheet is made once and reused, so its connections are made once too; the handler takes
    // the slot from renombrando_, as a captured i would stay that of the first rename.
    if (!hoja_) {
        hoja_ = new HojaNombre(titulo, this);
        connect(&hoja_->campo(), &QLineEdit::textChanged, this,
                [this](const QString& t) { nombre_ = t; });
        connect(hoja_, &QDialog::finished, this, [this](int r) {
            // Clears the slot on cancel as well as on accept, so renombrando() is empty again
            // after either.
            const std::optional<int> slot = std::exchange(renombrando_, std::nullopt);
            // The name exactly as typed: blanks are the user's.
            if (Deck* x = deck(); x && slot && r == QDialog::Accepted)
                x->renombrarCue(*slot, nombre_);
        });
    }
    hoja_->ponerTitulo(titulo);
    hoja_->abrir(nombre_);
}

} // namespace tarvela
