/*
 * Holds the engine reference it is given; ticks and deck notifications leave its state unchanged.
 */
#include "video/VideoMotor.h"

namespace tarvela {

VideoMotor::VideoMotor(Motor& motor) : motor_(motor) {}

void VideoMotor::tick() {}

void VideoMotor::recargar(Deck&) {}

void VideoMotor::alCambiarTransporte(Deck&) {}

void VideoMotor::alSaltar(Deck&) {}

void VideoMotor::cargarFotos() {}

} // namespace tarvela
