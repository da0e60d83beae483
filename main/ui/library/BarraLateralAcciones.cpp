// What the library sidebar's buttons, context menus and sheets do.

#include "ui/library/BarraLateral.h"

#include "audio/Fallo.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/controls/elegirDestino.h"
#include "ui/library/EditorInteligente.h"
#include "ui/library/HojaRenombrar.h"

#include <QFile>
#include <QMenu>

#include <algorithm>
#include <filesystem>

namespace tarvela {

namespace {

using Fila = FilaLateral;

// Goes through the byte form Qt uses for file names, so that accented names reach the file system
// spelled as Qt itself would spell them.
std::filesystem::path rutaFs(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// Searches from the front; null when no entry has that id. The pointer leads into the vector
// itself, so it holds only until that list changes: callers use it at once or copy what it points
// to.
template <class T> const T* buscar(const std::vector<T>& v, const QUuid& id) {
    const auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x.id == id; });
    return it == v.end() ? nullptr : &*it;
}

// The list without the entries of that id, the others in their order.
template <class T> std::vector<T> sin(std::vector<T> v, const QUuid& id) {
    // v is the function's own copy, so the library's list stays as it is until the result is
    // handed to one of its setters.
    std::erase_if(v, [&](const T& x) { return x.id == id; });
    return v;
}

// The list with the first entry of that id renamed; false when there is none.
template <class T> bool renombrada(std::vector<T>& v, const QUuid& id, const QString& nombre) {
    const auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x.id == id; });
    if (it == v.end()) return false;
    it->nombre = nombre;
    return true;
}

} // namespace

void BarraLateral::agregarCarpetas() {
    for (const QUrl& url : elegirArchivos({.carpetas = true,
                           .archivos = false,
                           .multiples = true,
                           .mensaje = "Elige tu carpeta de música o videos"}))
        biblioteca_.agregarCarpeta(url);
}

// The playlist is created first because renombrar looks its id up in the library and opens no
// sheet for an id it can't find. Cancelling that sheet does not remove the playlist: it stays
// under the provisional name.
void BarraLateral::nuevaPlaylist() {
    const QUuid id = biblioteca_.nuevaPlaylist("Nueva playlist", {});
    biblioteca_.ponerSeleccion(SeleccionBiblioteca::playlist(id));
    renombrar(id, tipoPlaylist);
}

// The new list lives in the editor only; nothing is added to the library here.
void BarraLateral::nuevaInteligente() {
    ListaInteligente nueva;
    nueva.nombre = "Lista inteligente";
    abrirEditor(std::move(nueva));
}

// The editor works on a copy, so the pointer into the library's list isn't needed once it is open.
// An id that is gone opens nothing.
void BarraLateral::editar(const QUuid& lista) {
    if (const ListaInteligente* l = buscar(biblioteca_.inteligentes(), lista)) abrirEditor(*l);
}

void BarraLateral::abrirEditor(ListaInteligente lista) {
    // One editor at a time. reject() emits finished at once, and the old editor's handler clears
    // editandoInteligente_, so this has to come before the new value is set.
    if (editor_) editor_->reject();
    editandoInteligente_ = lista;
    // The member took its copy on the line above; moving the list before that would leave the
    // member with an emptied one.
    auto* editor = new EditorInteligente(std::move(lista), biblioteca_, this);
    editor_ = editor;
    connect(editor, &QDialog::finished, this, [this, editor] {
        // A late finished from an earlier editor must not wipe the state of the one that replaced
        // it. The dialog is deleted later, not here, because it is still emitting the signal.
        if (editor_ == editor) editandoInteligente_.reset();
        editor->deleteLater();
    });
    editor->open();
}

// Any type other than tipoPlaylist is looked up among the sessions. No value means the entry is
// gone, which is not the same as an empty name.
std::optional<QString> BarraLateral::nombreDe(const QUuid& id, QChar tipo) const {
    if (tipo == tipoPlaylist) {
        if (const Playlist* p = buscar(biblioteca_.playlists(), id)) return p->nombre;
    } else if (const Sesion* s = buscar(biblioteca_.sesiones(), id)) {
        return s->nombre;
    }
    return std::nullopt;
}

void BarraLateral::renombrar(const QUuid& id, QChar tipo) {
    const std::optional<QString> actual = nombreDe(id, tipo);
    if (!actual) return;
    // Closing the earlier sheet runs its finished handler, which clears renombrando_; done after
    // the assignment below, it would clear the new request.
    if (hoja_) hoja_->reject();
    // guardarNombre saves nombre_, not the sheet's text, so it starts as the current name: saving
    // without an edit writes the same name back.
    nombre_ = *actual;
    renombrando_ = Renombre{id, tipo};
    auto* hoja = new HojaRenombrar(nombre_, this);
    hoja_ = hoja;
    connect(hoja, &HojaRenombrar::editado, this, &BarraLateral::ponerNombre);
    connect(hoja, &HojaRenombrar::guardar, this, &BarraLateral::guardarNombre);
    connect(hoja, &QDialog::finished, this, [this, hoja] {
        if (hoja_ == hoja) renombrando_.reset();
        hoja->deleteLater();
    });
    hoja->open();
}

// Changes a copy of the list and hands the whole of it back. If the entry was deleted while the
// sheet was open, renombrada returns false and nothing is written.
void BarraLateral::guardarNombre() {
    if (renombrando_ && renombrando_->tipo == tipoPlaylist) {
        std::vector<Playlist> playlists = biblioteca_.playlists();
        if (renombrada(playlists, renombrando_->id, nombre_))
            biblioteca_.ponerPlaylists(std::move(playlists));
    }
    if (renombrando_ && renombrando_->tipo == tipoSesion) {
        std::vector<Sesion> sesiones = biblioteca_.sesiones();
        if (renombrada(sesiones, renombrando_->id, nombre_))
            biblioteca_.ponerSesiones(std::move(sesiones));
    }
    renombrando_.reset();
    if (hoja_) hoja_->accept();
}

// There is nothing to undo, since the library is written in guardarNombre only.
void BarraLateral::cancelarNombre() {
    renombrando_.reset();
    if (hoja_) hoja_->reject();
}

void BarraLateral::exportar(const QUuid& id) {
    const Sesion* s = buscar(biblioteca_.sesiones(), id);
    if (!s) return;
    // A copy, because the library may change its list while the chooser is open. A session deleted
    // in that time is still exported, as it stood before.
    Sesion sesion = *s;
    const std::optional<QUrl> destino =
        elegirDestino({.nombre = sesion.nombre + ".csv", .tipo = "CSV", .extensiones = {"csv"}});
    if (!destino) return;
    // What was played while the chooser was open belongs to the session too.
    if (const Sesion* ahora = buscar(biblioteca_.sesiones(), id)) sesion = *ahora;
    try {
        Biblioteca::exportarCSV(sesion, rutaFs(destino->toLocalFile()));
    } catch (const Fallo& f) {
        motor_.ponerAviso("No se pudo exportar la sesión: " + QString::fromStdString(f.mensaje()));
    }
}

// Null for a row without a menu; otherwise the caller owns the menu and keeps it until it closes.
// The actions capture the id or path by value, not the row, because the rows may be replaced while
// the menu is open.
std::unique_ptr<QMenu> BarraLateral::menuDe(const Fila& f) {
    if (f.tipo != Fila::Tipo::entrada || f.menu == Fila::Menu::ninguno) return nullptr;
    auto m = std::make_unique<QMenu>();
    Biblioteca& b = biblioteca_;
    const QUuid id = f.id;
    switch (f.menu) {
    case Fila::Menu::carpeta:
    case Fila::Menu::raiz: {
        const QString ruta = f.ruta;
        m->addAction("Mostrar en la carpeta", this,
                     [this, ruta] { motor_.mostrarArchivo(rutaFs(ruta)); });
        m->addAction("Mandar a la cola de Automix", this, [&b, ruta] {
            // Whatever lies below the folder, and nothing of a sibling whose name merely
            // begins the same.
            const QString prefijo = ruta + u'/';
            // For /m/Rock the prefix is /m/Rock/, so /m/Rock/a.mp3 is taken and /m/Rock2/b.mp3 is
            // not. The tracks keep the library's order.
            std::vector<QUuid> ids;
            for (const Pista& p : b.pistas())
                if (p.ruta.startsWith(prefijo)) ids.push_back(p.id);
            b.alaCola(ids);
        });
        if (f.menu == Fila::Menu::raiz) {
            m->addSeparator();
            m->addAction("Quitar carpeta de la lista", this, [&b, ruta] { b.quitarCarpeta(ruta); });
        }
        break;
    }
    case Fila::Menu::playlist:
        m->addAction("Renombrar…", this, [this, id] { renombrar(id, tipoPlaylist); });
        m->addAction("Mandar a la cola de Automix", this, [&b, id] {
            // Looked up when the action runs, so it sends the tracks the playlist has then, and
            // nothing if it is gone.
            if (const Playlist* p = buscar(b.playlists(), id)) b.alaCola(p->pistas);
        });
        m->addSeparator();
        m->addAction("Borrar playlist", this,
                     [&b, id] { b.ponerPlaylists(sin(b.playlists(), id)); });
        break;
    case Fila::Menu::inteligente:
        m->addAction("Editar…", this, [this, id] { editar(id); });
        m->addAction("Borrar", this, [&b, id] { b.ponerInteligentes(sin(b.inteligentes(), id)); });
        break;
    case Fila::Menu::sesion:
        m->addAction("Renombrar…", this, [this, id] { renombrar(id, tipoSesion); });
        m->addAction("Crear playlist con esta sesión", this, [&b, id] {
            const Sesion* s = buscar(b.sesiones(), id);
            if (!s) return;
            // Taken in the order of the history; a track played twice is passed twice.
            std::vector<QUuid> pistas;
            for (const EntradaHistorial& e : s->entradas)
                pistas.push_back(e.pista);
            b.nuevaPlaylist(s->nombre, std::move(pistas));
        });
        m->addAction("Exportar CSV…", this, [this, id] { exportar(id); });
        m->addSeparator();
        m->addAction("Borrar", this, [&b, id] { b.ponerSesiones(sin(b.sesiones(), id)); });
        break;
    case Fila::Menu::ninguno:
        break;
    }
    return m;
}

} // namespace tarvela
