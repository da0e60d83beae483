#include "ui/decks/PadVista.h"

#include "sampler/Sampler.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/elegirArchivos.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <cmath>
#include <filesystem>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraHold = 7;
constexpr qreal margenHold = 2;

const PadSampler& padDe(const Sampler& s, int i) {
    return s.pads()[size_t(i)];
}

// The local file a URL names, by the path's own bytes (a name that is not UTF-8 still
// opens); none for any other address.
std::optional<std::filesystem::path> archivoDe(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    const QByteArray bytes =
        url.host().isEmpty()
            ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
            : QFile::encodeName(url.toLocalFile());
    return std::filesystem::path(bytes.toStdString());
}

} // namespace

QString PadVista::textoDe(const PadSampler& pad) {
    return pad.nombre.isEmpty() ? u"—"_s : pad.nombre;
}

PadVista::PadVista(Sampler& sampler, int i, QWidget* padre)
    : BotonMantener(
          textoDe(padDe(sampler, i)),
          Enlace<bool>([s = QPointer(&sampler), i] { return s && s->sonando()[size_t(i)]; }, {},
                       cambiosDe(&sampler)),
          {.color = Color::cue(padDe(sampler, i).color),
           .alto = alto,
           .letra = letra,
           .flexible = true},
          [s = QPointer(&sampler), i](bool presionado) {
              if (s) s->tocar(i, presionado);
          },
          padre),
      sampler_(&sampler), i_(i) {
    vigilar(&sampler);
    setAcceptDrops(true);
    connect(&sampler, &Sampler::cambio, this, [this] { refrescar(); });
}

PadVista::~PadVista() {
    // The button lets go of a held pad after this: the sampler's change must no longer reach
    // this part of the pad.
    if (sampler_) disconnect(sampler_, nullptr, this, nullptr);
}

bool PadVista::contorno() const {
    return encima_ || (sampler_ && sampler_->padDestinoGrabacion() == i_);
}

bool PadVista::mantener() const {
    return sampler_ && padDe(*sampler_, i_).mantener;
}

bool PadVista::cargando() const {
    return sampler_ && sampler_->cargando()[size_t(i_)];
}

bool PadVista::iluminado() const {
    // A press of a loading pad plays nothing, so it shows nothing either.
    return activo() || (pulsado() && !cargando());
}

std::array<bool, 3> PadVista::marcas() const {
    return {contorno(), mantener(), cargando()};
}

void PadVista::refrescar() {
    if (!sampler_) return;
    const PadSampler& pad = padDe(*sampler_, i_);
    // Loading shows on the face: the old sound's name would say it is still there.
    ponerTexto(cargando() ? textoCargando : textoDe(pad));
    ponerColor(Color::cue(pad.color));
    if (pintado_ != marcas()) update();
}

void PadVista::ponerEncima(bool v) {
    if (v == encima_) return;
    encima_ = v;
    update();
}

void PadVista::paintEvent(QPaintEvent* e) {
    BotonMantener::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const std::array<bool, 3> m = marcas();
    if (m[0]) dibujo::tarjeta(p, rect(), radioContorno, Qt::transparent, Color::blanco);
    p.setFont(dibujo::fuente(letraHold, QFont::Bold));
    p.setPen(iluminado() ? Color::negro : Color::blanco);
    const QRectF esquinas =
        QRectF(rect()).adjusted(margenHold, margenHold, -margenHold, -margenHold);
    if (m[1])
        p.drawText(esquinas, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, u"HOLD"_s);
    pintado_ = m;
}

std::unique_ptr<QMenu> PadVista::menuContextual() {
    auto menu = std::make_unique<QMenu>();
    if (!sampler_) return menu;
    const QPointer<Sampler> s = sampler_;
    const int i = i_;
    const auto cambiar = [s, i](std::function<void(PadSampler&)> cambio) {
        return [s, i, cambio = std::move(cambio)] {
            if (s) s->cambiar(i, cambio);
        };
    };
    menu->addAction(u"Cargar archivo de audio…"_s, [s, i] { cargarArchivo(s, i); });
    const bool hold = padDe(*s, i).mantener;
    menu->addAction(hold ? u"Modo One Shot"_s : u"Modo mantener (suena mientras pulsas)"_s,
                    cambiar([](PadSampler& p) { p.mantener = !p.mantener; }));
    QMenu* volumen = menu->addMenu(u"Volumen"_s);
    for (const double v : volumenes)
        volumen->addAction(QString::number(std::lround(v * 100)) + u" %"_s,
                           cambiar([v](PadSampler& p) { p.volumen = v; }));
    QMenu* color = menu->addMenu(u"Color"_s);
    for (int k = 0; k < int(nombresColor.size()); ++k)
        color->addAction(QString::fromUtf8(nombresColor[size_t(k)]),
                         cambiar([k](PadSampler& p) { p.color = k; }));
    menu->addAction(u"Grabar aquí lo siguiente"_s, [s, i] {
        if (s) s->ponerPadDestinoGrabacion(i);
    });
    menu->addAction(u"Vaciar"_s, cambiar([](PadSampler& p) { p = PadSampler{}; }));
    return menu;
}

void PadVista::contextMenuEvent(QContextMenuEvent* e) {
    // The menu lives here, not under the pad: the panel may go while it is open.
    const std::unique_ptr<QMenu> menu = menuContextual();
    menu->exec(e->globalPos());
}

void PadVista::cargarArchivo(const QPointer<Sampler>& sampler, int i) {
    // The chooser waits for the user, and the pad may be gone by then: nothing here is
    // the pad's own.
    const std::vector<QUrl> elegidos = elegirArchivos({.carpetas = false,
                                                       .archivos = true,
                                                       .multiples = false,
                                                       .tipos = std::vector{TipoContenido::audio},
                                                       .mensaje = u"Elige un sonido"_s});
    if (!elegidos.empty()) asignar(sampler, i, elegidos.front());
}

void PadVista::asignar(const QPointer<Sampler>& sampler, int i, const QUrl& url) {
    if (!sampler) return;
    if (const auto archivo = archivoDe(url))
        sampler->asignarArchivo(i, *archivo);
    else
        sampler->rechazarArchivo(i,
                                 url.fileName().isEmpty() ? url.toDisplayString() : url.fileName(),
                                 u"no es un archivo de este equipo"_s);
}

void PadVista::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasUrls()) return e->ignore();
    // Always a copy: a file manager removes the source of a move it sees accepted.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    ponerEncima(true);
}

void PadVista::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasUrls()) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void PadVista::dragLeaveEvent(QDragLeaveEvent*) {
    ponerEncima(false);
}

void PadVista::dropEvent(QDropEvent* e) {
    ponerEncima(false);
    if (!e->mimeData()->hasUrls()) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !sampler_) return;
    // Handled at the next turn of the event loop, so that the program the file came from
    // hears at once that the drop is done.
    QMetaObject::invokeMethod(
        sampler_.data(), [s = sampler_, i = i_, url = urls.front()] { asignar(s, i, url); },
        Qt::QueuedConnection);
}

} // namespace tarvela
