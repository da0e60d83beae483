#pragma once

// Background threads only (deck loading, library analysis); never the render thread.

#include <functional>
#include <initializer_list>

namespace tarvela {

// Runs the jobs at once, each on a thread of its own but the last, which runs on the
// caller's thread, and returns when all have finished. The threads take the caller's
// scheduling priority, so work started at background priority stays there. A thread that
// cannot be started runs its job on the caller's thread. The first exception a job throws
// is thrown again here once every job has finished.
//
// The analysis waits only for threads it started itself, never for jobs queued on a shared
// pool: a deck load already runs on one, and waiting there for jobs of the same pool can
// deadlock when its threads are few.
void aLaVez(std::initializer_list<std::function<void()>> trabajos);

} // namespace tarvela
