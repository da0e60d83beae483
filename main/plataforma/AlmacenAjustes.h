#pragma once

// Main thread (QSettings objects are not shared across threads).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class QSettings;

namespace tarvela {

// A key-value settings store: bytes or a text under a fixed key. The program uses the
// QSettings file of `ajustes()`; tests use a store in memory.
class AlmacenAjustes {
public:
    virtual ~AlmacenAjustes() = default;
    // None when nothing is stored under the key.
    virtual std::optional<QByteArray> datos(const QString& clave) const = 0;
    virtual std::optional<QString> texto(const QString& clave) const = 0;
    // Replace what was stored under the key.
    virtual void ponerDatos(const QString& clave, const QByteArray& valor) = 0;
    virtual void ponerTexto(const QString& clave, const QString& valor) = 0;
};

// Over a QSettings file; every write reaches the file at once.
class AlmacenQSettings final : public AlmacenAjustes {
public:
    explicit AlmacenQSettings(QSettings& ajustes) : ajustes_(ajustes) {}
    std::optional<QByteArray> datos(const QString& clave) const override;
    std::optional<QString> texto(const QString& clave) const override;
    void ponerDatos(const QString& clave, const QByteArray& valor) override;
    void ponerTexto(const QString& clave, const QString& valor) override;

private:
    QSettings& ajustes_;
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

private:
    QHash<QString, QVariant> valores_;
    int escrituras_ = 0;
};

} // namespace tarvela
