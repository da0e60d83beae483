#pragma once

// Main thread.

#include "app/ventana/escalaVentana.h"
#include "app/ventana/limitesDivisores.h"
#include "app/ventana/repartoAltos.h"

#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tarvela {

class BarraFX;
class Cabecera;
class Deck;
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
//
// The library pane takes the height the user gives it (Diseno::altoBiblioteca), and all the
// height left over; a window too short for every zone's size lets go, in this order, of the
// header's subtitle, of the footer, of the waveform row's height down to its least, then of the
// scaled rows down to the least their panels can show themselves in (each panel lets its least
// needed parts go on its own), and only then of the library's own size down to its least: on a
// laptop the tracks to choose from stay in view.
// No zone is ever given less, and the window's least size is what they then need together;
// a splitter stops where the zones on its other side could give no more.
class Principal : public QWidget {
    Q_OBJECT

public:
    static constexpr int margenLado = 6;
    static constexpr int margenMedio = 4; // above the layout's panels
    static constexpr int altoFilaOndas = 150;
    static constexpr int altoOndasCuatro = 176;
    // The least heights of those waveform rows.
    static constexpr int altoFilaOndasMinimo = 64;
    static constexpr int altoOndasCuatroMinimo = 64;
    static constexpr int bajoOndas = 6; // below the waveform row
    static constexpr int altoMinimoBiblioteca = altoMinimoBibliotecaVentana;
    static constexpr qreal radioBiblioteca = 6;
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
    ZonasEscala zonasEscala(const Diseno::Valores& v) const;
    // How the height is shared now.
    const RepartoAltos& reparto() const { return reparto_; }
    QSize minimumSizeHint() const override;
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
        // "Video": the row of compact decks and the compact mixer under the page.
        QWidget* filaCompacta = nullptr;
        QWidget* automix = nullptr;
        std::vector<Divisor*> divisores;
    };
    const Partes& partes() const { return partes_; }

    // The keyboard-shortcut sheet (what "dj.mostrarAtajos" does); a request while it shows
    // changes nothing. It exists once first shown.
    void mostrarAtajos();
    QDialog* hojaAtajos() const { return hoja_; }

signals:
    // Its least size changed (another layout, other flags, a panel that can fold more).
    void minimoCambiado();

protected:
    bool event(QEvent* e) override;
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
    // Every size that comes from the zone sizes, k and the window's size.
    void aplicarTamanos();
    // The zones as measured now.
    MedidasVentana medidas() const;
    // The least height the middle of the layout can show itself in, and the sampler row.
    int minimoMedio() const;
    int minimoSampler() const;
    // A splitter's range for the window as it is, asked at each press: what its zones can
    // show at the least, and at the most what the zones around can give.
    Divisor::Rango limitesDe(const Divisor& divisor) const;
    // The least size the zones need as they are measured now.
    void ajustarMinimo(const EntradaReparto& e);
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
    RepartoAltos reparto_;
    QSize minimo_;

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
    QWidget* marcoBiblioteca_;
    VistaBiblioteca* biblioteca_;
    QWidget* pie_;
    QPointer<QDialog> hoja_;
};

} // namespace tarvela
