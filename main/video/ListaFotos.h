#pragma once

// Any thread (reads a folder tree).

#include <QStringList>

namespace tarvela {

// The slideshow's photos in a folder and its subfolders: hidden files and folders left
// out, photo extensions only (in any case), in the order a file browser shows paths
// ("foto2" before "foto10"). Empty for an empty path or a folder that cannot be read.
QStringList listarFotos(const QString& carpeta);

} // namespace tarvela
