/*
 * Hands out numbered folders under HOME, which must be set beforehand; a counter shared by all
 * callers makes "x" become "x-0", then "x-1".
 */
#include "soporte/Temporal.h"

#include <atomic>
#include <cstdlib>

namespace tarvela::pruebas {

std::filesystem::path carpetaTemporal(const std::string& nombre) {
    static std::atomic<int> contador{0};
    const std::filesystem::path p = std::filesystem::path(std::getenv("HOME")) / "tmp" /
                                    (nombre + "-" + std::to_string(contador++));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

} // namespace tarvela::pruebas
