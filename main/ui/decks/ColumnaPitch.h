#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace tarvela {

class BotonDJ;
class Deck;
class Fader;

// The pitch column at the right of a deck panel: the pitch-range menu, the pitch fader
// (turned over by the "invert pitch" preference; a double click resets the tempo), the
// pitch read-out and the "0" button that resets it.
class ColumnaPitch : public QWidget {
    Q_OBJECT

public:
    static constexpr int ancho = 48;
    // The ranges the menu offers, as fractions of the normal speed.
    static std::vector<double> rangosPorDefecto() {
        return {0.06, 0.08, 0.10, 0.16, 0.25, 0.50, 0.75};
    }

    ColumnaPitch(Deck& deck, std::vector<double> rangos = rangosPorDefecto(),
                 QWidget* padre = nullptr);

    // "±8%": the range rounded to a whole percent (halves away from zero).
    static QString textoRango(double rango);
    // "±8 %": the whole part of the percent.
    static QString textoItem(double rango);
    // "+3.45%".
    static QString textoPitch(double pitch);

    QToolButton& botonRango() const { return *botonRango_; }
    QMenu& menuRango() const { return *menuRango_; }
    Fader& fader() const { return *fader_; }
    QLabel& lectura() const { return *lectura_; }
    BotonDJ& cero() const { return *cero_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void refrescar();

    QPointer<Deck> deck_;
    QToolButton* botonRango_ = nullptr;
    QMenu* menuRango_ = nullptr;
    Fader* fader_ = nullptr;
    QLabel* lectura_ = nullptr;
    BotonDJ* cero_ = nullptr;
};

} // namespace tarvela
