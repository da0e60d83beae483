#pragma once

// Main thread: the store, its key handler and the actions it runs.

#include "app/atajos/AccionAtajo.h"
#include "app/atajos/Atajo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace tarvela {

class AlmacenAjustes;
class DistribucionTeclado;
class Motor;

// The keyboard shortcuts: the fixed table of 147 actions (construir()), the user's own
// combinations over their built-in ones, the switch that turns them all off, the capture of
// a new combination for the editor, and the key handler that plays the program from the
// keyboard.
//
// The handler is one event filter on the application: it sees every key before any view.
// A key down runs the first action, in table order, whose combination it is, and then no
// view sees that key; a hold action runs again with false when that physical key comes up,
// or when the application stops receiving keys. Keys typed into a text field are the
// field's, and an open menu's are the menu's. Repeats of a held key run nothing.
//
// Published members notify cambio() on every assignment.
class Atajos : public QObject {
    Q_OBJECT

public:
    // Settings: the user's combinations as one JSON object of action id → combination,
    // and the switch as "true" or "false" (missing or anything else reads as on).
    static constexpr const char* clave = "atajos";
    static constexpr const char* claveActivos = "atajos.activos";

    // The program's one store, made on first use over the settings file the engine uses
    // (archivoAjustes()).
    static Atajos& compartido();

    // Reads both settings from the store, which must outlive this object; writes nothing.
    // A change that the store cannot write stays in force and is said in the installed
    // engine's aviso.
    // A stored value that is not exactly the expected shape is ignored (the defaults hold)
    // and replaced at the next change.
    explicit Atajos(AlmacenAjustes& almacen, QObject* padre = nullptr);
    ~Atajos() override;

    // The built-in table, in order: deck 1's 55 actions, deck 2's, then the 37 of the
    // mixer, library, sampler and general groups.
    static std::vector<AccionAtajo> construir();

    const std::vector<AccionAtajo>& acciones() const { return acciones_; }
    // The user's combinations by action id; an empty one leaves its action without one.
    const QHash<QString, Atajo>& personalizados() const { return personalizados_; }
    bool activos() const { return activos_; }
    // The action whose next combination is being captured; none = no capture.
    const std::optional<QString>& grabandoPara() const { return grabandoPara_; }
    void ponerGrabandoPara(std::optional<QString> id);

    // The action's combination in force: the user's when there is one, else the built-in.
    std::optional<Atajo> atajo(const AccionAtajo& accion) const;
    // The action that a combination runs: the first in table order that has it; none.
    const AccionAtajo* accionDe(const Atajo& atajo) const;

    // Gives the action a new combination (none: no combination) and saves. Every other
    // action the user had given that same combination is left with none; built-in ones
    // stay in force.
    void asignar(const QString& id, std::optional<Atajo> atajo);
    // Every action back on its built-in combination; saved.
    void restaurar();
    // Shortcuts on ↔ off; saved.
    void alternarActivos();

    // Starts the key handler for that engine (held weakly); a second call does nothing.
    void instalar(Motor& motor);
    bool instalado() const { return instalado_; }

    // The keyboard layout keys are read in. By default the system's, read when the
    // handler starts and again each time the application becomes active; one given here
    // stays.
    void ponerTeclado(std::shared_ptr<const DistribucionTeclado> teclado);
    const DistribucionTeclado* teclado() const { return teclado_.get(); }

signals:
    void cambio();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargar();
    void guardar();
    // Rebuilds the lookup from combination to action after the user's combinations change.
    void indexar();

    bool alPresionar(QKeyEvent& e);
    bool alSoltar(const QKeyEvent& e);
    bool alAnticipar(QKeyEvent& e);
    // The capture in progress takes this key: assigns it, or Esc cancels. False when there
    // is no capture or the key stands for no combination.
    bool capturar(const QKeyEvent& e, const std::optional<Atajo>& atajo);
    // The action a key down that is not a capture would run: shortcuts on, the keys neither
    // a text field's nor an open menu's, and the combination (or, for a repeat, the held
    // key) one of the table's. None: the key goes on.
    const AccionAtajo* accionPara(const QKeyEvent& e, const Atajo& atajo) const;
    // Releases every held action, as their keys coming up would.
    void soltarMantenidas();
    void alCambiarEstado(Qt::ApplicationState estado);

    AlmacenAjustes& almacen_;
    const std::vector<AccionAtajo> acciones_;
    QHash<QString, Atajo> personalizados_;
    bool activos_ = true;
    std::optional<QString> grabandoPara_;

    // The first action (index into acciones_) of each combination in force.
    QHash<Atajo, int> porAtajo_;
    // Hold actions being held, by the X key code that started them.
    QHash<uint32_t, int> mantenidas_;
    QPointer<Motor> motor_;
    bool instalado_ = false;
    std::shared_ptr<const DistribucionTeclado> teclado_;
    bool tecladoDelSistema_ = true;
};

} // namespace tarvela
