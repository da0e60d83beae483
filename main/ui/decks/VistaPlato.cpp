#include "ui/decks/VistaPlato.h"

#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/MezclaPlato.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "library/archivoSoltado.h"
#include "ui/controls/Color.h"
#include "ui/controls/Panel.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/AvisoPlato.h"
#include "ui/decks/ColumnaPitch.h"
#include "ui/decks/EncabezadoPlato.h"
#include "ui/decks/Herramientas.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/TiraPlato.h"
#include "ui/decks/Transporte.h"
#include "ui/decks/VistaTornamesa.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionFilaPlato = 8;
constexpr int altoTornamesaMinimo = 50;

struct AltosOndas {
    int general;
    int detalleMinimo;
    int detalleMaximo; // QWIDGETSIZE_MAX: none
};

AltosOndas altosOndas(EstiloPlato e) {
    switch (e) {
    case EstiloPlato::ondas:
        return {26, 40, QWIDGETSIZE_MAX};
    case EstiloPlato::grande:
        return {26, 40, 160};
    case EstiloPlato::compacto:
        return {22, 34, QWIDGETSIZE_MAX};
    case EstiloPlato::vinilo:
        break;
    }
    return {26, 0, 0};
}

} // namespace

// What is drawn over the finished panel: the veil of a dimmed deck, then the border. It lets
// every mouse event and drag through to the panel beneath.
class VistaPlato::Velo : public QWidget {
public:
    explicit Velo(VistaPlato& plato) : QWidget(&plato), plato_(plato) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    bool inactivo = false;
    int borde = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (inactivo) dibujo::rellenarRect(p, rect(), Color::conOpacidad(Color::fondo, velo));
        if (borde > 0) {
            p.setRenderHint(QPainter::Antialiasing);
            const qreal m = borde / 2.0;
            dibujo::trazar(p,
                           dibujo::redondeado(QRectF(rect()).adjusted(m, m, -m, -m), Panel::radio),
                           QPen(Color::deck(plato_.deck_ ? plato_.deck_->id : 0), borde));
        }
    }

private:
    VistaPlato& plato_;
};

VistaPlato::VistaPlato(Deck& deck, Motor& motor, EstiloPlato estilo, QWidget* padre)
    : QWidget(padre), deck_(&deck), motor_(&motor), estilo_(estilo) {
    setAcceptDrops(true);
    auto* pila = new QVBoxLayout;
    pila->setSpacing(separacion);

    encabezado_ = new EncabezadoPlato(deck);
    pila->addWidget(encabezado_);
    const AltosOndas altos = altosOndas(estilo);
    general_ = new OndaGeneral(deck);
    general_->setFixedHeight(altos.general);
    pila->addWidget(general_);
    const bool conDetalle = estilo != EstiloPlato::vinilo;
    if (conDetalle) {
        detalle_ = new OndaDetalle(deck, false, enlazarLocal(&zoom_));
        detalle_->setMinimumHeight(altos.detalleMinimo);
        detalle_->setMaximumHeight(altos.detalleMaximo);
        detalle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The row that takes the free height: the close-up where it has no bound, else the deck
    // row with its platter.
    const bool detalleCrece = estilo == EstiloPlato::ondas || estilo == EstiloPlato::compacto;
    // In the large style the bounded close-up and the deck row share it.
    if (detalle_) pila->addWidget(detalle_, 1);

    if (estilo == EstiloPlato::compacto) {
        tira_ = new TiraPlato(deck);
        pila->addWidget(tira_);
    } else {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(separacionFilaPlato);
        auto* izquierda = new QVBoxLayout;
        izquierda->setSpacing(separacion);
        if (estilo == EstiloPlato::vinilo || estilo == EstiloPlato::grande) {
            tornamesa_ = new VistaTornamesa(deck);
            tornamesa_->setMinimumHeight(altoTornamesaMinimo);
            tornamesa_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            izquierda->addWidget(tornamesa_, 1);
        }
        transporte_ = new Transporte(deck);
        izquierda->addWidget(transporte_);
        herramientas_ = new Herramientas(deck);
        izquierda->addWidget(herramientas_);
        fila->addLayout(izquierda, 1);
        pitch_ = new ColumnaPitch(deck, ColumnaPitch::rangosPorDefecto());
        fila->addWidget(pitch_);
        pila->addLayout(fila, detalleCrece ? 0 : 1);
    }

    aviso_ = new AvisoPlato(deck);
    pila->addWidget(aviso_);

    panel_ = Panel::envolver(this, pila, relleno);
    velo_ = new Velo(*this);
    velo_->hide();

    const auto conAviso = [this] { return !aviso_->isHidden(); };
    if (estilo == EstiloPlato::compacto) {
        pliegues_.agregar({detalle_});
        pliegues_.agregar({general_});
        pliegues_.agregar({encabezado_}, conAviso);
    } else {
        // The platter is what the vinyl style is chosen for: it outlasts the overview.
        pliegues_.agregar({general_});
        if (tornamesa_) pliegues_.agregar({tornamesa_});
        if (detalle_) pliegues_.agregar({detalle_});
        pliegues_.agregar({herramientas_}, conAviso);
    }

    const auto alCambiar = [this] { refrescar(); };
    connect(&deck, &Deck::cambio, this, alCambiar);
    connect(&deck.mezcla(), &MezclaPlato::cambio, this, alCambiar);
    connect(&motor, &Motor::cambio, this, alCambiar);
    connect(&motor.controles(), &ControlesMezcla::cambio, this, alCambiar);
    refrescar();
}

VistaPlato::~VistaPlato() {
    // The parts let go of what they hold as they go (a held CUE), and the deck and the
    // engine then announce changes that this half-gone view must no longer hear.
    if (deck_) {
        disconnect(deck_, nullptr, this, nullptr);
        disconnect(&deck_->mezcla(), nullptr, this, nullptr);
    }
    if (motor_) {
        disconnect(motor_, nullptr, this, nullptr);
        disconnect(&motor_->controles(), nullptr, this, nullptr);
    }
}

bool VistaPlato::inactivo() const {
    return deck_ && motor_ && motor_->prefs().atenuarInactivo && deck_->pista() &&
           !motor_->platoAudible(*deck_) && !deck_->tocando();
}

int VistaPlato::anchoBorde() const {
    if (encima_) return 2;
    return deck_ && deck_->esMaster() ? 1 : 0;
}

void VistaPlato::refrescar() {
    const bool in = inactivo();
    const int borde = anchoBorde();
    if (in == velo_->inactivo && borde == velo_->borde) return;
    velo_->inactivo = in;
    velo_->borde = borde;
    velo_->setVisible(in || borde > 0);
    velo_->raise();
    velo_->update();
}

int VistaPlato::altoPlegado() {
    return pliegues_.altoMinimo();
}

void VistaPlato::plegar() {
    // The message changes what the panel needs: measured again when it comes or goes.
    const bool aviso = !aviso_->isHidden();
    if (aviso != avisoMedido_) {
        avisoMedido_ = aviso;
        pliegues_.olvidarMinimos();
    }
    pliegues_.ajustar(height());
}

bool VistaPlato::event(QEvent* e) {
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::LayoutRequest) plegar();
    return r;
}

void VistaPlato::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    velo_->setGeometry(rect());
    plegar();
}

void VistaPlato::ponerEncima(bool v) {
    encima_ = v;
    refrescar();
}

std::optional<VistaPlato::PedidoTexto> VistaPlato::leerTexto(const QString& texto) {
    const QStringList piezas = texto.split(u',', Qt::SkipEmptyParts);
    const QString primera = piezas.isEmpty() ? QString() : piezas.front();
    const QStringList campos = primera.split(u'|', Qt::SkipEmptyParts);
    if (campos.isEmpty()) return std::nullopt;
    const QUuid id = QUuid::fromString(campos[0]);
    if (id.isNull()) return std::nullopt;
    ModoCarga modo = ModoCarga::todo;
    if (campos.size() > 1)
        modo = campos[1] == u"video"_s ? ModoCarga::soloVideo : ModoCarga::soloAudio;
    return PedidoTexto{id, modo};
}

namespace {

bool aceptaPlato(const QMimeData* datos) {
    return datos && (datos->hasUrls() || datos->hasText());
}

} // namespace

void VistaPlato::dragEnterEvent(QDragEnterEvent* e) {
    if (!aceptaPlato(e->mimeData())) return e->ignore();
    // Always a copy: a file manager deletes the source of a move it sees accepted.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    ponerEncima(true);
}

void VistaPlato::dragMoveEvent(QDragMoveEvent* e) {
    if (!aceptaPlato(e->mimeData())) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void VistaPlato::dragLeaveEvent(QDragLeaveEvent*) {
    ponerEncima(false);
}

void VistaPlato::dropEvent(QDropEvent* e) {
    ponerEncima(false);
    if (!aceptaPlato(e->mimeData())) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    soltar(*e->mimeData());
}

void VistaPlato::soltar(const QMimeData& datos) {
    if (!motor_ || !deck_) return;
    QPointer<Motor> m = motor_;
    QPointer<Deck> d = deck_;
    QPointer<VistaPlato> yo(this);
    // Only the newest drop loads the deck; an older one still being read ends with nothing.
    const uint64_t turno = ++soltadas_;
    encabezado_->ponerPendiente(std::nullopt);
    if (datos.hasUrls()) {
        const QList<QUrl> urls = datos.urls();
        if (urls.isEmpty()) return;
        const QUrl url = urls.front();
        // A deck that will refuse the load does not say that one is coming.
        if (url.isLocalFile() && !d->protegido()) encabezado_->ponerPendiente(url.fileName());
        // The file is read off the main thread; the library and the deck are called from the
        // event loop, so that the program the drag came from hears at once that the drop is
        // done.
        revisarSoltado(
            url, true, m->fondo(), m->principalCompartido(), this,
            [yo, m, d, url, turno](std::optional<QString> aviso) {
                if (!yo || !m || turno != yo->soltadas_) return;
                if (aviso) {
                    yo->encabezado_->ponerPendiente(std::nullopt);
                    m->ponerAviso(*aviso);
                    return;
                }
                m->biblioteca().agregar({url}, [yo, m, d, url, turno](std::vector<Pista> pistas) {
                    if (!yo || !m || turno != yo->soltadas_) return;
                    yo->encabezado_->ponerPendiente(std::nullopt);
                    if (pistas.empty())
                        m->ponerAviso(avisoInservible(bytesDeRuta(url),
                                                      u"no se pudo agregar a la biblioteca"_s));
                    else if (d)
                        d->cargar(pistas.front(), ModoCarga::todo);
                });
            });
        return;
    }
    const auto pedido = leerTexto(datos.text());
    if (!pedido) {
        m->ponerAviso(avisoSinPistas());
        return;
    }
    QMetaObject::invokeMethod(
        motor_.data(),
        [m, d, p = *pedido] {
            if (!m || !d) return;
            if (const auto pista = m->biblioteca().pista(p.id))
                d->cargar(*pista, p.modo);
            else
                m->ponerAviso(avisoSinPistas());
        },
        Qt::QueuedConnection);
}

} // namespace tarvela
