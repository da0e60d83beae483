#pragma once

// A display clock for the tests of the views that ask it for frames: its thread never ticks,
// so a request stays until the test looks at it.

#include "soporte/MotorPrueba.h"
#include "ui/controls/RelojPantalla.h"

#include <QApplication>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tarvela::pruebas {

struct RelojQuieto : RelojPantalla {
    RelojQuieto()
        : RelojPantalla([](std::stop_token parada) -> std::optional<double> {
              std::mutex m;
              std::condition_variable_any cv;
              std::unique_lock l(m);
              cv.wait(l, parada, [] { return false; });
              return std::nullopt;
          }) {}

    // Whether a shown view asked for a frame since the last look. The pass runs (the views
    // that asked are redrawn), so the next look starts afresh.
    bool pidio() {
        const bool p = pedido();
        pasada();
        QApplication::processEvents();
        return p;
    }

    // Of n steps of the engine, those after which a view asked for a frame.
    int pasosConPedido(MotorPrueba& m, int n) {
        pidio();
        int k = 0;
        for (int i = 0; i < n; ++i) {
            m.paso();
            k += pidio();
        }
        return k;
    }
};

} // namespace tarvela::pruebas
