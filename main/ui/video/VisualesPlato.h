#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tarvela {

class Deck;
class Etiqueta;
class SlotVisualVista;

// The visual slots of one deck: "PLATO n" in the deck's colour, its two slots, and while the
// deck's audio effects drive a picture effect of their own, "AV activo: <efecto>".
class VisualesPlato : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 4;

    explicit VisualesPlato(Deck& deck, QWidget* padre = nullptr);

    Etiqueta& titulo() const { return *titulo_; }
    SlotVisualVista& slot(int k) const { return *slots_[k]; }
    QLabel& lineaAV() const { return *av_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    Etiqueta* titulo_;
    SlotVisualVista* slots_[2];
    QLabel* av_;
};

} // namespace tarvela
