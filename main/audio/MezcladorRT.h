#pragma once

// Render thread: render(). Main thread: construction, tomarPicoMaestro(), empezarCaptura(),
// terminarCaptura(), and every "engine" field below, written only inside candado.con. The
// recorder drains anilloGrabacion, the headphone engine anilloAuriculares; the microphone
// tap fills anilloMic. Lock order: a deck's lock before the mixer's, never the reverse.

#include "audio/AnilloAudio.h"
#include "audio/Candado.h"
#include "audio/CurvaCrossfader.h"
#include "audio/DeckRT.h"
#include "audio/EcoMic.h"
#include "audio/EtapaMaestra.h"
#include "audio/FuenteMezcla.h"
#include "audio/PadRT.h"
#include "audio/PitchMic.h"
#include "audio/unidades.h"
#include "fx/EfectoAudio.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tarvela {

// The real-time state of the mix, and its render callback: decks by fader and crossfader,
// the headphone cue, sampler pads, microphone, capture for the sampler, master effects,
// master volume and limiter, recording and headphone rings.
class MezcladorRT final : public FuenteMezcla {
public:
    static constexpr int maxDecks = 4;
    static constexpr int numPads = 12;
    static constexpr int capturaMax = 529200; // 12 s

    // At most maxDecks decks, mixed in list order; the deck model owns them.
    explicit MezcladorRT(std::vector<std::shared_ptr<DeckRT>> decks);
    MezcladorRT(const MezcladorRT&) = delete;
    MezcladorRT& operator=(const MezcladorRT&) = delete;

    // Crossfader gain of a deck on `lado` with the crossfader at x (0 = left ... 1 = right).
    static float ganancia(CurvaCrossfader curva, double x, AsignacionCrossfader lado);

    // Fills the first min(n, DeckRT::maxFrames) frames of l and r.
    void render(float* l, float* r, int n) override;
    AnilloAudio& anilloParaAuriculares() override { return anilloAuriculares; }
    AnilloAudio& anilloParaMic() override { return anilloMic; }

    // The master peak since the last call; resets it.
    float tomarPicoMaestro();

    // Sources: a deck number below the count of decks, 4 = microphone, else the master.
    void empezarCaptura(int fuente);
    // Ends the capture and returns it interleaved (left, right, ...). Allocates.
    std::vector<float> terminarCaptura();

    const double sr = frecuenciaMotor;
    Candado candado;
    const std::vector<std::shared_ptr<DeckRT>> decks;
    const std::unique_ptr<DeckRT> preview; // headphone preview player, under its own lock

    // Engine fields.
    double crossfader = 0; // -1 = fully left ... 1 = fully right
    CurvaCrossfader curva = CurvaCrossfader::normal;
    std::array<float, maxDecks> volumenes{1, 1, 1, 1};
    std::array<AsignacionCrossfader, maxDecks> asignacion{
        AsignacionCrossfader::izquierda, AsignacionCrossfader::derecha,
        AsignacionCrossfader::izquierda, AsignacionCrossfader::derecha};
    float maestro = 0.9f;
    bool limitador = true;
    // Swapped in under candado; a replaced effect is destroyed by the caller, off the
    // render thread.
    std::array<std::shared_ptr<EfectoAudio>, 2> fxMaster;
    double bpmMaster = 120;
    double beatMaster = 0;
    bool tocandoMaster = false;
    ModoPreescucha preescucha = ModoPreescucha::apagado;
    std::array<bool, maxDecks> cueActivo{};
    float cueMezcla = 0; // 0 = cue only, 1 = master only
    float cueVolumen = 0.8f;
    float previewVolumen = 0.8f;
    std::array<PadRT, numPads> pads;
    float samplerVolumen = 0.8f;
    bool micActivo = false;
    float micVolumen = 0.8f;
    float micEco = 0;
    double micEcoTiempo = 0.35; // seconds
    int capturando = -1;        // capture source, -1 = none
    int capturaPos = 0;         // frames captured; guarded by candado

    // Read without the lock by the render thread.
    std::atomic<double> micPitch{0}; // semitones
    std::atomic<bool> grabando{false};

    AnilloAudio anilloMic{44100};
    AnilloAudio anilloGrabacion{441000};
    AnilloAudio anilloAuriculares{44100};
    // Pulls from anilloMic; created with the mixer and kept for its life.
    const std::unique_ptr<PitchMic> pitchMic;

    // Written by the render thread.
    std::atomic<float> reduccionLimitador{0};

private:
    // The mix parameters as one render call uses them.
    struct Instantanea {
        double crossfader;
        CurvaCrossfader curva;
        std::array<float, maxDecks> volumenes;
        std::array<AsignacionCrossfader, maxDecks> asignacion;
        std::array<bool, maxDecks> cueActivo;
        ModoPreescucha preescucha;
        float maestro;
        bool limitador;
        float cueMezcla;
        float cueVolumen;
    };
    // What the microphone channel needs, read with the pads.
    struct AjustesMic {
        bool activo;
        float volumen;
        float eco;
        int retardo;
    };

    Instantanea instantanea();
    void mezclarDecks(int n, const Instantanea& s);
    void mezclarPreview(int n);
    AjustesMic mezclarPads(int n);
    void microfono(int n, const AjustesMic& mic);
    void capturar(int n);
    void efectosMaestros(int n);
    void salida(float* l, float* r, int n, const Instantanea& s);

    std::atomic<float> picoMaestro{0};
    std::unique_ptr<float[]> mL, mR, cL, cR, tL, tR;
    std::unique_ptr<float[]> capturaL, capturaR;
    EtapaMaestra etapa;
    EcoMic eco;
};

} // namespace tarvela
