#pragma once

// Main thread.

#include "ui/controls/rangosDivisores.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

namespace tarvela {

class AlmacenAjustes;
class Motor;

// The sizes of the main window's zones that the user changes by dragging splitters, in
// logical pixels. Read once when made; every assignment is announced at once, and all nine
// are written to the settings store together, each under "diseno." followed by the field's
// name: at the first change, then at most every `intervaloGuardado` while a drag goes on, and
// once more when the button is released (or after the last change, without one). A write the store
// refuses is announced once (falloGuardado) and the sizes stay in memory, written with the next
// save that succeeds.
class Diseno : public QObject {
    Q_OBJECT

public:
    // The nine sizes, in the order they are read, written and reset.
    enum class Campo {
        altoOndas,      // the waveform row
        altoPlatos,     // the deck row
        anchoMezclador, // the mixer column
        anchoOndasVert, // the column of upright waveforms
        altoSampler,    // the sampler and microphone row
        anchoMic,       // the microphone panel
        altoBiblioteca, // the library pane
        altoVideo,      // the video row
        anchoLateral,   // the library sidebar
    };
    static constexpr int numCampos = 9;
    static constexpr std::array<const char*, numCampos> nombres{
        "altoOndas", "altoPlatos",     "anchoMezclador", "anchoOndasVert", "altoSampler",
        "anchoMic",  "altoBiblioteca", "altoVideo",      "anchoLateral"};
    using Valores = std::array<double, numCampos>;

    // What a stored size is brought into when read: for a zone with splitters, the widest of
    // their ranges; for the others, what a window can show. A value from a damaged or
    // hand-edited file (1e308, 3e9) would otherwise push the zones off screen or overflow.
    using Rango = RangoTamano;
    static constexpr std::array<Rango, numCampos> rangos{
        {{40, 400},
         {200, 1600},
         abarca(abarca(rangoDivisor::mezcladorUnPlato, rangoDivisor::mezclador),
                rangoDivisor::mezcladorCuatro),
         rangoDivisor::ondasVerticales,
         rangoDivisor::sampler,
         rangoDivisor::mic,
         rangoDivisor::biblioteca,
         rangoDivisor::video,
         rangoDivisor::lateral}};
    static constexpr int intervaloGuardado = 250; // ms between saves during a drag
    // The library's default: this part of the screen's height, at least 200; a 1080-line
    // screen then starts with ten rows of tracks under every other zone.
    static constexpr double fraccionBiblioteca = 0.28;

    // The area the defaults are worked out from: the available part (without panels and
    // docks) of the screen that holds the focused window, else of the primary screen; none
    // without a screen.
    using Area = std::function<std::optional<QSizeF>()>;
    static std::optional<QSizeF> areaDisponible();

    // The defaults for an available area of W × H (1440 × 900 without one): fractions of
    // the area rounded half away from zero, then the minimums.
    static Valores porDefecto(std::optional<QSizeF> area);
    // The same by field name, for the current screen.
    static QHash<QString, double> porDefecto();
    // The key a size is stored under.
    static QString clave(Campo c);

    // Reads the nine sizes from the store; a size missing, not a number, not finite or not
    // above 0 takes its default for `area`; any other is brought into its field's range.
    explicit Diseno(AlmacenAjustes& almacen, Area area = areaDisponible, QObject* padre = nullptr);

    // The engine's one Diseno, made from its settings store at the first call and gone
    // with the engine.
    static Diseno& de(Motor& motor);

    double valor(Campo c) const { return valores_[static_cast<size_t>(c)]; }
    void poner(Campo c, double v);
    const Valores& valores() const { return valores_; }

    double altoOndas() const { return valor(Campo::altoOndas); }
    void ponerAltoOndas(double v) { poner(Campo::altoOndas, v); }
    double altoPlatos() const { return valor(Campo::altoPlatos); }
    void ponerAltoPlatos(double v) { poner(Campo::altoPlatos, v); }
    double anchoMezclador() const { return valor(Campo::anchoMezclador); }
    void ponerAnchoMezclador(double v) { poner(Campo::anchoMezclador, v); }
    double anchoOndasVert() const { return valor(Campo::anchoOndasVert); }
    void ponerAnchoOndasVert(double v) { poner(Campo::anchoOndasVert, v); }
    double altoSampler() const { return valor(Campo::altoSampler); }
    void ponerAltoSampler(double v) { poner(Campo::altoSampler, v); }
    double anchoMic() const { return valor(Campo::anchoMic); }
    void ponerAnchoMic(double v) { poner(Campo::anchoMic, v); }
    double altoBiblioteca() const { return valor(Campo::altoBiblioteca); }
    void ponerAltoBiblioteca(double v) { poner(Campo::altoBiblioteca, v); }
    double altoVideo() const { return valor(Campo::altoVideo); }
    void ponerAltoVideo(double v) { poner(Campo::altoVideo, v); }
    double anchoLateral() const { return valor(Campo::anchoLateral); }
    void ponerAnchoLateral(double v) { poner(Campo::anchoLateral, v); }

    // Every size back to its default for the screen of now, one assignment at a time, then
    // one save.
    void restablecer();

    // Writes what is not yet stored now (the end of a drag, the program's end).
    void guardarYa();
    // Some change is not yet stored (waiting for its turn, or refused by the store).
    bool pendiente() const { return pendiente_; }

protected:
    // While a save waits: the release of a mouse button (a drag's end) writes it.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

signals:
    void cambio();
    // The store refused the sizes (a full disk, a file of another user): said once until a
    // save succeeds again.
    void falloGuardado(const QString& mensaje);

private:
    void programarGuardado();

    AlmacenAjustes& almacen_;
    Area area_;
    Valores valores_{};
    bool pendiente_ = false;
    bool fallando_ = false;
    bool filtrando_ = false;
    QElapsedTimer ultimoGuardado_;
    QTimer temporizador_;
};

} // namespace tarvela
