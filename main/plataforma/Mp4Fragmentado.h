#pragma once

// Any thread; one call at a time for a given file.

#include "plataforma/Respaldo.h"

#include <functional>
#include <string>

namespace tarvela {

// Recordings in MP4 and QuickTime files are written in fragments: a movie header without
// samples, then a fragment about every second, each with the index of its own samples. An
// interruption (a crash, a kill, a power cut) leaves every whole fragment playable, where an
// ordinary file, whose one index is written at the end, would hold nothing playable at all.
//
// Once the recording ends, hacerOrdinario() turns the file into an ordinary one in place,
// without copying its media: it appends a movie header with the whole index (whose offsets
// point at the samples where the fragments put them), then turns the old header and every
// fragment behind it into the payload of one media-data box by writing 16 bytes over the old
// header. Until those 16 bytes are written the file is still a whole fragmented one, and
// after, a whole ordinary one: at no moment does an interruption leave it unplayable.

enum class FormaMp4 {
    ordinaria,   // a movie header with the whole index
    fragmentada, // a movie header without samples, followed by fragments
    ilegible,    // no whole movie header: cut before its first fragment, or not such a file
};

// What the open file is.
FormaMp4 formaMp4(int fd);

struct Mp4Ordinario {
    double segundos = 0;   // the longest track, as the new index gives it
    bool completo = false; // the fragments had been closed normally (nothing was cut off)
    Respaldo respaldo;     // puts the file back as it was in fragments
};

// Called with what the change will overwrite, before anything is written; throwing stops the
// change with the file untouched.
using AntesDeEscribir = std::function<void(const Respaldo&)>;

// Makes the fragmented file open at `fd` (read and write) an ordinary one holding every
// whole sample of its fragments; a partial fragment at the end (an interruption) stays in
// the file as unused bytes, and so do samples a damaged fragment claims beyond what the file
// can hold, and a fragment whose index is damaged past trusting (see FragmentosMp4.h). Memory and
// time grow with the file's size, whatever its fragments claim. Throws Fallo, naming the file by
// `nombre`, when the file is not a fragmented one, holds no whole sample, or cannot be written (the
// file is then left as it was, still playable as fragments).
Mp4Ordinario hacerOrdinario(int fd, const std::string& nombre, const AntesDeEscribir& antes = {});

} // namespace tarvela
