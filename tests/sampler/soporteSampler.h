#pragma once

// Helpers shared by the sampler's tests.

#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "sampler/ArchivoSampler.h"
#include "sampler/Sampler.h"
#include "soporte/MotorPrueba.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvela::pruebas {

// Engine options that put these bytes in "sampler.json" before the engine starts.
inline MotorPrueba::Opciones conArchivoSampler(QByteArray bytes, MotorPrueba::Opciones o = {}) {
    o.antes = [bytes](MotorPrueba& m) {
        QFile f(QString::fromStdString((m.carpeta / archivoSampler::nombre).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    return o;
}

inline std::filesystem::path archivoSamplerDe(const MotorPrueba& m) {
    return m.carpeta / archivoSampler::nombre;
}

// The whole content of a file; nothing when it cannot be read.
inline std::optional<QByteArray> bytesDe(const std::filesystem::path& archivo) {
    QFile f(QString::fromStdString(archivo.string()));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

inline std::optional<QByteArray> bytesSampler(const MotorPrueba& m) {
    return bytesDe(archivoSamplerDe(m));
}

// The user presets the file holds now (fails the test when it cannot be read).
inline std::vector<PresetSampler> presetsEnArchivo(const MotorPrueba& m) {
    const auto bytes = bytesSampler(m);
    if (!bytes) {
        ADD_FAILURE() << "sampler.json no se puede leer";
        return {};
    }
    return archivoSampler::decodificar(*bytes);
}

// The samples folder, emptied.
inline std::filesystem::path samplesVacia() {
    const std::filesystem::path c = Rutas::samples();
    for (const auto& e : std::filesystem::directory_iterator(c))
        std::filesystem::remove_all(e.path());
    return c;
}

// What pad player i holds now.
inline std::vector<float> muestrasDelPad(Motor& motor, int i) {
    MezcladorRT& m = motor.mezclador();
    return m.candado.con([&] { return m.pads[size_t(i)].muestras; });
}

// The window's warning as text, so that a failure shows it; "" when there is none.
inline std::string avisoDe(const Motor& motor) {
    return motor.aviso() ? motor.aviso()->toStdString() : std::string();
}

inline int posicionDelPad(Motor& motor, int i) {
    MezcladorRT& m = motor.mezclador();
    return m.candado.con([&] { return m.pads[size_t(i)].posicion; });
}

} // namespace tarvela::pruebas
