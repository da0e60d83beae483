#pragma once

// Main thread.

#include "decks/ModoCarga.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tarvela {

class Biblioteca;
class CabeceraColumnas;
class CampoBusqueda;
class FilaPista;
class Girador;
class ModeloPistas;
class Motor;
class VistaFilas;
class ListaVacia;

// The track list of the library pane, for every selection but the recordings: a header line
// (the selection's name, the count, the background work, the search field, "Agregar…", undo
// and redo), the column titles and the rows, or a word when nothing is listed. Marks belong
// to the library; the list keeps only the anchor of Shift ranges. Rows are positions of the
// list shown, marks are track ids: a track listed twice is marked, dragged and acted on as
// one.
class ListaPistas : public QWidget {
    Q_OBJECT

public:
    ListaPistas(Motor& motor, Biblioteca& biblioteca, QWidget* padre = nullptr);
    ~ListaPistas() override;

    ModeloPistas& modelo() const { return *modelo_; }
    FilaPista& fila() const { return *fila_; }
    VistaFilas& filas() const { return *filas_; }
    CabeceraColumnas& cabecera() const { return *cabecera_; }
    CampoBusqueda& campo() const { return *campo_; }
    QLabel& titulo() const { return *titulo_; }
    QLabel& conteo() const { return *conteo_; }
    Girador& girador() const { return *girador_; }
    QLabel& analizando() const { return *analizando_; }
    QPushButton& botonAgregar() const { return *agregar_; }
    QToolButton& botonDeshacer() const { return *deshacer_; }
    QToolButton& botonRehacer() const { return *rehacer_; }
    // The word shown instead of the rows when nothing is listed; none while rows show.
    std::optional<QString> textoVacio() const;

    // What the mouse does to the rows.
    //
    // A click on row `fila` with these modifiers: Ctrl toggles its track's mark; Shift marks
    // every row from the anchor to it (rows past the end of the list skipped); a plain click,
    // or Shift before any anchor, marks its track alone. The row becomes the anchor.
    void marcar(int fila, Qt::KeyboardModifiers modificadores);
    std::optional<int> ancla() const { return ancla_; }
    // A double click loads the row's track (audio and video) into the deck that
    // deckDobleClic() names.
    void dobleClic(int fila);
    // The first deck in use that is stopped or not heard; deck 1 when all are heard.
    static int deckDobleClic(const Motor& motor);
    // The tracks a drag or a menu of the row acts on: every marked track when its track is
    // marked (in the order of the set), else its own alone.
    std::vector<QUuid> objetivos(int fila) const;
    // The plain text a drag of the row carries: the ids in upper case, joined by ",".
    QString textoArrastre(int fila) const;
    std::unique_ptr<QMimeData> datosArrastre(int fila) const;
    // The context menu of the row.
    std::unique_ptr<QMenu> menuPista(int fila);
    // "Agregar…": the chooser of songs, videos and folders, then the import.
    void agregar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCambiar();
    void alCambiarMotor();
    void actualizarCabecera();
    void arrastrar(int fila);
    void cargar(int deck, int fila, ModoCarga modo);

    Motor& motor_;
    Biblioteca& biblioteca_;
    std::unique_ptr<ModeloPistas> modelo_;
    std::unique_ptr<FilaPista> fila_;
    QLabel* titulo_;
    QLabel* conteo_;
    Girador* girador_;
    QLabel* analizando_;
    CampoBusqueda* campo_;
    QPushButton* agregar_;
    QToolButton* deshacer_;
    QToolButton* rehacer_;
    CabeceraColumnas* cabecera_;
    QStackedWidget* pila_;
    VistaFilas* filas_;
    ListaVacia* vacia_;
    std::optional<int> ancla_;
    // What the rows showed of the engine when last painted.
    struct AspectoMotor {
        QUuid previa;
        int decks = 0;
        double letra = 0;
        double alto = 0;
        int notacion = 0;
        bool operator==(const AspectoMotor&) const = default;
    };
    AspectoMotor aspectoMotor() const;
    AspectoMotor aspecto_;
};

} // namespace tarvela
