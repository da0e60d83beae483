#pragma once

#include "library/Sesion.h"

#include <QByteArray>

namespace tarvela {

// The session's entries as CSV in UTF-8, header "Hora,Título,Artista,Plato", one line per
// entry ended by a line feed; times in the current time zone (empty for a date no calendar
// shows, see Fecha::local), decks counted from 1.
QByteArray historialCSV(const Sesion& sesion);

} // namespace tarvela
