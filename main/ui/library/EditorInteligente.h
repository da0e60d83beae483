#pragma once

// Main thread.

#include "library/ListaInteligente.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvela {

class Biblioteca;

// The sheet in which the user names a smart list, chooses whether all its rules or any one
// must hold, and edits the rules. It works on its own copy of the list: nothing reaches the
// library before "Guardar", which puts the copy in the place of the stored list of the same
// id (or after the last one), selects it and closes the sheet; "Cancelar" drops the copy.
// Nothing is checked: an empty name, no rules and empty values are saved as they stand.
class EditorInteligente : public QDialog {
    Q_OBJECT

public:
    static constexpr int ancho = 520;

    // The controls of one rule.
    struct FilaRegla {
        QUuid id;
        QComboBox* campo;
        QComboBox* operador;
        QLineEdit* valor;
        QToolButton* quitar;
    };

    EditorInteligente(ListaInteligente lista, Biblioteca& biblioteca, QWidget* padre = nullptr);

    // The working copy.
    const ListaInteligente& lista() const { return lista_; }

    QLineEdit& campoNombre() const { return *nombre_; }
    QComboBox& cumplir() const { return *cumplir_; }
    const std::vector<FilaRegla>& filasReglas() const { return filas_; }
    QPushButton& botonAgregar() const { return *agregar_; }
    QPushButton& botonCancelar() const { return *cancelar_; }
    QPushButton& botonGuardar() const { return *guardar_; }

    // A new rule (Genre, Contains, no value) after the others.
    void agregarRegla();
    // Takes out the rule with that id; the others keep their order.
    void quitarRegla(const QUuid& id);
    void guardar();

private:
    ReglaInteligente* regla(const QUuid& id);
    void rehacerReglas();

    ListaInteligente lista_;
    Biblioteca& biblioteca_;
    QLineEdit* nombre_;
    QComboBox* cumplir_;
    QVBoxLayout* reglas_;
    std::vector<FilaRegla> filas_;
    QPushButton* agregar_;
    QPushButton* cancelar_ = nullptr;
    QPushButton* guardar_ = nullptr;
};

} // namespace tarvela
