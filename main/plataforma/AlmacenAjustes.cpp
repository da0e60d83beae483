#include "plataforma/AlmacenAjustes.h"

#include "audio/Fallo.h"
#include "plataforma/TemporalesGuardado.h"
#include "plataforma/escrituraAtomica.h"
#include "plataforma/formatoIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <mutex>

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

// Another process's save takes milliseconds; one that holds the lock longer has hung.
constexpr int esperaCerrojoMs = 5000;

std::filesystem::path comoRuta(const QString& archivo) {
    return QFile::encodeName(archivo).toStdString();
}

Fallo falloEscritura(const QString& archivo) {
    return Fallo("No se pudo escribir " + comoRuta(archivo).filename().string() + ".");
}

// Nothing yet for a file that is not there; none for one that is there but cannot be read,
// which a save must not replace.
std::optional<ini::Entradas> leerArchivo(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!f.exists()) return ini::Entradas{};
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return ini::leer(bytes);
}

} // namespace

struct AlmacenQSettings::Archivo {
    QString ruta;
    std::mutex m;
    // What the file held when last read or written, with the changes since.
    ini::Entradas entradas;
    // The changes not on the file yet.
    ini::Entradas pendientes;

    // What another process wrote meanwhile, under the changes of this one.
    void recargar() {
        std::optional<ini::Entradas> leidas = leerArchivo(ruta);
        if (!leidas) return;
        for (const auto& [clave, valor] : pendientes)
            (*leidas)[clave] = valor;
        entradas = std::move(*leidas);
    }
};

std::shared_ptr<AlmacenQSettings::Archivo> AlmacenQSettings::compartido(const QString& archivo) {
    static std::mutex m;
    static std::map<QString, std::weak_ptr<Archivo>> abiertos;
    const QFileInfo f(archivo);
    const QString ruta = f.absoluteFilePath();
    std::lock_guard g(m);
    std::erase_if(abiertos, [](const auto& a) { return a.second.expired(); });
    if (std::shared_ptr<Archivo> a = abiertos[ruta].lock()) return a;
    // The first store of the file in this process clears what killed saves left.
    quitarTemporalesDeGuardado(comoRuta(f.absolutePath()), {comoRuta(f.fileName()).string()});
    quitarCerrojoHuerfano(ruta);
    auto a = std::make_shared<Archivo>();
    a->ruta = ruta;
    abiertos[ruta] = a;
    return a;
}

AlmacenQSettings::AlmacenQSettings(const QString& archivo) : archivo_(compartido(archivo)) {
    std::lock_guard g(archivo_->m);
    archivo_->recargar();
}

AlmacenQSettings::~AlmacenQSettings() = default;

std::optional<QVariant> AlmacenQSettings::valor(const QString& clave) const {
    std::lock_guard g(archivo_->m);
    const auto it = archivo_->entradas.find(clave);
    if (it == archivo_->entradas.end()) return std::nullopt;
    QVariant v = ini::decodificar(it->second);
    if (!v.isValid()) return std::nullopt;
    return v;
}

std::optional<QByteArray> AlmacenQSettings::datos(const QString& clave) const {
    const std::optional<QVariant> v = valor(clave);
    if (!v) return std::nullopt;
    return v->toByteArray();
}

std::optional<QString> AlmacenQSettings::texto(const QString& clave) const {
    const std::optional<QVariant> v = valor(clave);
    if (!v) return std::nullopt;
    return v->toString();
}

void AlmacenQSettings::ponerDatos(const QString& clave, const QByteArray& valor) {
    escribir({{clave, valor}});
}

void AlmacenQSettings::ponerTexto(const QString& clave, const QString& valor) {
    escribir({{clave, valor}});
}

void AlmacenQSettings::ponerTextos(const Textos& textos) {
    std::vector<std::pair<QString, QVariant>> cambios;
    for (const auto& [clave, valor] : textos)
        cambios.emplace_back(clave, valor);
    escribir(cambios);
}

void AlmacenQSettings::escribir(const std::vector<std::pair<QString, QVariant>>& cambios) {
    Archivo& a = *archivo_;
    std::lock_guard g(a.m);
    for (const auto& [clave, valor] : cambios) {
        const QByteArray escrito = ini::codificar(valor);
        a.entradas[clave] = escrito;
        a.pendientes[clave] = escrito;
    }
    QDir().mkpath(QFileInfo(a.ruta).absolutePath());
    QLockFile cerrojo(a.ruta + QStringLiteral(".lock"));
    if (!cerrojo.tryLock(esperaCerrojoMs)) throw falloEscritura(a.ruta);
    std::optional<ini::Entradas> enDisco = leerArchivo(a.ruta);
    if (!enDisco) throw falloEscritura(a.ruta);
    for (const auto& [clave, escrito] : a.pendientes)
        (*enDisco)[clave] = escrito;
    escribirAtomico(comoRuta(a.ruta), ini::escribir(*enDisco));
    a.entradas = std::move(*enDisco);
    a.pendientes.clear();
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
