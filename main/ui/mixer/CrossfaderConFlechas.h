#pragma once

// Main thread.

#include "decks/Motor.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace tarvela {

class Automix;
class BarraProgreso;
class BotonSimbolo;
class CrossfaderVista;

// The block under the mixers' strips: the crossfader between the two transition arrows,
// the crossfader-curve menu, the "Fusión" menu of the automatic transition style, the
// "Fader Start" checkbox and, while an automatic transition runs, its progress. The arrows
// call Motor::transicion; the menus and the checkbox change one preference each.
//
// Short of height, the checkbox stands between the two menus on their row; narrower than the
// menus' texts, the menus cut them with "…" and give them whole in their tooltips. The row of
// the progress keeps its place while no transition runs, so that nothing moves when one
// starts.
class CrossfaderConFlechas : public QWidget {
    Q_OBJECT

public:
    static constexpr int altoCrossfader = 30;
    static constexpr int anchoCurva = 90;
    static constexpr int anchoFusion = 120;
    static inline const QString ayudaIzquierda = QStringLiteral(
        "Transición automática a la izquierda (←). El plato preparado arranca solo.");
    static inline const QString ayudaDerecha =
        QStringLiteral("Transición automática a la derecha (→). El plato preparado arranca solo.");
    static inline const QString ayudaCurva = QStringLiteral("Curva del crossfader");
    static inline const QString ayudaFusion =
        QStringLiteral("Efecto de las transiciones automáticas (flechas y Automix)");
    static inline const QString ayudaFaderStart = QStringLiteral(
        "Al mover el crossfader hacia un plato preparado y en pausa, empieza a sonar solo");

    explicit CrossfaderConFlechas(Motor& motor, QWidget* padre = nullptr);

    BotonSimbolo& flechaIzquierda() const { return *izquierda_; }
    BotonSimbolo& flechaDerecha() const { return *derecha_; }
    CrossfaderVista& crossfader() const { return *crossfader_; }
    QToolButton& botonCurva() const { return *curva_; }
    QMenu& menuCurva() const { return *menuCurva_; }
    QToolButton& botonFusion() const { return *fusion_; }
    QMenu& menuFusion() const { return *menuFusion_; }
    QCheckBox& faderStart() const { return *faderStart_; }
    // Shown only while an automatic transition runs.
    BarraProgreso& progreso() const { return *progreso_; }
    // The checkbox on the menus' row.
    bool enUnaFila() const { return enUnaFila_; }
    void ponerEnUnaFila(bool v);

private:
    void refrescar();

    QPointer<Motor> motor_;
    BotonSimbolo* izquierda_ = nullptr;
    BotonSimbolo* derecha_ = nullptr;
    CrossfaderVista* crossfader_ = nullptr;
    QToolButton* curva_ = nullptr;
    QMenu* menuCurva_ = nullptr;
    QToolButton* fusion_ = nullptr;
    QMenu* menuFusion_ = nullptr;
    QCheckBox* faderStart_ = nullptr;
    BarraProgreso* progreso_ = nullptr;
    QHBoxLayout* filaMenus_ = nullptr;
    bool enUnaFila_ = false;
};

} // namespace tarvela
