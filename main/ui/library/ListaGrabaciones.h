#pragma once

// Main thread.

#include "library/GrabacionInterrumpida.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tarvela {

class Biblioteca;
class Motor;

// The recordings of the mix, listed by the library newest first, in place of the track list
// while the sidebar selects them: the folder (opened in the file manager, read again), and
// for each file its kind, its name, what became of it if an earlier run left it unfinished,
// and what can be done with it: shown in its folder, renamed (its extension kept, no other
// file ever replaced), added to the library as a track (a file that cannot be says why),
// moved to the trash. A rename or a move that fails leaves the file as it was and says why in
// the engine's warning. Keeps only the rename sheet of the moment.
class ListaGrabaciones : public QWidget {
    Q_OBJECT

public:
    ListaGrabaciones(Motor& motor, Biblioteca& biblioteca, QWidget* padre = nullptr);
    ~ListaGrabaciones() override;

    // A row of the list, for the window's tests.
    struct Fila {
        QUrl url;
        QLabel* icono;
        QLabel* nombre;
        // What became of a recording left unfinished; hidden for the others.
        QLabel* nota;
        QPushButton* mostrar;
        QPushButton* renombrar;
        QPushButton* agregar;
        QToolButton* papelera;
    };
    const std::vector<Fila>& filas() const { return filas_; }
    QPushButton& botonAbrir() const { return *abrir_; }
    QToolButton& botonRefrescar() const { return *refrescar_; }
    QLabel& ruta() const { return *ruta_; }
    // The word shown when there is no recording; none otherwise.
    std::optional<QString> textoVacio() const;

    // "film" for a movie (its extension exactly "mov" or "mp4"), else "waveform".
    static bool esPelicula(const QUrl& url);
    // The words of a row about its interrupted recording.
    static QString textoInterrumpida(const GrabacionInterrumpida& g);
    // Gives the file the name `nombre` with its own extension, in its folder (its own name:
    // nothing happens). Refused, the file left as it is, with a Fallo that says why: an empty
    // name, one with "/" or a control character, a name some other file already has, a file
    // gone or a folder that allows no change.
    static void renombrarArchivo(const QUrl& url, const QString& nombre);
    // Moves the file to the desktop's trash; a Fallo says why it could not.
    static void moverAPapelera(const QUrl& url);

    // The rename sheet, under its title, open on `url` with its name without the extension
    // selected in a field that has the keyboard; "Guardar" renames, then the list is read
    // again. None while it is closed.
    static inline const QString tituloRenombrar = QStringLiteral("Renombrar grabación");
    void renombrar(const QUrl& url);
    QDialog* hoja() const { return hoja_; }
    QLineEdit* campoNombre() const { return campo_; }
    QPushButton* botonGuardar() const { return guardar_; }

private:
    void alCambiar();
    void reconstruir();
    void aLaPapelera(const QUrl& url);
    void agregar(const QUrl& url);
    void guardarNombre();

    Motor& motor_;
    Biblioteca& biblioteca_;
    QLabel* ruta_;
    QPushButton* abrir_;
    QToolButton* refrescar_;
    QLabel* vacia_;
    QWidget* contenido_;
    QScrollArea* desplazable_;
    QVBoxLayout* columnaFilas_;
    std::vector<Fila> filas_;
    std::vector<QUrl> mostradas_;
    QHash<QString, GrabacionInterrumpida> notasMostradas_;
    QDialog* hoja_ = nullptr;
    QLineEdit* campo_ = nullptr;
    QPushButton* guardar_ = nullptr;
    QUrl renombrando_;
};

} // namespace tarvela
