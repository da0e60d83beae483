#include "ui/video/CaminoVideo.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <atomic>
#include <filesystem>

namespace tarvela {
namespace {

struct SondaOpenGL {
    bool hay = false;
    bool porSoftware = false;
};

// One context of the program's family, made current on a hidden surface to read the
// renderer's name. A renderer whose name cannot be read counts as a graphics card, as
// before there was any probe.
SondaOpenGL sondear() {
    SondaOpenGL s;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return s;
    QOpenGLContext contexto;
    contexto.setShareContext(QOpenGLContext::globalShareContext());
    if (!contexto.create()) return s;
    s.hay = true;
    QOffscreenSurface superficie;
    superficie.setFormat(contexto.format());
    superficie.create();
    if (superficie.isValid() && contexto.makeCurrent(&superficie)) {
        const auto* nombre =
            reinterpret_cast<const char*>(contexto.functions()->glGetString(GL_RENDERER));
        s.porSoftware = nombre && renderizadorPorSoftware(QString::fromLatin1(nombre));
        contexto.doneCurrent();
    }
    return s;
}

const SondaOpenGL& sonda() {
    static const SondaOpenGL s = sondear();
    return s;
}

std::atomic<bool> softwareAceptado{false};

} // namespace

CaminoVideo caminoPorDefecto() {
    if (!softwareAceptado && openGLSoloPorSoftware()) return CaminoVideo::pintado;
    const SondaOpenGL& s = sonda();
    return s.hay && (!s.porSoftware || softwareAceptado) ? CaminoVideo::gpu : CaminoVideo::pintado;
}

bool openGLSoloPorSoftware() {
    static const bool solo = [] {
        const QByteArray forzado = qgetenv("LIBGL_ALWAYS_SOFTWARE");
        if (!forzado.isEmpty() && forzado != "0" && forzado.toLower() != "false") return true;
        std::error_code ec;
        if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
        for (std::filesystem::directory_iterator it("/dev/dri", ec), fin; !ec && it != fin;
             it.increment(ec))
            if (it->path().filename().string().starts_with("renderD")) return false;
        return true;
    }();
    return solo;
}

bool hayOpenGL() {
    return sonda().hay;
}

void aceptarOpenGLPorSoftware(bool aceptar) {
    softwareAceptado = aceptar;
}

bool renderizadorPorSoftware(const QString& nombre) {
    // Mesa's rasterizers (llvmpipe, softpipe, the old swrast, and lavapipe under zink).
    for (const char* marca : {"llvmpipe", "softpipe", "lavapipe", "swrast", "software rasterizer"})
        if (nombre.contains(QLatin1String(marca), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace tarvela
