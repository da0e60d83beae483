#pragma once

// Main thread.

#include <filesystem>

namespace tarvela {

// Shows the file selected in the desktop's file manager (the session bus's
// org.freedesktop.FileManager1.ShowItems); where no file manager answers, opens the folder
// that holds it. Returns at once: the answer is awaited on the event loop. Never runs a
// shell command.
void mostrarEnCarpeta(const std::filesystem::path& archivo);

} // namespace tarvela
