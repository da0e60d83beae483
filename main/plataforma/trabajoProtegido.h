#pragma once

// Any thread: the worker that runs the job.

#include <functional>
#include <string_view>

namespace tarvela {

// Runs a background job and catches whatever escapes it, so that no job ends the program: a
// job that can fail keeps its own error (and cleans up after itself), and one that let
// something escape is told on standard error, with the queue it ran on and what failed.
void ejecutarProtegido(std::string_view cola, const std::function<void()>& trabajo) noexcept;

} // namespace tarvela
