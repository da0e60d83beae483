/*
 * Builds the name sheet once so that it can be opened again and again: the constructor stacks
 * headline, field and buttons and wires the buttons to accept and reject. The sheet keeps no copy
 * of the name; the text stays in the field until the next abrir() replaces it.
 */
#include "ui/decks/HojaNombre.h"

#include "ui/controls/Color.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

HojaNombre::HojaNombre(const QString& titulo, QWidget* padre) : QDialog(padre) {
    setWindowModality(Qt::WindowModal);
    setPalette(paletaPaneles());
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(20, 20, 20, 20);
    pila->setSpacing(10);
    titular_ = rotulo({}, letraTitular, Color::blanco, QFont::DemiBold);
    pila->addWidget(titular_, 0, Qt::AlignHCenter);
    campo_ = new QLineEdit;
    campo_->setPlaceholderText(u"Nombre"_s);
    campo_->setFixedWidth(anchoCampo);
    pila->addWidget(campo_, 0, Qt::AlignHCenter);
    auto* botones = new QHBoxLayout;
    cancelar_ = new QPushButton(u"Cancelar"_s);
    guardar_ = new QPushButton(u"Guardar"_s);
    // In a dialog a push button is auto-default unless told otherwise, and would take Return while
    // focused.
    cancelar_->setAutoDefault(false);
    guardar_->setDefault(true);
    botones->addWidget(cancelar_);
    botones->addWidget(guardar_);
    pila->addLayout(botones);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, &QDialog::accept);
    ponerTitulo(titulo);
}

QString HojaNombre::titulo() const {
    return titular_->text();
}

void HojaNombre::ponerTitulo(const QString& t) {
    setWindowTitle(t);
    titular_->setText(t);
}

void HojaNombre::abrir(const QString& texto) {
    campo_->setText(texto);
    campo_->selectAll();
    campo_->setFocus();
    // open() returns at once, so the answer comes through the dialog's accepted or rejected
    // signal, not from this call.
    open();
}

} // namespace tarvela
