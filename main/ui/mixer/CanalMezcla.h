#pragma once

// Main thread.

#include "decks/Deck.h"
#include "ui/mixer/CanalComun.h"

#include <QPointer>

class QGridLayout;
class QLabel;

namespace tarvela {

class Perilla;
class Segmentos;

// One deck's strip of the full mixer, 64 wide: the deck number, "GAIN" (±12 dB), the
// auto-gain reading, the three equaliser knobs with their kills, "FILTER", the headphone
// cue, the channel fader with its meter, and the crossfader side "L" / "T" / "R". Every
// control reads and writes the deck's own MezclaPlato; the strip keeps nothing.
//
// Where the mixer is short of height the strip lays its knobs out two by two (smaller, the
// headphone button beside "FILTER"), and, shorter still, without their captions, which then
// head the knobs' tooltips.
class CanalMezcla : public CanalComun {
    Q_OBJECT

public:
    static constexpr int ancho = 64;
    // The knobs one under the other as the strip is designed, two by two, two by two without
    // captions.
    enum class Forma { columna, pares, paresSinTitulos };
    static inline const QString ayudaAutoGain = QStringLiteral(
        "Auto Gain: esta canción se sube o baja para sonar igual de fuerte que las demás "
        "(−14 LUFS)");
    static inline const QString ayudaAuriculares =
        QStringLiteral("Escuchar este plato por los auriculares (preescucha)");
    static inline const QString ayudaLado =
        QStringLiteral("Lado del crossfader: izquierda, Thru (sin crossfader) o derecha");

    explicit CanalMezcla(Deck& deck, QWidget* padre = nullptr);

    // "AUTO %+.1f dB".
    static QString textoAutoGain(double db);

    Perilla& ganancia() const { return *ganancia_; }
    // Always laid out; shown only while auto gain acts.
    QLabel& autoGain() const { return *autoGain_; }
    Segmentos& lado() const { return *lado_; }
    Forma forma() const { return forma_; }
    void ponerForma(Forma f);

private:
    void refrescar();
    void disponer();

    QPointer<Deck> deck_;
    Perilla* ganancia_ = nullptr;
    QLabel* autoGain_ = nullptr;
    Segmentos* lado_ = nullptr;
    QWidget* filaFader_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
    Forma forma_ = Forma::columna;
};

} // namespace tarvela
