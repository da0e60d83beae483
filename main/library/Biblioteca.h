#pragma once

// Main thread only: the store has no lock. Background work reads copies taken here and
// hands its results back to the main thread.

#include "analysis/Analisis.h"
#include "audio/Rutas.h"
#include "library/ArchivoBiblioteca.h"
#include "library/Carpeta.h"
#include "library/ColumnaOrden.h"
#include "library/Deshacer.h"
#include "library/GrabacionInterrumpida.h"
#include "plataforma/GrabacionesEnCurso.h"
#include "library/GuardadoEnFondo.h"
#include "library/IndiceBusqueda.h"
#include "library/RangosOrden.h"
#include "library/SeleccionBiblioteca.h"
#include "plataforma/ColaSerie.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/Temporizador.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {

// The music library: tracks, playlists, smart lists, the Automix queue, the history and
// the state of the library pane. Loads its file when created and writes it one second
// after the first change of a burst of changes, in the background: the main thread only
// takes a snapshot of what the file is to hold.
class Biblioteca : public QObject {
    Q_OBJECT

public:
    // How long after the first change of a burst the library file is written.
    static constexpr std::chrono::milliseconds esperaGuardado{1000};

    // carpeta holds the library file and the first-version files; temporizador waits out
    // the delayed save (none: the main event loop's timer); fondo runs imports and folder
    // rescans, which compete with the audio (none: a background executor of its own);
    // escritura encodes and writes the delayed saves (none: a serial queue of its own at
    // background priority, "dj.guardado"). Loading ends by rescanning the root folders and
    // the recordings folder.
    explicit Biblioteca(std::filesystem::path carpeta = Rutas::soporte(),
                        std::shared_ptr<Temporizador> temporizador = nullptr,
                        std::shared_ptr<Ejecutor> fondo = nullptr,
                        std::shared_ptr<Ejecutor> escritura = nullptr, QObject* padre = nullptr);
    // Analysis jobs not yet started are dropped; the running one is waited for. A delayed
    // save already sent still writes what it took (on the library's own queue, before this
    // returns).
    ~Biblioteca() override;

    // Lower-case extensions of the media files the library accepts.
    static const QSet<QString>& extensiones();

    // Observable state: every assignment emits cambio(). Assigning playlists,
    // inteligentes, cola or sesiones also schedules a save; assigning pistas rebuilds the
    // index (whoever changes the tracks schedules the save).
    const std::vector<Pista>& pistas() const { return datos_.pistas; }
    void ponerPistas(std::vector<Pista> pistas);
    const QString& busqueda() const { return busqueda_; }
    void ponerBusqueda(QString v) { asignar(busqueda_, std::move(v)); }
    const SeleccionBiblioteca& seleccion() const { return seleccion_; }
    void ponerSeleccion(SeleccionBiblioteca v) { asignar(seleccion_, std::move(v)); }
    ColumnaOrden orden() const { return orden_; }
    void ponerOrden(ColumnaOrden v) { asignar(orden_, v); }
    bool ascendente() const { return ascendente_; }
    void ponerAscendente(bool v) { asignar(ascendente_, v); }
    const std::vector<Carpeta>& raices() const { return raices_; }
    void ponerRaices(std::vector<Carpeta> v) { asignar(raices_, std::move(v)); }
    const QHash<QString, int>& conteo() const { return conteo_; }
    void ponerConteo(QHash<QString, int> v) { asignar(conteo_, std::move(v)); }
    bool importando() const { return importando_; }
    void ponerImportando(bool v) { asignar(importando_, v); }
    int analizando() const { return analizando_; }
    void ponerAnalizando(int v) { asignar(analizando_, v); }
    const std::vector<Playlist>& playlists() const { return datos_.playlists; }
    void ponerPlaylists(std::vector<Playlist> v) {
        asignarGuardando(datos_.playlists, std::move(v));
    }
    const std::vector<ListaInteligente>& inteligentes() const { return datos_.inteligentes; }
    void ponerInteligentes(std::vector<ListaInteligente> v) {
        asignarGuardando(datos_.inteligentes, std::move(v));
    }
    const std::vector<QUuid>& cola() const { return datos_.cola; }
    void ponerCola(std::vector<QUuid> v) { asignarGuardando(datos_.cola, std::move(v)); }
    // The current session first.
    const std::vector<Sesion>& sesiones() const { return datos_.sesiones; }
    void ponerSesiones(std::vector<Sesion> v) { asignarGuardando(datos_.sesiones, std::move(v)); }
    const std::vector<QUrl>& grabaciones() const { return grabaciones_; }
    void ponerGrabaciones(std::vector<QUrl> v) { asignar(grabaciones_, std::move(v)); }
    // Recordings left unfinished by an earlier run, by path; found when the store loads.
    const QHash<QString, GrabacionInterrumpida>& interrumpidas() const { return interrumpidas_; }
    void ponerInterrumpidas(QHash<QString, GrabacionInterrumpida> v) {
        asignar(interrumpidas_, std::move(v));
    }
    const QSet<QUuid>& marcadas() const { return marcadas_; }
    void ponerMarcadas(QSet<QUuid> v) { asignar(marcadas_, std::move(v)); }
    int enfocarBusqueda() const { return enfocarBusqueda_; }
    void ponerEnfocarBusqueda(int v) { asignar(enfocarBusqueda_, v); }

    Deshacer& deshacer() { return deshacer_; }

    // The root folders' real paths in the order they were added. Not observable: the
    // folder operations that change them schedule the save.
    const QStringList& rutasRaiz() const { return datos_.carpetas; }
    void ponerRutasRaiz(QStringList v) { datos_.carpetas = std::move(v); }

    // Counts the changes of the tracks, replaced or changed in place: views that show them
    // tell from it whether what they show may have changed.
    uint64_t revisionPistas() const { return revisionPistas_; }
    // Track id → position in pistas(); a repeated id maps to its first track.
    const QHash<QUuid, int>& indice() const { return indice_; }
    const std::filesystem::path& archivo() const { return archivo_; }
    bool pendienteGuardar() const { return pendienteGuardar_; }
    // Where an unreadable library file was moved before the first save, if that happened.
    const std::optional<std::filesystem::path>& archivoApartado() const { return apartado_; }

    // A copy of the track with that id, if the library has it.
    std::optional<Pista> pista(const QUuid& id) const;
    // Changes that one track in place and schedules a save; nothing for an unknown id.
    // Numbers that are not finite are dropped from the result (see Pista::sanear).
    void actualizar(const QUuid& id, const std::function<void(Pista&)>& cambiar);

    // Root folders and recordings.
    //
    // Makes the folder a root (by its real path) unless it is one already, selects it and
    // rescans the roots.
    void agregarCarpeta(const QUrl& carpeta);
    // Removes the root and every track under it (no undo), and rescans.
    void quitarCarpeta(const QString& ruta);
    // Builds the folder trees in the background, then imports the roots, or, with no roots,
    // starts the analysis of tracks still lacking tempo or key.
    void refrescar();
    // The tree of a folder of depth `profundidad` (0 for a root): subfolders by name,
    // hidden ones and symbolic links left out, down to depth 10. Touches no store state.
    static Carpeta arbol(const QString& ruta, int profundidad = 0);
    // Recomputes conteo: the number of tracks anywhere below each folder.
    void contar();
    // Lists the recording files of the recordings folder, newest first.
    void refrescarGrabaciones();
    // A recording starts writing into that file / has ended with its file whole. A recording
    // started and never ended is found at the next start, made whole in the background as
    // far as it can be, and listed in interrumpidas().
    void grabacionEmpezada(const std::filesystem::path& ruta);
    void grabacionCerrada(const std::filesystem::path& ruta);

    // Track list: the selection's tracks, filtered by the search and sorted.
    //
    // Recomputed at each call, from the searched texts and the sort ranks that the store
    // keeps while the tracks stay the same.
    std::vector<Pista> lista() const;
    // The same list as positions in pistas().
    std::vector<int> posicionesLista() const;
    // The first listed track that is marked.
    std::optional<Pista> marcada() const;
    // The title shown above the list.
    QString nombreSeleccion() const;
    // A column header's click: ascending, descending, unsorted, and so on.
    void ordenarPor(ColumnaOrden columna);

    // Import and removal.
    //
    // Imports files and folders (media files below them) in the background; new files
    // become tracks appended as one undoable action, then the analysis starts. listo, if
    // given, receives the library's track of every media file found, in file order (a
    // track removed while the import ran is left out).
    void agregar(std::vector<QUrl> urls, std::function<void(std::vector<Pista>)> listo = {});
    // The track of one media file (tags, duration, video or not) with a new id; none when
    // the file holds no audio or video or has no positive duration. Any thread.
    static std::optional<Pista> leer(const QString& ruta);
    // Removes the tracks and their queue entries, undoably.
    void quitar(const QSet<QUuid>& ids);

    // Background analysis.
    //
    // Queues the analysis of every track lacking tempo or key and of the forced ones, each
    // track once while its job is pending. The first pass also sends a job after them that
    // finds the tracks whose stored analysis is of an earlier version and queues them too,
    // so that each is brought up to date once, in the background.
    void analizarPendientes(const std::vector<QUuid>& forzar = {});
    // Writes tempo, key (when found with confidence 0.1 or more) and loudness into the track.
    void aplicarAnalisis(const QUuid& id, const Analisis& analisis);
    // Tracks whose analysis is queued or running.
    const QSet<QUuid>& enAnalisis() const { return enAnalisis_; }
    ColaSerie& colaAnalisis() { return *colaAnalisis_; }

    // Opens a new, empty current session and drops every other session without entries.
    void nuevaSesion();

    // Marks a change of what the file holds and schedules its save: the snapshot is taken
    // one second after the first change of a burst (later, if a write is still running then),
    // and the write follows in the background; its failure is told by guardadoFallido().
    void guardarPronto();
    // Writes the library file now, on this thread, after the background write in flight;
    // a failure is told by guardadoFallido().
    void guardarYa();
    // Waits for the background write in flight, then writes the library file now if it
    // lacks a change (one whose save failed included).
    void guardarAlSalir();
    bool cambiosSinGuardar() const { return sinGuardar_; }

    // Playlists, queue and history.
    QUuid nuevaPlaylist(const QString& nombre, std::vector<QUuid> pistas);
    void agregarA(const QUuid& playlist, const std::vector<QUuid>& pistas);
    void quitarDe(const QUuid& playlist, const QSet<QUuid>& pistas);
    void alaCola(const std::vector<QUuid>& pistas);
    void registrarEnHistorial(const Pista& pista, int plato);
    // Writes the session as CSV, atomically; throws Fallo and leaves no file on failure.
    static void exportarCSV(const Sesion& sesion, const std::filesystem::path& destino);

signals:
    void cambio();
    // A save failed (a full disk): the message says why. The file keeps what it held; the
    // next change saves everything again.
    void guardadoFallido(const QString& mensaje);

private:
    template <class T> void asignar(T& campo, T valor) {
        campo = std::move(valor);
        emit cambio();
    }
    template <class T> void asignarGuardando(T& campo, T valor) {
        asignar(campo, std::move(valor));
        guardarPronto();
    }
    void reconstruirIndice();
    QHash<QString, int> calcularConteo() const;
    void terminarRescan(std::vector<Carpeta> arboles, const QStringList& rutas, uint64_t rescan);
    void terminarImportacion(std::vector<Pista> nuevas, const std::vector<QString>& encontradas,
                             const std::function<void(std::vector<Pista>)>& listo);
    void devolver(std::vector<Pista> quitadas);
    void anexar(const std::vector<Pista>& nuevas);
    void nombrarAccion(const QString& nombre);
    void terminarAnalisis(const QUuid& id, const std::optional<Analisis>& analisis);
    void revisarAnalisisAnteriores();
    std::vector<int> fuenteLista() const;
    void guardarEnFondo();
    void terminarGuardado(const GuardadoEnFondo::Resultado& r);
    GuardadoEnFondo::Devolver devolverGuardado();
    // Whether a session of the store is written: the current one and those with entries.
    bool sesionGuardada(const Sesion& s) const;
    // True when the library file was read.
    bool cargar();
    void migrarVersion1();
    void apartarIlegible();
    // At load: the recordings an earlier run left unfinished.
    void recuperarInterrumpidas();

    Guardado datos_; // pistas, rutasRaiz, playlists, inteligentes, cola, sesiones
    QString busqueda_;
    SeleccionBiblioteca seleccion_;
    ColumnaOrden orden_ = ColumnaOrden::ninguna;
    bool ascendente_ = true;
    std::vector<Carpeta> raices_;
    QHash<QString, int> conteo_;
    bool importando_ = false;
    int analizando_ = 0;
    std::vector<QUrl> grabaciones_;
    QHash<QString, GrabacionInterrumpida> interrumpidas_;
    QSet<QUuid> marcadas_;
    int enfocarBusqueda_ = 0;
    Deshacer deshacer_;
    QHash<QUuid, int> indice_;
    uint64_t revisionPistas_ = 0;
    // Made again on first use after the tracks change.
    mutable IndiceBusqueda indiceBusqueda_;
    mutable RangosOrden rangos_;
    std::filesystem::path carpeta_;
    std::filesystem::path archivo_;
    GrabacionesEnCurso enCurso_;
    bool pendienteGuardar_ = false;
    // A change not yet in the file: a save is scheduled, or the last one failed.
    bool sinGuardar_ = false;
    // Counts the delayed saves scheduled; only the latest may write, so that one scheduled
    // before an explicit save cannot write the next burst early.
    uint64_t tandaGuardado_ = 0;
    // Counts the changes of what the file holds: a write succeeds for every change up to its
    // snapshot's count, and clears sinGuardar_ only when no change came after.
    uint64_t generacion_ = 0;
    // The save fell due while a background job was in flight: it is taken when that job
    // is back.
    bool otraVez_ = false;
    std::shared_ptr<Temporizador> temporizador_;
    std::shared_ptr<Ejecutor> fondo_;
    bool ilegible_ = false; // the library file exists but could not be read
    std::optional<std::filesystem::path> apartado_;
    QSet<QUuid> enAnalisis_;
    bool anterioresRevisados_ = false;
    // Rescans may run side by side; only the latest one's trees are kept, so that an
    // older scan finishing late never puts back roots that have changed since.
    uint64_t rescan_ = 0;
    // Set when the store goes: queued analysis jobs then do nothing.
    std::shared_ptr<std::atomic<bool>> cerrada_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<ColaSerie> colaAnalisis_ =
        std::make_unique<ColaSerie>("dj.analisis", ColaSerie::Prioridad::baja);
    GuardadoEnFondo guardado_;
};

} // namespace tarvela
