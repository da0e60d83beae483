#pragma once

// Main thread.

#include <QString>

namespace tarvela {

// How a video view draws its frames.
enum class CaminoVideo {
    gpu,    // a VistaMetal (QOpenGLWidget) inside the view: one texture, one quad
    pintado // QPainter, from a QImage that wraps the engine's buffer
};

// The path a new view takes here: the GPU where OpenGL runs on a graphics card, else painted.
// Never the GPU under the offscreen platform (Qt 6.4 crashes there at a QOpenGLWidget's first
// expose), nor where OpenGL is drawn in software (Mesa's llvmpipe on a machine without a
// graphics driver): a window that holds a QOpenGLWidget is composed whole through OpenGL at
// every repaint of any of its widgets, which in software costs 25–45 ms at 1440 × 872 — a
// crossfader move would take that long — while the painted previews cost well under a
// millisecond a frame. Probed once per process, and not at all where OpenGL can only be
// drawn in software (openGLSoloPorSoftware). Whoever creates the application object sets
// Qt::AA_ShareOpenGLContexts first, unless OpenGL can only be drawn in software and is not
// to be accepted so.
CaminoVideo caminoPorDefecto();

// Whether OpenGL can only be drawn in software here: no graphics device (no DRM render node,
// no NVIDIA device) or LIBGL_ALWAYS_SOFTWARE set. Then the program loads no OpenGL before its
// window shows: making the first context loads the software renderer, a tenth of a second
// of the start on two cores, for views that will paint anyway.
bool openGLSoloPorSoftware();

// Whether an OpenGL context can be made here at all, drawn in software included: what a view
// that asks for the GPU path itself needs.
bool hayOpenGL();

// Takes OpenGL drawn in software as a graphics card from now on: for the tests and
// measurements of the GPU path, which run under Xvfb with llvmpipe.
void aceptarOpenGLPorSoftware(bool aceptar);

// Whether an OpenGL renderer, by the name it gives (GL_RENDERER), draws in software.
bool renderizadorPorSoftware(const QString& nombre);

} // namespace tarvela
