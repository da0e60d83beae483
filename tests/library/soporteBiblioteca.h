#pragma once

// Helpers shared by the library store's tests.

#include "library/Biblioteca.h"
#include "soporte/ColaManual.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace tarvela::pruebas {

// Runs the event loop for about ms milliseconds.
inline void esperar(int ms) {
    QEventLoop bucle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Runs the event loop until the condition holds; false when ms milliseconds pass first.
inline bool esperarHasta(const std::function<bool()>& condicion, int ms = 30000) {
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs the library's background saves and hands their results back, until none is left (a
// result may send the next save).
inline void terminarGuardados(ColaManual& escritura) {
    while (escritura.ejecutarTodo() > 0)
        QCoreApplication::processEvents();
}

// Names are compared as a Spanish user's system compares them, whatever the machine's.
inline void localeEspanol() {
    QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
}

inline std::string leerTexto(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void escribirTexto(const std::filesystem::path& p, const std::string& texto) {
    std::ofstream(p, std::ios::binary) << texto;
}

inline QJsonObject leerJson(const std::filesystem::path& p) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(leerTexto(p))).object();
}

// Each atomic save puts a new file in place: its inode tells the writes apart.
inline ino_t inodo(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace tarvela::pruebas
