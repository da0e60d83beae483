/*
 * Turns what escapes a job into one line on standard error.
 */
#include "plataforma/trabajoProtegido.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace tarvela {

void ejecutarProtegido(std::string_view cola, const std::function<void()>& trabajo) noexcept {
    std::string que;
    try {
        trabajo();
        return;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to come first.
        que = "no hubo memoria";
    } catch (const std::exception& e) {
        que = e.what();
    } catch (...) {
        que = "un error desconocido";
    }
    const std::string linea =
        "Tarvela DJ: falló un trabajo de " + std::string(cola) + ": " + que + "\n";
    // Written in one call to keep the line whole.
    std::fwrite(linea.data(), 1, linea.size(), stderr);
}

} // namespace tarvela
