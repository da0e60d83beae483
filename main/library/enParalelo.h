#pragma once

// Any thread.

#include "library/FuncionRef.h"

#include <cstddef>

namespace tarvela {

// The processors this process may run on.
size_t hilosDisponibles();

// How many parts enParalelo makes of n elements: no more than hilosDisponibles(), and no
// part shorter than minimo elements; at least one.
size_t partesDe(size_t n, size_t minimo);

// Runs trabajo(parte, desde, hasta) over [0, n) in partesDe(n, minimo) contiguous parts, in
// order of parte, each on a thread of its own (a single part runs on the calling thread),
// and waits for them all. The first failure is thrown once every part has stopped.
void enParalelo(size_t n, size_t minimo,
                FuncionRef<void(size_t parte, size_t desde, size_t hasta)> trabajo);

} // namespace tarvela
