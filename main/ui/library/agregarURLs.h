#pragma once

// Main thread.

#include <QUrl>

#include <vector>

namespace tarvela {

class Biblioteca;

// Imports files and folders dropped on the window or chosen by the user. Each location the
// file system reports as a folder becomes a root folder at once (Biblioteca::agregarCarpeta,
// in list order); every other one (a file, or nothing at that path) goes, in order, into a
// single import (Biblioteca::agregar), which decides what it takes. An empty list does
// nothing.
void agregarURLs(const std::vector<QUrl>& urls, Biblioteca& biblioteca);

} // namespace tarvela
