#pragma once

// Main thread.

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <cstdint>
#include <memory>

class QOpenGLShaderProgram;

namespace tarvela {

class PantallaVideo;

// The GPU path of a PantallaVideo: a QOpenGLWidget from the view's top-left corner that draws
// the frame its view holds. The frame is uploaded into one texture, reused while its size
// stays the same, only when the view took a new one; then one quad covers the view: the
// texture inside the frame's rectangle, black around it, the values as they are (no
// linearisation), and outside the view's shape transparent with an antialiased edge.
//
// Its size is the view's rounded up to a multiple of `paso` on each side, the part beyond the
// view cut off by the view when the window is composed: dragging a splitter resizes the view
// by a pixel at a time, and a framebuffer made again at each of them cost more than the
// frame's drawing.
class VistaMetal : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // A child of `pantalla`, which it reads when it draws.
    explicit VistaMetal(PantallaVideo& pantalla);
    ~VistaMetal() override;

    // With a shape the view stacks above its siblings and blends, so that outside the shape
    // the widgets below show through.
    void ponerRecorte(bool recorte);

    static constexpr int paso = 32;
    // The size it takes for a view of size `vista`.
    static QSize tamanoPara(QSize vista);
    // Follows its view's size (what the view calls on each of its resizes).
    void seguirVista();

    // Textures uploaded so far (for tests and measurements).
    int64_t subidas() const { return subidas_; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void liberar();
    void subir();

    PantallaVideo& pantalla_;
    std::unique_ptr<QOpenGLShaderProgram> programa_;
    QOpenGLBuffer vertices_;
    unsigned textura_ = 0;
    int anchoTextura_ = 0, altoTextura_ = 0;
    bool filaLarga_ = false;        // GL_UNPACK_ROW_LENGTH exists here
    uint64_t generacionSubida_ = 0; // the view's frame generation in the texture
    bool hayTextura_ = false;
    int64_t subidas_ = 0;
    QMetaObject::Connection alDestruirContexto_;
};

} // namespace tarvela
