#pragma once

// Background jobs only: these read and decode files.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvela {

// A file offered to a pad is refused when it lasts longer than this. A pad plays at most the
// first 30 s of its sound, and a whole track (rarely above ten minutes) is still a fair thing
// to offer for its opening; a mix or a recording of an hour is not a pad's sound, and decoding
// it in full or copying it into the samples folder would cost seconds and gigabytes for 30 s.
inline constexpr int maxMinutosSample = 10;
// A file offered to a pad is refused, before anything reads it, when it is bigger than this: ten
// minutes of the richest stereo audio (192 kHz, 32 bits) take 0.92 GB, and probing gigabytes of
// something else as media reads all of it (a minute of a core for 4 GB of zeros).
inline constexpr int64_t maxBytesSample = 1000000000;

// Why the file at that path cannot be read at all (revisarRuta), worded for a pad's message
// ("ya no existe", "es una carpeta, no un archivo de audio"...); empty when it is a regular
// file this program may read.
std::string motivoRuta(const std::filesystem::path& archivo);

// The reason to give, after the file's name, for a failure of leerSampleNuevo,
// leerSampleGuardado or copiarSample: the one they throw (a Fallo of no kind, worded so); for
// anything else that escaped them, the reason its kind gives ("no hay memoria para leerlo"
// when memory ran out, "no se puede leer" for a kind the pads do not word).
std::string motivoFallo(const std::exception& e);

// The sound a file offered to a pad gives: its first `maxFrames` frames as interleaved
// stereo floats at 44.1 kHz, decoded straight from the file (nothing goes into the decoded-audio
// cache). Throws Fallo with the reason (motivoRuta, the decoder's failure by its kind, a size above
// maxBytesSample or a length above maxMinutosSample) when the path is not a readable file, nothing
// of it decodes as audio or it is too big or too long; nothing is read past the limits.
std::vector<float> leerSampleNuevo(const std::filesystem::path& archivo, int64_t maxFrames);

// The sound of a sample already in the samples folder, through the decoded-audio cache (decoded
// once, mapped after that): its first `maxFrames` frames as interleaved stereo floats. Throws
// Fallo with the reason.
std::vector<float> leerSampleGuardado(const std::filesystem::path& archivo, int64_t maxFrames);

} // namespace tarvela
