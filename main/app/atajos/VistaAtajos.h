#pragma once

// Main thread.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QPushButton;

namespace tarvela {

class Atajos;
struct AccionAtajo;

// The shortcut editor: every keyboard action under its group with its combination, the
// switch that turns all shortcuts off, the way back to the built-in ones, and a button per
// action that captures its next combination. It holds nothing of its own: all of it is the
// model's, redrawn on each of its changes. Hidden or closed, it ends a capture it would
// otherwise leave armed, so that a key meant for the program is never taken as a new
// combination.
//
// Its parts carry object names for whoever drives it: "activos" (the switch), "restaurar",
// "seccion" (each group heading) and, for each row's button, the action's id.
class VistaAtajos : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoBoton = 140;

    explicit VistaAtajos(QWidget* padre = nullptr);
    explicit VistaAtajos(Atajos& atajos, QWidget* padre = nullptr);
    ~VistaAtajos() override;

    // The title of an action's button: "Pulsa una tecla…" while it captures, else its
    // combination, else "—".
    static QString titulo(const Atajos& atajos, const AccionAtajo& accion);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void refrescar();
    void terminarCaptura();

    QPointer<Atajos> atajos_;
    QCheckBox* activos_;
    std::vector<std::pair<const AccionAtajo*, QPushButton*>> filas_;
};

} // namespace tarvela
