#pragma once

// Main thread.

#include <QDialog>

class QPushButton;

namespace tarvela {

class VistaAtajos;

// The main window's keyboard-shortcut sheet: the shortcut editor and "Cerrar" (also Esc),
// 560 × 560, modal to its window.
class HojaAtajos : public QDialog {
    Q_OBJECT

public:
    static constexpr int lado = 560;

    explicit HojaAtajos(QWidget* padre);

    VistaAtajos& editor() const { return *editor_; }
    QPushButton& cerrar() const { return *cerrar_; }

private:
    VistaAtajos* editor_;
    QPushButton* cerrar_;
};

} // namespace tarvela
