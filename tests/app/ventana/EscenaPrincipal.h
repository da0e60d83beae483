#pragma once

// The main window over a test engine, shared by its offscreen tests and those under Xvfb.

#include "app/ventana/Principal.h"
#include "app/ventana/VisibilidadZonas.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Plegable.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace tarvela::pruebas {

// A settings file of the test's own for the three visibility flags.
inline std::unique_ptr<AlmacenQSettings> ajustesZonas() {
    const auto archivo = carpetaTemporal("zonas") / "ajustes.ini";
    return std::make_unique<AlmacenQSettings>(QString::fromStdString(archivo.string()));
}

// The zone sizes of the examples (deck row 370, mixer 250, upright waveforms 130, sampler
// 96, microphone 330, video 350, the library at the least the window's factor counts for it,
// 110) in "2 platos · Vinilo"; the window is made by crear(), once the test has prepared the
// engine.
struct EscenaPrincipal {
    MotorPrueba m;
    std::unique_ptr<AlmacenQSettings> ajustes = ajustesZonas();
    VisibilidadZonas zonas{*ajustes};
    Diseno& diseno = Diseno::de(m.motor());
    std::unique_ptr<Principal> ventana;

    // Without the examples' sizes: those the engine's store holds.
    explicit EscenaPrincipal(MotorPrueba::Opciones o = {}, bool ejemplos = true) : m(std::move(o)) {
        if (!ejemplos) return;
        diseno.ponerAltoPlatos(370);
        diseno.ponerAnchoMezclador(250);
        diseno.ponerAnchoOndasVert(130);
        diseno.ponerAltoSampler(96);
        diseno.ponerAnchoMic(330);
        diseno.ponerAltoVideo(350);
        diseno.ponerAltoBiblioteca(Principal::altoMinimoBiblioteca);
        m->ponerDisposicion(Disposicion::vinilo);
    }

    void crear() { ventana = std::make_unique<Principal>(m.motor(), zonas); }

    // Pending turns of the event loop, and the layouts they ask for, done.
    static void asentar() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }

    // The least height a panel of the window shows itself in.
    static int plegado(QWidget* w) {
        if (auto* p = dynamic_cast<Plegable*>(w)) return p->altoPlegado();
        return w->minimumSizeHint().height();
    }
    const Principal::Partes& partes() const { return ventana->partes(); }
};

} // namespace tarvela::pruebas
