#pragma once

// Main thread.

#include "ui/controls/BotonDJ.h"

namespace tarvela {

// A flat button that shows a named symbol instead of a text: black on the lit face, in the
// button's colour on the unlit one; or, plain, the symbol alone with no face at all (a
// borderless button).
class BotonFigura : public BotonDJ {
    Q_OBJECT

public:
    BotonFigura(QString figura, Enlace<bool> activo, EstiloBoton estilo,
                std::function<void()> accion, QWidget* padre = nullptr);

    const QString& figura() const { return figura_; }
    void ponerFigura(const QString& f);
    bool plano() const { return plano_; }
    void ponerPlano(bool v);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString figura_;
    bool plano_ = false;
};

} // namespace tarvela
