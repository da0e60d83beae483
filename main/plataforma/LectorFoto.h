#pragma once

// Any thread but the main one for leerFoto() (it reads and decodes a whole file); any
// thread for the rest.

#include <QImage>
#include <QSize>

#include <array>
#include <filesystem>
#include <string_view>

namespace tarvela {

// The file types of the slideshow, by their extension in lower case.
inline constexpr std::array<std::string_view, 9> extensionesFoto = {
    "jpg", "jpeg", "png", "heic", "tif", "tiff", "gif", "bmp", "webp"};

// Whether a file's extension (without the dot, in any case) is a photo's.
bool esExtensionFoto(std::string_view extension);

// A photo upright (its EXIF orientation applied) in premultiplied BGRA
// (QImage::Format_ARGB32_Premultiplied: B, G, R, A bytes on little-endian machines); HEIC
// through libheif, everything else through Qt's image readers. A photo larger than needed
// to cover `cubrir` (when given) is decoded smaller, its aspect kept, still covering it. A
// null image when the file cannot be read.
QImage leerFoto(const std::filesystem::path& archivo, QSize cubrir = {});

} // namespace tarvela
