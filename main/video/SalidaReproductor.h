#pragma once

// The video queue: cuadroNuevo(). Any thread: tiempoMostrado(), reproductor().

#include "video/CanalVideo.h"

#include <atomic>
#include <limits>
#include <memory>
#include <optional>

namespace tarvela {

class ReproductorClip;

// A channel's clip output over its player: the frame queue takes from it the decoded and
// already fitted picture of the moment, without copying its pixels.
class SalidaReproductor final : public SalidaClip {
public:
    explicit SalidaReproductor(std::shared_ptr<ReproductorClip> reproductor);
    ~SalidaReproductor() override;

    // The player's picture for that host time when it is another than the one given last.
    std::optional<Imagen> cuadroNuevo(double anfitrion) override;

    // The clip time (seconds) at which the picture given last starts; none before the
    // first. What a check of the following reads: the frame the channel shows.
    std::optional<double> tiempoMostrado() const;

    const std::shared_ptr<ReproductorClip>& reproductor() const { return reproductor_; }

private:
    const std::shared_ptr<ReproductorClip> reproductor_;
    // The picture given last, by where its pixels are, its width and when it starts: a
    // pooled picture that comes back for another frame starts at another time.
    const void* datos_ = nullptr;
    int ancho_ = 0;
    double tiempo_ = 0;
    std::atomic<double> mostrado_{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace tarvela
