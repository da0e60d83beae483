#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace tarvela {

// The parts a panel can do without, in the order it lets them go when it is short of height:
// the least needed first, the captions last. Given a height, the panel keeps every part that
// still fits and folds away the rest, so that nothing is squeezed over anything else.
//
// A step hides some parts, or changes the panel in some other way (knobs side by side rather
// than one under the other); a step may also hold only while a condition does (the room of a
// message that comes and goes).
class Pliegues {
public:
    // What a step does: folds when given true, unfolds when given false.
    using Paso = std::function<void(bool plegado)>;
    using Condicion = std::function<bool()>;

    explicit Pliegues(QWidget& panel);

    // A step that hides these parts while folded.
    void agregar(std::vector<QWidget*> partes, Condicion vale = {});
    // A step of another kind; `tocados` are the widgets whose size it changes.
    void agregar(Paso paso, std::vector<QWidget*> tocados, Condicion vale = {});

    // Folds the fewest steps with which the panel fits `alto` (every step it may when none
    // does), and unfolds the rest.
    void ajustar(int alto);
    // The steps folded now.
    int plegados() const { return plegados_; }
    // The panel's least height with every step it may fold folded.
    int altoMinimo();
    // The panel's least size with the first n steps folded.
    QSize minimoCon(int n);
    // The steps folded for a height, and the panel's least size then (its width may grow as
    // the panel folds).
    int pasosPara(int alto);
    QSize minimoPara(int alto) { return minimoCon(pasosPara(alto)); }
    // The least heights are measured once; what changes them (a part that comes or goes, a
    // condition that turns) says so here.
    void olvidarMinimos() { minimos_.clear(); }

private:
    struct Pliegue {
        Paso paso;
        std::vector<QPointer<QWidget>> tocados;
        Condicion vale;
        bool plegado = false;
    };

    bool vale(const Pliegue& p) const { return !p.vale || p.vale(); }
    // Folds the steps below n that may be, unfolds the others.
    void aplicar(int n);
    // The least size with 0 … all steps folded, measured now and then kept.
    const std::vector<QSize>& minimos();
    // Layouts keep what they measured: those between a changed widget and the panel forget it.
    void olvidar(const Pliegue& p);

    QWidget& panel_;
    std::vector<Pliegue> pasos_;
    int plegados_ = 0;
    std::vector<QSize> minimos_;
};

} // namespace tarvela
