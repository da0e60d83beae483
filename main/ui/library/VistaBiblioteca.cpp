/*
 * Lays out the library pane as a side bar, a divider and one content widget, and takes files
 * dropped anywhere on it. The content is rebuilt only when the selection passes between the
 * recordings and everything else; other changes are left to the list in place. Drag events all go
 * through tomar(), which decides whether they are accepted, and ponerEncima(), which shows the
 * frame. A drop starts one check per file, and the answers share a record that yields a single
 * warning at the end.
 */
#include "ui/library/VistaBiblioteca.h"

#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "library/archivoSoltado.h"
#include "ui/controls/Color.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/dibujo.h"
#include "ui/library/BarraLateral.h"
#include "ui/library/ListaGrabaciones.h"
#include "ui/library/ListaPistas.h"
#include "ui/library/agregarURLs.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvela {

namespace {

// The frame over the whole pane while files hover over it; it takes no events.
class Resalte : public QWidget {
public:
    explicit Resalte(QWidget* padre) : QWidget(padre) {
        // The frame covers the whole pane, so without this it would keep the mouse from the lists
        // below while shown.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is 2 wide and centred on its path, so an inset of 1 puts its outer edge on the
        // widget's edge instead of having it cut off.
        dibujo::trazar(p, dibujo::redondeado(QRectF(rect()).adjusted(1, 1, -1, -1), 6),
                       QPen(Color::deckA, 2));
    }
};

} // namespace

// The side bar and the divider get their parent when the layout takes them in. The frame has the
// pane as parent from the start and stays out of the layout, because it lies over the others.
VistaBiblioteca::VistaBiblioteca(Motor& motor, Biblioteca& biblioteca, QWidget* padre)
    : QWidget(padre), motor_(motor), biblioteca_(biblioteca), diseno_(Diseno::de(motor)),
      barra_(new BarraLateral(motor, biblioteca)),
      divisor_(new Divisor(Divisor::Eje::vertical,
                           enlazar(&diseno_, &Diseno::anchoLateral, &Diseno::ponerAnchoLateral),
                           rangoDivisor::lateral)),
      resalte_(new Resalte(this)) {
    setAcceptDrops(true);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(barra_);
    fila->addWidget(divisor_);
    // Called by hand to build the first content, once the bar and the divider are in the row, so
    // that the content is added after them.
    alCambiar();

    const auto aplicarAncho = [this] {
        // A stored width is taken as it stands, only kept within what a widget can be.
        const double ancho = std::clamp(diseno_.anchoLateral(), 0.0, double(QWIDGETSIZE_MAX));
        barra_->setFixedWidth(int(std::lround(ancho)));
    };
    aplicarAncho();
    connect(&diseno_, &Diseno::cambio, this, aplicarAncho);
    connect(&biblioteca_, &Biblioteca::cambio, this, &VistaBiblioteca::alCambiar);
}

void VistaBiblioteca::alCambiar() {
    const bool grabaciones = biblioteca_.seleccion().tipo == SeleccionBiblioteca::Tipo::grabaciones;
    // Going from a playlist to the queue, say, keeps the same widget; only the first call or a
    // passage to or from the recordings goes on.
    if (contenido_ && grabaciones == grabaciones_) return;
    grabaciones_ = grabaciones;
    QWidget* nuevo = grabaciones ? static_cast<QWidget*>(new ListaGrabaciones(motor_, biblioteca_))
                                 : new ListaPistas(motor_, biblioteca_);
    auto* fila = static_cast<QHBoxLayout*>(layout());
    if (contenido_) {
        // It may be what changed the selection: it goes once the event loop is back.
        delete fila->replaceWidget(contenido_, nuevo);
        // Only the layout item that replaceWidget returned has been deleted. The old widget is
        // still a child of the pane until its deferred deletion, so it is hidden to keep it from
        // showing over the new one.
        contenido_->hide();
        contenido_->deleteLater();
    } else {
        fila->addWidget(nuevo);
    }
    fila->setStretchFactor(nuevo, 1);
    contenido_ = nuevo;
    // A new child is placed above its siblings and would cover the frame.
    resalte_->raise();
}

// Links to anything but local files are dropped: two files and a web address give two entries, and
// a web address alone gives an empty list, which tomar() refuses.
std::vector<QUrl> VistaBiblioteca::archivos(const QMimeData& datos) {
    std::vector<QUrl> r;
    if (!datos.hasUrls()) return r;
    for (const QUrl& u : datos.urls())
        if (u.isLocalFile()) r.push_back(u);
    return r;
}

// A drag of files, taken as a copy: a file manager deletes the source of a move it sees
// accepted.
bool VistaBiblioteca::tomar(QDropEvent* e) {
    if (!(e->possibleActions() & Qt::CopyAction) || archivos(*e->mimeData()).empty()) {
        e->ignore();
        return false;
    }
    // The action is set before a plain accept(); acceptProposedAction() would put back the
    // proposed one, which may be a move.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}

void VistaBiblioteca::dragEnterEvent(QDragEnterEvent* e) {
    ponerEncima(tomar(e));
}

void VistaBiblioteca::dragMoveEvent(QDragMoveEvent* e) {
    ponerEncima(tomar(e));
}

void VistaBiblioteca::dragLeaveEvent(QDragLeaveEvent*) {
    ponerEncima(false);
}

void VistaBiblioteca::dropEvent(QDropEvent* e) {
    // A drop is not followed by a leave event, so the frame has to be taken down here, whether or
    // not the drop is accepted.
    ponerEncima(false);
    if (!tomar(e)) return;
    // Each location is read off the main thread and, when usable, imported by its own call;
    // those that are not change nothing and end in one warning for the whole drop.
    struct Revision {
        int faltan = 0;
        int inservibles = 0;
        QString primerAviso;
    };
    const std::vector<QUrl> urls = archivos(*e->mimeData());
    auto revision = std::make_shared<Revision>();
    // The full count is set before the first check starts, so no answer can bring it to zero
    // early. With three files of which two are unusable, the third answer finds `faltan` at 0 and
    // `inservibles` at 2, and warns with the first warning received and 1 more. Each callback
    // holds the record, which goes with the last of them.
    revision->faltan = int(urls.size());
    Motor* m = &motor_;
    Biblioteca* b = &biblioteca_;
    for (const QUrl& url : urls)
        revisarSoltado(url, true, m->fondo(), m->principalCompartido(), this,
                       [m, b, url, revision](std::optional<QString> aviso) {
                           --revision->faltan;
                           if (!aviso)
                               agregarURLs({url}, *b);
                           else if (revision->inservibles++ == 0)
                               revision->primerAviso = *aviso;
                           if (revision->faltan == 0 && revision->inservibles > 0)
                               m->ponerAviso(
                                   avisoVarios(revision->primerAviso, revision->inservibles - 1));
                       });
}

void VistaBiblioteca::ponerEncima(bool v) {
    // Move events repeat the same answer over and over; only a change touches the frame.
    if (v == encima_) return;
    encima_ = v;
    resalte_->setVisible(v);
    if (v) resalte_->raise();
}

void VistaBiblioteca::resizeEvent(QResizeEvent*) {
    // No layout manages the frame, so it follows the pane's size by hand.
    resalte_->setGeometry(rect());
}

void VistaBiblioteca::pintar(QPainter& p) const {
    p.fillRect(rect(), Color::panel);
}

void VistaBiblioteca::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
