/*
 * Runs outside tools as child processes and reads their output back as files. The helpers build an
 * argument list and pass it to ejecutar, which waits for the child. A failed ASSERT leaves
 * ejecutar alone, so its callers still go on to return their path or samples.
 */
#include "soporte/Medios.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvela::pruebas {

void ejecutar(const std::vector<std::string>& orden) {
    ASSERT_FALSE(orden.empty());
    // execvp takes pointers to mutable text; the copy must not change once argv points into it.
    std::vector<std::string> copia = orden;
    std::vector<char*> argv;
    for (std::string& a : copia)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t hijo = ::fork();
    // execvp returns only on failure; _exit then ends the child without running the test program's
    // exit handlers.
    if (hijo == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int estado = -1;
    ASSERT_GT(hijo, 0);
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    // Status 127 from a failed execvp ends up here too, as does a child killed by a signal.
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << orden[0] << " falló";
}

void ffmpeg(const std::vector<std::string>& argumentos) {
    std::vector<std::string> todos = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    ejecutar(todos);
}

std::filesystem::path generarMedio(const std::string& nombre,
                                   const std::vector<std::vector<std::string>>& partes) {
    const std::filesystem::path p = carpetaTemporal("medios") / nombre;
    std::vector<std::string> args;
    for (const auto& parte : partes)
        args.insert(args.end(), parte.begin(), parte.end());
    // ffmpeg applies options to the file that follows them, so the output path goes last.
    args.push_back(p.string());
    ffmpeg(args);
    return p;
}

std::filesystem::path clipDePrueba(int segundos) {
    const std::filesystem::path carpeta = carpetaTemporal("pistas");
    ejecutar({std::string(TARVELA_SCRIPTS) + "/generar-pistas-prueba", carpeta.string(),
              std::to_string(segundos)});
    return carpeta / "pista-b.mp4";
}

std::vector<int16_t> pcmDeFfmpeg(const std::filesystem::path& archivo) {
    const std::filesystem::path salida = archivo.string() + ".ffmpeg.raw";
    ffmpeg({"-i", archivo.string(), "-f", "s16le", "-ar", "44100", "-ac", "2", salida.string()});
    auto muestras = leerMuestras(salida);
    std::filesystem::remove(salida);
    return muestras;
}

std::vector<int16_t> leerMuestras(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // An odd last byte is dropped: 5 bytes give 2 samples. A file that does not open gives none.
    std::vector<int16_t> muestras(bytes.size() / 2);
    std::memcpy(muestras.data(), bytes.data(), muestras.size() * 2);
    return muestras;
}

} // namespace tarvela::pruebas
