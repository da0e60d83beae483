/*
 * Builds the sampler panel and keeps its preset picker, target caption and record buttons in step
 * with the sampler. User actions go out as calls on the sampler through guarded pointers; its
 * change signal comes back to one refresh that rereads the state, so the panel does not set its
 * captions itself after a command. Presets are named in two steps: the menu, rebuilt as it opens,
 * records which item was picked and for which preset, and the name sheet applies that on
 * acceptance. When height runs short, the second row of pads moves into the first.
 */
#include "ui/decks/VistaSampler.h"

#include "sampler/Sampler.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/controls/Panel.h"
#include "ui/controls/TextoCortable.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/HojaNombre.h"
#include "ui/decks/PadVista.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraPie = 10;   // the caption font
constexpr qreal letraMando = 11; // the picker and the menu button

// The preset picker: its own width wherever the row has room, and narrower, down to a least
// width, where it has not (the main window at its least width leaves less room than the row
// asks beside the record buttons): the chosen name is then cut short with "…".
class SelectorPresetsSampler : public QComboBox, public TextoCortable {
public:
    // The maximum width, the Preferred policy and the two size hints work together: the layout may
    // give the picker any width from 56 to 190 points but never stretches it beyond that.
    SelectorPresetsSampler() : TextoCortable(static_cast<QWidget&>(*this)) {
        setMaximumWidth(VistaSampler::anchoSelector);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        return {VistaSampler::anchoSelector, QComboBox::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        return {VistaSampler::anchoSelectorMinimo, QComboBox::minimumSizeHint().height()};
    }
    QString textoCompleto() const override { return currentText(); }
    // Measures against the same room as the painting below, the text field less 2 points, so that
    // what is reported as cut is what is drawn with "…". With a field of 100, a name 99 wide
    // counts as cut and one 98 wide does not.
    bool textoCortado() const override {
        return fontMetrics().horizontalAdvance(currentText()) > campo().width() - 2;
    }

protected:
    // The help request is tried first; only an event it does not take goes on to the combo box.
    bool event(QEvent* e) override { return ayudaPedida(e) || QComboBox::event(e); }
    // As the picker draws itself, with the name cut to the room of its text field.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        p.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox o;
        initStyleOption(&o);
        p.drawComplexControl(QStyle::CC_ComboBox, o);
        // Only the style option's copy of the name is shortened; currentText() stays whole, which
        // textoCompleto() relies on.
        o.currentText =
            fontMetrics().elidedText(o.currentText, Qt::ElideRight, campo().width() - 2);
        p.drawControl(QStyle::CE_ComboBoxLabel, o);
    }

private:
    // Where the chosen name is drawn.
    QRect campo() const {
        QStyleOptionComboBox o;
        initStyleOption(&o);
        // Asked of the style each time, because the room left beside the arrow depends on the
        // style and on the present width.
        return style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
    }
};

} // namespace

QString VistaSampler::textoPreset(const PresetSampler& p) {
    return p.propio ? p.nombre : p.nombre + u" (incluido)"_s;
}

QString VistaSampler::textoDestino(int pad) {
    return u"Grabar en el pad "_s + QString::number(pad + 1) + u':';
}

QString VistaSampler::textoGrabar(const Fuente& f, std::optional<int> grabandoDesde) {
    const QString t = QString::fromUtf8(f.texto);
    // An empty optional equals no number, so nothing is marked while nothing records, not even
    // source 0. With 4 recording, only "Micrófono" gets the dot.
    return grabandoDesde == f.numero ? u"● "_s + t : t;
}

VistaSampler::VistaSampler(Sampler& sampler, QWidget* padre) : QWidget(padre), sampler_(&sampler) {
    setPalette(paletaPaneles());
    // The button callbacks capture this copy instead of the panel: the child widgets are deleted
    // by the QWidget base destructor, when the panel's own members are already gone, and a held
    // button may still call back then.
    const QPointer<Sampler> s(&sampler);

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(8);
    arriba->addWidget(
        rotulo(u"Sampler"_s, HojaNombre::letraTitular, Color::blanco, QFont::DemiBold));

    selector_ = new SelectorPresetsSampler;
    selector_->setFont(dibujo::fuente(letraMando));
    selector_->setFocusPolicy(Qt::NoFocus);
    // activated comes only from a user's choice, so the index set by refrescar() does not return
    // here as a command. The index is good for entradas_ because the picker is filled from it in
    // the same order.
    connect(selector_, &QComboBox::activated, this, [this](int k) {
        if (sampler_ && k >= 0 && k < int(entradas_.size()))
            sampler_->ponerActual(entradas_[size_t(k)].first);
    });
    arriba->addWidget(selector_);

    botonPresets_ = new QToolButton;
    botonPresets_->setText(u"Presets"_s);
    botonPresets_->setFixedWidth(anchoPresets);
    botonPresets_->setFont(dibujo::fuente(letraMando));
    botonPresets_->setFocusPolicy(Qt::NoFocus);
    botonPresets_->setPopupMode(QToolButton::InstantPopup);
    botonPresets_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuPresets_ = new QMenu(botonPresets_);
    botonPresets_->setMenu(menuPresets_);
    connect(menuPresets_, &QMenu::aboutToShow, this, [this] { prepararMenuPresets(); });
    arriba->addWidget(botonPresets_);

    arriba->addStretch(1);
    destino_ = rotulo(textoDestino(sampler.padDestinoGrabacion()), letraPie, Color::texto2);
    arriba->addWidget(destino_);

    for (size_t k = 0; k < fuentes.size(); ++k) {
        // Copied so that the callbacks own their source. The sampler is given f.numero, not the
        // position k: the third button is source 4, not 2.
        const Fuente f = fuentes[k];
        auto* b = new BotonMantener(
            textoGrabar(f, sampler.grabandoDesde()),
            Enlace<bool>([s, f] { return s && s->grabandoDesde() == f.numero; }, {},
                         cambiosDe(&sampler)),
            {.color = Color::rojo, .ancho = 84, .alto = 22, .letra = 9.5}, [s, f](bool presionado) {
                if (s) s->grabar(f.numero, presionado);
            });
        b->vigilar(&sampler);
        b->setToolTip(u"Mantén pulsado para grabar; al soltar queda en el pad indicado"_s);
        grabar_[k] = b;
        arriba->addWidget(b);
    }

    arriba->addWidget(rotulo(u"Vol"_s, letraPie, Color::blanco));
    volumen_ = new Deslizador(enlazar(&sampler, &Sampler::volumen, &Sampler::ponerVolumen), 0, 1);
    volumen_->setFixedWidth(anchoVolumen);
    arriba->addWidget(volumen_);
    parar_ = new BotonDJ(u"Parar todo"_s, false, {.ancho = 74, .alto = 22, .letra = 9.5}, [s] {
        if (s) s->parar();
    });
    arriba->addWidget(parar_);

    auto* rejilla = new QVBoxLayout;
    rejilla->setSpacing(5);
    for (int r = 0; r < 2; ++r) {
        auto* fila = filasPads_[size_t(r)] = new QHBoxLayout;
        fila->setSpacing(5);
        for (int c = 0; c < 6; ++c) {
            // Pads are numbered along the rows: row 1, column 2 is pad index 8.
            const int i = r * 6 + c;
            pads_[size_t(i)] = new PadVista(sampler, i);
            fila->addWidget(pads_[size_t(i)]);
        }
        rejilla->addLayout(fila, 1);
    }

    auto* pila = new QVBoxLayout;
    pila->setSpacing(6);
    pila->addLayout(arriba);
    // The stretch gives spare height to the pads; the top row keeps its own.
    pila->addLayout(rejilla, 1);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Panel(pila, 8));

    connect(&sampler, &Sampler::cambio, this, [this] { refrescar(); });
    // The signal reports only later changes, so the present state is read once here.
    refrescar();

    // The second row's pads after the first's.
    pliegues_.agregar(
        [this](bool v) {
            // With v true the pads with indexes 6 to 11 go to the end of the first row, with v
            // false back to the second. Moving them in ascending order keeps them in sequence
            // either way.
            for (int c = 0; c < 6; ++c) {
                PadVista* p = pads_[size_t(6 + c)];
                filasPads_[size_t(v ? 1 : 0)]->removeWidget(p);
                filasPads_[size_t(v ? 0 : 1)]->addWidget(p);
            }
        },
        {pads_.begin(), pads_.end()});
}

void VistaSampler::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    pliegues_.ajustar(height());
}

VistaSampler::~VistaSampler() {
    // Held pads and record buttons let go as the children go, after this body: the
    // sampler's changes must no longer reach this part of the panel then.
    if (sampler_) disconnect(sampler_, nullptr, this, nullptr);
}

void VistaSampler::refrescar() {
    if (!sampler_) return;
    const Sampler& s = *sampler_;
    std::vector<std::pair<QUuid, QString>> entradas;
    for (const PresetSampler& p : s.presets())
        entradas.emplace_back(p.id, textoPreset(p));
    // Clearing, refilling and selecting below would otherwise emit index changes to whoever
    // listens to the picker.
    const QSignalBlocker bloqueo(selector_);
    // The list is rebuilt only when an id, a caption or the order differs, so a change such as a
    // recording starting leaves it alone. A rename counts, as the caption is compared too.
    if (entradas != entradas_) {
        entradas_ = std::move(entradas);
        selector_->clear();
        for (const auto& [id, texto] : entradas_)
            selector_->addItem(texto, id);
    }
    const auto it = std::find_if(entradas_.begin(), entradas_.end(),
                                 [&](const auto& e) { return e.first == s.actual(); });
    // No current preset, or one not in the list, gives -1, which leaves the picker without a
    // selection. This runs after the refill because clear() drops the index.
    const int k = it == entradas_.end() ? -1 : int(it - entradas_.begin());
    if (selector_->currentIndex() != k) selector_->setCurrentIndex(k);

    const QString d = textoDestino(s.padDestinoGrabacion());
    if (destino_->text() != d) destino_->setText(d);
    for (size_t j = 0; j < fuentes.size(); ++j)
        grabar_[j]->ponerTexto(textoGrabar(fuentes[j], s.grabandoDesde()));
}

// The pointer refers to an entry in the sampler's presets, so callers use it at once and keep only
// the id. A built-in preset gives null, as does having none selected.
const PresetSampler* VistaSampler::propioActual() const {
    if (!sampler_ || !sampler_->actual()) return nullptr;
    for (const PresetSampler& p : sampler_->presets())
        if (p.id == *sampler_->actual()) return p.propio ? &p : nullptr;
    return nullptr;
}

void VistaSampler::prepararMenuPresets() {
    menuPresets_->clear();
    menuPresets_->addAction(u"Guardar como nuevo…"_s, this, [this] { abrirHoja(Hoja::nuevo); });
    const PresetSampler* p = propioActual();
    // Renaming and deleting are offered only for the user's own preset; otherwise the menu ends at
    // saving as new.
    if (!p) return;
    menuPresets_->addAction(u"Renombrar…"_s, this, [this] { abrirHoja(Hoja::renombrar); });
    // The id is captured as the menu opens, so the item deletes the preset it was offered for even
    // if the current one changes meanwhile.
    menuPresets_->addAction(u"Borrar"_s, this, [s = sampler_, id = p->id] {
        if (s) s->borrar(id);
    });
}

void VistaSampler::crearHoja() {
    hoja_ = new HojaNombre(u"Nombre del preset"_s, this);
    campo_ = &hoja_->campo();
    // Only acceptance is connected; dismissing the sheet changes nothing.
    connect(hoja_, &QDialog::accepted, this, [this] { guardarHoja(); });
}

void VistaSampler::abrirHoja(Hoja modo) {
    if (!hoja_) crearHoja();
    modoHoja_ = modo;
    const PresetSampler* p = modo == Hoja::renombrar ? propioActual() : nullptr;
    // Fixes the rename to this preset while the sheet is open, whatever is selected later. Without
    // a preset of the user's own it stays empty, and accepting a rename then does nothing.
    presetHoja_ = p ? std::optional(p->id) : std::nullopt;
    hoja_->abrir(p ? p->nombre : u"Mi preset"_s);
}

void VistaSampler::guardarHoja() {
    if (!sampler_) return;
    const QString nombre = campo_->text().trimmed();
    if (modoHoja_ == Hoja::nuevo) {
        // A name of spaces only is empty after trimming and becomes "Mi preset".
        sampler_->guardarComoNuevo(nombre.isEmpty() ? u"Mi preset"_s : nombre);
        return;
    }
    // Renaming: an empty or unchanged name changes nothing.
    if (!presetHoja_ || nombre.isEmpty()) return;
    // The preset is looked up again by id, since it may have been deleted while the sheet was
    // open; then nothing matches and nothing happens. Returning with the call ends the loop before
    // the list is walked any further.
    for (const PresetSampler& p : sampler_->presets())
        if (p.id == *presetHoja_ && p.propio && p.nombre != nombre)
            return sampler_->renombrar(p.id, nombre);
}

} // namespace tarvela
