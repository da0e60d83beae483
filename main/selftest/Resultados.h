#pragma once

// Main thread.

#include <QString>

#include <cstdio>

namespace tarvela {

// The findings of the engine self-test: one line per check on the output, "OK   " or
// "FALLO", a space and the check's text, and the count of failed checks for the summary.
class Resultados {
public:
    explicit Resultados(std::FILE* salida = stdout) : salida_(salida) {}

    // Prints the check's line; a failed check counts. Returns `paso`.
    bool ok(bool paso, const QString& texto);
    // A line that is neither a check nor the summary.
    void informar(const QString& texto);

    int fallos() const { return fallos_; }
    // "Todo correcto", or the count followed by " fallos".
    QString resumen() const;
    // Prints the summary line.
    void cerrar();
    // 0 when every check passed, else 1.
    int estado() const { return fallos_ == 0 ? 0 : 1; }

    // The line of one check, without its line end.
    static QString linea(bool paso, const QString& texto);

private:
    std::FILE* salida_;
    int fallos_ = 0;
};

} // namespace tarvela
