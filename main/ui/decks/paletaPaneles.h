#pragma once

// Main thread.

#include <QPalette>

namespace tarvela {

// The colours the platform's own widgets (a picker, a menu button, a text field, a sheet)
// take inside the dark performance panels: light text on the panel fills.
QPalette paletaPaneles();

} // namespace tarvela
