/*
 * Holds the user's key combinations over the built-in table and finds the action that a
 * combination runs. Construction loads the settings and then builds the lookup. A later change to
 * the combinations updates the map, rebuilds the lookup, saves and only then emits cambio(), so
 * listeners already get the new answers.
 */
#include "app/atajos/Atajos.h"

#include "audio/Fallo.h"
#include "audio/ajustes.h"
#include "decks/Motor.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/DistribucionTeclado.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarvela {

Atajos& Atajos::compartido() {
    // Declared before the shortcuts so that it is destroyed after them.
    static AlmacenQSettings almacen(archivoAjustes());
    static Atajos unico(almacen);
    return unico;
}

Atajos::Atajos(AlmacenAjustes& almacen, QObject* padre)
    : QObject(padre), almacen_(almacen), acciones_(construir()) {
    cargar();
    indexar();
}

Atajos::~Atajos() = default;

void Atajos::cargar() {
    if (const std::optional<QByteArray> datos = almacen_.datos(QString::fromLatin1(clave))) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(*datos, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            const QJsonObject o = doc.object();
            // Collected aside: if the second of three entries lacks "shift", none of the three is
            // used.
            QHash<QString, Atajo> leidos;
            bool entero = true;
            for (auto it = o.begin(); it != o.end() && entero; ++it) {
                const std::optional<Atajo> a = Atajo::deJson(it.value());
                if (a)
                    leidos.insert(it.key(), *a);
                else
                    entero = false;
            }
            if (entero) personalizados_ = std::move(leidos);
        }
    }
    activos_ = almacen_.texto(QString::fromLatin1(claveActivos)) != QStringLiteral("false");
}

void Atajos::guardar() {
    QJsonObject o;
    for (auto it = personalizados_.cbegin(); it != personalizados_.cend(); ++it)
        o.insert(it.key(), it->json());
    try {
        almacen_.ponerDatos(QString::fromLatin1(clave),
                            QJsonDocument(o).toJson(QJsonDocument::Compact));
        almacen_.ponerTexto(QString::fromLatin1(claveActivos),
                            activos_ ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (const Fallo& f) {
        // The change holds until the program ends; the window says it was not kept.
        if (motor_)
            motor_->ponerAviso(QStringLiteral("No se pudieron guardar los atajos: ") +
                               QString::fromStdString(f.mensaje()));
    }
}

void Atajos::indexar() {
    porAtajo_.clear();
    for (int i = 0; i < int(acciones_.size()); ++i) {
        const std::optional<Atajo> a = atajo(acciones_[size_t(i)]);
        // insert() alone would replace an earlier action; the contains() test lets the lowest
        // index keep the combination.
        if (a && !a->vacio() && !porAtajo_.contains(*a)) porAtajo_.insert(*a, i);
    }
}

std::optional<Atajo> Atajos::atajo(const AccionAtajo& accion) const {
    const auto it = personalizados_.constFind(accion.id);
    // An empty combination of the user's is returned too, so the built-in one does not come back.
    if (it != personalizados_.cend()) return *it;
    return accion.porDefecto;
}

const AccionAtajo* Atajos::accionDe(const Atajo& atajo) const {
    const auto it = porAtajo_.constFind(atajo);
    // Points into the constant table, so it stays valid as long as this object.
    return it == porAtajo_.cend() ? nullptr : &acciones_[size_t(*it)];
}

void Atajos::ponerGrabandoPara(std::optional<QString> id) {
    grabandoPara_ = std::move(id);
    emit cambio();
}

void Atajos::asignar(const QString& id, std::optional<Atajo> atajo) {
    const Atajo ninguno;
    // If "m.cortar" had been given Ctrl+G and "p0.play" now gets it, "m.cortar" becomes empty
    // here. The action's own old entry may be emptied too; the insert below sets it again.
    if (atajo)
        for (Atajo& a : personalizados_)
            if (a == *atajo) a = ninguno;
    // "None" is stored as an empty combination, because removing the entry would bring the
    // built-in one back.
    personalizados_.insert(id, atajo.value_or(ninguno));
    indexar();
    guardar();
    emit cambio();
}

void Atajos::restaurar() {
    personalizados_.clear();
    indexar();
    guardar();
    emit cambio();
}

void Atajos::alternarActivos() {
    // The lookup does not depend on the switch, so it needs no rebuilding.
    activos_ = !activos_;
    guardar();
    emit cambio();
}

void Atajos::ponerTeclado(std::shared_ptr<const DistribucionTeclado> teclado) {
    teclado_ = std::move(teclado);
    tecladoDelSistema_ = false;
}

} // namespace tarvela
