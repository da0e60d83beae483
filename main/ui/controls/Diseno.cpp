#include "ui/controls/Diseno.h"

#include "decks/Motor.h"
#include "plataforma/AlmacenAjustes.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// A fraction of a length, rounded half away from zero, at least `minimo`.
double parte(double fraccion, double largo, double minimo = 0) {
    return std::max(std::round(fraccion * largo), minimo);
}

// A stored size: a number that a layout can take; anything else counts as missing.
std::optional<double> leido(const std::optional<QString>& texto) {
    if (!texto) return std::nullopt;
    bool ok = false;
    const double v = texto->toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

} // namespace

std::optional<QSizeF> Diseno::areaDisponible() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    QScreen* pantalla = nullptr;
    if (QWindow* w = QGuiApplication::focusWindow()) pantalla = w->screen();
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return std::nullopt;
    return QSizeF(pantalla->availableGeometry().size());
}

Diseno::Valores Diseno::porDefecto(std::optional<QSizeF> area) {
    const QSizeF a = area.value_or(QSizeF(1440, 900));
    const double w = a.width(), h = a.height();
    return {parte(0.12, h),
            parte(0.42, h, 370),
            parte(0.17, w, 250),
            130,
            parte(0.11, h, 90),
            330,
            200,
            parte(0.4, h, 330),
            230};
}

QHash<QString, double> Diseno::porDefecto() {
    const Valores v = porDefecto(areaDisponible());
    QHash<QString, double> r;
    for (int i = 0; i < numCampos; ++i)
        r.insert(QString::fromLatin1(nombres[static_cast<size_t>(i)]), v[static_cast<size_t>(i)]);
    return r;
}

QString Diseno::clave(Campo c) {
    return QStringLiteral("diseno.") + QString::fromLatin1(nombres[static_cast<size_t>(c)]);
}

Diseno::Diseno(AlmacenAjustes& almacen, Area area, QObject* padre)
    : QObject(padre), almacen_(almacen), area_(std::move(area)) {
    const Valores defecto = porDefecto(area_ ? area_() : std::nullopt);
    for (size_t i = 0; i < valores_.size(); ++i)
        valores_[i] = leido(almacen_.texto(clave(static_cast<Campo>(i)))).value_or(defecto[i]);
}

Diseno& Diseno::de(Motor& motor) {
    if (auto* d = motor.findChild<Diseno*>(QString(), Qt::FindDirectChildrenOnly)) return *d;
    return *new Diseno(motor.almacen(), areaDisponible, &motor);
}

void Diseno::poner(Campo c, double v) {
    valores_[static_cast<size_t>(c)] = v;
    emit cambio();
    guardar();
}

void Diseno::restablecer() {
    const Valores defecto = porDefecto(area_ ? area_() : std::nullopt);
    for (size_t i = 0; i < valores_.size(); ++i)
        poner(static_cast<Campo>(i), defecto[i]);
}

void Diseno::guardar() {
    for (size_t i = 0; i < valores_.size(); ++i)
        almacen_.ponerTexto(clave(static_cast<Campo>(i)),
                            QString::number(valores_[i], 'g', QLocale::FloatingPointShortest));
}

} // namespace tarvela
