#pragma once

// Render thread: procesar(), with candado held by the caller (the mixer); the time-pitch
// unit calls back into the generator from inside procesar(), on the same thread.
// Main thread: construction, every command and every field write or read, always inside
// candado.con(). No command does more than a few assignments under the lock, and nothing
// on the render path allocates.

#include "audio/AnilloAudio.h"
#include "audio/Biquad.h"
#include "audio/Candado.h"
#include "audio/Finito.h"
#include "audio/FuentePCM.h"
#include "audio/Suave.h"
#include "audio/unidades.h"
#include "fx/EfectoAudio.h"
#include "plataforma/UnidadTimePitch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {

// The side of the crossfader a deck sits on; stored as its raw value.
enum class AsignacionCrossfader { izquierda = 0, centro = 1, derecha = 2 };
// Empty for any other raw value.
std::optional<AsignacionCrossfader> asignacionCrossfader(int raw);

// The real-time half of one deck: plays one decoded track with speed, ramps, scratching,
// loops, jumps, slip, key lock, equaliser, filter, effects, pan and fader, and tells
// afterwards which track position is being heard. Positions are fractional source frames
// at 44100 Hz; a speed is source frames per output frame (negative = backwards).
class DeckRT {
public:
    static constexpr int maxFrames = 8192;
    static constexpr int fadeLen = 220; // soft-jump crossfade, frames
    static constexpr int colaLen = 256; // tail crossfade after a restart, frames

    enum class Rampa { ninguna, arranque, frenado, backspin, forwardspin };

    explicit DeckRT(int id);
    ~DeckRT();
    DeckRT(const DeckRT&) = delete;
    DeckRT& operator=(const DeckRT&) = delete;

    // Commands (main thread, under candado). Non-finite arguments are refused.

    // Installs a track (or none), stopped at frame 0. Returns the previous source, so that
    // the caller can release it outside the lock.
    std::shared_ptr<const FuentePCM> cargar(std::shared_ptr<const FuentePCM> f);
    void reproducir();
    void pausar(bool conFrenado = true);
    void frenar(double segundos);
    void backspin();
    void forwardspin();
    // Moves the read head (negative targets become 0). A hard jump restarts the output
    // chain at the next block with a short tail; a soft one crossfades two read heads.
    void saltar(double x, bool duro = false);
    // Sets and enables a loop of at least 32 frames.
    void ponerLoop(double ini, double fin);
    void quitarLoop() { loopActivo = false; }
    void iniciarSlip(bool forzado = false);
    void terminarSlip();

    // The position being heard now: the start of the last delivered block, plus the time
    // since that render (at most 0.1 s), minus the output latency. A hard jump counts from
    // the moment it is asked for: until it is heard, its target traced back at the deck's
    // speed.
    double posicionOida() const;
    // The position at the end of the last delivered block.
    double posEnSalida() const;
    // The position at output frame `t`, which may lie a block past this deck's own end: the
    // mixer renders the decks one after another, each under its own lock, so another thread
    // holding two decks' locks can find one a block further on than the other.
    double posEnFrame(int64_t t) const;
    // A hard jump that puts the read head at `x` when output frame `t` is rendered.
    void saltarEnFrame(double x, int64_t t);
    // Beats since the first beat at the read head (0 without a tempo).
    double beatActual() const;
    // The peak since the last call; resets it.
    float tomarPico();

    // Render thread, candado held: fills n (0 ... maxFrames) frames of salidaL/salidaR
    // (after the fader) and cueL/cueR (before it).
    void procesar(int n);

    // The clock of render time stamps and of posicionOida, in seconds.
    double (*reloj)() = &relojMedios;
    static double relojMedios();

    const int id;
    Candado candado;
    const double sr = frecuenciaMotor;

    // What the deck model writes.
    std::shared_ptr<const FuentePCM> fuente;
    double pos = 0;
    bool tocando = false;
    Finito<double> tempo = 1.0;
    Finito<double> bend = 0;
    bool reverse = false;
    bool keyLock = true;
    Finito<double> transponer = 0; // semitones
    Finito<double> tiempoArranque = 0;
    Finito<double> tiempoFrenado = 0;
    Rampa rampa = Rampa::ninguna;
    double velRampa = 1.0;
    bool scratch = false;
    Finito<double> velScratch = 0;
    bool loopActivo = false;
    double loopIni = 0;
    double loopFin = 0;
    bool slip = false;
    bool slipActivo = false;
    double slipPos = 0;
    Finito<double> bpm = 0;
    Finito<double> primerBeat = 0;
    Finito<float> ganancia = 1.0f;
    Finito<float> eqBajos = 1.0f;
    Finito<float> eqMedios = 1.0f;
    Finito<float> eqAgudos = 1.0f;
    Finito<double> filtro = 0; // -1 low-pass ... 0 off ... 1 high-pass
    Finito<float> pan = 0;
    // Effects are prepared on the main thread and swapped in under the lock; whatever is
    // swapped out is released by the main thread. The Instant chain is swapped whole.
    std::array<std::shared_ptr<EfectoAudio>, 3> fx;
    std::vector<std::shared_ptr<EfectoAudio>> instant;
    std::array<std::shared_ptr<EfectoAudio>, 2> fxTransicion;
    bool postFader = false;
    Finito<float> ganFader = 1.0f;     // written by the mixer before every block
    Finito<double> latenciaSalida = 0; // seconds, written by the engine

    // What the deck gives back.
    std::unique_ptr<float[]> salidaL, salidaR; // after the fader
    std::unique_ptr<float[]> cueL, cueR;       // before the fader
    float pico = 0;
    double velActual = 0;
    bool eventoFin = false;
    AnilloAudio anilloNiveles{maxFrames};

    // Render state.
    int fadeRest = 0;
    double fadePos = 0;
    std::unique_ptr<UnidadTimePitch> au; // empty if it could not be created
    double latencia = 0;                 // of the time-pitch unit, seconds
    int64_t generadas = 0;
    int64_t ultimaMarca = -1000000;
    double ultimoRender = 0;
    int64_t salidas = 0;
    int64_t ultimoBloque = 0;
    double desfase = 0;
    bool cebando = false;
    std::optional<double> saltoDuro;
    bool usandoAU = false;
    bool cortarCola = false;
    std::unique_ptr<float[]> colaL, colaR;
    int colaPos = colaLen;
    Biquad bajoA, bajoB, altoA, altoB, filtroA;
    Suave gB{1.0f}, gM{1.0f}, gA{1.0f}, gGan{1.0f}, gFader{1.0f};
    double filtroSuave = 0;
    bool filtroActivo = false;
    std::unique_ptr<float[]> tmpL, tmpR;
    double tiempoFrenadoTemporal = 0;
    int64_t quieto = 0;

private:
    // Output history: delivered frame t traces back to pos + (t - mark.t) * vel.
    struct Marca {
        double t = -1;
        double pos = 0;
        double vel = 0;
    };

    static void entradaTimePitch(void* deck, float* l, float* r, int n);
    void generar(float* l, float* r, int n);
    void acabarRampa();
    void efectos(int n, const ContextoFX& ctx);
    void ecualizar(int n);
    void filtrar(int n);
    void marcarEn(double t, double p, double v);
    double posicionEn(double t) const;
    bool conEfectoActivo() const;

    std::array<Marca, 512> historial{};
    int hIndice = 0;
    Marca ultimoSalto; // the last hard jump, at the output frame where it starts
};

} // namespace tarvela
