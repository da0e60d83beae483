#pragma once

// Main thread.

#include "app/escalaVentana.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tarvela {

class BarraFX;
class Cabecera;
class Deck;
class Diseno;
class Divisor;
class FilaOndasYMaster;
class Motor;
class OndaDetalle;
class OndasApiladas;
class VisibilidadZonas;
class VisorMaster;
class VistaBiblioteca;
class VistaMicrofono;
class VistaSampler;
class ZoomOndas;

// The body of the program's window, top to bottom: the header, the Automix bar, the effects
// bar, the panels of the current screen layout, the sampler and microphone row, the library
// pane and a footer. The zones take the sizes the user gave them by dragging their splitters,
// the scalable ones (deck row, video page, sampler row) times one factor k that makes the
// whole fit the window's height. Only the current layout's panels exist: a change of layout
// builds the middle zone anew. It also shows the keyboard-shortcut sheet when asked to.
//
// It keeps nothing of the engine's: the engine, the zone sizes (Diseno::de) and the three
// visibility flags (VisibilidadZonas::compartida) are the models it shows.
class Principal : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoMinimo = 1180;
    static constexpr int altoMinimo = 760;
    static constexpr int margenLado = 6;
    static constexpr int margenMedio = 4; // above the layout's panels
    static constexpr int altoFilaOndas = 150;
    static constexpr int altoOndasCuatro = 176;
    static constexpr int bajoOndas = 6; // below the waveform row
    static constexpr int altoMinimoBiblioteca = 110;
    static constexpr qreal radioBiblioteca = 6;
    static constexpr int anchoMinimoMezclador4 = 330;
    static inline const QString textoPie =
        QStringLiteral("Arrastra las líneas para cambiar el tamaño de cada zona · Vista > "
                       "Restablecer diseño");

    explicit Principal(Motor& motor, QWidget* padre = nullptr);
    Principal(Motor& motor, VisibilidadZonas& zonas, QWidget* padre = nullptr);
    ~Principal() override;

    Motor& motor() const { return motor_; }
    VisibilidadZonas& zonas() const { return zonas_; }
    // The vertical factor of the scalable zones, 0.55 … 1.
    double k() const { return k_; }
    ZonasEscala zonasEscala() const;
    // The right-hand text of the footer: "Versión " + version + " · " + copyright.
    static QString textoVersion();

    // The zones, for whoever inspects the window (tests, the capture mode). Those that do not
    // exist in the current layout or with the current flags are null.
    Cabecera& cabecera() const { return *cabecera_; }
    QWidget* barraAutomix() const { return barraAutomix_; }
    BarraFX* barraFX() const { return barraFX_; }
    QWidget& medio() const { return *medio_; }
    // The splitter above the sampler row and the row itself.
    Divisor* divisorSampler() const { return divisorSampler_; }
    QWidget* filaSampler() const { return filaSampler_; }
    VistaSampler* sampler() const { return sampler_; }
    Divisor* divisorMic() const { return divisorMic_; }
    VistaMicrofono* microfono() const { return microfono_; }
    Divisor& divisorBiblioteca() const { return *divisorBiblioteca_; }
    VistaBiblioteca& biblioteca() const { return *biblioteca_; }
    QWidget& pie() const { return *pie_; }

    // The panels of the current layout.
    struct Partes {
        // The row (or page) whose height scales with k.
        QWidget* fila = nullptr;
        // Deck panels by deck index (null for a deck the layout does not show).
        std::vector<QWidget*> platos;
        QWidget* mezclador = nullptr;
        // The waveform row of the two-deck layouts, the stack of "4 platos".
        FilaOndasYMaster* filaOndas = nullptr;
        OndasApiladas* apiladas = nullptr;
        // "2 platos · Ondas verticales": the column, its master tile (only with a video on
        // deck 1 or 2) and its two upright close-ups.
        QWidget* columnaOndas = nullptr;
        VisorMaster* visor = nullptr;
        std::vector<OndaDetalle*> ondasVerticales;
        QWidget* video = nullptr;
        QWidget* automix = nullptr;
        std::vector<Divisor*> divisores;
    };
    const Partes& partes() const { return partes_; }

    // The keyboard-shortcut sheet (what "dj.mostrarAtajos" does); a request while it shows
    // changes nothing. It exists once first shown.
    void mostrarAtajos();
    QDialog* hojaAtajos() const { return hoja_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Builds the middle zone for the current layout, and the zones the layout decides.
    void construirMedio();
    // The Automix bar, the effects bar and the sampler row, as the layout and flags say.
    void aplicarZonas();
    void construirFilaSampler();
    // The vertical layout's master tile follows the videos of decks 1 and 2.
    void aplicarVisorVertical();
    // Every size that comes from the zone sizes and k.
    void aplicarTamanos();
    // k for the current height; the sizes again when it moved.
    void recalcular();
    void recalcularLuego();
    std::vector<Deck*> decks(std::initializer_list<int> ids) const;

    Motor& motor_;
    VisibilidadZonas& zonas_;
    Diseno& diseno_;
    ZoomOndas* zoom_;
    double k_ = 1;
    bool recalculoPendiente_ = false;
    int altoAnterior_ = -1;

    Cabecera* cabecera_;
    QVBoxLayout* ranuraAutomix_;
    QVBoxLayout* ranuraFX_;
    QVBoxLayout* ranuraMedio_;
    QVBoxLayout* ranuraSampler_;
    QWidget* barraAutomix_ = nullptr;
    BarraFX* barraFX_ = nullptr;
    QWidget* medio_ = nullptr;
    Partes partes_;
    Disposicion construida_;
    Divisor* divisorSampler_ = nullptr;
    QWidget* filaSampler_ = nullptr;
    VistaSampler* sampler_ = nullptr;
    Divisor* divisorMic_ = nullptr;
    VistaMicrofono* microfono_ = nullptr;
    bool filaConSampler_ = false, filaConMic_ = false;
    Divisor* divisorBiblioteca_;
    VistaBiblioteca* biblioteca_;
    QWidget* pie_;
    QPointer<QDialog> hoja_;
};

} // namespace tarvela
