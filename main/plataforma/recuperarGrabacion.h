#pragma once

// Background queues only (reads and writes the file).

#include "plataforma/GrabacionesEnCurso.h"
#include "plataforma/Respaldo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tarvela {

struct Recuperacion {
    enum class Estado {
        completa,      // the file had been finished: nothing to do
        recuperada,    // cut short, made whole up to the interruption
        sinReparar,    // left exactly as it was: its repair failed, did not finish, or would
                       // have made it play for less time
        irrecuperable, // nothing in it can be played
    };
    Estado estado = Estado::irrecuperable;
    // What plays now (completa, recuperada); sinReparar: what played as it was, 0 when not
    // known.
    double segundos = 0;
    // Why (sinReparar, irrecuperable), in Spanish, to follow a colon.
    std::string motivo;

    bool operator==(const Recuperacion&) const = default;
};

// Called with what the repair is about to overwrite, before it writes anything. Throwing
// (Fallo) leaves the file as it is.
using AntesDeReparar = std::function<void(const Respaldo&)>;

// Makes whole a recording that the program that wrote it did not see end (a crash, a kill, a
// power cut): an MP4 or QuickTime file in fragments becomes an ordinary file with every whole
// sample, a WAV whose header lacks its sizes gets those of the samples on disk. A file
// already finished is left as it is. A repaired MP4 or QuickTime file is read back: when it
// plays for less time than the file in fragments did (by more than an encoder's priming and
// padding, which an ordinary file leaves out), it is put back byte for byte as it was
// (sinReparar). Memory and time grow with the file's size.
Recuperacion recuperarGrabacion(const std::filesystem::path& ruta,
                                const AntesDeReparar& antes = {});

// The repair at start of a recording its mark names, noted in the mark as it goes: a mark
// without a note is repaired; one whose repair an earlier start began and never finished (a
// crash) gives sinReparar with its file put back as it was before that repair; one whose
// repair did not make it play gives what that repair gave, without a new attempt. The mark
// goes once the recording plays. Catches whatever the repair throws (sinReparar or
// irrecuperable, saying what failed). None when another copy of the program is repairing it.
std::optional<Recuperacion> recuperarInterrumpida(const GrabacionesEnCurso& marcas,
                                                  const GrabacionesEnCurso::Marca& marca);

} // namespace tarvela
