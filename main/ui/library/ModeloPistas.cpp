/*
 * Holds the rows of the track list as indices into the library's own vector of tracks. On a
 * library change the inputs are compared with the last snapshot, and if they differ one queued
 * call works the positions out again; actualizar() does the same work early when a caller cannot
 * wait. Marks and the track revision are also compared on their own, so that a repaint is
 * announced at once even when no row moves.
 */
#include "ui/library/ModeloPistas.h"

#include "library/Biblioteca.h"

#include <algorithm>

namespace tarvela {

namespace {

using Tipo = SeleccionBiblioteca::Tipo;

template <class T> const T* conId(const std::vector<T>& lista, const QUuid& id) {
    const auto it =
        std::find_if(lista.begin(), lista.end(), [&](const T& x) { return x.id == id; });
    return it == lista.end() ? nullptr : &*it;
}

} // namespace

ModeloPistas::ModeloPistas(Biblioteca& biblioteca, QObject* padre)
    : QAbstractListModel(padre), biblioteca_(biblioteca) {
    vistas_ = entradas();
    posiciones_ = biblioteca_.posicionesLista();
    revisionMostrada_ = biblioteca_.revisionPistas();
    marcasMostradas_ = biblioteca_.marcadas();
    connect(&biblioteca_, &Biblioteca::cambio, this, &ModeloPistas::alCambiar);
}

int ModeloPistas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(posiciones_.size());
}

QVariant ModeloPistas::data(const QModelIndex& indice, int rol) const {
    const Pista* p = pista(indice.row());
    if (!p || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole)) return {};
    return p->titulo;
}

Qt::ItemFlags ModeloPistas::flags(const QModelIndex& indice) const {
    return indice.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Two bounds are checked: the row against the positions, then the position against the tracks as
// they are now, which may be fewer than when the positions were worked out. The pointer leads into
// the library's vector, so it must not be kept across a change of the tracks.
const Pista* ModeloPistas::pista(int fila) const {
    if (fila < 0 || static_cast<size_t>(fila) >= posiciones_.size()) return nullptr;
    const auto i = static_cast<size_t>(posiciones_[static_cast<size_t>(fila)]);
    const std::vector<Pista>& pistas = biblioteca_.pistas();
    return i < pistas.size() ? &pistas[i] : nullptr;
}

ModeloPistas::Entradas ModeloPistas::entradas() const {
    const Biblioteca& b = biblioteca_;
    Entradas e{b.seleccion(),
               b.busqueda(),
               static_cast<int>(b.orden()),
               b.ascendente(),
               b.revisionPistas(),
               {},
               {}};
    const QUuid& id = b.seleccion().id;
    switch (b.seleccion().tipo) {
    case Tipo::playlist:
        // A playlist whose id is no longer found leaves the source empty instead of failing.
        if (const Playlist* l = conId(b.playlists(), id)) e.fuente = l->pistas;
        break;
    case Tipo::cola:
        e.fuente = b.cola();
        break;
    case Tipo::sesion:
        if (const Sesion* s = conId(b.sesiones(), id))
            for (const EntradaHistorial& x : s->entradas)
                e.fuente.push_back(x.pista);
        break;
    case Tipo::inteligente:
        // The whole definition is copied, so an edit to it is noticed although the selection still
        // has the same id.
        if (const ListaInteligente* l = conId(b.inteligentes(), id)) e.inteligente = *l;
        break;
    default:
        break;
    }
    return e;
}

void ModeloPistas::alCambiar() {
    // Marks and tracks changed in place show in the rows whether or not they move; other
    // changes (the analysis counter, the folders) do not touch them.
    const Biblioteca& b = biblioteca_;
    if (b.revisionPistas() != revisionMostrada_ || b.marcadas() != marcasMostradas_) {
        revisionMostrada_ = b.revisionPistas();
        marcasMostradas_ = b.marcadas();
        emit aspectoCambiado();
    }
    // With a call already queued there is nothing to compare: actualizar() takes its own snapshot
    // when it runs.
    if (pendiente_) return;
    Entradas e = entradas();
    if (e == vistas_) return;
    vistas_ = std::move(e);
    pendiente_ = true;
    QMetaObject::invokeMethod(this, &ModeloPistas::actualizar, Qt::QueuedConnection);
}

void ModeloPistas::actualizar() {
    // An early call does not withdraw the queued one, which then arrives with nothing pending and
    // ends here.
    if (!pendiente_) return;
    pendiente_ = false;
    // The library may have changed again since alCambiar() stored its snapshot. If it went from A
    // to B and then C, keeping B here would make a later return to B look like no change, and the
    // rows of C would stay.
    vistas_ = entradas();
    recalcular();
}

void ModeloPistas::recalcular() {
    std::vector<int> nuevas = biblioteca_.posicionesLista();
    if (nuevas == posiciones_) return;
    if (nuevas.size() == posiciones_.size()) {
        // The same number of rows moved: the view keeps its scroll position.
        emit layoutAboutToBeChanged();
        posiciones_ = std::move(nuevas);
        emit layoutChanged();
    } else {
        beginResetModel();
        posiciones_ = std::move(nuevas);
        endResetModel();
    }
    emit aspectoCambiado();
}

} // namespace tarvela
