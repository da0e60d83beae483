#pragma once

// Main thread.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tarvela {

// The sheet in which the user gives a playlist or a history session a new name: "Nombre",
// the name field, "Cancelar" and "Guardar" (the default button: Return presses it).
// "Cancelar", Escape or closing the window reject it; what "Guardar" stores is its owner's
// business (it closes the sheet when done).
class HojaRenombrar : public QDialog {
    Q_OBJECT

public:
    HojaRenombrar(const QString& nombre, QWidget* padre);

    QLineEdit& campo() const { return *campo_; }
    QPushButton& botonCancelar() const { return *cancelar_; }
    QPushButton& botonGuardar() const { return *guardar_; }

signals:
    // The field's text, at every change.
    void editado(const QString& nombre);
    void guardar();

private:
    QLineEdit* campo_;
    QPushButton* cancelar_ = nullptr;
    QPushButton* guardar_ = nullptr;
};

} // namespace tarvela
