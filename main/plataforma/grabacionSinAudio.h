#pragma once

// The queue that wrote the recording, once its file is closed (reads the file).

#include <filesystem>

namespace tarvela {

// After a recording has failed: removes its file when it holds no sound at all (a disk full
// from the start leaves it empty, or with a header alone), so that nothing is listed as a
// recording that holds none. A file the reader cannot make sense of stays as it is: it may
// hold sound all the same. True when the file was removed.
bool quitarGrabacionSinAudio(const std::filesystem::path& archivo);

} // namespace tarvela
