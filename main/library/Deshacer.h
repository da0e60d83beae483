#pragma once

// Main thread.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace tarvela {

// The undo manager. A handler registered outside undo and redo becomes one new undoable
// action and forgets every redo; a handler registered while undoing becomes the redo of
// the action being undone; one registered while redoing becomes its undo again. All
// handlers registered within one undo (or redo) form a single action, whose handlers run
// last-registered first.
class Deshacer : public QObject {
    Q_OBJECT

public:
    using Manejador = std::function<void()>;

    explicit Deshacer(QObject* padre = nullptr) : QObject(padre) {}

    void registrar(Manejador manejador);
    // Names the action that the last registration went into ("Deshacer <nombre>" in a menu).
    void ponerNombreAccion(const QString& nombre);

    bool puedeDeshacer() const { return !deshechos_.empty(); }
    bool puedeRehacer() const { return !rehechos_.empty(); }
    QString nombreDeshacer() const;
    QString nombreRehacer() const;
    bool deshaciendo() const { return estado_ == Estado::deshaciendo; }
    bool rehaciendo() const { return estado_ == Estado::rehaciendo; }

    void deshacer();
    void rehacer();
    void limpiar();

signals:
    void cambio();

private:
    struct Accion {
        QString nombre;
        std::vector<Manejador> manejadores;
    };
    enum class Estado { normal, deshaciendo, rehaciendo };

    void ejecutar(std::vector<Accion>& origen, std::vector<Accion>& destino, Estado estado);

    std::vector<Accion> deshechos_;         // undo stack, newest last
    std::vector<Accion> rehechos_;          // redo stack, newest last
    std::vector<Accion>* ultima_ = nullptr; // stack holding the action last registered into
    Estado estado_ = Estado::normal;
    bool abierta_ = false; // an undo or redo is collecting its reverse action
};

} // namespace tarvela
