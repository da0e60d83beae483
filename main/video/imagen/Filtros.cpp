/*
 * Finds filters by name through one constant table that pairs each name with its creation
 * function. crearFiltro() searches the table and passes the parameters on; aplicarFiltro() first
 * stores the image among the parameters, then takes the same path. The public list of names is
 * derived from the table at compile time, so a new table line is enough to update both.
 */
#include "video/imagen/Filtros.h"

#include <array>
#include <iterator>

namespace tarvela {

namespace {

struct FiltroConNombre {
    std::string_view nombre;
    Imagen (*crear)(const Parametros&);
};

// One line per kernel.
constexpr FiltroConNombre filtros[] = {
    {"CIColorMatrix", filtroMatrizColor},
    {"CIDissolveTransition", filtroDisolver},
    {"CIRadialGradient", filtroGradienteRadial},
    {"CILinearGradient", filtroGradienteLineal},
    {"CIGaussianBlur", filtroDesenfoqueGaussiano},
    {"CIBloom", filtroBloom},
    {"CIPixellate", filtroPixelar},
    {"CIColorClamp", filtroLimitarColor},
    {"CIColorInvert", filtroInvertirColor},
    {"CIHueAdjust", filtroAjusteTono},
    {"CIColorControls", filtroControlesColor},
    {"CIColorPosterize", filtroPosterizar},
    {"CIMultiplyCompositing", filtroComposicionMultiplicar},
    {"CIMaximumCompositing", filtroComposicionMaximo},
    {"CIScreenBlendMode", filtroFusionTrama},
    {"CILightenBlendMode", filtroFusionAclarar},
    {"CIHardLightBlendMode", filtroFusionLuzFuerte},
    {"CIHexagonalPixellate", filtroPixelarHexagonal},
    {"CIEdges", filtroBordes},
    {"CIZoomBlur", filtroDesenfoqueZoom},
    {"CIAffineTile", filtroTeselaAfin},
    {"CIKaleidoscope", filtroCaleidoscopio},
    {"CICircleSplashDistortion", filtroSalpicaduraCircular},
    {"CIPinchDistortion", filtroPellizco},
    {"CITwirlDistortion", filtroRemolino},
    {"CIBumpDistortion", filtroBulto},
    {"CIRippleTransition", filtroTransicionOnda},
    {"CIBlendWithMask", filtroMezclarConMascara},
    {"CIPerspectiveTransform", filtroPerspectiva},
    {"CILanczosScaleTransform", filtroEscalaLanczos},
};

// Sized and filled from the table, so the names keep its order and cannot drift from it.
constexpr auto nombres = [] {
    std::array<std::string_view, std::size(filtros)> n{};
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = filtros[i].nombre;
    return n;
}();

} // namespace

Imagen crearFiltro(std::string_view nombre, const Parametros& p) {
    // Names must match exactly, including case; if a name appeared twice, the earlier line would
    // win.
    for (const FiltroConNombre& f : filtros)
        if (f.nombre == nombre) return f.crear(p);
    return {};
}

Imagen aplicarFiltro(const Imagen& imagen, std::string_view nombre, Parametros p) {
    // p is the function's own copy, so the caller's parameters stay as they were.
    p.poner(clave::imagen, imagen);
    return crearFiltro(nombre, p);
}

std::span<const std::string_view> nombresDeFiltros() {
    // The span views a constant with static storage, so it stays valid for the whole program.
    return nombres;
}

} // namespace tarvela
