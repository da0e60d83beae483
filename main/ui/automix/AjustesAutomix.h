#pragma once

// Main thread.

#include "decks/Preferencias.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

namespace tarvela {

class Interruptor;
class Motor;
class Pasos;
class Segmentos;

// The form of Automix's preferences: the transition style, its length in beats or seconds,
// the tempo handling, the start and end points, the length limit, shuffle and the queue.
// Every control is bound to one field of Motor::prefs(): a change assigns a copy of the record
// with that field changed, and every assignment of the preferences, from this pane or from
// another one, shows at once. The pane keeps no state of its own and writes nothing merely by
// being shown: a stored value outside a control's choices or bounds is shown as it is (no
// segment lit, the stored number in the text).
//
// The Automix page shows it in its settings column; the preferences window shows it as its
// "Automix" tab.
class AjustesAutomix : public QWidget {
    Q_OBJECT

public:
    // The beat counts of the length picker.
    static constexpr std::array<double, 4> tiempos{8, 12, 16, 32};
    // Rows apart, and the controls' font size.
    static constexpr int separacion = 7;
    static constexpr qreal letra = 11;

    explicit AjustesAutomix(Motor& motor, QWidget* padre = nullptr);

    // The texts the pane shows for a value.
    static QString fraseTiempos(double tiempos);
    static QString textoSegundos(double segundos);
    static QString explicacion(AjusteTempoAutomix modo);
    static QString textoInicio(double segundos);
    static QString textoFin(double segundos);
    static QString textoMaximo(double minutos);
    static const QString nota;
    // The segment of a beat count: its index in `tiempos`, -1 for any other count.
    static int segmentoDe(double tiempos);

    // The controls, top to bottom.
    QComboBox& fusion() const { return *fusion_; }
    Interruptor& porTiempos() const { return *porTiempos_; }
    Segmentos& segmentos() const { return *segmentos_; }
    QLabel& frase() const { return *frase_; }
    Pasos& segundos() const { return *segundos_; }
    QComboBox& tempo() const { return *tempo_; }
    QLabel& explicacionTempo() const { return *explicacion_; }
    Interruptor& inicioAuto() const { return *inicioAuto_; }
    Pasos& inicioSeg() const { return *inicioSeg_; }
    Interruptor& finAuto() const { return *finAuto_; }
    Pasos& finSeg() const { return *finSeg_; }
    Interruptor& usarPuntos() const { return *usarPuntos_; }
    Pasos& maxMinutos() const { return *maxMinutos_; }
    Interruptor& shuffle() const { return *shuffle_; }
    Interruptor& quitarAlSonar() const { return *quitar_; }

private:
    // Shows the preferences as they stand: texts, pickers and the rows that depend on a switch.
    void refrescar();

    QPointer<Motor> motor_;
    QComboBox* fusion_;
    Interruptor* porTiempos_;
    QWidget* filaTiempos_;
    Segmentos* segmentos_;
    QLabel* frase_;
    Pasos* segundos_;
    QComboBox* tempo_;
    QLabel* explicacion_;
    Interruptor* inicioAuto_;
    Pasos* inicioSeg_;
    Interruptor* finAuto_;
    Pasos* finSeg_;
    Interruptor* usarPuntos_;
    Pasos* maxMinutos_;
    Interruptor* shuffle_;
    Interruptor* quitar_;
};

} // namespace tarvela
