/*
 * Keeps three visibility switches in memory and in step with a settings store. Changes made here
 * go through poner(), which sets, announces and then stores; changes made in the store by others
 * come in through releer().
 */
#include "app/VisibilidadZonas.h"

#include "app/Notificaciones.h"
#include "audio/ajustes.h"

#include <QSettings>

namespace tarvela {

namespace {

bool leerVisible(QSettings& s, const char* clave) {
    return s.value(QString::fromLatin1(clave), true).toBool();
}

} // namespace

VisibilidadZonas::VisibilidadZonas(QSettings& almacen, QObject* padre)
    : QObject(padre), almacen_(almacen), verFX_(leerVisible(almacen, claveFX)),
      verSampler_(leerVisible(almacen, claveSampler)), verMic_(leerVisible(almacen, claveMic)) {
    // The View menu writes the store itself and says which key it changed.
    connect(&Notificaciones::centro(), &Notificaciones::verZonaCambiada, this,
            &VisibilidadZonas::releer);
}

void VisibilidadZonas::releer() {
    const bool fx = leerVisible(almacen_, claveFX), sampler = leerVisible(almacen_, claveSampler),
               mic = leerVisible(almacen_, claveMic);
    // Without a real difference nothing is announced, so listeners are not woken for the same
    // values.
    if (fx == verFX_ && sampler == verSampler_ && mic == verMic_) return;
    verFX_ = fx;
    verSampler_ = sampler;
    verMic_ = mic;
    emit cambio();
}

VisibilidadZonas& VisibilidadZonas::compartida() {
    static VisibilidadZonas v(ajustesEstandar());
    return v;
}

// The signal goes out before the write, so listeners see the new value even if saving fails.
void VisibilidadZonas::poner(bool& campo, const char* clave, bool v) {
    campo = v;
    emit cambio();
    almacen_.setValue(QString::fromLatin1(clave), v);
    // Forces the write now, so that status() can report its failure.
    almacen_.sync();
    if (almacen_.status() != QSettings::NoError)
        emit falloGuardado(
            QStringLiteral("No se pudo guardar qué zonas de la ventana se muestran en %1.")
                .arg(almacen_.fileName()));
}

} // namespace tarvela
