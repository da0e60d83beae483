/*
 * Keeps the sizes of the window's zones in memory and copies them to the settings store. The
 * constructor takes each size from the store or, failing that, from defaults worked out from the
 * screen. poner changes one, emits cambio and asks programarGuardado for a save, which runs at
 * once or waits for the timer or a mouse release. The ways to save all end in guardarYa, which
 * writes the whole set, and pendiente_ stays true until the store accepts it.
 */
#include "ui/controls/Diseno.h"

#include "audio/Fallo.h"
#include "decks/Motor.h"
#include "plataforma/AlmacenAjustes.h"

#include <QCoreApplication>
#include <QEvent>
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

// A stored size: a positive number, brought into its range; anything else counts as missing.
std::optional<double> leido(const std::optional<QString>& texto, Diseno::Rango rango) {
    if (!texto) return std::nullopt;
    bool ok = false;
    const double v = texto->toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return std::clamp(v, rango.minimo, rango.maximo);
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
    // The order is that of Campo, since the sizes are indexed by it. For 1440 × 900: 0.12 · 900 =
    // 108, and 0.17 · 1440 = 244.8 rounds to 245, then rises to the minimum of 250.
    return {parte(0.12, h),
            parte(0.42, h, 370),
            parte(0.17, w, 250),
            130,
            parte(0.11, h, 90),
            330,
            parte(fraccionBiblioteca, h, 200),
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
        valores_[i] =
            leido(almacen_.texto(clave(static_cast<Campo>(i))), rangos[i]).value_or(defecto[i]);
    temporizador_.setSingleShot(true);
    connect(&temporizador_, &QTimer::timeout, this, &Diseno::guardarYa);
}

Diseno& Diseno::de(Motor& motor) {
    if (auto* d = motor.findChild<Diseno*>(QString(), Qt::FindDirectChildrenOnly)) return *d;
    auto* d = new Diseno(motor.almacen(), areaDisponible, &motor);
    connect(d, &Diseno::falloGuardado, &motor, [&motor](const QString& m) { motor.ponerAviso(m); });
    // The last step of a drag may still wait for its turn when the program ends (the store
    // goes with the engine, so not from the destructor).
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, d, &Diseno::guardarYa);
    return *d;
}

void Diseno::poner(Campo c, double v) {
    valores_[static_cast<size_t>(c)] = v;
    emit cambio();
    programarGuardado();
}

void Diseno::restablecer() {
    const Valores defecto = porDefecto(area_ ? area_() : std::nullopt);
    for (size_t i = 0; i < valores_.size(); ++i) {
        valores_[i] = defecto[i];
        // Listeners see a mix of old and new sizes until the last turn. poner is not used, as it
        // would schedule saves along the way.
        emit cambio();
    }
    // Saved like a drag: pending whether or not an earlier change still waited for its turn.
    pendiente_ = true;
    guardarYa();
}

void Diseno::programarGuardado() {
    pendiente_ = true;
    // Each save syncs the settings file to disk; a drag's steps come far faster than that.
    if (!ultimoGuardado_.isValid() || ultimoGuardado_.hasExpired(intervaloGuardado)) {
        guardarYa();
        return;
    }
    // A running timer is left alone: restarting it at each step would put the save off for as long
    // as the steps keep coming. A change 100 ms after a save waits 150 ms more.
    if (!temporizador_.isActive())
        temporizador_.start(int(intervaloGuardado - ultimoGuardado_.elapsed()));
    if (!filtrando_) {
        if (auto* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            filtrando_ = true;
        }
    }
}

bool Diseno::eventFilter(QObject*, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) guardarYa();
    // Returning false lets the release go on to the widget it was meant for.
    return false;
}

void Diseno::guardarYa() {
    temporizador_.stop();
    if (filtrando_) {
        QCoreApplication::instance()->removeEventFilter(this);
        filtrando_ = false;
    }
    if (!pendiente_) return;
    // Started before the write, so a refused save also holds the next scheduled one back for the
    // interval.
    ultimoGuardado_.start();
    std::vector<std::pair<QString, QString>> lote;
    lote.reserve(valores_.size());
    for (size_t i = 0; i < valores_.size(); ++i)
        lote.emplace_back(clave(static_cast<Campo>(i)),
                          QString::number(valores_[i], 'g', QLocale::FloatingPointShortest));
    try {
        almacen_.ponerTextos(lote);
        pendiente_ = false;
        fallando_ = false;
    } catch (const Fallo& f) {
        if (!fallando_)
            emit falloGuardado(QStringLiteral("No se pudieron guardar los tamaños de las zonas: ") +
                               QString::fromStdString(f.mensaje()));
        // pendiente_ stays true and no timer is set: the next change, or a direct call to
        // guardarYa, tries again.
        fallando_ = true;
    }
}

} // namespace tarvela
