// Prints the folders and the settings file this process would use, one per line, after
// storing one value in the settings store.

#include "audio/Rutas.h"
#include "audio/ajustes.h"

#include <QSettings>

#include <cstdio>

int main() {
    using tarvela::Rutas;
    tarvela::ajustes().setValue("sonda", 1);
    tarvela::ajustes().sync();
    std::printf("%s\n%s\n%s\n", Rutas::soporte().c_str(), Rutas::cache().c_str(),
                tarvela::ajustes().fileName().toUtf8().constData());
    std::printf("%s\n", std::filesystem::exists(Rutas::soporte()) ? "existe" : "no existe");
    return 0;
}
