/*
 * Reads three visibility flags from the settings store, holds them in memory and writes each
 * change back as the text "true" or "false". The setters go through poner(), which updates the
 * flag and emits cambio() before it touches the store. A notification that another writer changed
 * the store goes through releer(), which emits only when a flag really differs.
 */
#include "app/ventana/VisibilidadZonas.h"

#include "app/Notificaciones.h"
#include "audio/Fallo.h"
#include "audio/ajustes.h"
#include "plataforma/AlmacenAjustes.h"

#include <QVariant>

namespace tarvela {

namespace {

bool leerVisible(const AlmacenAjustes& s, const char* clave) {
    const std::optional<QString> v = s.texto(QString::fromLatin1(clave));
    // Stored text reads as false only when it is empty, "0" or "false" in any letter case.
    return !v || QVariant(*v).toBool();
}

} // namespace

VisibilidadZonas::VisibilidadZonas(AlmacenAjustes& almacen, QObject* padre)
    : QObject(padre), almacen_(almacen), verFX_(leerVisible(almacen, claveFX)),
      verSampler_(leerVisible(almacen, claveSampler)), verMic_(leerVisible(almacen, claveMic)) {
    // The View menu writes the store itself and says which key it changed.
    connect(&Notificaciones::centro(), &Notificaciones::verZonaCambiada, this,
            &VisibilidadZonas::releer);
}

void VisibilidadZonas::releer() {
    const bool fx = leerVisible(almacen_, claveFX), sampler = leerVisible(almacen_, claveSampler),
               mic = leerVisible(almacen_, claveMic);
    if (fx == verFX_ && sampler == verSampler_ && mic == verMic_) return;
    verFX_ = fx;
    verSampler_ = sampler;
    verMic_ = mic;
    emit cambio();
}

VisibilidadZonas& VisibilidadZonas::compartida() {
    // Declared before the set that holds a reference to it: statics are destroyed in reverse
    // order, so the store outlives its user.
    static AlmacenQSettings almacen(archivoAjustes());
    static VisibilidadZonas v(almacen);
    return v;
}

void VisibilidadZonas::poner(bool& campo, const char* clave, bool v) {
    campo = v;
    emit cambio();
    try {
        almacen_.ponerTexto(QString::fromLatin1(clave),
                            v ? QStringLiteral("true") : QStringLiteral("false"));
        fallando_ = false;
    } catch (const Fallo& f) {
        if (!fallando_)
            emit falloGuardado(
                QStringLiteral("No se pudo guardar qué zonas de la ventana se muestran: ") +
                QString::fromStdString(f.mensaje()));
        fallando_ = true;
    }
}

} // namespace tarvela
