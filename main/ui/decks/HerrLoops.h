#pragma once

// Main thread.

#include "ui/decks/HerramientaPlato.h"

#include <array>
#include <memory>

class QMenu;
class QStackedWidget;

namespace tarvela {

class BotonConMenu;
class PadXY;
class Segmentos;

// The "Loops" tab of a deck panel, in five modes: "Auto", beat-length loops from twelve
// sizes with halve, double and a loop switch; "Manual", loop in, out, reloop, off, halve,
// double and moving the loop; "Bounce", rolls that last while held; "Guardados", the eight
// saved loops; "Pad", an XY pad whose width chooses a roll and whose height sweeps the
// filter. Only the mode is its own (it starts at "Auto"); every loop is the deck's.
class HerrLoops : public HerramientaPlato {
    Q_OBJECT

public:
    enum Modo { automatico = 0, manual = 1, bounce = 2, guardados = 3, pad = 4 };
    // Auto-loop sizes and roll lengths, in beats.
    static constexpr std::array<double, 12> tamanos{
        1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 3.0 / 4, 1, 2, 4, 8, 16, 32};
    static constexpr std::array<double, 6> bounces{1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2};
    // A size is lit when the running loop's length is within this many beats of it.
    static constexpr double mismoTamano = 1e-4;
    // A saved loop is lit when the running loop starts within this many seconds of it.
    static constexpr double mismoInicio = 0.001;
    static constexpr int altoPad = 70;

    explicit HerrLoops(Deck& deck, QWidget* padre = nullptr);
    ~HerrLoops() override;

    int modo() const { return modo_; }
    // Any mode outside 0 … 3 shows the pad.
    void ponerModo(int m);
    Segmentos& selector() const { return *selector_; }

    static QString textoLoop(const Deck& deck);
    static bool tamanoEncendido(const Deck& deck, double beats);
    static QString textoGuardado(const Deck& deck, int i);
    static bool guardadoEncendido(const Deck& deck, int i);

    BotonDJ& botonLoop() const { return *loop_; }
    BotonDJ& botonTamano(int k) const { return *tamano_[size_t(k)]; }
    // "½", "×2" of "Auto"; the eight buttons of "Manual" in reading order.
    BotonDJ& botonMitad() const { return *mitad_; }
    BotonDJ& botonDoble() const { return *doble_; }
    BotonDJ& botonManual(int k) const { return *manual_[size_t(k)]; }
    BotonMantener& botonBounce(int k) const { return *bounce_[size_t(k)]; }
    BotonConMenu& botonGuardado(int i) const { return *guardado_[size_t(i)]; }
    PadXY& padXY() const { return *pad_; }
    // Saved slot i's context menu.
    std::unique_ptr<QMenu> menuGuardado(int i) const;

private:
    QWidget* paginaAuto();
    QWidget* paginaManual();
    QWidget* paginaBounce();
    QWidget* paginaGuardados();
    QWidget* paginaPad();
    void refrescar();

    int modo_ = automatico;
    Segmentos* selector_;
    QStackedWidget* paginas_;
    BotonDJ* loop_ = nullptr;
    BotonDJ* mitad_ = nullptr;
    BotonDJ* doble_ = nullptr;
    std::array<BotonDJ*, 12> tamano_{};
    std::array<BotonDJ*, 8> manual_{};
    std::array<BotonMantener*, 6> bounce_{};
    std::array<BotonConMenu*, 8> guardado_{};
    PadXY* pad_ = nullptr;
};

} // namespace tarvela
