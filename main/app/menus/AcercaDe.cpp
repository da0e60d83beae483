/*
 * Builds the About dialog as one centred column and shows it. The constructor lays out the logo,
 * the texts and the close button; mostrar finds or makes the dialog and brings it to the front.
 * With a parent, the closed dialog stays as its child and is used again; without one, each call
 * makes a new dialog.
 */
#include "app/menus/AcercaDe.h"

#include "app/Marca.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvela {

namespace {

// The label is returned without a parent; the dialog takes it over when it is added to the layout.
QLabel* textoAcercaDe(const QString& texto, int tamano, bool negrita) {
    auto* l = new QLabel(texto);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(tamano);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

} // namespace

AcercaDe::AcercaDe(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Acerca de Tarvela DJ"));
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(28, 24, 28, 20);
    caja->setSpacing(8);
    if (const auto& logo = Marca::logo()) {
        auto* imagen = new QLabel;
        // Scaled in device pixels, then marked with the ratio: at a ratio of 2 the logo fits 192
        // pixels and takes up 96 logical ones.
        QPixmap p = QPixmap::fromImage(logo->scaled(QSize(96, 96) * devicePixelRatioF(),
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation));
        p.setDevicePixelRatio(devicePixelRatioF());
        imagen->setPixmap(p);
        imagen->setAlignment(Qt::AlignCenter);
        caja->addWidget(imagen);
    }
    caja->addWidget(textoAcercaDe(QStringLiteral("Tarvela DJ"), 18, true));
    caja->addWidget(textoAcercaDe(QStringLiteral("Versión ") + Marca::version(), 12, false));
    caja->addWidget(textoAcercaDe(QString::fromUtf8(Marca::firma), 11, false));
    caja->addWidget(textoAcercaDe(QString::fromUtf8(descripcion), 11, false));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"));
    cerrar->setDefault(true);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    caja->addSpacing(6);
    caja->addWidget(cerrar, 0, Qt::AlignCenter);
    setFixedWidth(340);
}

AcercaDe& AcercaDe::mostrar(QWidget* padre) {
    auto* d = padre ? padre->findChild<AcercaDe*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!d) {
        d = new AcercaDe(padre);
        // No parent will delete this one, so it deletes itself on closing; the returned reference
        // is good only until then.
        if (!padre) d->setAttribute(Qt::WA_DeleteOnClose);
    }
    d->show();
    d->raise();
    d->activateWindow();
    return *d;
}

} // namespace tarvela
