#pragma once

// Main thread.

#include <QString>

#include <deque>
#include <optional>

namespace tarvela {

// The window's one warning and those that wait their turn behind it. A warning shows at
// least `lectura` seconds before a newer one takes its place, so that a burst of failures
// leaves each reason on screen long enough to be read; the DJ's dismissal ends it sooner, and
// the next in line then shows at once. The last one stays until dismissed. A text already
// shown or waiting is not queued again (a failure that repeats is one reason).
class ColaAvisos {
public:
    explicit ColaAvisos(double lectura) : lectura_(lectura) {}

    const std::optional<QString>& actual() const { return actual_; }
    // How many wait behind the one shown.
    size_t enEspera() const { return espera_.size(); }

    // Each returns whether the warning shown changed. `ahora`: seconds of a monotonic clock.
    bool poner(QString texto, double ahora);
    // The one shown goes (the DJ read it); the next in line, if any, takes its place.
    bool descartar(double ahora);
    // The next in line takes the place of one that has shown its `lectura` seconds.
    bool avanzar(double ahora);

private:
    void mostrar(QString texto, double ahora);

    double lectura_;
    std::optional<QString> actual_;
    double desde_ = 0;
    std::deque<QString> espera_;
};

} // namespace tarvela
