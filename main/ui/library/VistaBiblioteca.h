#pragma once

// Main thread.

#include <QUrl>
#include <QWidget>

#include <vector>

class QMimeData;

namespace tarvela {

class BarraLateral;
class Biblioteca;
class Diseno;
class Divisor;
class Motor;

// The main window's library zone: the sidebar, as wide as the zone sizes say, a splitter
// that sets that width (within rangoDivisor::lateral), and the recordings list while the
// sidebar's selection is the recordings, the track list for every other one (a new one each
// time it comes back).
// Files and folders dragged in from the desktop are dropped anywhere on it, always as a
// copy; each is checked off the main thread and, when usable, imported by its own call of
// agregarURLs, and those that are not (no audio or video, damaged, unreadable, gone) end in
// one warning of the engine for the drop. A frame lights up while such a drag hovers.
class VistaBiblioteca : public QWidget {
    Q_OBJECT

public:
    VistaBiblioteca(Motor& motor, Biblioteca& biblioteca, QWidget* padre = nullptr);

    BarraLateral& barra() const { return *barra_; }
    Divisor& divisor() const { return *divisor_; }
    // The track list or the recordings list.
    QWidget& contenido() const { return *contenido_; }
    // A drag of files hovers over the pane.
    bool encima() const { return encima_; }

    // The local files of a drag, in order; none when it carries no file location.
    static std::vector<QUrl> archivos(const QMimeData& datos);

    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void alCambiar();
    void ponerEncima(bool v);
    bool tomar(QDropEvent* e);

    Motor& motor_;
    Biblioteca& biblioteca_;
    Diseno& diseno_;
    BarraLateral* barra_;
    Divisor* divisor_;
    QWidget* contenido_ = nullptr;
    bool grabaciones_ = false;
    QWidget* resalte_;
    bool encima_ = false;
};

} // namespace tarvela
