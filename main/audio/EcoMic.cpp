/*
 * Adds the microphone to the master bus with a feedback echo, held in two circular buffers that
 * share one write position, which carries over between blocks.
 */
#include "audio/EcoMic.h"

namespace tarvela {

EcoMic::EcoMic()
    : ecoL(std::make_unique<float[]>(ecoTam)), ecoR(std::make_unique<float[]>(ecoTam)) {}

int EcoMic::retardo(double sr, double segundos) {
    const double d = sr * segundos;
    // Compared before converting, so that huge or undefined times cannot overflow the cast.
    if (!(d >= 2)) return 1;
    if (d >= ecoTam - 1) return ecoTam - 1;
    return static_cast<int>(d);
}

void EcoMic::mezclar(const float* tL, const float* tR, float* mL, float* mR, int n, float volumen,
                     float eco, int d) {
    for (int k = 0; k < n; ++k) {
        const int p = ecoPos;
        // Adding ecoTam first keeps the index from going negative: p = 10 and d = 100 read slot
        // 88110.
        const int j = (p + ecoTam - d) % ecoTam;
        const float inL = tL[k] * volumen;
        const float inR = tR[k] * volumen;
        const float eL = ecoL[j] * eco;
        const float eR = ecoR[j] * eco;
        // The echo fed back is already scaled by eco, so with eco at 0.5 each repeat is 0.275
        // times the one before.
        ecoL[p] = inL + 0.55f * eL;
        ecoR[p] = inR + 0.55f * eR;
        ecoPos = (p + 1) % ecoTam;
        mL[k] += inL + eL;
        mR[k] += inR + eR;
    }
}

} // namespace tarvela
