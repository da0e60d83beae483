/*
 * Builds a selector over five stacked pages whose controls call loop operations on the deck.
 * Results come back through the deck's change announcement: lit states are read from the deck by
 * links, while refrescar() rewrites the texts of the loop button and the saved slots. The page on
 * show is changed by ponerModo(), which is also what the selector calls. The constructor builds
 * all the pages before it subscribes to changes, since refrescar() uses their buttons unchecked.
 */
#include "ui/decks/HerrLoops.h"

#include "decks/Deck.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include <cmath>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionLoops = 4;
constexpr int separacionTamanos = 3;
constexpr int columnasTamanos = 6;
constexpr int columnasGuardados = 4;
constexpr qreal letraLeyendaLoops = 9;
constexpr QColor azulLoop = Color::rgb(0.25, 0.55, 1.0);

// An empty optional means that nothing is saved in the slot, so callers test it before reading the
// loop. The index is not checked here.
const std::optional<LoopGuardado>& guardadoDe(const Deck& d, int i) {
    return d.loops()[size_t(i)];
}

// A page of controls over a line that says how they work.
QWidget* conLeyenda(QLayout* controles, const QString& leyenda) {
    auto* p = columna(separacionLoops);
    p->addLayout(controles);
    p->addWidget(rotulo(leyenda, letraLeyendaLoops, Color::texto2), 0, Qt::AlignHCenter);
    p->addStretch(1);
    return pagina(p, separacionLoops);
}

} // namespace

HerrLoops::HerrLoops(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* pila = columnaDe(this, separacionLoops);
    selector_ = new Segmentos(
        {u"Auto"_s, u"Manual"_s, u"Bounce"_s, u"Guardados"_s, u"Pad"_s},
        Enlace<int>([this] { return modo_; }, [this](int m) { ponerModo(m); }), Segmentos::mini());
    pila->addWidget(selector_, 0, Qt::AlignHCenter);
    paginas_ = new QStackedWidget;
    // The braced list is evaluated left to right, so each page's index equals its Modo value, from
    // automatico at 0 to pad at 4. ponerModo() depends on this order.
    for (QWidget* p :
         {paginaAuto(), paginaManual(), paginaBounce(), paginaGuardados(), paginaPad()})
        paginas_->addWidget(p);
    pila->addWidget(paginas_);
    pila->addStretch(1);
    alCambiar([this] { refrescar(); });
}

HerrLoops::~HerrLoops() = default;

QWidget* HerrLoops::paginaAuto() {
    auto* arriba = fila(separacionLoops);
    // The empty reading means that the button never lights.
    mitad_ = nuevoBoton(u"½"_s, {}, {.ancho = 30}, [](Deck& d) { d.loopMitad(); });
    loop_ = nuevoBoton(
        textoLoop(*deck()), [](const Deck& d) { return d.loopActivo(); }, {.color = azulLoop},
        [](Deck& d) { d.autoLoop(); });
    doble_ = nuevoBoton(u"×2"_s, {}, {.ancho = 30}, [](Deck& d) { d.loopDoble(); });
    for (BotonDJ* b : {mitad_, loop_, doble_})
        arriba->addWidget(b);

    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(separacionTamanos);
    for (int k = 0; k < int(tamanos.size()); ++k) {
        // Copied into both callbacks, which run long after this iteration has ended.
        const double s = tamanos[size_t(k)];
        tamano_[size_t(k)] = nuevoBoton(
            formatoBeats(s), [s](const Deck& d) { return tamanoEncendido(d, s); },
            {.color = Color::verde, .alto = 22, .letra = 9.5}, [s](Deck& d) { d.autoLoop(s); });
        // Fills the grid row by row, six to a row: k = 7, the 2-beat size, goes to row 7 / 6 = 1,
        // column 7 % 6 = 1.
        rejilla->addWidget(tamano_[size_t(k)], k / columnasTamanos, k % columnasTamanos);
    }
    auto* p = columna(separacionLoops);
    p->addLayout(arriba);
    p->addLayout(rejilla);
    p->addStretch(1);
    return pagina(p, separacionLoops);
}

QWidget* HerrLoops::paginaManual() {
    struct Boton {
        const char* texto;
        QColor color;
        int alto;
        // A plain function pointer is enough because the lambdas in the table capture nothing, and
        // it lets the table be constexpr.
        void (*accion)(Deck&);
    };
    // The order gives botonManual() its indices and the rows their contents. manual_ has room for
    // eight, so a ninth entry needs a larger array too. The two "mover" buttons use the deck's
    // saltar() operation, with only a direction.
    static constexpr Boton botones[] = {
        {"IN", Color::verde, 28, [](Deck& d) { d.loopIn(); }},
        {"OUT", Color::verde, 28, [](Deck& d) { d.loopOut(); }},
        {"RELOOP", Color::verde, 28, [](Deck& d) { d.reloop(); }},
        {"OFF", Color::texto2, 28, [](Deck& d) { d.loopOff(); }},
        {"½", Color::blanco, 24, [](Deck& d) { d.loopMitad(); }},
        {"×2", Color::blanco, 24, [](Deck& d) { d.loopDoble(); }},
        {"◀ mover", Color::blanco, 24, [](Deck& d) { d.saltar(-1); }},
        {"mover ▶", Color::blanco, 24, [](Deck& d) { d.saltar(1); }},
    };
    auto* p = columna(separacionLoops);
    QHBoxLayout* f = nullptr;
    for (int k = 0; k < int(std::size(botones)); ++k) {
        const Boton& b = botones[k];
        // Starts a new row at k = 0 and k = 4, so f is set before the first button is added to it.
        if (k % 4 == 0) p->addLayout(f = fila(separacionLoops));
        manual_[size_t(k)] = nuevoBoton(QString::fromUtf8(b.texto), {},
                                        {.color = b.color, .alto = b.alto}, b.accion);
        f->addWidget(manual_[size_t(k)]);
    }
    p->addStretch(1);
    return pagina(p, separacionLoops);
}

QWidget* HerrLoops::paginaBounce() {
    auto* botones = fila(separacionLoops);
    for (int k = 0; k < int(bounces.size()); ++k) {
        const double b = bounces[size_t(k)];
        // Press and release reach the deck with the same length, as b is fixed for each button.
        bounce_[size_t(k)] =
            nuevoMantener(formatoBeats(b), {}, {.color = Color::verde, .alto = 40},
                          [b](Deck& d, bool presionado) { d.bounce(b, presionado); });
        botones->addWidget(bounce_[size_t(k)]);
    }
    return conLeyenda(botones, u"Mantén pulsado: repite; al soltar sigue donde iba"_s);
}

QWidget* HerrLoops::paginaGuardados() {
    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(separacionLoops);
    const QPointer<Deck> d(deck());
    // The saved loops are counted by numCues, while guardado_ holds eight: raising that count
    // means enlarging the array as well.
    for (int i = 0; i < Deck::numCues; ++i) {
        guardado_[size_t(i)] = new BotonConMenu(
            textoGuardado(*d, i), leer([i](const Deck& x) { return guardadoEncendido(x, i); }),
            {.color = Color::verde},
            [d, i](Qt::KeyboardModifiers) {
                if (d) d->activarLoop(i);
            },
            [this, i] { return menuGuardado(i); });
        rejilla->addWidget(guardado_[size_t(i)], i / columnasGuardados, i % columnasGuardados);
    }
    return conLeyenda(rejilla, u"Vacío: guarda el loop actual · lleno: lo activa"_s);
}

QWidget* HerrLoops::paginaPad() {
    const QPointer<Deck> d(deck());
    pad_ = new PadXY(u"largo"_s, u"filtro"_s, Color::verde, [d](double x, double y, bool p) {
        if (d) d->padLoop(x, y, p);
    });
    pad_->vigilar(d);
    pad_->setFixedHeight(altoPad);
    auto* p = columna(separacionLoops);
    p->addWidget(pad_);
    p->addStretch(1);
    return pagina(p, separacionLoops);
}

void HerrLoops::ponerModo(int m) {
    if (m == modo_) return;
    modo_ = m;
    // Only the page index is limited, not modo_: ponerModo(7) shows page 4 while modo() returns 7.
    paginas_->setCurrentIndex(m >= automatico && m < pad ? m : pad);
    selector_->refrescar();
}

QString HerrLoops::textoLoop(const Deck& deck) {
    return u"LOOP "_s + formatoBeats(deck.loopBeats());
}

bool HerrLoops::tamanoEncendido(const Deck& deck, double beats) {
    // Lengths are compared with a tolerance because a size such as 1/3 has no exact binary form. A
    // loop of 0.33335 beats is about 0.00002 from 1/3 and lights it. The closest two sizes, 1/16
    // and 1/8, are 0.0625 apart, far more than the tolerance, so no more than one button lights.
    return deck.loopActivo() && std::fabs(deck.loopBeats() - beats) < mismoTamano;
}

QString HerrLoops::textoGuardado(const Deck& deck, int i) {
    const auto& l = guardadoDe(deck, i);
    if (!l) return u"+"_s;
    // An unnamed loop is labelled by its position counted from 1: slot 2 reads "L3".
    return l->nombre.isEmpty() ? u"L"_s + QString::number(i + 1) : l->nombre;
}

bool HerrLoops::guardadoEncendido(const Deck& deck, int i) {
    const auto& l = guardadoDe(deck, i);
    // Only the start is compared, not the length, so a loop stays lit after being halved or
    // doubled from the same start. A start of 12.0004 s matches a saved 12 s, and two slots saved
    // with one start light together.
    return l && deck.loopActivo() && std::fabs(deck.loopIni() - l->inicio) < mismoInicio;
}

// Each call builds a new menu that the caller owns. Its actions hold the deck weakly and do not
// capture the tool, so they can still run, or do nothing, after the tool is gone.
std::unique_ptr<QMenu> HerrLoops::menuGuardado(int i) const {
    auto menu = std::make_unique<QMenu>();
    const QPointer<Deck> d = deck();
    menu->addAction(u"Guardar el loop actual aquí"_s, [d, i] {
        if (d) d->guardarLoop(i);
    });
    menu->addAction(u"Borrar"_s, [d, i] {
        if (d) d->borrarLoop(i);
    });
    return menu;
}

void HerrLoops::refrescar() {
    const Deck* d = deck();
    // Without a deck the buttons keep their last texts.
    if (!d) return;
    loop_->ponerTexto(textoLoop(*d));
    for (int i = 0; i < Deck::numCues; ++i)
        guardado_[size_t(i)]->ponerTexto(textoGuardado(*d, i));
}

} // namespace tarvela
