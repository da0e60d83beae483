/*
 * Sizes the pitch shifter: 60 ms lines hold taps that reach 45 ms plus 3 frames.
 */
#include "fx/FXTranspositor.h"

namespace tarvela {

FXTranspositor::FXTranspositor(double sr)
    : lL(static_cast<int>(0.06 * sr)), lR(static_cast<int>(0.06 * sr)),
      ventana(static_cast<float>(0.045 * sr)) {}

} // namespace tarvela
