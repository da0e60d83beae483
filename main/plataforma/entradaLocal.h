#pragma once

// Any thread (blocks on the file).

#include <filesystem>

struct AVFormatContext;

namespace tarvela {

// Opens a media file for FFmpeg's demuxers, always as "file:<absolute path>" and with the
// local file protocol only: a name is never taken for a URL, and a playlist-like file
// cannot make FFmpeg open anything but local files. Returns the demuxer's context (free
// it with avformat_close_input) or null, with FFmpeg's error code in `error` when given.
// FFmpeg's log goes through ours from the first call on (encauzarRegistroFFmpeg).
AVFormatContext* abrirEntradaLocal(const std::filesystem::path& archivo, int* error = nullptr);

} // namespace tarvela
