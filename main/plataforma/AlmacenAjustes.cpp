#include "plataforma/AlmacenAjustes.h"

#include "audio/Fallo.h"
#include "plataforma/TemporalesGuardado.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace tarvela {

namespace {

// QSettings guards its file with "<file>.lock" while it writes; a process killed meanwhile
// leaves it. It goes when its process no longer runs (QLockFile's own test); a lock held by a
// running process stays, however old.
void quitarCerrojoHuerfano(const QString& archivo) {
    const QString ruta = archivo + QStringLiteral(".lock");
    if (!QFile::exists(ruta)) return;
    QLockFile cerrojo(ruta);
    cerrojo.setStaleLockTime(0);
    if (cerrojo.tryLock(0)) cerrojo.unlock();
}

} // namespace

AlmacenQSettings::AlmacenQSettings(const QString& archivo) : archivo_(archivo) {
    const QFileInfo f(archivo);
    quitarTemporalesDeGuardado(QFile::encodeName(f.absolutePath()).toStdString(),
                               {QFile::encodeName(f.fileName()).toStdString()});
    quitarCerrojoHuerfano(archivo);
    ajustes_ = std::make_unique<QSettings>(archivo_, QSettings::IniFormat);
}

AlmacenQSettings::~AlmacenQSettings() = default;

std::optional<QByteArray> AlmacenQSettings::datos(const QString& clave) const {
    const QVariant v = ajustes_->value(clave);
    if (!v.isValid()) return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> AlmacenQSettings::texto(const QString& clave) const {
    const QVariant v = ajustes_->value(clave);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

void AlmacenQSettings::ponerDatos(const QString& clave, const QByteArray& valor) {
    poner(clave, valor);
}

void AlmacenQSettings::ponerTexto(const QString& clave, const QString& valor) {
    poner(clave, valor);
}

void AlmacenQSettings::ponerTextos(const Textos& textos) {
    escribir([&](QSettings& s) {
        for (const auto& [clave, valor] : textos)
            s.setValue(clave, valor);
    });
}

void AlmacenQSettings::poner(const QString& clave, const QVariant& valor) {
    escribir([&](QSettings& s) { s.setValue(clave, valor); });
}

void AlmacenQSettings::escribir(const std::function<void(QSettings&)>& cambios) {
    // Qt keeps the changes not yet written with the file, not with the object: a fresh
    // object on the same file has them and tries them again.
    if (fallo_) ajustes_ = std::make_unique<QSettings>(archivo_, QSettings::IniFormat);
    cambios(*ajustes_);
    ajustes_->sync();
    fallo_ = ajustes_->status() != QSettings::NoError;
    if (fallo_)
        throw Fallo("No se pudo escribir " + QFileInfo(archivo_).fileName().toStdString() + ".");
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
    if (fallo) throw Fallo(*fallo);
    valores_.insert(clave, valor);
    ++escrituras_;
}

void AlmacenMemoria::ponerTexto(const QString& clave, const QString& valor) {
    if (fallo) throw Fallo(*fallo);
    valores_.insert(clave, valor);
    ++escrituras_;
}

} // namespace tarvela
