#include "Version.h"

#include <cstdio>

int main() {
    std::printf("Tarvela DJ %s\n", tarvela::versionPrograma);
    std::printf("Mezcla de música y video con tus archivos locales.\n");
    std::printf("La ventana del programa todavía no está construida: esta versión solo "
                "contiene el núcleo del motor, que se comprueba con las pruebas.\n");
    return 0;
}
