/*
 * Edits a deck's tempo and beat grid from a tab, and shows its key and whether it is the fixed
 * sync master. Buttons act on the deck directly, while a typed tempo passes through leerBPM and
 * aplicar. Two refresh paths stay apart: refrescar brings key and checkbox up to date when deck or
 * engine change, while rellenar overwrites the text field and so runs only when the typed text may
 * be lost. bpmMostrado_ helps decide that, holding the tempo the field was last filled with.
 */
#include "ui/decks/HerrBPM.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <charconv>
#include <string>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int altoBoton = 24;
constexpr qreal letraPequena = 8.5;
constexpr qreal letraTono = 11;
constexpr qreal letraMaster = 10;
constexpr qreal letraCampo = 11;

} // namespace

HerrBPM::HerrBPM(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* pila = columnaDe(this, 4);

    campo_ = new QLineEdit;
    campo_->setPlaceholderText(u"BPM"_s);
    campo_->setFixedWidth(anchoCampo);
    campo_->setFont(dibujo::fuente(letraCampo));
    connect(campo_, &QLineEdit::returnPressed, this, [this] { aplicar(); });

    const EstiloBoton estrecho{.ancho = 28, .alto = altoBoton};
    const EstiloBoton pequeno{.alto = altoBoton, .letra = letraPequena};
    const EstiloBoton rejilla{.ancho = 56, .alto = altoBoton, .letra = letraPequena};
    // The order is fixed: the loops below put 0 to 3 in the first row and 4 to 6 in the second,
    // and boton(k) uses the same indices.
    botones_ = {
        nuevoBoton(u"TAP"_s, {}, {.color = Color::amarillo, .alto = altoBoton},
                   [](Deck& d) { d.tap(); }),
        nuevoBoton(u"½"_s, {}, estrecho, [](Deck& d) { d.mitadBPM(); }),
        nuevoBoton(u"×2"_s, {}, estrecho, [](Deck& d) { d.dobleBPM(); }),
        nuevoBoton(u"RESTORE"_s, {}, pequeno, [](Deck& d) { d.restaurarRejilla(); }),
        nuevoBoton(u"SET GRID START"_s, {},
                   {.color = Color::naranja, .alto = altoBoton, .letra = letraPequena},
                   [](Deck& d) { d.fijarInicioRejilla(); }),
        nuevoBoton(u"◀ 10 ms"_s, {}, rejilla, [](Deck& d) { d.moverRejilla(-10); }),
        nuevoBoton(u"10 ms ▶"_s, {}, rejilla, [](Deck& d) { d.moverRejilla(10); }),
    };

    auto* fila1 = fila(4);
    fila1->addWidget(campo_);
    for (int k = 0; k < 4; ++k)
        fila1->addWidget(botones_[size_t(k)]);
    auto* fila2 = fila(4);
    for (int k = 4; k < 7; ++k)
        fila2->addWidget(botones_[size_t(k)]);

    auto* fila3 = fila(6);
    fila3->addWidget(new Etiqueta(u"TONO"_s));
    tono_ = rotulo(textoTono(deck), letraTono, Color::blanco, QFont::Bold);
    fila3->addWidget(tono_);
    fila3->addStretch(1);
    master_ = new QCheckBox(u"Master del sync"_s);
    master_->setFont(dibujo::fuente(letraMaster));
    master_->setFocusPolicy(Qt::NoFocus);
    // clicked comes from the user's click; toggled would also fire on the setChecked in refrescar
    // and send the engine's own state back to it.
    connect(master_, &QCheckBox::clicked, this, [this](bool on) {
        Deck* d = this->deck();
        if (Motor* m = d ? d->motor() : nullptr)
            m->ponerMasterFijo(on ? std::optional(d->id) : std::nullopt);
        // Without an engine the switch stays off.
        refrescar();
    });
    fila3->addWidget(master_);

    pila->addLayout(fila1);
    pila->addLayout(fila2);
    pila->addLayout(fila3);
    pila->addStretch(1);

    alCambiar([this] {
        refrescar();
        // Only a new tempo rewrites the field: what the user is typing stays otherwise.
        const Deck* d = this->deck();
        // While the tab is hidden nothing is written, as showEvent fills the field on return. An
        // empty bpmMostrado_ differs from any tempo.
        if (d && isVisible() && bpmMostrado_ != d->bpm()) rellenar();
    });
    if (Motor* m = deck.motor()) connect(m, &Motor::cambio, this, [this] { refrescar(); });
    refrescar();
}

HerrBPM::~HerrBPM() = default;

std::optional<double> HerrBPM::leerBPM(const QString& texto) {
    const std::string s = QString(texto).replace(u',', u'.').toStdString();
    double v = 0;
    const char* fin = s.data() + s.size();
    // from_chars takes neither leading blanks nor a plus sign and stops at the first character
    // that does not fit: "127,5" gives 127.5, while "1.234,5" becomes "1.234.5", leaves ".5" over
    // and is refused.
    const auto [resto, error] = std::from_chars(s.data(), fin, v);
    if (error != std::errc() || resto != fin) return std::nullopt;
    return v;
}

QString HerrBPM::textoBPM(double bpm) {
    return bpm > 0 ? QString::asprintf("%.2f", bpm) : QString();
}

QString HerrBPM::textoTono(const Deck& deck) {
    return deck.tonoActual().value_or(u"—"_s);
}

void HerrBPM::showEvent(QShowEvent* e) {
    HerramientaPlato::showEvent(e);
    // A window coming back from the taskbar keeps what was being typed.
    if (!e->spontaneous()) rellenar();
}

void HerrBPM::aplicar() {
    Deck* d = deck();
    const std::optional<double> v = leerBPM(campo_->text());
    if (!d || !v) return;
    d->fijarBPM(*v);
    // The deck takes only 20 < bpm < 300; what it refused stays in the field as typed. An
    // accepted value equal to the old tempo changes nothing, but is shown as the deck has it.
    if (d->bpm() == *v) rellenar();
}

void HerrBPM::rellenar() {
    const Deck* d = deck();
    if (!d) return;
    // Stores the unrounded tempo, so that the change handler compares exact values: 127.996 is
    // shown as "128.00" but remembered as 127.996.
    bpmMostrado_ = d->bpm();
    campo_->setText(textoBPM(*bpmMostrado_));
}

void HerrBPM::refrescar() {
    const Deck* d = deck();
    if (!d) return;
    const QString t = textoTono(*d);
    if (t != tono_->text()) tono_->setText(t);
    const Motor* m = d->motor();
    // Without an engine, or with another deck fixed, the box is off.
    const bool esMaster = m && m->masterFijo() == d->id;
    if (master_->isChecked() != esMaster) master_->setChecked(esMaster);
}

} // namespace tarvela
