/*
 * Moves the clocks by hand and keeps a static pointer through which ahoraRT() finds the newest.
 */
#include "soporte/RelojManual.h"

namespace tarvela::pruebas {

namespace {

RelojManual*& vigente() {
    static RelojManual* r = nullptr;
    return r;
}

} // namespace

// 2025-03-03 21:05:09 UTC.
RelojManual::RelojManual() : pared_(762728709.0) {
    vigente() = this;
}

RelojManual::~RelojManual() {
    // An older clock's end leaves a newer one in place.
    if (vigente() == this) vigente() = nullptr;
}

void RelojManual::avanzar(double segundos) {
    monotono_ = monotono_ + segundos;
    pared_ = pared_ + segundos;
}

double RelojManual::ahoraRT() {
    return vigente() ? vigente()->monotono_.load() : 0;
}

} // namespace tarvela::pruebas
