// Playlists, the Automix queue and the history of the library store.

#include "library/Biblioteca.h"

#include "library/historialCSV.h"
#include "plataforma/escrituraAtomica.h"

#include <algorithm>

namespace tarvela {

// The store's list is changed as a copy and handed over whole to ponerPlaylists, as the other
// edits here do.
QUuid Biblioteca::nuevaPlaylist(const QString& nombre, std::vector<QUuid> pistas) {
    Playlist p{QUuid::createUuid(), nombre, std::move(pistas)};
    std::vector<Playlist> lista = datos_.playlists;
    lista.push_back(p);
    ponerPlaylists(std::move(lista));
    return p.id;
}

void Biblioteca::agregarA(const QUuid& playlist, const std::vector<QUuid>& pistas) {
    std::vector<Playlist> lista = datos_.playlists;
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const Playlist& p) { return p.id == playlist; });
    if (it == lista.end()) return;
    // Tracks that the playlist held before the call are passed over and keep their places; the
    // others go to the end in the order given.
    const QSet<QUuid> ya(it->pistas.begin(), it->pistas.end());
    for (const QUuid& id : pistas)
        if (!ya.contains(id)) it->pistas.push_back(id);
    ponerPlaylists(std::move(lista));
}

void Biblioteca::quitarDe(const QUuid& playlist, const QSet<QUuid>& pistas) {
    std::vector<Playlist> lista = datos_.playlists;
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const Playlist& p) { return p.id == playlist; });
    if (it == lista.end()) return;
    // Copied before the removal: undo puts this whole list back, which also restores the position
    // of each removed track.
    std::vector<QUuid> antes = it->pistas;
    std::erase_if(it->pistas, [&](const QUuid& id) { return pistas.contains(id); });
    ponerPlaylists(std::move(lista));
    deshacer_.registrar([this, playlist, antes = std::move(antes)] {
        std::vector<Playlist> l = datos_.playlists;
        // The playlist is looked up again by id when the handler runs, since it may have moved or
        // been deleted by then; if it is gone, nothing is done.
        const auto p =
            std::find_if(l.begin(), l.end(), [&](const Playlist& x) { return x.id == playlist; });
        if (p == l.end()) return;
        p->pistas = antes;
        ponerPlaylists(std::move(l));
    });
}

// Unlike agregarA, this does not look for repeats: a track already in the queue is added again.
void Biblioteca::alaCola(const std::vector<QUuid>& pistas) {
    std::vector<QUuid> cola = datos_.cola;
    cola.insert(cola.end(), pistas.begin(), pistas.end());
    ponerCola(std::move(cola));
}

void Biblioteca::registrarEnHistorial(const Pista& pista, int plato) {
    // Must come before the copy below, whose front() needs at least one session.
    if (datos_.sesiones.empty()) nuevaSesion();
    std::vector<Sesion> sesiones = datos_.sesiones;
    std::vector<EntradaHistorial>& entradas = sesiones.front().entradas;
    // Only an immediate repeat is dropped: playing A, A, B, A records A, B, A.
    if (!entradas.empty() && entradas.back().pista == pista.id) return;
    entradas.push_back(
        {QUuid::createUuid(), pista.id, pista.titulo, pista.artista, Fecha::ahora(), plato});
    ponerSesiones(std::move(sesiones));
}

void Biblioteca::exportarCSV(const Sesion& sesion, const std::filesystem::path& destino) {
    escribirAtomico(destino, historialCSV(sesion));
}

} // namespace tarvela
