#pragma once

// Main thread only.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace tarvela {

// "--prueba-tiempos <pistas…>": for tracks whose true beats are known (a truth file beside
// each, see Verdad), measures how far from the true beat times the engine places loop ends,
// halved and doubled loops and beat jumps when it relies on its own analysis. Prints one
// line per track with the worst error of each kind, then the worst loop-end error over all
// tracks. A path that names no readable file is said on `errores` and skipped. Returns 0;
// 1 when no track was measured, after saying so on `errores` and printing no figure (and
// without making the engine, its folders or its library when no track had its truth).
int pruebaTiempos(const QStringList& pistas, std::FILE* salida = stdout,
                  std::FILE* errores = stderr);

// Worst error in milliseconds by label ("loop 4", "½ (16→8)", "salto 16" …), in ascending
// text order of the labels.
using TablaErrores = std::map<QString, double>;

// Brings a detected tempo within [verdad / 1.5, 1.5 × verdad]: up to three halvings, then up
// to three doublings. Returns the note of the last correction (" · corregido con ½" or
// " · corregido con ×2", empty without one), or none when the tempo is still out of range.
std::optional<QString> corregirOctava(double verdad, const std::function<double()>& bpm,
                                      const std::function<void()>& mitad,
                                      const std::function<void()>& doble);

// Whether the label names a loop-end measure (not a jump).
bool esEtiquetaLoop(const QString& etiqueta);

// The report line of one track.
QString lineaTiempos(const QString& nombre, double verdad, double detectado, bool tempoFijo,
                     const QString& nota, const TablaErrores& errores);

} // namespace tarvela
