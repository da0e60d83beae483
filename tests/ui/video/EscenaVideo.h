#pragma once

// An engine whose frames are easy to recognise on screen, shared by the offscreen tests and
// the tests under Xvfb of the video views.

#include "decks/Disposicion.h"
#include "decks/VideoMotor.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "video/CapasVideo.h"

#include <QColor>
#include <QImage>

namespace tarvela::pruebas {

// The program frame is green edge to edge (a picture layer of the frame's own size); each
// channel shows the red logo in its middle over black. The layout is "Video", so the engine
// renders.
struct EscenaVideo {
    static constexpr QColor verde = QColor(40, 200, 60);
    static constexpr QColor rojo = QColor(220, 30, 30);

    static MotorPrueba::Opciones opciones() {
        QImage logo(64, 64, QImage::Format_ARGB32_Premultiplied);
        logo.fill(rojo);
        MotorPrueba::Opciones o;
        o.logo = logo;
        return o;
    }

    MotorPrueba m{opciones()};

    EscenaVideo() {
        QImage capa(1280, 720, QImage::Format_RGB32);
        capa.fill(verde);
        const QString ruta =
            QString::fromStdString((carpetaTemporal("escena-video") / "verde.png").string());
        capa.save(ruta);
        CapaImagen c(ruta);
        c.escala = 1;
        c.alineacion = valorCrudo(AlineacionCapa::centro);
        m->video().ponerCapasImagen({c});
        m->ponerDisposicion(Disposicion::video);
    }

    VideoMotor& video() { return m->video(); }

    // One engine step and one composed frame. The layer's picture is decoded in the
    // background once a step first asks for it: the first call lets that finish and steps
    // again, so that every frame the views see is green. The engine composes only a frame
    // that differs from the last: every call moves the crossfader a hair (under the layer,
    // which covers the program, nothing shows it).
    void cuadro() {
        m->ponerCrossfader(m->crossfader() == 0 ? 0.001 : 0);
        m.paso();
        if (!decodificada) {
            m.ejecutarTrabajos();
            m.paso();
            decodificada = true;
        }
        video().cuadro();
    }

private:
    bool decodificada = false;
};

} // namespace tarvela::pruebas
