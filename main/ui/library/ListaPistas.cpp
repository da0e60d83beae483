/*
 * Shows the tracks of the library's current selection under a header line and column titles, or a
 * sentence when there are none. The view reports clicks, double clicks, drags and menu requests as
 * row numbers; the model turns a row into a track, and the action ends in a call to the library or
 * the engine. The marks live in the library, while the anchor for Shift is kept here. Library,
 * undo and model changes refresh the header, which also picks between rows and sentence; engine
 * changes repaint the rows only when something they depend on differs.
 */
#include "ui/library/ListaPistas.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "library/localeEspanol.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"
#include "ui/library/CabeceraColumnas.h"
#include "ui/library/CampoBusqueda.h"
#include "ui/library/FilaPista.h"
#include "ui/library/Girador.h"
#include "ui/library/ModeloPistas.h"
#include "ui/library/VistaFilas.h"
#include "ui/library/agregarURLs.h"
#include "ui/library/botonPlano.h"

#include <QBoxLayout>
#include <QDrag>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace tarvela {

using namespace Qt::StringLiterals;

// What the list says when it lists nothing: a symbol, a sentence and the formats it takes.
class ListaVacia : public QWidget {
public:
    explicit ListaVacia(Biblioteca& biblioteca) : biblioteca_(biblioteca) {}

    // Goes by the whole library, not by the selection: an empty playlist in a library with tracks
    // gets the second sentence.
    QString texto() const {
        return biblioteca_.pistas().empty()
                   ? u"Arrastra aquí tu música y tus videos (o carpetas completas)"_s
                   : u"No hay nada aquí"_s;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont frase = dibujo::fuente(13), formatos = dibujo::fuente(10);
        const double simbolo = 28, separacion = 6;
        // Two gaps for three items, so the block is centred as a whole. With line heights of 16
        // and 12 it is 28 + 12 + 16 + 12 = 68 high; in a widget 268 high the symbol starts at 100,
        // the sentence at 134 and the formats at 156.
        const double alto = simbolo + 2 * separacion + QFontMetricsF(frase).height() +
                            QFontMetricsF(formatos).height();
        double y = (height() - alto) / 2;
        FiguraSimbolo::dibujar(p, u"music.note.list"_s,
                               QRectF(width() / 2.0 - simbolo / 2, y, simbolo, simbolo),
                               Color::texto2);
        y += simbolo + separacion;
        // Each call moves `y` down past its line, so the order of the calls is the order on
        // screen.
        const auto linea = [&](const QString& t, const QFont& f, const QColor& c) {
            const double h = QFontMetricsF(f).height();
            p.setFont(f);
            p.setPen(c);
            p.drawText(QRectF(0, y, width(), h), Qt::AlignCenter | Qt::TextSingleLine, t);
            y += h + separacion;
        };
        linea(texto(), frase, Color::blanco);
        linea(u"MP3, M4A, WAV, AIFF, FLAC, MP4, MOV"_s, formatos, Color::texto2);
    }

private:
    Biblioteca& biblioteca_;
};

namespace {

// The form in which a drag carries a track's id: upper case, without braces.
QString textoId(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// `fila_` is built from `*modelo_`, so the class must declare `modelo_` first: members are
// initialised in the order of declaration, not in the order written here.
ListaPistas::ListaPistas(Motor& motor, Biblioteca& biblioteca, QWidget* padre)
    : QWidget(padre), motor_(motor), biblioteca_(biblioteca),
      modelo_(std::make_unique<ModeloPistas>(biblioteca)),
      fila_(std::make_unique<FilaPista>(motor, *modelo_)) {
    setPalette(paletaPaneles());

    titulo_ = rotulo({}, 13, Color::blanco, QFont::Bold);
    conteo_ = rotulo({}, 10, Color::texto2);
    girador_ = new Girador;
    analizando_ = rotulo({}, 10, Color::texto2);
    campo_ = new CampoBusqueda(
        enlazar(&biblioteca_, &Biblioteca::busqueda, &Biblioteca::ponerBusqueda),
        enlazar(&biblioteca_, &Biblioteca::enfocarBusqueda, &Biblioteca::ponerEnfocarBusqueda));
    campo_->setFixedWidth(230);
    agregar_ = new QPushButton(u"Agregar…"_s);
    agregar_->setAutoDefault(false);
    deshacer_ = botonPlano(u"arrow.uturn.backward"_s, u"Deshacer"_s);
    rehacer_ = botonPlano(u"arrow.uturn.forward"_s, u"Rehacer"_s);

    auto* linea = new QHBoxLayout;
    linea->setSpacing(8);
    linea->setContentsMargins(10, 6, 10, 6);
    for (QWidget* w : std::initializer_list<QWidget*>{titulo_, conteo_, girador_, analizando_})
        linea->addWidget(w, 0, Qt::AlignVCenter);
    linea->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{campo_, agregar_, deshacer_, rehacer_})
        linea->addWidget(w, 0, Qt::AlignVCenter);

    cabecera_ = new CabeceraColumnas(biblioteca_);
    filas_ = new VistaFilas(*fila_);
    filas_->setModel(modelo_.get());
    vacia_ = new ListaVacia(biblioteca_);
    pila_ = new QStackedWidget;
    pila_->addWidget(filas_);
    pila_->addWidget(vacia_);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addLayout(linea);
    columna->addWidget(cabecera_);
    columna->addWidget(pila_, 1);

    // The titles stand over the rows' columns: they leave free what the scroll bar takes.
    filas_->viewport()->installEventFilter(this);
    connect(filas_, &VistaFilas::clic, this, &ListaPistas::marcar);
    connect(filas_, &VistaFilas::dobleClic, this, &ListaPistas::dobleClic);
    connect(filas_, &VistaFilas::arrastre, this, &ListaPistas::arrastrar);
    // A row without a track gives no menu. `exec` returns only when the menu closes, and `m` keeps
    // it alive until then.
    connect(filas_, &VistaFilas::menu, this, [this](int fila, QPoint global) {
        if (const auto m = menuPista(fila)) m->exec(global);
    });
    connect(agregar_, &QPushButton::clicked, this, &ListaPistas::agregar);
    connect(deshacer_, &QToolButton::clicked, this, [this] { biblioteca_.deshacer().deshacer(); });
    connect(rehacer_, &QToolButton::clicked, this, [this] { biblioteca_.deshacer().rehacer(); });
    connect(&biblioteca_.deshacer(), &Deshacer::cambio, this, &ListaPistas::actualizarCabecera);
    connect(&biblioteca_, &Biblioteca::cambio, this, &ListaPistas::alCambiar);
    // A change of look alone needs only a repaint; `qOverload<>` picks the `update` without
    // arguments.
    connect(modelo_.get(), &ModeloPistas::aspectoCambiado, filas_->viewport(),
            qOverload<>(&QWidget::update));
    // The row count is final only after the reset, so the header is refreshed then too, whatever
    // the order in which the library's listeners ran.
    connect(modelo_.get(), &QAbstractItemModel::modelReset, this, &ListaPistas::actualizarCabecera);
    connect(&motor_, &Motor::cambio, this, &ListaPistas::alCambiarMotor);
    // The starting point for `alCambiarMotor`: later engine changes are compared with it.
    aspecto_ = aspectoMotor();
    actualizarCabecera();
}

// Left to the base class, the child widgets would be destroyed after the members, with `modelo_`
// and `fila_` already gone. Deleting `pila_` here takes the view and the empty page along first.
ListaPistas::~ListaPistas() {
    // The rows' viewport still sends events while its view is destroyed, when the view is
    // no longer one to ask for its viewport.
    filas_->viewport()->removeEventFilter(this);
    // The view goes before the model and the delegate it uses.
    delete pila_;
}

// The type is tested first, so the view is asked for its viewport only on a resize. A view 800
// wide with a viewport of 786 reserves 14 at the right of the titles. The event is only watched,
// and still reaches the viewport.
bool ListaPistas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && objeto == filas_->viewport())
        cabecera_->ponerReservaDerecha(filas_->width() - filas_->viewport()->width());
    return QWidget::eventFilter(objeto, evento);
}

// Gathers the engine state the rows are repainted for; a null id stands for no preview. Anything
// more that the rows come to take from the engine must be added here, or its changes will not
// repaint them.
ListaPistas::AspectoMotor ListaPistas::aspectoMotor() const {
    const Preferencias& p = motor_.prefs();
    const std::optional<Pista>& previa = motor_.previewPista();
    return {previa ? previa->id : QUuid(), FilaPista::decksEnUso(motor_.disposicion()),
            p.tamanoLetra, p.altoFila, static_cast<int>(p.notacion)};
}

void ListaPistas::alCambiarMotor() {
    const AspectoMotor a = aspectoMotor();
    if (a == aspecto_) return;
    // Compared before `aspecto_` is overwritten. A new row height moves the rows, which a repaint
    // alone would not do.
    const bool alto = a.alto != aspecto_.alto;
    aspecto_ = a;
    if (alto) filas_->redisponer();
    filas_->viewport()->update();
}

// The rows need nothing here: the model's own signals repaint them or refresh the page.
void ListaPistas::alCambiar() {
    actualizarCabecera();
}

void ListaPistas::actualizarCabecera() {
    const Biblioteca& b = biblioteca_;
    titulo_->setText(b.nombreSeleccion());
    const int n = modelo_->rowCount();
    conteo_->setText(n == 1 ? u"1 pista"_s : localeEspanol().toString(n) + u" pistas"_s);
    // An import with nothing under analysis shows the wheel alone; the text joins it from one
    // track on.
    const bool ocupada = b.importando() || b.analizando() > 0;
    girador_->setVisible(ocupada);
    analizando_->setVisible(ocupada && b.analizando() >= 1);
    if (b.analizando() >= 1)
        analizando_->setText(u"analizando "_s + localeEspanol().toString(b.analizando()) + u'…');
    deshacer_->setEnabled(biblioteca_.deshacer().puedeDeshacer());
    rehacer_->setEnabled(biblioteca_.deshacer().puedeRehacer());
    QWidget* mostrar = n == 0 ? static_cast<QWidget*>(vacia_) : filas_;
    if (pila_->currentWidget() != mostrar) pila_->setCurrentWidget(mostrar);
    // The page may stay while its sentence changes, as when the first tracks enter the library
    // with an empty playlist selected.
    if (n == 0) vacia_->update();
}

std::optional<QString> ListaPistas::textoVacio() const {
    if (modelo_->rowCount() > 0) return std::nullopt;
    return vacia_->texto();
}

// Ctrl is tested first and wins over Shift. Shift without an anchor acts as a plain click, which
// leaves only this track marked.
void ListaPistas::marcar(int fila, Qt::KeyboardModifiers modificadores) {
    const Pista* p = modelo_->pista(fila);
    if (!p) return;
    QSet<QUuid> marcas = biblioteca_.marcadas();
    if (modificadores & Qt::ControlModifier) {
        // `remove` returns false when the track was not marked, and then it is marked: Ctrl
        // toggles.
        if (!marcas.remove(p->id)) marcas.insert(p->id);
    } else if (modificadores & Qt::ShiftModifier && ancla_) {
        const int n = modelo_->rowCount();
        // Adds to the marks already there, in either direction: anchor 5 and a click on 2 mark
        // rows 2 to 5. The anchor is a row number that may outlive a longer list, hence the stop
        // at `n`.
        for (int i = std::min(*ancla_, fila); i <= std::max(*ancla_, fila); ++i) {
            if (i >= n) break;
            if (const Pista* x = modelo_->pista(i)) marcas.insert(x->id);
        }
    } else {
        marcas = {p->id};
    }
    // Moves at every click, with Shift too: after an anchor of 2 and a Shift click on 5, a Shift
    // click on 7 covers 5 to 7.
    ancla_ = fila;
    biblioteca_.ponerMarcadas(std::move(marcas));
}

// Picks the first deck in use that is stopped or that `platoAudible` denies. If deck 0 plays
// audibly and deck 1 is stopped, the answer is 1; when all in use play audibly, it is 0 and that
// deck's track gets replaced.
int ListaPistas::deckDobleClic(const Motor& motor) {
    const int n = FilaPista::decksEnUso(motor.disposicion());
    for (int i = 0; i < n; ++i) {
        const Deck& d = motor.deck(i);
        if (!d.tocando() || !motor.platoAudible(d)) return i;
    }
    return 0;
}

void ListaPistas::cargar(int deck, int fila, ModoCarga modo) {
    if (const Pista* p = modelo_->pista(fila)) motor_.deck(deck).cargar(*p, modo);
}

void ListaPistas::dobleClic(int fila) {
    cargar(deckDobleClic(motor_), fila, ModoCarga::todo);
}

// An action on a marked track takes in all the marked ones, in no fixed order since they come from
// a `QSet`. On an unmarked track it takes that one alone and leaves the marks as they are. A row
// without a track gives an empty list.
std::vector<QUuid> ListaPistas::objetivos(int fila) const {
    const Pista* p = modelo_->pista(fila);
    if (!p) return {};
    const QSet<QUuid>& marcas = biblioteca_.marcadas();
    if (!marcas.contains(p->id)) return {p->id};
    return {marcas.begin(), marcas.end()};
}

QString ListaPistas::textoArrastre(int fila) const {
    QStringList ids;
    for (const QUuid& id : objetivos(fila))
        ids << textoId(id);
    return ids.join(u',');
}

std::unique_ptr<QMimeData> ListaPistas::datosArrastre(int fila) const {
    auto d = std::make_unique<QMimeData>();
    d->setText(textoArrastre(fila));
    return d;
}

void ListaPistas::arrastrar(int fila) {
    // Without this check a row with no track would start a drag with empty text.
    if (!modelo_->pista(fila)) return;
    auto* drag = new QDrag(filas_);
    // The drag takes ownership of the data, hence the `release`.
    drag->setMimeData(datosArrastre(fila).release());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

std::unique_ptr<QMenu> ListaPistas::menuPista(int fila) {
    const Pista* actual = modelo_->pista(fila);
    if (!actual) return nullptr;
    // The menu runs its own event loop: it acts on what it was opened for.
    const Pista p = *actual;
    // Fixed when the menu opens, so later changes to the marks do not alter what it acts on.
    // Loading, listening and showing the folder use `p` alone; queue, playlists, rating, analysis
    // and removal use all the targets.
    const std::vector<QUuid> t = objetivos(fila);
    const QSet<QUuid> conjunto(t.begin(), t.end());
    Motor& motor = motor_;
    Biblioteca& b = biblioteca_;
    auto m = std::make_unique<QMenu>(this);
    m->setPalette(paletaPaneles());

    const int n = FilaPista::decksEnUso(motor.disposicion());
    // Decks count from 0 in the engine and from 1 in the menu.
    for (int i = 0; i < n; ++i)
        m->addAction(u"Cargar en el plato %1"_s.arg(i + 1),
                     [&motor, p, i] { motor.deck(i).cargar(p, ModoCarga::todo); });
    if (p.esVideo) {
        QMenu* solo = m->addMenu(u"Cargar solo…"_s);
        // Offered for the first two decks whatever the layout, unlike the entries above.
        for (int i = 0; i < 2; ++i) {
            solo->addAction(u"Video en el plato %1"_s.arg(i + 1),
                            [&motor, p, i] { motor.deck(i).cargar(p, ModoCarga::soloVideo); });
            solo->addAction(u"Audio en el plato %1"_s.arg(i + 1),
                            [&motor, p, i] { motor.deck(i).cargar(p, ModoCarga::soloAudio); });
        }
    }
    m->addAction(u"Escuchar en auriculares"_s, [&motor, p] {
        // Asked when the entry is chosen, not when the menu opens: choosing it for the track
        // already in preview stops the preview.
        const std::optional<Pista>& previa = motor.previewPista();
        if (previa && previa->id == p.id)
            motor.escuchaPrevia(std::nullopt);
        else
            motor.escuchaPrevia(p);
    });
    m->addSeparator();
    m->addAction(u"Agregar a la cola de Automix"_s, [&b, t] { b.alaCola(t); });
    QMenu* listas = m->addMenu(u"Agregar a playlist"_s);
    for (const Playlist& l : b.playlists())
        listas->addAction(l.nombre, [&b, id = l.id, t] { b.agregarA(id, t); });
    listas->addSeparator();
    listas->addAction(u"Nueva playlist…"_s, [&b, t] { b.nuevaPlaylist(u"Nueva playlist"_s, t); });
    QMenu* valoracion = m->addMenu(u"Valoración"_s);
    // The label repeats the star `v` times, so 3 reads "★★★"; 0 would give an empty label and has
    // words instead.
    for (int v = 0; v <= 5; ++v)
        valoracion->addAction(v == 0 ? u"Sin valorar"_s : QString(v, u'★'), [&b, t, v] {
            for (const QUuid& id : t)
                b.actualizar(id, [v](Pista& x) { x.valoracion = v; });
        });
    m->addAction(u"Volver a analizar"_s, [&b, t] { b.analizarPendientes(t); });
    m->addAction(u"Mostrar en la carpeta"_s,
                 [&motor, ruta = p.ruta] { motor.mostrarArchivo(ruta.toStdString()); });
    m->addSeparator();
    // Copied at opening, so the entry removes from the playlist that was selected then.
    const SeleccionBiblioteca seleccion = b.seleccion();
    if (seleccion.tipo == SeleccionBiblioteca::Tipo::playlist)
        m->addAction(u"Quitar de esta playlist"_s,
                     [&b, id = seleccion.id, conjunto] { b.quitarDe(id, conjunto); });
    if (seleccion.tipo == SeleccionBiblioteca::Tipo::cola)
        m->addAction(u"Quitar de la cola"_s, [&b, conjunto] {
            // The queue is read when the entry is chosen, so what joined it while the menu was
            // open is kept. Every appearance of a target goes, not just the first.
            std::vector<QUuid> cola = b.cola();
            std::erase_if(cola, [&](const QUuid& id) { return conjunto.contains(id); });
            b.ponerCola(std::move(cola));
        });
    m->addAction(u"Quitar de la biblioteca"_s, [&b, conjunto] { b.quitar(conjunto); });
    return m;
}

// Hands the choice on as it is: looking into folders or telling audio from video is not done here.
void ListaPistas::agregar() {
    const std::vector<QUrl> urls =
        elegirArchivos({.carpetas = true,
                        .archivos = true,
                        .multiples = true,
                        .tipos = std::vector{TipoContenido::audio, TipoContenido::video},
                        .mensaje = u"Elige canciones, videos o carpetas"_s});
    agregarURLs(urls, biblioteca_);
}

} // namespace tarvela
