#pragma once

// Main thread.

#include <QString>

class QMenuBar;
class QWidget;

namespace tarvela {

class Motor;

// The settings of the standard store (ajustesEstandar()) that show or hide the main
// window's effects bar, sampler and microphone panel; missing, they read as shown.
namespace VerZona {
inline constexpr const char* fx = "ver.fx.v3";
inline constexpr const char* sampler = "ver.sampler.v3";
inline constexpr const char* mic = "ver.mic.v3";

bool leer(const char* clave);
// Shows a hidden zone or hides a shown one: the opposite of what leer() gives.
void alternar(const char* clave);
} // namespace VerZona

// Fills the main window's menu bar: "Archivo", "Edición", "Vista", "Mezclador" and
// "Ayuda". Every item acts on `motor`, on the zone sizes, on the standard store or on the
// desktop; none is ever disabled. `ventana` is the window the bar belongs to ("Salir" closes
// it, dialogs open over it).
void llenarMenus(QMenuBar& barra, QWidget& ventana, Motor& motor);

// The read-me beside the program, LEEME.md in `carpeta` (the program's folder by default);
// empty when there is none.
QString rutaLeeme(const QString& carpeta = {});
// Opens the read-me with the desktop's application for it; nothing without one.
void abrirLeeme(const QString& carpeta = {});

} // namespace tarvela
