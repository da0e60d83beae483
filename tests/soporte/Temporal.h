#pragma once

#include <filesystem>
#include <string>

namespace tarvela::pruebas {

// A fresh folder inside the test process's temporary home.
std::filesystem::path carpetaTemporal(const std::string& nombre);

} // namespace tarvela::pruebas
