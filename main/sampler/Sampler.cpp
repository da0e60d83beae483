#include "sampler/Sampler.h"

namespace tarvela {

Sampler::Sampler(Motor& motor) : motor_(motor) {}

void Sampler::tick() {}

} // namespace tarvela
