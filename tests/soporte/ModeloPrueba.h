#pragma once

// A small observable model as the engine's models are: getters, ponerX setters that
// announce every assignment through cambio(), and a count of the writes.

#include <QObject>

#include <optional>

namespace tarvela::pruebas {

class ModeloPrueba : public QObject {
    Q_OBJECT

public:
    double nivel() const { return nivel_; }
    void ponerNivel(double v) {
        nivel_ = v;
        ++escrituras;
        emit cambio();
    }
    bool kill() const { return kill_; }
    void ponerKill(bool v) {
        kill_ = v;
        ++escrituras;
        emit cambio();
    }
    std::optional<QString> efecto() const { return efecto_; }
    void ponerEfecto(std::optional<QString> v) {
        efecto_ = std::move(v);
        ++escrituras;
        emit cambio();
    }

    int escrituras = 0;

signals:
    void cambio();

private:
    double nivel_ = 0;
    bool kill_ = false;
    std::optional<QString> efecto_;
};

} // namespace tarvela::pruebas
