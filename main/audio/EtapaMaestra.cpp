#include "audio/EtapaMaestra.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

float EtapaMaestra::procesar(float* ml, float* mr, int n, float maestro, bool limitador,
                             float& reduccion) {
    gMaestro.objetivo = maestro;
    float pico = 0;
    reduccion = 0;
    for (int k = 0; k < n; ++k) {
        const float g = gMaestro.siguiente();
        float l = ml[k] * g;
        float r = mr[k] * g;
        if (limitador) {
            const float p = std::max(std::fabs(l), std::fabs(r));
            const float objetivo = p > 0.97f ? 0.97f / p : 1.0f;
            // Falls fast to catch a peak, rises back slowly so the gain does not pump.
            const float c = objetivo < limGan ? 0.3f : 0.00015f;
            limGan = limGan + (objetivo - limGan) * c;
            // The delay line makes the gain act on the frame that comes 64 frames earlier,
            // so it is already down when the peak arrives.
            const float dl = limL[limPos];
            const float dr = limR[limPos];
            limL[limPos] = l;
            limR[limPos] = r;
            limPos = (limPos + 1) % retardoLim;
            l = dl * limGan;
            r = dr * limGan;
            reduccion = std::max(reduccion, 1 - limGan);
        }
        l = std::clamp(l, -1.0f, 1.0f);
        r = std::clamp(r, -1.0f, 1.0f);
        ml[k] = l;
        mr[k] = r;
        pico = std::max({pico, std::fabs(l), std::fabs(r)});
    }
    return pico;
}

} // namespace tarvela
