#pragma once

// Runs of the program itself (tarvela-dj) from a test, as a person would start it: each in a
// home, data folder, cache and runtime folder of its own, several side by side.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

namespace tarvela::pruebas {

// One run: what it was given, what it printed and its status (-1 when it did not end by
// itself).
struct CorridaPrograma {
    QStringList argumentos;
    QProcessEnvironment entorno;
    // Its own folder: casa/ (HOME, with the XDG folders inside), datos/ (TARVDJ_DATOS), run/.
    std::filesystem::path carpeta;
    std::unique_ptr<QProcess> proceso;
    QString salida, errores;
    int estado = -1;

    std::filesystem::path casa() const { return carpeta / "casa"; }
    std::filesystem::path datos() const { return carpeta / "datos"; }
};

// A run of the program with these arguments in raiz/nombre, off no platform in particular
// (the caller chooses: the environment is the test's, less the folders).
CorridaPrograma corridaPrograma(const std::filesystem::path& raiz, const QString& nombre,
                                QStringList argumentos);

// Runs the program `programa` for each, `aLaVez` at a time, until each has ended; one that
// runs longer than `segundosMax` fails the test and is killed.
void correrProgramas(const QString& programa, const std::vector<CorridaPrograma*>& corridas,
                     int aLaVez, int segundosMax);

// A path for the program's arguments.
inline QString texto(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace tarvela::pruebas
