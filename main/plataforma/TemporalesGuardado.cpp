/*
 * Walks one folder, without descending into it, and deletes the regular files whose name is one of
 * the given names plus a dot and six random-looking letters. The name is tested first, from the
 * string alone, so the file system is asked only about entries that match.
 */
#include "plataforma/TemporalesGuardado.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace tarvela {

namespace {

constexpr std::size_t letrasAzar = 6;
constexpr auto edadMinima = std::chrono::minutes(1);

bool mayuscula(char c) {
    return c >= 'A' && c <= 'Z';
}
bool minuscula(char c) {
    return c >= 'a' && c <= 'z';
}

// Six letters as a random name has them: both cases, and not a capitalised word.
bool sufijoAzar(std::string_view s) {
    if (s.size() != letrasAzar) return false;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return mayuscula(c) || minuscula(c); }))
        return false;
    const bool conMinuscula = std::any_of(s.begin(), s.end(), minuscula);
    const bool conMayuscula = std::any_of(s.begin(), s.end(), mayuscula);
    // "Viejos" counts as capitalised and is kept, while "aBcDeF" passes. A temporary that happens
    // to be called "Abcdef" stays behind too.
    const bool capitalizada =
        mayuscula(s.front()) && std::all_of(s.begin() + 1, s.end(), minuscula);
    return conMinuscula && conMayuscula && !capitalizada;
}

bool esTemporalDe(std::string_view nombre, std::string_view archivo) {
    // The length is compared first, so the index and the substr() below stay inside the name.
    return nombre.size() == archivo.size() + 1 + letrasAzar && nombre.starts_with(archivo) &&
           nombre[archivo.size()] == '.' && sufijoAzar(nombre.substr(archivo.size() + 1));
}

} // namespace

void quitarTemporalesDeGuardado(const std::filesystem::path& carpeta,
                                std::initializer_list<std::string_view> archivos) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto limite = fs::file_time_type::clock::now() - edadMinima;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (std::none_of(archivos.begin(), archivos.end(),
                         [&](std::string_view a) { return esTemporalDe(nombre, a); }))
            continue;
        // Separate from `ec`, so that a failure on one file does not end the walk.
        std::error_code e;
        // is_regular_file() follows links, hence the second test.
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        const auto escrito = it->last_write_time(e);
        if (e || escrito > limite) continue;
        fs::remove(it->path(), e);
    }
}

} // namespace tarvela
