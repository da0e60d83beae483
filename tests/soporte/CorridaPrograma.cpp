/*
 * Prepares a private folder tree and environment for a run, then starts a list of such runs with a
 * bounded number side by side. Results are written into the caller's own objects, which must
 * therefore outlive the call.
 */
#include "soporte/CorridaPrograma.h"

#include <gtest/gtest.h>

namespace tarvela::pruebas {

namespace fs = std::filesystem;

CorridaPrograma corridaPrograma(const fs::path& raiz, const QString& nombre,
                                QStringList argumentos) {
    CorridaPrograma c;
    c.argumentos = std::move(argumentos);
    c.carpeta = raiz / nombre.toStdString();
    const fs::path casa = c.casa();
    for (const fs::path& sub :
         {casa / ".local/share", casa / ".config", casa / ".cache", c.datos(), c.carpeta / "run"})
        fs::create_directories(sub);
    // The XDG specification wants the runtime folder open to its owner alone, while
    // create_directories leaves the mode to the umask.
    fs::permissions(c.carpeta / "run", fs::perms::owner_all, fs::perm_options::replace);
    c.entorno = QProcessEnvironment::systemEnvironment();
    c.entorno.insert(QStringLiteral("HOME"), texto(casa));
    c.entorno.insert(QStringLiteral("XDG_DATA_HOME"), texto(casa / ".local/share"));
    c.entorno.insert(QStringLiteral("XDG_CACHE_HOME"), texto(casa / ".cache"));
    c.entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), texto(casa / ".config"));
    c.entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), texto(c.carpeta / "run"));
    c.entorno.insert(QStringLiteral("TARVDJ_DATOS"), texto(c.datos()));
    return c;
}

// aLaVez must be at least 1, since the loop takes the front of the started runs.
void correrProgramas(const QString& programa, const std::vector<CorridaPrograma*>& corridas,
                     int aLaVez, int segundosMax) {
    size_t siguiente = 0;
    std::vector<CorridaPrograma*> enMarcha;
    while (siguiente < corridas.size() || !enMarcha.empty()) {
        while (enMarcha.size() < size_t(aLaVez) && siguiente < corridas.size()) {
            CorridaPrograma& c = *corridas[siguiente++];
            c.proceso = std::make_unique<QProcess>();
            c.proceso->setProcessEnvironment(c.entorno);
            c.proceso->start(programa, c.argumentos);
            enMarcha.push_back(&c);
        }
        // Runs are collected in starting order: with two at a time, a second one that ends early
        // keeps its slot until the first is done.
        CorridaPrograma& c = *enMarcha.front();
        const bool fin = c.proceso->waitForFinished(segundosMax * 1000);
        EXPECT_TRUE(fin) << c.argumentos.join(u' ').toStdString();
        if (!fin) {
            c.proceso->kill();
            // Waits for the killed process to go, so that its output and exit status are final
            // when read below.
            c.proceso->waitForFinished();
        }
        c.salida = QString::fromUtf8(c.proceso->readAllStandardOutput());
        c.errores = QString::fromUtf8(c.proceso->readAllStandardError());
        c.estado = c.proceso->exitStatus() == QProcess::NormalExit ? c.proceso->exitCode() : -1;
        enMarcha.erase(enMarcha.begin());
    }
}

} // namespace tarvela::pruebas
