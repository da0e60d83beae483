#pragma once

// Main thread.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvela {

// A small sheet that asks for a name: a headline, a field 240 wide with the placeholder
// "Nombre", and "Cancelar" and "Guardar" (the default: Return in the field presses it). Modal
// to its window only. Whoever opens it reads the field when the sheet is accepted.
class HojaNombre : public QDialog {
    Q_OBJECT

public:
    static constexpr qreal letraTitular = 13; // the headline font
    static constexpr int anchoCampo = 240;

    HojaNombre(const QString& titulo, QWidget* padre);

    QString titulo() const;
    void ponerTitulo(const QString& t);
    QLineEdit& campo() const { return *campo_; }
    QPushButton& cancelar() const { return *cancelar_; }
    QPushButton& guardar() const { return *guardar_; }

    // Shows the sheet with the field holding `texto`, all of it selected.
    void abrir(const QString& texto);

private:
    QLabel* titular_;
    QLineEdit* campo_;
    QPushButton* cancelar_;
    QPushButton* guardar_;
};

} // namespace tarvela
