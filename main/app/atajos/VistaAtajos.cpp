/*
 * Builds one row per action from the model's table and afterwards rewrites only the button titles
 * and the switch. Clicks go to the model, and its change signal leads back to refrescar, which
 * reads the state again. A click on a row arms a capture; the application's key filter, not this
 * widget, takes the next key and assigns it. Hiding or destroying the editor disarms the capture.
 */
#include "app/atajos/VistaAtajos.h"

#include "app/atajos/Atajos.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

namespace {

// The groups in the order of their names' character codes, not of the table.
std::vector<QString> grupos(const std::vector<AccionAtajo>& acciones) {
    std::vector<QString> g;
    for (const AccionAtajo& a : acciones)
        g.push_back(a.grupo);
    // unique drops only neighbouring duplicates, so the sort must come first: B, A, B becomes A,
    // B, B and then A, B.
    std::sort(g.begin(), g.end());
    g.erase(std::unique(g.begin(), g.end()), g.end());
    return g;
}

} // namespace

VistaAtajos::VistaAtajos(QWidget* padre) : VistaAtajos(Atajos::compartido(), padre) {}

VistaAtajos::VistaAtajos(Atajos& atajos, QWidget* padre) : QWidget(padre), atajos_(&atajos) {
    auto* columna = new QVBoxLayout(this);
    columna->setSpacing(6);

    auto* cabecera = new QHBoxLayout;
    activos_ = new QCheckBox(QStringLiteral("Atajos de teclado activos"));
    activos_->setObjectName(QStringLiteral("activos"));
    // Each flip turns over what the model holds, whatever the box shows.
    connect(activos_, &QCheckBox::clicked, this, [this] {
        // setChecked does not emit clicked, so the update in refrescar cannot flip the model a
        // second time.
        if (atajos_) atajos_->alternarActivos();
    });
    auto* restaurar = new QPushButton(QStringLiteral("Restaurar los predeterminados"));
    restaurar->setObjectName(QStringLiteral("restaurar"));
    connect(restaurar, &QPushButton::clicked, this, [this] {
        if (atajos_) atajos_->restaurar();
    });
    cabecera->addWidget(activos_);
    cabecera->addStretch();
    cabecera->addWidget(restaurar);
    columna->addLayout(cabecera);

    auto* pista = new QLabel(
        QStringLiteral("Haz clic en un atajo y pulsa la nueva combinación (Esc cancela)."));
    pista->setFont(dibujo::fuente(10));
    QPalette paleta = pista->palette();
    paleta.setColor(QPalette::WindowText, Color::texto2);
    pista->setPalette(paleta);
    columna->addWidget(pista);

    auto* lista = new QWidget;
    lista->setBackgroundRole(QPalette::Base);
    lista->setAutoFillBackground(true);
    auto* filas = new QVBoxLayout(lista);
    filas->setContentsMargins(0, 0, 0, 6);
    filas->setSpacing(0);
    QFont negrita = font();
    negrita.setBold(true);
    for (const QString& grupo : grupos(atajos.acciones())) {
        auto* seccion = new QLabel(grupo);
        seccion->setObjectName(QStringLiteral("seccion"));
        seccion->setFont(negrita);
        seccion->setContentsMargins(10, 10, 10, 4);
        filas->addWidget(seccion);
        // The whole table is scanned again for each group, so the rows under a heading keep the
        // table's order.
        for (const AccionAtajo& accion : atajos.acciones()) {
            if (accion.grupo != grupo) continue;
            auto* fila = new QHBoxLayout;
            fila->setContentsMargins(10, 2, 10, 2);
            fila->addWidget(new QLabel(accion.nombre));
            fila->addStretch();
            auto* boton = new QPushButton;
            boton->setObjectName(accion.id);
            boton->setFixedWidth(anchoBoton);
            // The id is captured by copy because the click comes long after the loop has ended.
            connect(boton, &QPushButton::clicked, this, [this, id = accion.id] {
                if (atajos_) atajos_->ponerGrabandoPara(id);
            });
            fila->addWidget(boton);
            filas->addLayout(fila);
            // Keeps the address of the table's entry, not a copy: the entries must stay in place
            // as long as the rows are used.
            filas_.emplace_back(&accion, boton);
        }
    }
    auto* desplazable = new QScrollArea;
    desplazable->setWidget(lista);
    // The list follows the width of the scroll area, which lets the stretch in each row push its
    // button to the right edge.
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columna->addWidget(desplazable, 1);

    connect(&atajos, &Atajos::cambio, this, &VistaAtajos::refrescar);
    // The buttons were made without text; this first pass gives them their titles.
    refrescar();
}

VistaAtajos::~VistaAtajos() {
    // Once this destructor is over, the base class can no longer reach this hideEvent, so a
    // visible editor ends its capture here. A hidden one did so when it was hidden.
    if (isVisible()) terminarCaptura();
}

QString VistaAtajos::titulo(const Atajos& atajos, const AccionAtajo& accion) {
    // With no capture armed the optional is empty and equals no id, so every row shows its
    // combination or the dash.
    if (atajos.grabandoPara() == accion.id) return QStringLiteral("Pulsa una tecla…");
    const std::optional<Atajo> a = atajos.atajo(accion);
    if (a && !a->texto().isEmpty()) return a->texto();
    return QStringLiteral("—");
}

void VistaAtajos::refrescar() {
    if (!atajos_) return;
    activos_->setChecked(atajos_->activos());
    for (const auto& [accion, boton] : filas_)
        boton->setText(titulo(*atajos_, *accion));
}

void VistaAtajos::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    terminarCaptura();
}

// A capture left armed behind a closed editor would take the next key pressed anywhere.
void VistaAtajos::terminarCaptura() {
    // With nothing armed the model is left untouched.
    if (atajos_ && atajos_->grabandoPara()) atajos_->ponerGrabandoPara(std::nullopt);
}

} // namespace tarvela
