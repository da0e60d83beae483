#pragma once

namespace tarvela {

// What a deck load replaces: the track's audio and its clip, only the audio (the deck's
// clip plays on), or only the clip (audio, track and state untouched).
enum class ModoCarga { todo, soloAudio, soloVideo };

} // namespace tarvela
