#pragma once

// Any thread: a plain enumeration.

namespace tarvela {

// How a deck panel stacks its parts.
enum class EstiloPlato {
    vinilo,   // platter, no close-up
    ondas,    // a close-up that takes the free height, no platter
    compacto, // one strip of buttons under a small close-up
    grande,   // a close-up of bounded height and the platter
};

} // namespace tarvela
