#pragma once

// Main thread: every member. Only the synthesis of the built-in kits runs elsewhere, on a
// background job whose result comes back to the main thread. The pads' sound reaches the
// real-time mixer inside its lock.

#include "sampler/PadSampler.h"
#include "sampler/PresetSampler.h"
#include "sampler/SonidoSintetico.h"
#include "sampler/SonidosSampler.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tarvela {

class Motor;

// The twelve sampler pads and their presets: the two built-in kits, synthesised at start,
// and the user's own presets, kept in "sampler.json". Pads play into the master mix through
// the mixer's pad players; a phrase of a deck or of the microphone can be recorded into a
// pad. The engine makes one last among its parts and ticks it every engine step.
class Sampler : public QObject {
    Q_OBJECT

public:
    static constexpr int numPads = 12;
    // A pad's sound from a file is cut to 30 s.
    static constexpr int64_t maxFramesArchivo = 1323000;
    // A recording of this many samples (1,000 frames) or fewer is dropped.
    static constexpr size_t minMuestrasToma = 2000;

    using Pads = std::array<PadSampler, numPads>;

    // The engine owns the sampler and outlives it. Starts the synthesis of the built-in kits
    // on the engine's background executor; until they arrive there are no presets and the
    // pads are empty.
    explicit Sampler(Motor& motor);

    Motor& motor() const { return motor_; }

    // Published members: every assignment notifies cambio().

    // The built-in presets first ("Esenciales", "Batería"), then the user's in file order.
    const std::vector<PresetSampler>& presets() const { return presets_; }
    // The selected preset. Every assignment (also of the same value) loads it.
    const std::optional<QUuid>& actual() const { return actual_; }
    void ponerActual(std::optional<QUuid> v);
    // The working copy of the selected preset's pads.
    const Pads& pads() const { return pads_; }
    // Which pads sound now; refreshed every tick.
    const std::array<bool, numPads>& sonando() const { return sonando_; }
    // The gain of every pad; each assignment is copied to the mixer.
    double volumen() const { return volumen_; }
    void ponerVolumen(double v);
    // The source being recorded: 0...3 a deck, 4 the microphone.
    const std::optional<int>& grabandoDesde() const { return grabandoDesde_; }
    // The pad (0...11) that receives the next recording.
    int padDestinoGrabacion() const { return padDestinoGrabacion_; }
    void ponerPadDestinoGrabacion(int v);

    // The built-in sounds by kit index (0 "Esenciales", 1 "Batería"), then sound index.
    const std::vector<std::vector<SonidoSintetico>>& incluidos() const { return incluidos_; }
    const std::filesystem::path& archivoPresets() const { return archivoPresets_; }
    // Where an unreadable presets file was moved before the first save, if that happened.
    const std::optional<std::filesystem::path>& archivoApartado() const { return apartado_; }

    // Presets and pads. Pad indexes are 0...11.
    //
    // Changes pad i in place, reloads its sound and writes the pads back into a user preset.
    void cambiar(int i, const std::function<void(PadSampler&)>& cambio);
    // Gives pad i the sound of an audio file, copied into the samples folder unless it is
    // the file there of that name.
    void asignarArchivo(int i, const std::filesystem::path& archivo);
    // Saves the current pads as a new user preset and selects it.
    void guardarComoNuevo(const QString& nombre);
    // Renames or deletes a user preset; the built-in ones cannot be.
    void renombrar(const QUuid& id, const QString& nombre);
    void borrar(const QUuid& id);

    // Pad audio.
    //
    // A press (re)starts pad i from its first frame; a release stops it in hold mode.
    void tocar(int i, bool presionado);
    // Stops every pad.
    void parar();
    // One step, every engine tick: refreshes `sonando`.
    void tick();
    // A press of the record button starts capturing the source (0...3 a deck, 4 the
    // microphone); the release writes the phrase into the samples folder and gives it to
    // the destination pad.
    void grabar(int desde, bool presionado);

    // The file decoded to interleaved stereo at 44.1 kHz, at most 30 s; empty when it
    // cannot be opened. Decodes into the sample cache on first use (may take a while).
    static std::vector<float> leerArchivo(const std::filesystem::path& archivo);

signals:
    void cambio();

private:
    // Takes the kits (in kit-index order), builds their presets and reads the user's.
    void instalarIncluidos(std::vector<KitSampler> kits);
    void cargarActual();
    void ponerPads(const Pads& v);
    void instalarAudio(int i);
    void guardarEnPresetActual();
    void guardarPropios();
    PresetSampler* buscar(const QUuid& id);
    // The samples a pad plays; none when its reference resolves to nothing.
    std::vector<float> muestrasDe(const PadSampler& pad) const;
    // Writes a take as a float WAV file in the samples folder; returns its file name.
    // Throws Fallo.
    QString escribirToma(const QString& nombre, const std::vector<float>& muestras) const;

    Motor& motor_;
    std::vector<PresetSampler> presets_;
    std::optional<QUuid> actual_;
    Pads pads_{};
    std::array<bool, numPads> sonando_{};
    double volumen_ = 0.8;
    std::optional<int> grabandoDesde_;
    int padDestinoGrabacion_ = 0;
    std::vector<std::vector<SonidoSintetico>> incluidos_;
    std::filesystem::path archivoPresets_;

    // The presets file has been read (the kits arrived); before that nothing is written.
    bool leido_ = false;
    // The presets file exists but could not be read: it is moved aside before a save.
    bool ilegible_ = false;
    std::optional<std::filesystem::path> apartado_;
};

} // namespace tarvela
