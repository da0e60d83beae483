/*
 * Stacks the shortcut editor over a close button in a fixed-size dialog. Closing it hides the
 * editor as well, and the editor's own hide handling then ends a capture still waiting for a key.
 */
#include "app/atajos/HojaAtajos.h"

#include "app/atajos/VistaAtajos.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tarvela {

HojaAtajos::HojaAtajos(QWidget* padre)
    : QDialog(padre), editor_(new VistaAtajos), cerrar_(new QPushButton(QStringLiteral("Cerrar"))) {
    setWindowTitle(QStringLiteral("Atajos de teclado"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(lado, lado);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(editor_, 1);
    columna->addWidget(cerrar_, 0, Qt::AlignHCenter);
    // Esc rejects the dialog as "Cerrar" does.
    cerrar_->setAutoDefault(false);
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tarvela
