/*
 * Finds by trial how many steps a panel must fold to fit a height. The panel is folded step by
 * step and its least size recorded for each count; fitting then only looks up the first count low
 * enough and applies it. The sizes are reused until olvidarMinimos() clears them.
 */
#include "ui/controls/Pliegues.h"

#include <QLayout>

#include <algorithm>

namespace tarvela {

namespace {

// A layout forgets what it measured, and so do the layouts nested in it (a widget's own
// layout only forgets itself).
void olvidarMedidas(QLayout* l) {
    if (!l) return;
    for (int i = 0; i < l->count(); ++i)
        if (QLayoutItem* item = l->itemAt(i); item && item->layout())
            olvidarMedidas(item->layout());
    l->invalidate();
}

} // namespace

Pliegues::Pliegues(QWidget& panel) : panel_(panel) {}

void Pliegues::agregar(std::vector<QWidget*> partes, Condicion vale) {
    // Weak pointers, so that a part deleted later is skipped.
    std::vector<QPointer<QWidget>> guardadas(partes.begin(), partes.end());
    agregar(
        [guardadas](bool plegado) {
            for (const QPointer<QWidget>& w : guardadas)
                if (w && w->isHidden() != plegado) w->setVisible(!plegado);
        },
        std::move(partes), std::move(vale));
}

void Pliegues::agregar(Paso paso, std::vector<QWidget*> tocados, Condicion vale) {
    pasos_.push_back({std::move(paso), {tocados.begin(), tocados.end()}, std::move(vale)});
}

void Pliegues::olvidar(const Pliegue& p) {
    for (const QPointer<QWidget>& w : p.tocados) {
        if (!w) continue;
        w->updateGeometry();
        olvidarMedidas(w->layout());
        // Works outward from the changed widget, as each layout above it may still hold sizes from
        // before the step.
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            olvidarMedidas(a->layout());
            a->updateGeometry();
            if (a == &panel_) break;
        }
    }
}

void Pliegues::aplicar(int n) {
    const auto poner = [this](Pliegue& p, bool plegar) {
        if (plegar == p.plegado) return;
        p.plegado = plegar;
        p.paso(plegar);
        olvidar(p);
    };
    // A step may build on the one before it: unfolded from the last, folded from the first.
    for (int i = int(pasos_.size()) - 1; i >= 0; --i) {
        Pliegue& p = pasos_[size_t(i)];
        if (i >= n || !vale(p)) poner(p, false);
    }
    plegados_ = 0;
    for (int i = 0; i < n && i < int(pasos_.size()); ++i) {
        Pliegue& p = pasos_[size_t(i)];
        if (!vale(p)) continue;
        poner(p, true);
        // One past the last folded step, not a tally: with n = 3 and only the middle condition
        // false, this ends at 3.
        plegados_ = i + 1;
    }
}

const std::vector<QSize>& Pliegues::minimos() {
    // Never empty once measured, since folding nothing is also an entry.
    if (!minimos_.empty()) return minimos_;
    const int antes = plegados_;
    for (int n = 0; n <= int(pasos_.size()); ++n) {
        aplicar(n);
        minimos_.push_back(panel_.minimumSizeHint());
    }
    // Measuring folds the real panel, so its earlier state is put back.
    aplicar(antes);
    return minimos_;
}

QSize Pliegues::minimoCon(int n) {
    return minimos()[size_t(std::clamp(n, 0, int(pasos_.size())))];
}

int Pliegues::pasosPara(int alto) {
    const std::vector<QSize>& m = minimos();
    // For least heights 300, 240 and 180, a height of 250 gives 1; a height of 100 stops at 2, the
    // last entry.
    int n = 0;
    while (n + 1 < int(m.size()) && m[size_t(n)].height() > alto)
        ++n;
    return n;
}

void Pliegues::ajustar(int alto) {
    aplicar(pasosPara(alto));
}

int Pliegues::altoMinimo() {
    return minimos().back().height();
}

} // namespace tarvela
