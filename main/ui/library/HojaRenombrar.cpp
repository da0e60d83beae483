#include "ui/library/HojaRenombrar.h"

#include "ui/controls/dibujo.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvela {

HojaRenombrar::HojaRenombrar(const QString& nombre, QWidget* padre)
    : QDialog(padre), campo_(new QLineEdit(nombre)), cancelar_(new QPushButton("Cancelar")),
      guardar_(new QPushButton("Guardar")) {
    setWindowModality(Qt::WindowModal);
    auto* capa = new QVBoxLayout(this);
    capa->setSpacing(10);
    capa->setContentsMargins(20, 20, 20, 20);
    capa->setSizeConstraint(QLayout::SetFixedSize);

    auto* titulo = new QLabel("Nombre");
    titulo->setFont(dibujo::fuente(13, QFont::Bold));
    capa->addWidget(titulo, 0, Qt::AlignHCenter);

    campo_->setPlaceholderText("Nombre");
    campo_->setFixedWidth(260);
    capa->addWidget(campo_, 0, Qt::AlignHCenter);

    // Return always means "Guardar", whichever button has the focus.
    cancelar_->setAutoDefault(false);
    guardar_->setAutoDefault(false);
    guardar_->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cancelar_);
    botones->addWidget(guardar_);
    capa->addLayout(botones);
    capa->setAlignment(botones, Qt::AlignHCenter);

    connect(campo_, &QLineEdit::textChanged, this, &HojaRenombrar::editado);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, &HojaRenombrar::guardar);
}

} // namespace tarvela
