#pragma once

// The video queue: agregarVideo(). Main thread: construction and destruction.

#include "video/ReceptorCuadros.h"

#include <memory>

namespace tarvela {

class GrabadorVideo;

// Hands every program frame of the video engine to the movie writer as it is, without a
// copy: the writer holds the published buffer (never written again) until it has encoded
// it, so the buffer goes back to its pool only then. The writer is held weakly: whoever
// started the recording owns it, and a frame that comes after it is gone is dropped.
class GrabadorPrograma final : public ReceptorCuadros {
public:
    explicit GrabadorPrograma(std::weak_ptr<GrabadorVideo> escritor);

    void agregarVideo(std::shared_ptr<const BufferBGRA> cuadro, double tiempo) override;

private:
    const std::weak_ptr<GrabadorVideo> escritor_;
};

} // namespace tarvela
