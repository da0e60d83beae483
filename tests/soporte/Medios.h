#pragma once

// Test media made at test time with the ffmpeg tool (or another tool), never downloaded.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvela::pruebas {

// Runs a tool: orden[0] looked up in PATH, the rest its arguments (no shell); fails the test
// if it fails.
void ejecutar(const std::vector<std::string>& orden);

// Runs `ffmpeg -v error -y <argumentos>` (no shell); fails the test if it fails.
void ffmpeg(const std::vector<std::string>& argumentos);

// Makes the file `nombre` in a fresh temporary folder with ffmpeg, from the arguments
// given in parts (inputs, options...) that are joined in order.
std::filesystem::path generarMedio(const std::string& nombre,
                                   const std::vector<std::vector<std::string>>& partes);

// The clip "pista-b.mp4" of scripts/generar-pistas-prueba (a moving test picture with sound),
// `segundos` long, made in a fresh temporary folder.
std::filesystem::path clipDePrueba(int segundos);

// What the ffmpeg tool decodes from `archivo` as interleaved stereo 16-bit at 44100 Hz.
std::vector<int16_t> pcmDeFfmpeg(const std::filesystem::path& archivo);

// The bytes of a file as 16-bit samples.
std::vector<int16_t> leerMuestras(const std::filesystem::path& archivo);

} // namespace tarvela::pruebas
