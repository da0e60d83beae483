#pragma once

// Main thread.

#include "decks/Motor.h"
#include "decks/Preferencias.h"
#include "library/ValorCrudo.h"
#include "ui/controls/Enlace.h"
#include "ui/controls/enlacePreferencia.h"

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <type_traits>
#include <utility>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLabel;
class QSlider;

namespace tarvela {

// The controls of the preferences panes. Each is bound to one field of Motor::prefs(): it
// shows the field, and a change by the user assigns the engine a copy of the record with
// that one field replaced. Each follows Motor::prefsCambiadas, so a change made elsewhere
// (the mixer's curve menu, the Automix page) shows at once. Showing writes nothing.

// A value of a picker's row: enumerations by their case number.
template <class T> QVariant aVariante(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return QVariant(static_cast<int>(v));
    else
        return QVariant::fromValue(v);
}
template <class T> T deVariante(const QVariant& v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(v.toInt());
    else
        return v.value<T>();
}

// One row of a picker: its text and the value it selects.
struct FilaSelector {
    QString texto;
    QVariant valor;
};

// A pop-up picker whose rows each select one value. A stored value that is no row's
// selects none and is left as it is until the user picks a row.
class SelectorPrefs : public QComboBox {
    Q_OBJECT

public:
    SelectorPrefs(Enlace<QVariant> enlace, std::vector<FilaSelector> filas,
                  QWidget* padre = nullptr);

    // New rows (the device list after a refresh); the selection follows the stored value.
    void ponerFilas(std::vector<FilaSelector> filas);
    void refrescar();

private:
    Enlace<QVariant> enlace_;
};

// A picker over one field of the preferences.
template <class T>
SelectorPrefs* selectorPref(Motor& motor, T Preferencias::*campo, std::vector<FilaSelector> filas,
                            QWidget* padre = nullptr) {
    const Enlace<T> e = enlazarPreferencia(motor, campo);
    Enlace<QVariant> v([e] { return aVariante(e.leer()); },
                       [e](QVariant x) { e.escribir(deVariante<T>(x)); },
                       cambiosDe(&motor, &Motor::prefsCambiadas));
    return new SelectorPrefs(std::move(v), std::move(filas), padre);
}

// The rows of an enumeration's picker: its raw values in the order of its cases.
template <ConValorCrudo E> std::vector<FilaSelector> filasCrudas() {
    std::vector<FilaSelector> filas;
    for (E c : ValoresCrudos<E>::casos)
        filas.push_back({textoCrudo(c), aVariante(c)});
    return filas;
}

// A check box whose text is its label.
class CasillaPrefs : public QWidget {
    Q_OBJECT

public:
    CasillaPrefs(const QString& etiqueta, Enlace<bool> enlace, QWidget* padre = nullptr);
    QCheckBox& casilla() const { return *casilla_; }
    void refrescar();

private:
    Enlace<bool> enlace_;
    QCheckBox* casilla_;
};

// A continuous slider over seconds, 0 … maximo, followed by its value read "%.1f s" with a
// point whatever the locale, in a text 44 wide.
class SegundosPrefs : public QWidget {
    Q_OBJECT

public:
    // Slider positions per second: every value the slider can take differs by a millisecond.
    static constexpr int pasosPorSegundo = 1000;

    SegundosPrefs(Enlace<double> enlace, double maximo, QWidget* padre = nullptr);

    QSlider& deslizador() const { return *deslizador_; }
    QString texto() const;
    void refrescar();

    static QString formato(double segundos);

private:
    Enlace<double> enlace_;
    QSlider* deslizador_;
    QLabel* valor_;
};

// The form every pane is: label beside control, the standard margin.
QFormLayout* formaPrefs(QWidget* panel);
// A section heading inside a form.
void seccionPrefs(QFormLayout& forma, const QString& titulo);
// A caption note (secondary colour, wraps, never cut).
QLabel* notaPrefs(const QString& texto, QWidget* padre = nullptr);

} // namespace tarvela
