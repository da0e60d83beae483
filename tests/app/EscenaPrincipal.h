#pragma once

// The main window over a test engine, shared by its offscreen tests and those under Xvfb.

#include "app/Principal.h"
#include "app/VisibilidadZonas.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"

#include <memory>

namespace tarvela::pruebas {

// A settings file of the test's own for the three visibility flags.
inline std::unique_ptr<AlmacenQSettings> ajustesZonas() {
    const auto archivo = carpetaTemporal("zonas") / "ajustes.ini";
    return std::make_unique<AlmacenQSettings>(QString::fromStdString(archivo.string()));
}

// The zone sizes of the examples (deck row 370, mixer 250, upright waveforms 130, sampler
// 96, microphone 330, video 350) in "2 platos · Vinilo"; the window is made by crear(), once
// the test has prepared the engine.
struct EscenaPrincipal {
    MotorPrueba m;
    std::unique_ptr<AlmacenQSettings> ajustes = ajustesZonas();
    VisibilidadZonas zonas{*ajustes};
    Diseno& diseno = Diseno::de(m.motor());
    std::unique_ptr<Principal> ventana;

    EscenaPrincipal() {
        diseno.ponerAltoPlatos(370);
        diseno.ponerAnchoMezclador(250);
        diseno.ponerAnchoOndasVert(130);
        diseno.ponerAltoSampler(96);
        diseno.ponerAnchoMic(330);
        diseno.ponerAltoVideo(350);
        m->ponerDisposicion(Disposicion::vinilo);
    }

    void crear() { ventana = std::make_unique<Principal>(m.motor(), zonas); }
    const Principal::Partes& partes() const { return ventana->partes(); }
};

} // namespace tarvela::pruebas
