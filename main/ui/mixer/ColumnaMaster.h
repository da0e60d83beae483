#pragma once

// Main thread.

#include "decks/Medidor.h"
#include "decks/Motor.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QGridLayout;

namespace tarvela {

class ControlesMezcla;
class Etiqueta;
class Fader;
class Perilla;
class VumetroMaestro;

// The limiter lamp: a dot 7 across, red while the master limiter acts, else faint white.
class LamparaLimitador : public QWidget {
    Q_OBJECT

public:
    static constexpr int lado = 7;

    LamparaLimitador(Motor& motor, Medidor& medidor, QWidget* padre = nullptr);

    bool encendida() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refrescar();

    QPointer<Motor> motor_;
    QPointer<Medidor> medidor_;
    bool pintada_ = false;
};

// The master section between the strips of the full mixer, 58 wide with 18 free above:
// "MASTER" over the master fader and meter, the limiter lamp with "LIMIT", a divider, and
// the headphone knobs "CUE/MIX" and "PHONES". Writes the engine's ControlesMezcla.
//
// Where the mixer is short of height it drops the room above it and draws its knobs smaller
// and, shorter still, side by side without their captions (which then head their tooltips),
// as the strips beside it do.
class ColumnaMaster : public QWidget {
    Q_OBJECT

public:
    static constexpr int ancho = 58;
    static constexpr int margenArriba = 18;
    static inline const QString ayudaLimitador = QStringLiteral("Limitador (rojo: está actuando)");
    static inline const QString ayudaSinLimitador = QStringLiteral("Limitador apagado");

    // As designed; without the room above and with smaller knobs; those knobs side by side
    // without captions.
    enum class Forma { columna, compacta, sinTitulos };

    ColumnaMaster(Motor& motor, Medidor& medidor, QWidget* padre = nullptr);
    Forma forma() const { return forma_; }
    void ponerForma(Forma f);

    Fader& fader() const { return *fader_; }
    VumetroMaestro& vumetro() const { return *vumetro_; }
    LamparaLimitador& lampara() const { return *lampara_; }
    Perilla& cueMezcla() const { return *cueMezcla_; }
    Perilla& cueVolumen() const { return *cueVolumen_; }

private:
    void disponer();

    QGridLayout* rejilla_ = nullptr;
    std::vector<QWidget*> pila_; // caption to divider, one under the other
    Forma forma_ = Forma::columna;
    Fader* fader_ = nullptr;
    VumetroMaestro* vumetro_ = nullptr;
    LamparaLimitador* lampara_ = nullptr;
    Perilla* cueMezcla_ = nullptr;
    Perilla* cueVolumen_ = nullptr;
};

} // namespace tarvela
