/*
 * Reads a command line that asks for no mode and answers it in text where it can. peticionLinea()
 * walks the arguments and stops at the first one that asks for the usage or the version or is
 * unknown; responderLinea() prints the answer and gives the exit status, or none when the window
 * is to open. The list still holds Qt's own arguments, so the walk needs the table of Qt options
 * to tell an option's value from the next option.
 */
#include "app/OpcionesLinea.h"

#include "app/Arranque.h"
#include "app/Marca.h"
#include "selftest/Arnes.h"

#include <string_view>

namespace tarvela {

namespace {

// The options every Qt program takes on this system (its own and the X11 platform's), and
// whether the next argument is their value. Qt accepts them with one dash or two.
struct OpcionQt {
    std::string_view nombre;
    bool conValor;
};
constexpr OpcionQt opcionesQt[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", false},
};

// Qt's option of that argument, if it is one: "-style", "--style", "-style=fusion".
const OpcionQt* opcionQt(const QString& argumento) {
    // The caller has checked the leading dash. For "--style=fusion" two characters go, then
    // everything from the equals sign on, which leaves "style"; a bare "--" leaves an empty name
    // that matches nothing.
    QString n = argumento.mid(argumento.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype igual = n.indexOf(u'=');
    if (igual >= 0) n.truncate(igual);
    for (const OpcionQt& o : opcionesQt)
        if (n == QLatin1String(o.nombre.data(), qsizetype(o.nombre.size()))) return &o;
    return nullptr;
}

bool esOpcion(const QString& argumento) {
    // A lone "-" is an ordinary word, not an option.
    return argumento.size() > 1 && argumento.startsWith(u'-');
}

// A mode's switch that reaches this point was passed over for too few arguments: the window
// opens, as it does without one.
bool esInterruptorModo(const QString& argumento) {
    // elegir() spells the switches out itself, so a new mode needs its switch in both places; one
    // missing here would be reported as unknown when passed over.
    for (const char* i : interruptoresModo)
        if (argumento == QLatin1String(i)) return true;
    return false;
}

} // namespace

PeticionLinea peticionLinea(const QStringList& argumentos) {
    using T = PeticionLinea::Tipo;
    // Starts at 1 to leave out the program's path.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QLatin1String("--help") || a == QLatin1String("--ayuda") ||
            a == QLatin1String("-h"))
            return {T::ayuda};
        if (a == QLatin1String("--version")) return {T::version};
        if (!esOpcion(a) || esInterruptorModo(a)) continue;
        if (const OpcionQt* q = opcionQt(a)) {
            // The value is skipped unread: after "-title" the word "--help" is a title and asks
            // for nothing, while "-title=x" carries its value and the next argument is read as
            // usual. A missing value just ends the loop.
            if (q->conValor && !a.contains(u'=')) ++i;
            continue;
        }
        return {T::desconocida, a};
    }
    return {};
}

QString textoUso() {
    return QStringLiteral(
        "Uso: tarvela-dj [modo]\n"
        "Sin modo abre la ventana. Cada modo trabaja sin nadie delante y termina con su estado:\n"
        "  --prueba <pista A> <pista B>                    prueba el motor de audio con dos "
        "pistas\n"
        "  --prueba-sync <pista A> <pista B> <salida>      graba las dos pistas sincronizadas\n"
        "  --prueba-loop <pista> <salida> <registro>       graba un loop y su registro de "
        "eventos\n"
        "  --prueba-tiempos [pistas…]                      mide los finales de loop y los saltos "
        "de beat\n"
        "  --captura <imagen.png> [pistas…] [disposición]  guarda la ventana en PNG y mide su "
        "dibujo\n"
        "  -h, --help, --ayuda                             muestra esta ayuda\n"
        "  --version                                       muestra la versión\n"
        "También acepta las opciones de Qt (-platform, -style, -reverse…). Con la variable\n"
        "TARVDJ_DATOS=<carpeta>, los datos y los ajustes quedan en esa carpeta, aparte de los "
        "del usuario.");
}

QString textoVersion() {
    return QStringLiteral("Tarvela DJ ") + Marca::version();
}

std::optional<int> responderLinea(const QStringList& argumentos, std::FILE* salida,
                                  std::FILE* errores) {
    const PeticionLinea p = peticionLinea(argumentos);
    switch (p.tipo) {
    case PeticionLinea::Tipo::ventana:
        return std::nullopt;
    case PeticionLinea::Tipo::ayuda:
        imprimir(salida, textoUso());
        return 0;
    case PeticionLinea::Tipo::version:
        imprimir(salida, textoVersion());
        return 0;
    case PeticionLinea::Tipo::desconocida:
        imprimir(errores, QStringLiteral("tarvela-dj: opción desconocida: ") + p.opcion);
        imprimir(errores, textoUso());
        // Status 2 sets an unknown option apart from the 1 that ejecutar() gives for a missing
        // routine.
        return 2;
    }
    return std::nullopt;
}

} // namespace tarvela
