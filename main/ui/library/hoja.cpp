/*
 * Supplies the column, title and buttons of a sheet. Title and buttons are made without a parent,
 * so the caller must add them to the column, and must connect "Guardar" itself.
 */
#include "ui/library/hoja.h"

#include "ui/controls/dibujo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace tarvela {

QVBoxLayout* columnaDeHoja(QDialog& hoja) {
    hoja.setWindowModality(Qt::WindowModal);
    auto* capa = new QVBoxLayout(&hoja);
    capa->setSpacing(10);
    capa->setContentsMargins(20, 20, 20, 20);
    return capa;
}

QLabel* tituloDeHoja(const QString& texto) {
    auto* titulo = new QLabel(texto);
    titulo->setFont(dibujo::fuente(13, QFont::Bold));
    return titulo;
}

BotonesHoja botonesDeHoja(QDialog& hoja) {
    BotonesHoja b{new QPushButton("Cancelar"), new QPushButton("Guardar")};
    // Otherwise a focused auto-default button in a dialog would take Return away from "Guardar".
    b.cancelar->setAutoDefault(false);
    b.guardar->setAutoDefault(false);
    b.guardar->setDefault(true);
    QObject::connect(b.cancelar, &QPushButton::clicked, &hoja, &QDialog::reject);
    return b;
}

} // namespace tarvela
