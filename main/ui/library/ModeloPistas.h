#pragma once

// Main thread.

#include "library/ListaInteligente.h"
#include "library/SeleccionBiblioteca.h"

#include <QAbstractListModel>
#include <QSet>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvela {

class Biblioteca;
struct Pista;

// The tracks the list shows, as positions into Biblioteca::pistas() (no track is copied): the
// selection's tracks, searched and sorted by the library. They are worked out again only when
// something they depend on changed, once per turn of the event loop however many changes came
// in it. A track listed twice (the queue, a session) is two rows.
class ModeloPistas : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ModeloPistas(Biblioteca& biblioteca, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    // The title, for the desktop's accessibility tools; rows are painted from the track.
    QVariant data(const QModelIndex& indice, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    const std::vector<int>& posiciones() const { return posiciones_; }
    // The track of a row; none for a row past the end, or while the tracks were replaced and
    // the positions are not worked out again yet.
    const Pista* pista(int fila) const;
    // Works the positions out again now when a change is waiting for the next turn.
    void actualizar();
    bool pendiente() const { return pendiente_; }

signals:
    // The rows may show something else (marks, a track changed in place, the rows moved):
    // what a view of them repaints on.
    void aspectoCambiado();

private:
    // Everything the positions depend on.
    struct Entradas {
        SeleccionBiblioteca seleccion;
        QString busqueda;
        int orden = 0;
        bool ascendente = true;
        uint64_t revision = 0;
        std::vector<QUuid> fuente; // the playlist's, the queue's or the session's tracks
        std::optional<ListaInteligente> inteligente;
        bool operator==(const Entradas&) const = default;
    };
    Entradas entradas() const;
    void alCambiar();
    void recalcular();

    Biblioteca& biblioteca_;
    std::vector<int> posiciones_;
    Entradas vistas_;
    uint64_t revisionMostrada_ = 0;
    QSet<QUuid> marcasMostradas_;
    bool pendiente_ = false;
};

} // namespace tarvela
