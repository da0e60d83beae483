/*
 * Binds widgets to single values through an Enlace and gives the panes their common form, headings
 * and notes. Each control shows its value through refrescar(), once when it is made and again
 * whenever the binding reports a change. The user's action goes the other way, through escribir().
 * Signals are blocked while a value is being shown, so that a refresh is not mistaken for a
 * choice.
 */
#include "app/preferencias/ControlesPrefs.h"

#include "ui/controls/Color.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace tarvela {

SelectorPrefs::SelectorPrefs(Enlace<QVariant> enlace, std::vector<FilaSelector> filas,
                             QWidget* padre)
    : QComboBox(padre), enlace_(std::move(enlace)) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ponerFilas(std::move(filas));
    // The user's choice only: showing a value never writes it back.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) enlace_.escribir(itemData(i));
    });
    enlace_.seguir(this, [this] { refrescar(); });
}

void SelectorPrefs::ponerFilas(std::vector<FilaSelector> filas) {
    // Clearing and adding rows moves the current index, which would emit change signals for rows
    // nobody chose. The blocker inside refrescar() restores the state it found, so signals stay
    // blocked until this function returns.
    const QSignalBlocker b(this);
    clear();
    for (FilaSelector& f : filas)
        addItem(f.texto, f.valor);
    refrescar();
}

void SelectorPrefs::refrescar() {
    const QSignalBlocker b(this);
    const QVariant v = enlace_.leer();
    // -1 leaves the picker with nothing selected when no row holds the stored value. If two rows
    // hold it, the first wins.
    int elegida = -1;
    for (int i = 0; i < count(); ++i)
        if (itemData(i) == v) {
            elegida = i;
            break;
        }
    setCurrentIndex(elegida);
}

CasillaPrefs::CasillaPrefs(const QString& etiqueta, Enlace<bool> enlace, QWidget* padre)
    : QWidget(padre), enlace_(std::move(enlace)), casilla_(new QCheckBox(etiqueta, this)) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(casilla_);
    refrescar();
    // clicked comes only from a user's action, not from setChecked(), so refrescar() cannot cause
    // a write.
    connect(casilla_, &QCheckBox::clicked, this, [this](bool v) { enlace_.escribir(v); });
    enlace_.seguir(this, [this] { refrescar(); });
}

void CasillaPrefs::refrescar() {
    const QSignalBlocker b(casilla_);
    casilla_->setChecked(enlace_.leer());
}

SegundosPrefs::SegundosPrefs(Enlace<double> enlace, double maximo, QWidget* padre)
    : QWidget(padre), enlace_(std::move(enlace)), deslizador_(new QSlider(Qt::Horizontal, this)),
      valor_(new QLabel(this)) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(deslizador_, 1, Qt::AlignVCenter);
    fila->addWidget(valor_, 0, Qt::AlignVCenter);
    // A maximum of 3 seconds gives positions 0 to 3000.
    deslizador_->setRange(0, static_cast<int>(std::lround(maximo * pasosPorSegundo)));
    valor_->setFixedWidth(44);
    valor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Unlike clicked on a check box, valueChanged also fires for setValue(), so refrescar() must
    // block the slider's signals.
    connect(deslizador_, &QSlider::valueChanged, this,
            [this](int p) { enlace_.escribir(double(p) / pasosPorSegundo); });
    refrescar();
    enlace_.seguir(this, [this] { refrescar(); });
}

QString SegundosPrefs::formato(double segundos) {
    // QString::number always writes a point, unlike the C library under the user's locale.
    return QString::number(segundos, 'f', 1) + QStringLiteral(" s");
}

QString SegundosPrefs::texto() const {
    return valor_->text();
}

void SegundosPrefs::refrescar() {
    const double v = enlace_.leer();
    valor_->setText(formato(v));
    const QSignalBlocker b(deslizador_);
    // The slider clamps what the label does not: with a maximum of 3, a stored 5 reads "5.0 s"
    // while the handle stands at 3000. Unblocked, that clamp would write 3 over the 5. An infinite
    // or NaN value has no position to round to, so the handle goes to 0.
    deslizador_->setValue(std::isfinite(v) ? static_cast<int>(std::lround(v * pasosPorSegundo))
                                           : 0);
}

QFormLayout* formaPrefs(QWidget* panel) {
    // Installs the form as the panel's layout, so the panel must not have one yet. AudioPrefs
    // finds the form again through layout().
    auto* forma = new QFormLayout(panel);
    // Pickers keep their natural width, as pop-up buttons; the sliders take the row.
    forma->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    forma->setVerticalSpacing(3);
    forma->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forma->setRowWrapPolicy(QFormLayout::DontWrapRows);
    forma->setContentsMargins(18, 14, 18, 14);
    return forma;
}

void seccionPrefs(QFormLayout& forma, const QString& titulo) {
    auto* t = new QLabel(titulo);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    // Only a heading with rows above it gets the extra gap; the first one sits at the form's
    // margin.
    if (forma.rowCount() > 0) t->setContentsMargins(0, 6, 0, 0);
    forma.addRow(t);
}

QLabel* notaPrefs(const QString& texto, QWidget* padre) {
    auto* n = new QLabel(texto, padre);
    n->setWordWrap(true);
    QFont f = n->font();
    f.setPixelSize(11);
    n->setFont(f);
    QPalette p = n->palette();
    p.setColor(QPalette::WindowText, Color::texto2);
    n->setPalette(p);
    return n;
}

} // namespace tarvela
