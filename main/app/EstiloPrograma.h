#pragma once

// Main thread.

#include <QProxyStyle>

namespace tarvela {

// The program's style: Qt's Fusion, with the check boxes' square outlined in the captions'
// grey. Fusion outlines it a shade darker than the window, which on the dark panels leaves an
// unchecked box a dark square on a dark ground (about 1.3:1); this outline stands out at
// more than 3:1 from every panel colour, as a control's edge must to be seen.
class EstiloPrograma : public QProxyStyle {
public:
    EstiloPrograma();

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* p,
                       const QWidget* widget = nullptr) const override;
};

} // namespace tarvela
