/*
 * Describes one view of the track list as a small value: a kind and, for some kinds, a folder path
 * or a record id. The factory functions set just the member their kind uses and leave the other
 * empty, so that equality and the hash, which cover all three members, agree for two selections of
 * the same view.
 */
#pragma once

#include "library/huella.h"

#include <QString>
#include <QUuid>

namespace tarvela {

// What the track list shows. Never saved.
struct SeleccionBiblioteca {
    enum class Tipo { todas, videos, carpeta, playlist, inteligente, cola, sesion, grabaciones };

    Tipo tipo = Tipo::todas;
    // Compared as exact text: two spellings of one folder's path make two different selections.
    QString ruta{}; // carpeta: the folder's path
    QUuid id{};     // playlist, inteligente, sesion: the record's id

    static SeleccionBiblioteca todas() { return {Tipo::todas, {}, {}}; }
    static SeleccionBiblioteca videos() { return {Tipo::videos, {}, {}}; }
    static SeleccionBiblioteca carpeta(QString ruta) {
        return {Tipo::carpeta, std::move(ruta), {}};
    }
    static SeleccionBiblioteca playlist(QUuid id) { return {Tipo::playlist, {}, id}; }
    static SeleccionBiblioteca inteligente(QUuid id) { return {Tipo::inteligente, {}, id}; }
    static SeleccionBiblioteca cola() { return {Tipo::cola, {}, {}}; }
    static SeleccionBiblioteca sesion(QUuid id) { return {Tipo::sesion, {}, id}; }
    static SeleccionBiblioteca grabaciones() { return {Tipo::grabaciones, {}, {}}; }

    bool operator==(const SeleccionBiblioteca&) const = default;
};

inline size_t qHash(const SeleccionBiblioteca& s, size_t semilla = 0) {
    return (Huella(semilla) << static_cast<int>(s.tipo) << s.ruta << s.id).valor();
}

} // namespace tarvela
