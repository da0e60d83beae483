#pragma once

// Main thread: every member; the half-second refresh runs on the main thread too.

#include "decks/Preferencias.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvela {

class Automix;
class BarraProgreso;
class BotonDJ;
class Deck;
class Marbete;
class Motor;
class Temporizador;

// The slim purple bar that shows Automix at work outside its own page: what sounds, what
// follows, then the running transition's style and progress or the time left until the next
// one, and the buttons "Mezclar ya" and "Detener". While Automix is off it is empty and takes
// no height.
//
// It follows Automix and the engine, and while Automix is on it also refreshes itself every
// half second (the countdown moves while nothing is published). It keeps no model state.
class BarraAutomix : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds periodo{500};
    static constexpr qreal letra = 11.5;
    static constexpr int separacion = 12;
    static constexpr int anchoProgreso = 140;

    BarraAutomix(Motor& motor, Automix& automix, QWidget* padre = nullptr);
    // With a timer of the caller's for the half-second refresh (tests move its time).
    BarraAutomix(Motor& motor, Automix& automix, Temporizador& temporizador,
                 QWidget* padre = nullptr);
    ~BarraAutomix() override;

    // The texts of the bar.
    static QString textoSonando(const Deck* deck);
    // "Sigue: " and the track the Automix page also names next (tituloSiguiente).
    static QString textoSigue(const Automix& automix);
    static QString textoMezclando(const std::optional<TransicionAutomix>& estilo);
    static QString textoCuenta(double segundos, const Preferencias& prefs);

    // The parts, for tests and for the eye.
    Marbete& sonando() const { return *sonando_; }
    Marbete& sigue() const { return *sigue_; }
    // Shown while a transition runs.
    Marbete& mezclando() const { return *mezclando_; }
    BarraProgreso& progreso() const { return *progreso_; }
    // Shown while the time to the next mix is known.
    Marbete& cuenta() const { return *cuenta_; }
    BotonDJ& mezclarYa() const { return *mezclarYa_; }
    BotonDJ& detener() const { return *detener_; }
    // How many times the bar took the models' state.
    int refrescos() const { return refrescos_; }

    void pintar(QPainter& p) const;

public slots:
    // Takes the state of Automix and the engine: every text, what is shown, the bar's height.
    void refrescar();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BarraAutomix(Motor& motor, Automix& automix, std::unique_ptr<Temporizador> propio,
                 Temporizador* ajeno, QWidget* padre);

    // Schedules the next half-second refresh of this run of Automix.
    void programar();

    QPointer<Motor> motor_;
    QPointer<Automix> automix_;
    std::unique_ptr<Temporizador> propio_;
    Temporizador* temporizador_;
    // Counts the runs of Automix, so that refreshes scheduled for an earlier run stop.
    std::shared_ptr<int> ronda_;
    bool encendida_ = false;
    int refrescos_ = 0;

    QWidget* contenido_;
    Marbete* sonando_;
    Marbete* sigue_;
    QWidget* bloqueMezcla_;
    Marbete* mezclando_;
    BarraProgreso* progreso_;
    Marbete* cuenta_;
    BotonDJ* mezclarYa_;
    BotonDJ* detener_;
};

} // namespace tarvela
