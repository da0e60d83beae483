/*
 * Shows the mix recordings that the library lists, one row of widgets each, and carries out what
 * their buttons ask. The library's `cambio` leads to a comparison with the copies last shown, and
 * a difference rebuilds all the rows. Renaming and trashing act on the file itself, then have the
 * library read the folder again; the rows follow only when the library reports a change. Failures
 * leave the static file operations as a `Fallo`, which the methods behind the buttons turn into
 * the engine's warning.
 */
#include "ui/library/ListaGrabaciones.h"

#include "audio/Fallo.h"
#include "audio/Rutas.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"
#include "ui/library/botonPlano.h"
#include "ui/library/estiloBarra.h"
#include "ui/library/hoja.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <unistd.h>

#include <string>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The buttons and names of the rows are of the small size.
constexpr qreal letraPequena = 11;

// Takes no focus and never becomes a dialog's default button, so a click leaves the keyboard where
// it was.
QPushButton* boton(const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setFont(dibujo::fuente(letraPequena));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString rutaGrabaciones() {
    return QString::fromStdString(Rutas::grabaciones().string());
}

} // namespace

ListaGrabaciones::ListaGrabaciones(Motor& motor, Biblioteca& biblioteca, QWidget* padre)
    : QWidget(padre), motor_(motor), biblioteca_(biblioteca) {
    setPalette(paletaPaneles());
    ruta_ = rotulo(rutaGrabaciones(), 10, Color::texto2);
    ruta_->setTextInteractionFlags(Qt::NoTextInteraction);
    // The path's own length asks for no width: it gets what the title and the buttons leave, so a
    // deep folder cannot widen the window.
    ruta_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    abrir_ = boton(u"Abrir carpeta"_s);
    refrescar_ = botonPlano(u"arrow.clockwise"_s, u"Volver a leer la carpeta"_s);

    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(10, 10, 10, 10);
    cabecera->setSpacing(8);
    cabecera->addWidget(rotulo(u"Grabaciones"_s, 13, Color::blanco, QFont::Bold));
    cabecera->addWidget(ruta_, 1);
    cabecera->addWidget(abrir_);
    cabecera->addWidget(refrescar_);

    vacia_ = rotulo(u"Aún no hay grabaciones. Usa «Grabar» arriba (audio o video)."_s, 13,
                    Color::texto2);
    vacia_->setAlignment(Qt::AlignCenter);

    contenido_ = new QWidget;
    contenido_->setAutoFillBackground(false);
    columnaFilas_ = new QVBoxLayout(contenido_);
    columnaFilas_->setContentsMargins(0, 0, 0, 0);
    columnaFilas_->setSpacing(0);
    // This stretch stays the last item of the column and holds a short list against the top;
    // `reconstruir` counts on it when it inserts rows.
    columnaFilas_->addStretch(1);
    desplazable_ = new QScrollArea;
    desplazable_->setFrameShape(QFrame::NoFrame);
    desplazable_->setWidgetResizable(true);
    desplazable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable_->verticalScrollBar()->setStyleSheet(estiloBarraFina);
    desplazable_->setWidget(contenido_);
    desplazable_->setAutoFillBackground(false);
    desplazable_->viewport()->setAutoFillBackground(false);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addLayout(cabecera);
    // Both have the stretch because `reconstruir` leaves only one of them visible, and that one
    // fills the space.
    columna->addWidget(vacia_, 1);
    columna->addWidget(desplazable_, 1);

    connect(abrir_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(rutaGrabaciones())); });
    connect(refrescar_, &QToolButton::clicked, this,
            [this] { biblioteca_.refrescarGrabaciones(); });
    connect(&biblioteca_, &Biblioteca::cambio, this, &ListaGrabaciones::alCambiar);
    // Called directly, not through `alCambiar`: with no recordings the empty copies would compare
    // equal, and neither the sentence nor the scroll area would be hidden.
    reconstruir();
}

// With no sheet `hoja_` is null, and the delete does nothing.
ListaGrabaciones::~ListaGrabaciones() {
    // A sheet still there (closed, its deletion not yet run) goes now, while its end may
    // still clear this list's pointers: as a child it would go after this part is gone.
    delete hoja_;
}

std::optional<QString> ListaGrabaciones::textoVacio() const {
    if (!filas_.empty()) return std::nullopt;
    return vacia_->text();
}

// `suffix` is what follows the last dot: "mezcla.final.mp4" gives "mp4". The comparison minds
// upper and lower case.
bool ListaGrabaciones::esPelicula(const QUrl& url) {
    const QString extension = QFileInfo(url.toLocalFile()).suffix();
    return extension == u"mov"_s || extension == u"mp4"_s;
}

QString ListaGrabaciones::textoInterrumpida(const GrabacionInterrumpida& g) {
    switch (g.estado) {
    case GrabacionInterrumpida::Estado::recuperando:
        return u"Interrumpida: recuperando lo grabado…"_s;
    case GrabacionInterrumpida::Estado::recuperada:
        return u"Interrumpida: se recuperó hasta el corte ("_s + reloj(g.segundos) + u")"_s;
    case GrabacionInterrumpida::Estado::sinReparar:
        return u"Interrumpida, se dejó como estaba: "_s + g.motivo;
    case GrabacionInterrumpida::Estado::irrecuperable:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path. With no `default`, a compiler can warn when a new state is not handled.
        break;
    }
    return u"Interrumpida, no se puede reproducir: "_s + g.motivo;
}

namespace {

// Why a move of a recording in its folder failed, once it has.
std::string porQueNoSeMovio(const QFileInfo& archivo) {
    // Asks the disk again by path instead of trusting what `archivo` may have cached before the
    // failure. The missing file comes first, since its folder may well be writable.
    if (!QFileInfo::exists(archivo.absoluteFilePath())) return "ya no está en su carpeta";
    // Moving a file out of a folder or renaming it needs write permission on the folder, not on
    // the file.
    if (::access(QFile::encodeName(archivo.absolutePath()).constData(), W_OK) != 0)
        return "la carpeta no permite cambios";
    return "el sistema no lo permitió";
}

// A name the file system takes as typed: a control character (a NUL above all) would cut it
// or leave a name nobody can type, and "/" would move the file out of its folder.
std::optional<std::string> nombreInvalido(const QString& nombre) {
    if (nombre.isEmpty()) return "el nombre está vacío";
    if (nombre.contains(u'/')) return "el nombre no puede llevar «/»";
    // Going through single UTF-16 units is enough: all control characters lie below U+00A0, so
    // none is split into a surrogate pair.
    for (const QChar c : nombre)
        if (c.category() == QChar::Other_Control)
            return "el nombre no puede llevar caracteres de control";
    return std::nullopt;
}

} // namespace

// Example: "mezcla.final.wav" given the name "boda" becomes "boda.wav" in the same folder; only
// the last extension is carried over.
void ListaGrabaciones::renombrarArchivo(const QUrl& url, const QString& nombre) {
    const QFileInfo archivo(url.toLocalFile());
    const std::string antes = "No se pudo renombrar «" + archivo.fileName().toStdString() + "»: ";
    // Must come before the path is built: with a "/" in the name, `destino` would point into
    // another folder.
    if (const std::optional<std::string> motivo = nombreInvalido(nombre))
        throw Fallo(antes + *motivo);
    const QString nuevo = nombre + u'.' + archivo.suffix();
    const QString destino = archivo.absolutePath() + u'/' + nuevo;
    // Must come before the check for a taken name, which would find the file itself and refuse an
    // unchanged name.
    if (destino == archivo.absoluteFilePath()) return;
    // rename(2) would replace a file of that name; QFile never moves a file over another.
    if (QFileInfo::exists(destino))
        throw Fallo(antes + "ya hay un archivo llamado «" + nuevo.toStdString() + "»");
    // The reason is looked up only after the failure, from the old path.
    if (!QFile::rename(archivo.absoluteFilePath(), destino))
        throw Fallo(antes + porQueNoSeMovio(archivo));
}

void ListaGrabaciones::moverAPapelera(const QUrl& url) {
    const QFileInfo archivo(url.toLocalFile());
    if (!QFile::moveToTrash(archivo.absoluteFilePath()))
        throw Fallo("No se pudo mover «" + archivo.fileName().toStdString() +
                    "» a la papelera: " + porQueNoSeMovio(archivo));
}

// Runs at every `cambio`, so the rows are left alone unless what they show differs. The notes are
// compared too, because a recovery can move on while the list of files stays the same.
void ListaGrabaciones::alCambiar() {
    if (biblioteca_.grabaciones() != mostradas_ || biblioteca_.interrumpidas() != notasMostradas_)
        reconstruir();
}

void ListaGrabaciones::reconstruir() {
    mostradas_ = biblioteca_.grabaciones();
    notasMostradas_ = biblioteca_.interrumpidas();
    // `Fila` keeps no pointer to the row's widget, so it is reached as the icon's parent. Deleting
    // it takes the labels, the buttons and the layouts along, and `filas_` must be cleared at once
    // because its pointers then dangle.
    for (const Fila& f : filas_)
        delete f.icono->parentWidget();
    filas_.clear();
    for (const QUrl& url : mostradas_) {
        auto* fila = new QWidget;
        auto* capa = new QHBoxLayout(fila);
        capa->setContentsMargins(10, 4, 10, 4);
        Fila f{url,
               new QLabel,
               rotulo(QFileInfo(url.toLocalFile()).fileName(), letraPequena, Color::blanco),
               rotulo({}, letraPequena, Color::naranja),
               boton(u"Mostrar en la carpeta"_s),
               boton(u"Renombrar…"_s),
               boton(u"Agregar a la biblioteca"_s),
               botonPlano(u"trash"_s, u"Mover a la papelera"_s)};
        f.icono->setPixmap(
            FiguraSimbolo::icono(esPelicula(url) ? u"film"_s : u"waveform"_s, Color::texto2, 14)
                .pixmap(14, 14));
        f.nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The notes are keyed by local path, not by URL.
        const auto nota = notasMostradas_.constFind(url.toLocalFile());
        if (nota != notasMostradas_.cend()) {
            f.nota->setText(textoInterrumpida(*nota));
            // The label may be narrower than its text, so the tooltip holds the whole note.
            f.nota->setToolTip(f.nota->text());
        }
        f.nota->setVisible(nota != notasMostradas_.cend());
        f.nota->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The note under the name, where it has the row's width.
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        textos->addWidget(f.nombre);
        textos->addWidget(f.nota);
        capa->addWidget(f.icono);
        capa->addLayout(textos, 1);
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.mostrar, f.renombrar, f.agregar, f.papelera})
            capa->addWidget(w);
        // Each button keeps its own copy of the URL, so it does not depend on `mostradas_`, which
        // the next rebuild replaces.
        connect(f.mostrar, &QPushButton::clicked, this,
                [this, url] { motor_.mostrarArchivo(url.toLocalFile().toStdString()); });
        connect(f.renombrar, &QPushButton::clicked, this, [this, url] { renombrar(url); });
        connect(f.agregar, &QPushButton::clicked, this, [this, url] { agregar(url); });
        connect(f.papelera, &QToolButton::clicked, this, [this, url] { aLaPapelera(url); });
        // Inserts just before the final stretch, keeping the library's order: with the stretch
        // alone the count is 1 and the first row goes to 0, the next to 1.
        columnaFilas_->insertWidget(columnaFilas_->count() - 1, fila);
        filas_.push_back(f);
    }
    vacia_->setVisible(filas_.empty());
    desplazable_->setVisible(!filas_.empty());
}

void ListaGrabaciones::aLaPapelera(const QUrl& url) {
    try {
        moverAPapelera(url);
    } catch (const Fallo& f) {
        motor_.ponerAviso(QString::fromStdString(f.mensaje()));
    }
    // Done after a failure as well: a file that was already gone should not stay listed.
    biblioteca_.refrescarGrabaciones();
}

void ListaGrabaciones::agregar(const QUrl& url) {
    // The import leaves out silently what it cannot read: the list says why.
    biblioteca_.agregar({url}, [lista = QPointer<ListaGrabaciones>(this),
                                url](const std::vector<Pista>& pistas) {
        if (!pistas.empty() || !lista) return;
        const auto& interrumpidas = lista->biblioteca_.interrumpidas();
        const auto nota = interrumpidas.constFind(url.toLocalFile());
        using Estado = GrabacionInterrumpida::Estado;
        // Without a note, `recuperada` stands for "no interruption to blame". It falls through to
        // the checks on the file below, as `sinReparar` does too.
        const Estado estado = nota == interrumpidas.cend() ? Estado::recuperada : nota->estado;
        // The order decides the message: an interruption explains more than the state of the file,
        // and a missing file must be told before calling its contents unreadable.
        const QString motivo =
            estado == Estado::irrecuperable
                ? u"la grabación se interrumpió y no se puede reproducir ("_s + nota->motivo +
                      u")"_s
            : estado == Estado::recuperando
                ? u"la grabación se interrumpió y aún se está recuperando; prueba en un momento"_s
            : !QFileInfo::exists(url.toLocalFile())
                ? u"ya no está en su carpeta"_s
                : u"no tiene sonido ni imagen que se puedan leer"_s;
        lista->motor_.ponerAviso(u"No se pudo agregar «"_s + url.fileName() +
                                 u"» a la biblioteca: "_s + motivo);
    });
}

void ListaGrabaciones::renombrar(const QUrl& url) {
    // While a sheet is up, a second request is ignored, even for another recording.
    if (hoja_) return;
    // Kept apart from the rows, which may be rebuilt while the sheet is open.
    renombrando_ = url;
    hoja_ = new QDialog(this);
    hoja_->setAttribute(Qt::WA_DeleteOnClose);
    hoja_->setPalette(paletaPaneles());
    hoja_->setWindowTitle(tituloRenombrar);
    auto* capa = columnaDeHoja(*hoja_);
    capa->setSizeConstraint(QLayout::SetFixedSize);
    capa->addWidget(tituloDeHoja(tituloRenombrar), 0, Qt::AlignHCenter);
    // Drops only the last extension, the one `renombrarArchivo` puts back: "mezcla.final.wav"
    // offers "mezcla.final".
    campo_ = new QLineEdit(QFileInfo(url.toLocalFile()).completeBaseName());
    campo_->setPlaceholderText(u"Nombre"_s);
    campo_->setFixedWidth(280);
    capa->addWidget(campo_, 0, Qt::AlignHCenter);
    const BotonesHoja b = botonesDeHoja(*hoja_);
    guardar_ = b.guardar;
    auto* botones = new QHBoxLayout;
    botones->addWidget(b.cancelar);
    botones->addWidget(b.guardar);
    capa->addLayout(botones);
    capa->setAlignment(botones, Qt::AlignHCenter);
    connect(b.guardar, &QPushButton::clicked, this, &ListaGrabaciones::guardarNombre);
    // The one place that forgets the sheet, however it was closed. Until the deletion has run,
    // `hoja_` is still set and `renombrar` opens no other.
    connect(hoja_, &QObject::destroyed, this, [this] {
        hoja_ = nullptr;
        campo_ = nullptr;
        guardar_ = nullptr;
    });
    // What the DJ types goes to the name at once, replacing it.
    campo_->selectAll();
    campo_->setFocus();
    // `open` returns at once, so the rest happens through the connections above.
    hoja_->open();
}

void ListaGrabaciones::guardarNombre() {
    if (!hoja_) return;
    // A refused or failed rename leaves the file as it was, and says why.
    try {
        renombrarArchivo(renombrando_, campo_->text());
    } catch (const Fallo& f) {
        motor_.ponerAviso(QString::fromStdString(f.mensaje()));
    }
    // Read again after a failure too, since the file may have vanished meanwhile.
    biblioteca_.refrescarGrabaciones();
    // Closes after a refusal as well. It comes last because closing leads to the deletion of the
    // sheet and its field.
    hoja_->accept();
}

} // namespace tarvela
