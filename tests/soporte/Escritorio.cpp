/*
 * Claims the file scheme in QDesktopServices at construction and releases it at destruction.
 */
#include "soporte/Escritorio.h"

#include <QDesktopServices>

namespace tarvela::pruebas {

Escritorio::Escritorio() {
    QDesktopServices::setUrlHandler("file", this, "abrir");
}

Escritorio::~Escritorio() {
    QDesktopServices::unsetUrlHandler("file");
}

} // namespace tarvela::pruebas
