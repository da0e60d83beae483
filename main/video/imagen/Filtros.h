#pragma once

// Any thread: building a filter only builds a recipe.

#include "video/imagen/Imagen.h"
#include "video/imagen/Parametros.h"

#include <span>
#include <string_view>

namespace tarvela {

// The output of the named filter with those inputs; the empty image when no kernel has
// that name or a required input is missing. What each filter computes is described with its
// kernel (filtros/Filtro<Name>.cpp).
Imagen crearFiltro(std::string_view nombre, const Parametros& p);
// The filter applied to an image (the image as its "inputImage").
Imagen aplicarFiltro(const Imagen& imagen, std::string_view nombre, Parametros p = {});

// The names that have a kernel, in table order.
std::span<const std::string_view> nombresDeFiltros();

// The kernels, one per file under filtros/.
Imagen filtroMatrizColor(const Parametros& p);            // CIColorMatrix
Imagen filtroDisolver(const Parametros& p);               // CIDissolveTransition
Imagen filtroGradienteRadial(const Parametros& p);        // CIRadialGradient
Imagen filtroGradienteLineal(const Parametros& p);        // CILinearGradient
Imagen filtroDesenfoqueGaussiano(const Parametros& p);    // CIGaussianBlur
Imagen filtroBloom(const Parametros& p);                  // CIBloom
Imagen filtroPixelar(const Parametros& p);                // CIPixellate
Imagen filtroLimitarColor(const Parametros& p);           // CIColorClamp
Imagen filtroInvertirColor(const Parametros& p);          // CIColorInvert
Imagen filtroAjusteTono(const Parametros& p);             // CIHueAdjust
Imagen filtroControlesColor(const Parametros& p);         // CIColorControls
Imagen filtroPosterizar(const Parametros& p);             // CIColorPosterize
Imagen filtroComposicionMultiplicar(const Parametros& p); // CIMultiplyCompositing
Imagen filtroComposicionMaximo(const Parametros& p);      // CIMaximumCompositing
Imagen filtroFusionTrama(const Parametros& p);            // CIScreenBlendMode
Imagen filtroFusionAclarar(const Parametros& p);          // CILightenBlendMode
Imagen filtroFusionLuzFuerte(const Parametros& p);        // CIHardLightBlendMode
Imagen filtroPixelarHexagonal(const Parametros& p);       // CIHexagonalPixellate
Imagen filtroBordes(const Parametros& p);                 // CIEdges
Imagen filtroDesenfoqueZoom(const Parametros& p);         // CIZoomBlur
Imagen filtroTeselaAfin(const Parametros& p);             // CIAffineTile
Imagen filtroCaleidoscopio(const Parametros& p);          // CIKaleidoscope
Imagen filtroSalpicaduraCircular(const Parametros& p);    // CICircleSplashDistortion
Imagen filtroPellizco(const Parametros& p);               // CIPinchDistortion
Imagen filtroRemolino(const Parametros& p);               // CITwirlDistortion
Imagen filtroBulto(const Parametros& p);                  // CIBumpDistortion
Imagen filtroTransicionOnda(const Parametros& p);         // CIRippleTransition
Imagen filtroMezclarConMascara(const Parametros& p);      // CIBlendWithMask
Imagen filtroPerspectiva(const Parametros& p);            // CIPerspectiveTransform
Imagen filtroEscalaLanczos(const Parametros& p);          // CILanczosScaleTransform

} // namespace tarvela
