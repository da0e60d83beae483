#pragma once

// Main thread.

class QLayout;

namespace tarvela {

// Takes every item out of the layout. Its widgets are hidden at once (a held control lets
// go, the display clock skips them) and freed once the events under way are over, since the
// change that empties the layout may come from inside one of them.
void vaciar(QLayout* l);

} // namespace tarvela
