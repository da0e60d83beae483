#pragma once

// Any thread but a real-time one: the call waits for the system bus (at most a second).

#include <sys/types.h>

namespace tarvela {

// Asks the desktop's real-time service (RealtimeKit, on the system bus) to give thread tid
// of this process real-time scheduling at `prioridad`, lowered to the service's ceiling.
// The service only serves processes whose RLIMIT_RTTIME is at most its own limit, so that
// limit is set first (acotarRafagas: a real-time thread that runs too long without waiting
// falls back to normal priority).
// False when there is no bus, no service, or it refuses.
bool pedirRealtimeKit(pid_t tid, int prioridad);

} // namespace tarvela
