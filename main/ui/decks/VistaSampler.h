#pragma once

// Main thread.

#include "ui/controls/Plegable.h"
#include "ui/controls/Pliegues.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace tarvela {

class HojaNombre;

class BotonDJ;
class BotonMantener;
class Deslizador;
class PadVista;
class Sampler;
struct PresetSampler;

// The twelve-pad sampler: a top row that picks and manages presets, records a phrase from
// deck 1, deck 2 or the microphone into the target pad, sets the volume and stops every
// pad; below it two rows of six pads that take the free height. Presets, pads and what
// sounds live in the sampler; the panel holds only its sheet for a preset's name.
//
// The built-in kits arrive a moment after start: until then there are no presets and the
// pads are silent, and the panel shows just that.
//
// Short of height, its twelve pads stand in one row.
class VistaSampler : public QWidget, public Plegable {
    Q_OBJECT

public:
    // The recording sources offered: (source number, caption).
    struct Fuente {
        int numero;
        const char* texto;
    };
    static constexpr std::array<Fuente, 3> fuentes{
        {{0, "Plato 1"}, {1, "Plato 2"}, {4, "Micrófono"}}};
    static constexpr int anchoSelector = 190;
    static constexpr int anchoSelectorMinimo = 56; // where the row has less room
    static constexpr int anchoPresets = 90;
    static constexpr int anchoVolumen = 90;

    // Which item opened the preset-name sheet.
    enum class Hoja { nuevo, renombrar };

    explicit VistaSampler(Sampler& sampler, QWidget* padre = nullptr);
    ~VistaSampler() override;

    // A preset as the picker lists it: built-in ones carry " (incluido)".
    static QString textoPreset(const PresetSampler& p);
    // "Grabar en el pad 3:" for pad index 2.
    static QString textoDestino(int pad);
    // A record button's caption: "● " before it while that source records.
    static QString textoGrabar(const Fuente& f, std::optional<int> grabandoDesde);

    QComboBox& selector() const { return *selector_; }
    QToolButton& botonPresets() const { return *botonPresets_; }
    // The "Presets" menu; its items are laid out each time it is about to show.
    QMenu& menuPresets() const { return *menuPresets_; }
    QLabel& destino() const { return *destino_; }
    BotonMantener& grabar(int k) const { return *grabar_[size_t(k)]; }
    Deslizador& volumen() const { return *volumen_; }
    BotonDJ& pararTodo() const { return *parar_; }
    PadVista& pad(int i) const { return *pads_[size_t(i)]; }

    // Opens the preset-name sheet, window-modal, as that item does.
    void abrirHoja(Hoja modo);
    // The sheet, while it exists (made on first use), and its name field.
    HojaNombre* hoja() const { return hoja_; }
    QLineEdit* campoNombre() const { return campo_; }

    int altoPlegado() override { return pliegues_.altoMinimo(); }
    int anchoPara(int alto) override { return pliegues_.minimoPara(alto).width(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void refrescar();
    void prepararMenuPresets();
    // The selected preset when it is one of the user's own.
    const PresetSampler* propioActual() const;
    void crearHoja();
    void guardarHoja();

    QPointer<Sampler> sampler_;
    QComboBox* selector_;
    QToolButton* botonPresets_;
    QMenu* menuPresets_;
    QLabel* destino_;
    std::array<BotonMantener*, fuentes.size()> grabar_{};
    Deslizador* volumen_;
    BotonDJ* parar_;
    std::array<PadVista*, 12> pads_{};
    std::array<QHBoxLayout*, 2> filasPads_{};
    Pliegues pliegues_{*this};

    HojaNombre* hoja_ = nullptr;
    QLineEdit* campo_ = nullptr;
    Hoja modoHoja_ = Hoja::nuevo;
    // The preset "Renombrar…" was opened for.
    std::optional<QUuid> presetHoja_;
    // The picker's entries as last laid out: id and caption.
    std::vector<std::pair<QUuid, QString>> entradas_;
};

} // namespace tarvela
