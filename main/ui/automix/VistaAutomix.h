#pragma once

// Main thread.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace tarvela {

class AjustesAutomix;
class Automix;
class BarraProgreso;
class Biblioteca;
class BotonEtiqueta;
class Deck;
class EncabezadoPlato;
class Marbete;
class Motor;
class OndaDetalle;
class OndaGeneral;
class Panel;
class VistaMezclador;

// The Automix page: one screen from which the user lets the program mix on its own. Three
// columns: what sounds now (the sounding deck's header and waveforms, the running transition's
// style and progress) above what comes next with the start/stop and "Mezclar ya" buttons; the
// mixer of decks 1 and 2; Automix's settings in a scrolling column 300 wide.
//
// Everything it shows is read from the engine, Automix and the library whenever one of them
// (or deck 1 or 2, or the crossfader) publishes a change; the sounding deck is worked out
// anew each time. The only state of its own is the zoom of its close-up, 10 s when the page
// is made. Its rows keep their place whatever the cards show: the sounding deck and "Nada
// sonando" share one height, and the transition's tag and bar keep theirs while hidden, so
// that nothing moves under the pointer when a track comes in.
class VistaAutomix : public QWidget {
    Q_OBJECT

public:
    static constexpr double zoomInicial = 10;
    static constexpr int anchoAjustes = 300;
    static constexpr int altoGeneral = 34;
    static constexpr int altoDetalle = 120;
    static constexpr int altoNadaSonando = 190;
    static constexpr int anchoEtiquetaEmpezar = 150;

    VistaAutomix(Motor& motor, Automix& automix, Biblioteca& biblioteca, QWidget* padre = nullptr);

    static QString textoFusion(bool transicionando, const Automix& automix);

    // The deck the card shows now; none while nothing sounds.
    Deck* sonando() const { return sonando_; }
    double zoom() const { return zoom_; }

    // The parts, for tests and for the eye.
    EncabezadoPlato* encabezado() const;
    OndaGeneral& general() const { return *general_; }
    OndaDetalle& detalle() const { return *detalle_; }
    QLabel& nadaSonando() const { return *nada_; }
    Marbete& fusion() const { return *fusion_; }
    BarraProgreso& progreso() const { return *progreso_; }
    Marbete& siguiente() const { return *siguiente_; }
    BotonEtiqueta& empezar() const { return *empezar_; }
    BotonEtiqueta& mezclarYa() const { return *mezclarYa_; }
    AjustesAutomix& ajustes() const { return *ajustes_; }
    QScrollArea& desplazamiento() const { return *desplazamiento_; }
    Panel& tarjetaSonando() const { return *tarjetaSonando_; }
    // The middle column: the mixer of decks 1 and 2.
    VistaMezclador& mezclador() const { return *mezclador_; }

public slots:
    // Takes what the models hold now.
    void refrescar();

private:
    QPointer<Motor> motor_;
    QPointer<Automix> automix_;
    QPointer<Biblioteca> biblioteca_;
    double zoom_ = zoomInicial;
    Deck* sonando_ = nullptr;
    bool dispuesta_ = false; // the card has been laid out for sonando_ once
    bool activoMostrado_ = false;

    Panel* tarjetaSonando_;
    Marbete* fusion_;
    QStackedWidget* zonaSonando_; // the sounding deck's parts, or "Nada sonando"
    QWidget* platoSonando_;
    std::array<EncabezadoPlato*, 2> encabezados_{};
    OndaGeneral* general_;
    OndaDetalle* detalle_;
    QLabel* nada_;
    BarraProgreso* progreso_;
    Marbete* siguiente_;
    BotonEtiqueta* empezar_;
    BotonEtiqueta* mezclarYa_;
    VistaMezclador* mezclador_;
    QScrollArea* desplazamiento_;
    AjustesAutomix* ajustes_;
};

} // namespace tarvela
