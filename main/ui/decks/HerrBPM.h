#pragma once

// Main thread.

#include "ui/decks/HerramientaPlato.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvela {

// The "BPM/Grid" tab of a deck panel: a field for typing the tempo, tap tempo, halving,
// doubling and restoring the analysed values; putting a beat of the grid on the playhead and
// shifting the grid by 10 ms; the key, and the switch that makes this deck the fixed sync
// master. Only the text being typed is its own.
//
// The field shows the deck's tempo ("%.2f", empty without one) when the tab comes on screen
// and whenever the tempo changes while it is shown; otherwise it holds what the user typed.
class HerrBPM : public HerramientaPlato {
    Q_OBJECT

public:
    static constexpr int anchoCampo = 64;

    explicit HerrBPM(Deck& deck, QWidget* padre = nullptr);
    ~HerrBPM() override;

    // The number typed, read in the C locale once every comma is a point; none unless the
    // whole text is the number (no blanks, nothing after it).
    static std::optional<double> leerBPM(const QString& texto);
    // The field's text for a tempo: "%.2f", or empty without a tempo.
    static QString textoBPM(double bpm);
    // The key as shown: the deck's, or "—" without one.
    static QString textoTono(const Deck& deck);

    QLineEdit& campo() const { return *campo_; }
    // "TAP", "½", "×2", "RESTORE", "SET GRID START", "◀ 10 ms", "10 ms ▶".
    BotonDJ& boton(int k) const { return *botones_[size_t(k)]; }
    QLabel& tono() const { return *tono_; }
    QCheckBox& master() const { return *master_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Return in the field: the typed tempo, when it is a number, goes to the deck.
    void aplicar();
    void rellenar();
    void refrescar();

    QLineEdit* campo_;
    std::array<BotonDJ*, 7> botones_{};
    QLabel* tono_;
    QCheckBox* master_;
    // The tempo the field last showed; none before the tab was first shown.
    std::optional<double> bpmMostrado_;
};

} // namespace tarvela
