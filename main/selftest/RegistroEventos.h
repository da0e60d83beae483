#pragma once

// Main thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <initializer_list>

namespace tarvela {

// The event log of the loop recording: one line per event, the event's name, then the
// frames the recording had received when it fired, then positions in seconds, separated by
// single spaces. Lines are joined by a line feed, with none after the last.
class RegistroEventos {
public:
    void anotar(const QString& linea) { lineas_.append(linea); }
    const QStringList& lineas() const { return lineas_; }
    QString texto() const { return lineas_.join(u'\n'); }
    // Writes the log as UTF-8, whole or not at all; throws Fallo with the reason.
    void guardar(const std::filesystem::path& archivo) const;

    // "nombre cuadros s1 s2 …".
    static QString linea(const QString& nombre, int64_t cuadros,
                         std::initializer_list<double> segundos = {});
    // Seconds as the shortest decimal that reads back as the same number, always with a
    // decimal point and never with an exponent: 30 is "30.0".
    static QString segundos(double s);

private:
    QStringList lineas_;
};

} // namespace tarvela
