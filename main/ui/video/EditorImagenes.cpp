/*
 * Edits the engine's list of picture layers. The header buttons append layers through agregarCapa;
 * nothing is added to the rows directly. The engine's cambio signal brings the new list back, and
 * FilasCapas calls nuevaFila for the rows it has to make. Each control in a row is bound to one
 * field of the layer with that id, so it finds its layer by identity and not by position.
 */
#include "ui/video/EditorImagenes.h"

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/pilas.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/controlesCapa.h"
#include "video/LogoMarca.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QSaveFile>
#include <QToolButton>

#include <filesystem>

namespace tarvela {

using namespace Qt::StringLiterals;

std::optional<QImage> EditorImagenes::logoPorDefecto() {
    // A null image becomes nullopt, so that a missing logo has one form for the caller.
    QImage l = LogoMarca::imagen();
    if (l.isNull()) return std::nullopt;
    return l;
}

EditorImagenes::EditorImagenes(VideoMotor& video, ProveedorLogo logo, QWidget* padre)
    : QWidget(padre), video_(&video), proveedorLogo_(std::move(logo)) {
    auto* columna = columnaDe(this, separacion);
    auto* encabezado = new QHBoxLayout;
    encabezado->setContentsMargins(0, 0, 0, 0);
    imagen_ = botonEncabezado(u"Agregar imagen"_s, true, [this] { agregarImagenes(); });
    encabezado->addWidget(imagen_);
    logo_ = botonEncabezado(u"Agregar el logo de Tarvela"_s, false, [this] { agregarLogo(); });
    encabezado->addWidget(logo_);
    encabezado->addStretch(1);
    columna->addLayout(encabezado);

    filas_ = new FilasCapas(separacion, [this](QUuid id) { return nuevaFila(id); });
    columna->addWidget(filas_, 1);
    // cambio also arrives for edits inside a row; mostrar returns at once when the ids are the
    // same, so those cost no rebuild.
    connect(&video, &VideoMotor::cambio, this, [this] {
        if (video_) filas_->mostrar(idsDe(video_->capasImagen()));
    });
    // Layers that already exist when the editor opens get their rows here, without waiting for a
    // change.
    filas_->mostrar(idsDe(video.capasImagen()));
}

void EditorImagenes::agregarImagenes() {
    const std::vector<QUrl> elegidas =
        elegirArchivos({.carpetas = false,
                        .archivos = true,
                        .multiples = true,
                        .tipos = std::vector{TipoContenido::imagen},
                        .mensaje = u"Elige una imagen (logo, marca de agua…)"_s});
    for (const QUrl& u : elegidas)
        if (video_) agregarCapa(*video_, CapaImagen(u.toLocalFile()));
}

// Adds the logo as an ordinary picture layer, which needs a file on disk because CapaImagen takes
// a path. Without an engine or a logo it does nothing; if the file cannot be written it leaves a
// notice in the engine and adds no layer.
void EditorImagenes::agregarLogo() {
    if (!video_ || !proveedorLogo_) return;
    const std::optional<QImage> logo = proveedorLogo_();
    if (!logo || logo->isNull()) return;
    Motor& motor = video_->motor();
    const std::filesystem::path ruta = motor.carpetaDatos() / archivoLogo;
    const QString rutaTexto = QString::fromStdString(ruta.string());
    // Written once: a logo file already there (ours from an earlier press, or one the user
    // put in its place) is used as it stands, never replaced.
    if (!QFileInfo::exists(rutaTexto)) {
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, opening the file below
        // fails and that is what gets reported.
        std::filesystem::create_directories(ruta.parent_path(), ec);
        // QSaveFile puts the file in place only at commit. A failed write therefore leaves no
        // partial logo.png, which the exists test would otherwise accept at every later press.
        QSaveFile archivo(rutaTexto);
        const bool escrito =
            archivo.open(QIODevice::WriteOnly) && logo->save(&archivo, "PNG") && archivo.commit();
        if (!escrito) {
            const QString razon = archivo.errorString().isEmpty()
                                      ? u"no se pudo escribir la imagen"_s
                                      : archivo.errorString();
            motor.ponerAviso(u"No se pudo guardar el logo: "_s + razon);
            return;
        }
    }
    CapaImagen capa(rutaTexto);
    capa.escala = escalaLogo;
    agregarCapa(*video_, std::move(capa));
}

// Makes the row for one layer; FilasCapas calls it from mostrar. It dereferences video_ untested,
// so whoever calls mostrar must first know that the engine is alive, as the constructor and the
// cambio handler do.
QWidget* EditorImagenes::nuevaFila(QUuid id) {
    VideoMotor& v = *video_;
    auto* w = new QWidget;
    auto* f = fila(separacionFila);
    w->setLayout(f);

    f->addWidget(casilla(campoCapa(v, id, &CapaImagen::visible)));

    // The name stays while the file is gone: the row is the layer, not the file.
    const QString nombre = QFileInfo(campoCapa(v, id, &CapaImagen::ruta).leer()).fileName();
    auto* etiqueta = leyendaCapa({}, Color::blanco);
    controlPequeno(etiqueta, anchoNombre);
    // Cutting in the middle keeps both the start of the name and its extension in view; the
    // tooltip has it whole.
    etiqueta->setText(
        QFontMetrics(etiqueta->font()).elidedText(nombre, Qt::ElideMiddle, anchoNombre));
    etiqueta->setToolTip(nombre);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f->addWidget(etiqueta);

    f->addWidget(leyendaCapa(u"Escala"_s));
    auto* escala = new Deslizador(campoCapa(v, id, &CapaImagen::escala), 0.05, 1, 1000);
    escala->setFixedWidth(80);
    f->addWidget(escala);
    finFilaCapa<CapaImagen>(f, v, id, 70);
    f->addStretch(1);
    return w;
}

} // namespace tarvela
