#pragma once

// Any thread: pure functions.

#include <QString>

namespace tarvela {

// Whole minutes and seconds of a time in seconds, "m:ss" (3725 s → "62:05"). Seconds are
// floored; negative times, NaN and infinities read 0:00, and times beyond the 64-bit range
// read as its largest value.
QString reloj(double segundos);

// As reloj, with a digit of tenths, "m:ss.d" (65.97 s → "1:05.9"): truncated, never rounded
// up.
QString relojFino(double segundos);

} // namespace tarvela
