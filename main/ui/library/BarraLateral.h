#pragma once

// Main thread.

#include "library/ListaInteligente.h"
#include "ui/library/FilaLateral.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QMenu;

namespace tarvela {

class Biblioteca;
class ContenidoLateral;
class EditorInteligente;
class HojaRenombrar;
class Motor;

// The left column of the library pane: what the track list can show (the whole library,
// videos, the Automix queue, recordings, the folder trees, playlists, smart lists and history
// sessions), chosen by a click, and the actions on them (header buttons, context menus, the
// rename sheet, the smart-list editor, tracks dropped on playlists). It keeps nothing of the
// library: it reads the one Biblioteca and calls its operations; of its own it holds only
// the transient state below, which starts empty whenever the sidebar is made.
//
// The library announces every assignment alike; the sidebar compares what it shows with
// what it showed and redraws only the rows that changed.
class BarraLateral : public QScrollArea {
    Q_OBJECT

public:
    // The playlist or history session whose name is being edited.
    struct Renombre {
        QUuid id;
        QChar tipo; // tipoPlaylist or tipoSesion
        bool operator==(const Renombre&) const = default;
    };
    static constexpr QChar tipoPlaylist = u'p';
    static constexpr QChar tipoSesion = u's';

    // A button of a section header: its picture and its tooltip (none when empty).
    struct BotonCabecera {
        const char* simbolo; // a name of FiguraSimbolo's table
        const char* ayuda;
    };
    static std::span<const BotonCabecera> botones(FilaLateral::Cabecera cabecera);

    // `motor` shows folders in the file manager and failures in the window's warning.
    BarraLateral(Motor& motor, Biblioteca& biblioteca, QWidget* padre = nullptr);
    ~BarraLateral() override;

    Biblioteca& biblioteca() const { return biblioteca_; }
    Motor& motor() const { return motor_; }
    // The rows as they are shown, and the widget that paints them.
    const std::vector<FilaLateral>& filas() const;
    ContenidoLateral& contenido() const { return *contenido_; }

    // Transient state.
    //
    // The folders whose subfolders are hidden, by path.
    const QSet<QString>& cerradas() const { return cerradas_; }
    // The smart list in the editor sheet.
    const std::optional<ListaInteligente>& editandoInteligente() const {
        return editandoInteligente_;
    }
    // The entry in the rename sheet, and the text of its field.
    const std::optional<Renombre>& renombrando() const { return renombrando_; }
    const QString& nombre() const { return nombre_; }
    // The sheets while they are open.
    HojaRenombrar* hojaRenombrar() const;
    EditorInteligente* editor() const;

    // What the rows, buttons and menus do.
    //
    // A header button, by header and position.
    void pulsar(FilaLateral::Cabecera cabecera, int boton);
    // A folder's fold button: shows or hides its subfolders; the selection stays.
    void plegar(const QString& ruta);
    // Asks for folders and makes each a root folder, in the chooser's order.
    void agregarCarpetas();
    // A new playlist "Nueva playlist", selected, with its rename sheet open.
    void nuevaPlaylist();
    // The editor sheet on a new smart list, or on a copy of a stored one.
    void nuevaInteligente();
    void editar(const QUuid& lista);
    // The rename sheet on a playlist or a session, its field holding the current name.
    void renombrar(const QUuid& id, QChar tipo);
    void ponerNombre(QString nombre) { nombre_ = std::move(nombre); }
    // The rename sheet's buttons: "Guardar" stores the field's text as it stands (empty too)
    // as the entry's name, if the entry still exists; both close the sheet.
    void guardarNombre();
    void cancelarNombre();
    // Asks where to write the session as CSV and writes it; a failure goes to the window's
    // warning.
    void exportar(const QUuid& sesion);
    // The context menu of a row; none for rows without one.
    std::unique_ptr<QMenu> menuDe(const FilaLateral& fila);

private:
    void alCambiar();
    void contarVideos();
    bool mismasFilas() const;
    void reconstruir();
    void abrirEditor(ListaInteligente lista);
    std::optional<QString> nombreDe(const QUuid& id, QChar tipo) const;

    Motor& motor_;
    Biblioteca& biblioteca_;
    ContenidoLateral* contenido_;

    QSet<QString> cerradas_;
    std::optional<ListaInteligente> editandoInteligente_;
    std::optional<Renombre> renombrando_;
    QString nombre_;
    QPointer<HojaRenombrar> hoja_;
    QPointer<EditorInteligente> editor_;

    // What the rows were built from, to tell a change that touches them from one that
    // does not: the track index (shared, so that a new one is seen at once), the number of
    // videos counted for it, the folder trees and the folder counts (shared).
    QHash<QUuid, int> indiceVisto_;
    size_t pistasVistas_ = 0;
    int videos_ = 0;
    std::vector<Carpeta> raicesVistas_;
    QHash<QString, int> conteoVisto_;
    SeleccionBiblioteca seleccionVista_;
};

} // namespace tarvela
