#pragma once

// Main thread, where the program keeps its stores (those of one settings file share their
// state under a mutex).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvela {

// A key-value settings store: bytes or a text under a fixed key. The program uses the
// settings file of `archivoAjustes()`; tests use a store in memory.
class AlmacenAjustes {
public:
    virtual ~AlmacenAjustes() = default;
    // None when nothing is stored under the key.
    virtual std::optional<QByteArray> datos(const QString& clave) const = 0;
    virtual std::optional<QString> texto(const QString& clave) const = 0;
    // Replace what was stored under the key. Throws Fallo when it cannot be stored (a full
    // disk): what was stored before stays, and reading gives the new value until the end.
    virtual void ponerDatos(const QString& clave, const QByteArray& valor) = 0;
    virtual void ponerTexto(const QString& clave, const QString& valor) = 0;
    // Several texts as one write: all or, when it fails (Fallo), as ponerTexto says.
    using Textos = std::vector<std::pair<QString, QString>>;
    virtual void ponerTextos(const Textos& textos) {
        for (const auto& [clave, valor] : textos)
            ponerTexto(clave, valor);
    }
};

// Over a settings file in QSettings' INI layout (ajustes.ini). Every write reaches the file at
// once, through the checked atomic write: the file is either what it was or the new one in
// full. A change that could not be written stays in memory and is written again with the
// next one that can. Stores of the same file in one process share what they hold, and a write
// takes in what another process wrote meanwhile, under the lock "<file>.lock" that QSettings
// takes too. At start it removes what saves of its file killed half-way left beside it:
// temporaries (quitarTemporalesDeGuardado) and a lock whose process no longer runs.
class AlmacenQSettings final : public AlmacenAjustes {
public:
    explicit AlmacenQSettings(const QString& archivo);
    ~AlmacenQSettings() override;
    std::optional<QByteArray> datos(const QString& clave) const override;
    std::optional<QString> texto(const QString& clave) const override;
    void ponerDatos(const QString& clave, const QByteArray& valor) override;
    void ponerTexto(const QString& clave, const QString& valor) override;
    void ponerTextos(const Textos& textos) override;

private:
    struct Archivo;
    static std::shared_ptr<Archivo> compartido(const QString& archivo);
    std::optional<QVariant> valor(const QString& clave) const;
    void escribir(const std::vector<std::pair<QString, QVariant>>& cambios);

    std::shared_ptr<Archivo> archivo_;
};

// In memory, with a count of writes. Bytes and texts convert into each other as in a
// QSettings file (UTF-8).
class AlmacenMemoria final : public AlmacenAjustes {
public:
    std::optional<QByteArray> datos(const QString& clave) const override;
    std::optional<QString> texto(const QString& clave) const override;
    void ponerDatos(const QString& clave, const QByteArray& valor) override;
    void ponerTexto(const QString& clave, const QString& valor) override;

    int escrituras() const { return escrituras_; }
    const QHash<QString, QVariant>& valores() const { return valores_; }

    // While set, every write fails with this message and stores nothing (a full disk).
    std::optional<std::string> fallo;

private:
    QHash<QString, QVariant> valores_;
    int escrituras_ = 0;
};

} // namespace tarvela
