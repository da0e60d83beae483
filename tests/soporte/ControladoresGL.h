#pragma once

namespace tarvela::pruebas {

// Keeps every GL driver the process has loaded (Mesa's *_dri.so) loaded until the process
// ends. The driver keeps its own blocks reachable from its globals; unloaded when the display
// closes, before the leak check runs, those blocks would be reported as ours. Call it before
// the application (and with it the display) is destroyed.
void retenerControladoresGL();

} // namespace tarvela::pruebas
