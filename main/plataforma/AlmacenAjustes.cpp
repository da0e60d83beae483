#include "plataforma/AlmacenAjustes.h"

#include <QSettings>

namespace tarvela {

std::optional<QByteArray> AlmacenQSettings::datos(const QString& clave) const {
    const QVariant v = ajustes_.value(clave);
    if (!v.isValid()) return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> AlmacenQSettings::texto(const QString& clave) const {
    const QVariant v = ajustes_.value(clave);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

void AlmacenQSettings::ponerDatos(const QString& clave, const QByteArray& valor) {
    ajustes_.setValue(clave, valor);
    ajustes_.sync();
}

void AlmacenQSettings::ponerTexto(const QString& clave, const QString& valor) {
    ajustes_.setValue(clave, valor);
    ajustes_.sync();
}

std::optional<QByteArray> AlmacenMemoria::datos(const QString& clave) const {
    const auto it = valores_.constFind(clave);
    if (it == valores_.cend()) return std::nullopt;
    return it->toByteArray();
}

std::optional<QString> AlmacenMemoria::texto(const QString& clave) const {
    const auto it = valores_.constFind(clave);
    if (it == valores_.cend()) return std::nullopt;
    return it->toString();
}

void AlmacenMemoria::ponerDatos(const QString& clave, const QByteArray& valor) {
    valores_.insert(clave, valor);
    ++escrituras_;
}

void AlmacenMemoria::ponerTexto(const QString& clave, const QString& valor) {
    valores_.insert(clave, valor);
    ++escrituras_;
}

} // namespace tarvela
