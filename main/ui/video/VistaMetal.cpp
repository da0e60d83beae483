#include "ui/video/VistaMetal.h"

#include "ui/video/PantallaVideo.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <array>

#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace tarvela {

namespace {

// One quad over the whole viewport.
constexpr std::array<float, 8> esquinas{-1, -1, 1, -1, -1, 1, 1, 1};

constexpr const char* sombreadorVertices = R"(
attribute highp vec2 posicion;
void main() {
    gl_Position = vec4(posicion, 0.0, 1.0);
}
)";

// Positions in device pixels from the view's top left (the framebuffer's, whose height is
// `altoVista`). The buffer's bytes B, G, R, A are uploaded as RGBA, so the colour is read
// back swizzled. A premultiplied colour over black is its own value, so no blending is
// needed; the shape's coverage then scales the whole (premultiplied) result for the compositor.
constexpr const char* sombreadorPixeles = R"(
#ifdef GL_ES
precision highp float;
#endif
uniform sampler2D textura;
uniform float altoVista;
uniform vec4 marco;
uniform vec2 escalaUV;
uniform float hayCuadro;
uniform vec4 caja;
uniform float radio;
void main() {
    vec2 p = vec2(gl_FragCoord.x, altoVista - gl_FragCoord.y);
    vec2 uv = (p - marco.xy) / marco.zw;
    vec3 c = vec3(0.0);
    if (hayCuadro > 0.5 && uv.x >= 0.0 && uv.x < 1.0 && uv.y >= 0.0 && uv.y < 1.0)
        c = texture2D(textura, uv * escalaUV).bgr;
    float cobertura = 1.0;
    if (radio >= 0.0) {
        vec2 q = abs(p - caja.xy) - caja.zw + radio;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radio;
        cobertura = clamp(0.5 - d, 0.0, 1.0);
    }
    gl_FragColor = vec4(c * cobertura, cobertura);
}
)";

} // namespace

VistaMetal::VistaMetal(PantallaVideo& pantalla)
    : QOpenGLWidget(&pantalla), pantalla_(pantalla), vertices_(QOpenGLBuffer::VertexBuffer) {
    // Input goes to the view itself (a menu, a drag over the turntable).
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize VistaMetal::tamanoPara(QSize vista) {
    const auto arriba = [](int v) { return v <= 0 ? 0 : (v + paso - 1) / paso * paso; };
    return {arriba(vista.width()), arriba(vista.height())};
}

void VistaMetal::seguirVista() {
    const QSize t = tamanoPara(pantalla_.size());
    if (t != size()) setGeometry(QRect(QPoint(), t));
    // Whatever the framebuffer's size, the frame and the shape sit where the view now is.
    update();
}

VistaMetal::~VistaMetal() {
    // The context outlives this part of the object: it must not call back into it.
    disconnect(alDestruirContexto_);
    if (!context()) return;
    makeCurrent();
    liberar();
    doneCurrent();
}

void VistaMetal::ponerRecorte(bool recorte) {
    setAttribute(Qt::WA_AlwaysStackOnTop, recorte);
    // A framebuffer with alpha, which the compositor blends (and grabFramebuffer() keeps).
    QSurfaceFormat f = format();
    f.setAlphaBufferSize(recorte ? 8 : -1);
    setFormat(f);
}

void VistaMetal::liberar() {
    if (textura_) glDeleteTextures(1, &textura_);
    textura_ = 0;
    anchoTextura_ = altoTextura_ = 0;
    hayTextura_ = false;
    vertices_.destroy();
    programa_.reset();
}

void VistaMetal::initializeGL() {
    initializeOpenGLFunctions();
    // A new context (the view moved to another window): everything is made again.
    disconnect(alDestruirContexto_);
    alDestruirContexto_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        liberar();
        doneCurrent();
    });
    filaLarga_ = !context()->isOpenGLES() || context()->format().majorVersion() >= 3;

    programa_ = std::make_unique<QOpenGLShaderProgram>();
    programa_->addShaderFromSourceCode(QOpenGLShader::Vertex, sombreadorVertices);
    programa_->addShaderFromSourceCode(QOpenGLShader::Fragment, sombreadorPixeles);
    programa_->bindAttributeLocation("posicion", 0);
    if (!programa_->link()) programa_.reset();

    vertices_.create();
    vertices_.bind();
    vertices_.allocate(esquinas.data(), int(sizeof esquinas));
    vertices_.release();

    glGenTextures(1, &textura_);
    glBindTexture(GL_TEXTURE_2D, textura_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    generacionSubida_ = pantalla_.generacion() - 1;
}

void VistaMetal::subir() {
    const std::shared_ptr<const BufferBGRA>& b = pantalla_.cuadro();
    generacionSubida_ = pantalla_.generacion();
    if (!b) return;
    // Without GL_UNPACK_ROW_LENGTH the rows' padding is uploaded too and left unsampled.
    const int ancho = filaLarga_ ? b->ancho() : int(b->paso() / 4);
    glBindTexture(GL_TEXTURE_2D, textura_);
    if (ancho != anchoTextura_ || b->alto() != altoTextura_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ancho, b->alto(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        anchoTextura_ = ancho;
        altoTextura_ = b->alto();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (filaLarga_) glPixelStorei(GL_UNPACK_ROW_LENGTH, int(b->paso() / 4));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ancho, b->alto(), GL_RGBA, GL_UNSIGNED_BYTE,
                    b->datos());
    if (filaLarga_) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    hayTextura_ = true;
    ++subidas_;
}

void VistaMetal::paintGL() {
    const bool recorta = pantalla_.forma().recorta();
    glClearColor(0, 0, 0, recorta ? 0 : 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!programa_ || !textura_) return;
    if (pantalla_.generacion() != generacionSubida_) subir();
    const std::shared_ptr<const BufferBGRA>& b = pantalla_.cuadro();
    if (!b && !recorta) return;

    const qreal dpr = devicePixelRatioF();
    const QRectF marco = pantalla_.destino();
    const FormaVideo::Caja caja = pantalla_.forma().caja(pantalla_.rect());
    programa_->bind();
    programa_->setUniformValue("textura", 0);
    programa_->setUniformValue("altoVista", GLfloat(height() * dpr));
    programa_->setUniformValue("marco", GLfloat(marco.x() * dpr), GLfloat(marco.y() * dpr),
                               GLfloat(marco.width() * dpr), GLfloat(marco.height() * dpr));
    programa_->setUniformValue("escalaUV",
                               b && anchoTextura_ > 0 ? GLfloat(double(b->ancho()) / anchoTextura_)
                                                      : GLfloat(1),
                               GLfloat(1));
    programa_->setUniformValue("hayCuadro", GLfloat(b && hayTextura_ ? 1 : 0));
    programa_->setUniformValue("caja", GLfloat(caja.centro.x() * dpr),
                               GLfloat(caja.centro.y() * dpr), GLfloat(caja.medioAncho * dpr),
                               GLfloat(caja.medioAlto * dpr));
    programa_->setUniformValue("radio", GLfloat(recorta ? caja.radio * dpr : -1));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textura_);
    vertices_.bind();
    programa_->enableAttributeArray(0);
    programa_->setAttributeBuffer(0, GL_FLOAT, 0, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    programa_->disableAttributeArray(0);
    vertices_.release();
    programa_->release();
}

} // namespace tarvela
