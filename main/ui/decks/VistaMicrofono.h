#pragma once

// Main thread.

#include "ui/controls/Plegable.h"
#include "ui/controls/Pliegues.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace tarvela {

class Deslizador;
class Etiqueta;
class Interruptor;
class Motor;
class Perilla;

// The microphone channel: the switch that opens it, its volume, the amount and time of its
// echo and its pitch shift, each bound to the engine's published value; the content keeps
// to the top left corner however large the panel is. Short of height it lets go of the
// captions over its two sliders (their tooltips say what they read), then of its knobs'.
class VistaMicrofono : public QWidget, public Plegable {
    Q_OBJECT

public:
    explicit VistaMicrofono(Motor& motor, QWidget* padre = nullptr);

    // "DURACIÓN DEL ECO 0.35 s".
    static QString textoEco(double segundos);
    // "PITCH 0" at exactly 0, else the semitones with their sign ("PITCH +1", "PITCH -1").
    static QString textoPitch(double semitonos);
    // The microphone symbol: red while the microphone is open, else the secondary text.
    QColor colorSimbolo() const;

    Interruptor& interruptor() const { return *interruptor_; }
    Perilla& volumen() const { return *volumen_; }
    Perilla& eco() const { return *eco_; }
    Etiqueta& etiquetaEco() const { return *etiquetaEco_; }
    Deslizador& tiempoEco() const { return *tiempoEco_; }
    Etiqueta& etiquetaPitch() const { return *etiquetaPitch_; }
    Deslizador& pitch() const { return *pitch_; }
    QWidget& simbolo() const { return *simbolo_; }

    int altoPlegado() override { return pliegues_.altoMinimo(); }
    int anchoPara(int alto) override { return pliegues_.minimoPara(alto).width(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void refrescar();

    QPointer<Motor> motor_;
    QWidget* simbolo_;
    Interruptor* interruptor_;
    Perilla* volumen_;
    Perilla* eco_;
    Etiqueta* etiquetaEco_;
    Deslizador* tiempoEco_;
    Etiqueta* etiquetaPitch_;
    Deslizador* pitch_;
    Pliegues pliegues_{*this};
};

} // namespace tarvela
