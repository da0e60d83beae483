#pragma once

// Process start only, before any other thread exists: it may change the environment.

namespace tarvela {

// Where the session has a message bus the program can reach (an address in
// DBUS_SESSION_BUS_ADDRESS, or the user bus at $XDG_RUNTIME_DIR/bus), nothing changes.
// Where it has none (a bare X server, a session started without one), the bus library is
// told that there is none ("disabled:"), so that no library of the process launches one: a
// launch forks this process, and after a fork every page the sound's thread writes faults
// once (the pages are shared with the child until written), which makes blocks late for
// seconds, again at every attempt. Without a bus the desktop integrations that need one
// (accessibility, "Mostrar en la carpeta" through the file manager) take their fallbacks.
void noLanzarBusDeSesion();

} // namespace tarvela
