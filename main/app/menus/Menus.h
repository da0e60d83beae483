#pragma once

// Main thread.

#include "app/ventana/VisibilidadZonas.h"

#include <QString>

class QMenuBar;
class QWidget;

namespace tarvela {

class Motor;

// The View menu's three zone items: the window's one set of zone flags
// (VisibilidadZonas::compartida(), which the header's toggles change too), named by their keys.
namespace VerZona {
inline constexpr const char* fx = VisibilidadZonas::claveFX;
inline constexpr const char* sampler = VisibilidadZonas::claveSampler;
inline constexpr const char* mic = VisibilidadZonas::claveMic;

bool leer(const char* clave);
// Shows a hidden zone or hides a shown one; the change is stored and announced.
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
