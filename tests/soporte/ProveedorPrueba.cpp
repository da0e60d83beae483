/*
 * Hands out streams that move no audio and report their starts and stops to the provider. They
 * keep a reference to it, so it must outlive them.
 */
#include "soporte/ProveedorPrueba.h"

#include "audio/Fallo.h"

namespace tarvela::pruebas {

namespace {

class FlujoPrueba final : public FlujoAudio {
public:
    FlujoPrueba(ProveedorPrueba& p, bool salida) : p_(p), salida_(salida) {}
    ~FlujoPrueba() override { detener(); }

    void iniciar() override {
        // Thrown before anything is counted, so a failed start leaves activos as it was; inputs
        // ignore fallo.
        if (salida_ && p_.fallo) throw Fallo(*p_.fallo);
        if (activo_) return;
        activo_ = true;
        ++p_.activos;
    }
    void detener() override {
        // Destruction also calls detener(), so this guard keeps a stopped stream from being
        // counted twice.
        if (!activo_) return;
        activo_ = false;
        --p_.activos;
        if (p_.alDetener) p_.alDetener();
    }
    bool activo() const override { return activo_; }
    bool perdido() const override { return false; }
    double latencia() const override { return 0; }

private:
    ProveedorPrueba& p_;
    bool salida_;
    bool activo_ = false;
};

} // namespace

std::unique_ptr<FlujoAudio> ProveedorPrueba::abrirSalida(int indice, RellenoAudio) {
    aperturas.push_back({true, indice});
    return std::make_unique<FlujoPrueba>(*this, true);
}

std::unique_ptr<FlujoAudio> ProveedorPrueba::abrirEntrada(int indice, CapturaAudio) {
    aperturas.push_back({false, indice});
    return std::make_unique<FlujoPrueba>(*this, false);
}

} // namespace tarvela::pruebas
