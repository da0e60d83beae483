/*
 * Builds the rename sheet from the shared sheet helpers and passes the field's edits and the
 * "Guardar" click on as its own signals; it neither stores the name nor closes itself on saving.
 */
#include "ui/library/HojaRenombrar.h"

#include "ui/library/hoja.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvela {

HojaRenombrar::HojaRenombrar(const QString& nombre, QWidget* padre)
    : QDialog(padre), campo_(new QLineEdit(nombre)) {
    auto* capa = columnaDeHoja(*this);
    capa->setSizeConstraint(QLayout::SetFixedSize);
    capa->addWidget(tituloDeHoja("Nombre"), 0, Qt::AlignHCenter);

    campo_->setPlaceholderText("Nombre");
    campo_->setFixedWidth(260);
    capa->addWidget(campo_, 0, Qt::AlignHCenter);

    const BotonesHoja b = botonesDeHoja(*this);
    cancelar_ = b.cancelar;
    guardar_ = b.guardar;
    auto* botones = new QHBoxLayout;
    botones->addWidget(cancelar_);
    botones->addWidget(guardar_);
    capa->addLayout(botones);
    capa->setAlignment(botones, Qt::AlignHCenter);

    // Connected once the field already holds its starting name, so opening the sheet emits no
    // `editado`.
    connect(campo_, &QLineEdit::textChanged, this, &HojaRenombrar::editado);
    connect(guardar_, &QPushButton::clicked, this, &HojaRenombrar::guardar);
}

} // namespace tarvela
