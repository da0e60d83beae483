#pragma once

// Main thread: every member. The synthesis of the built-in kits, the decoding of the pads'
// files and the copies into the samples folder run as background jobs whose results come back
// to the main thread. The pads' sound reaches the real-time mixer inside its lock.

#include "sampler/EntornoSampler.h"
#include "sampler/PadSampler.h"
#include "sampler/PresetSampler.h"
#include "sampler/SonidoSintetico.h"
#include "sampler/SonidosSampler.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tarvela {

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
    explicit Sampler(EntornoSampler entorno);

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
    // Which pads wait for their sound to be decoded (a preset's files, a file given to the pad).
    // Such a pad does not play; it can play from the moment its sound is in.
    const std::array<bool, numPads>& cargando() const { return cargando_; }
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
    // Changes pad i in place, stops it, reloads its sound when the change gave it another one
    // (else takes its volume and mode) and writes the pads back into a user preset.
    void cambiar(int i, const std::function<void(PadSampler&)>& cambio);
    // Gives pad i the sound of an audio file, in the background: the file is checked and
    // decoded, then copied into the samples folder (see copiarSample: nothing there is ever
    // replaced), and only then does the pad take it; meanwhile the pad is loading. A file that
    // cannot be a pad's sound changes nothing and ends in the engine's warning, naming the file
    // and why. A later load of the same pad (another file, a preset) wins over this one.
    void asignarArchivo(int i, const std::filesystem::path& archivo);
    // Says in the engine's warning that the file of that name cannot be pad i's sound, and why.
    void rechazarArchivo(int i, const QString& archivo, const QString& motivo);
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
    // cannot be opened. Decodes into the sample cache on first use (may take a while): for
    // background jobs.
    static std::vector<float> leerArchivo(const std::filesystem::path& archivo);

signals:
    void cambio();

private:
    // Takes the kits (in kit-index order), builds their presets and reads the user's.
    void instalarIncluidos(std::vector<KitSampler> kits);
    void cargarActual();
    void ponerPads(const Pads& v);
    void ponerCargando(int i, bool v);
    // Loads pad i's sound: a built-in one at once, a file's in the background (the pad is
    // silent and loading until then). Notifies nothing.
    void prepararAudio(int i);
    void instalarAudio(int i);
    // The sound of a background load, if it is still the pad's newest.
    void terminarCarga(int i, uint64_t carga, std::vector<float> muestras,
                       const std::optional<QString>& fallo);
    void terminarAsignacion(int i, uint64_t carga, const QString& origen, const QString& archivo,
                            std::vector<float> muestras, const std::optional<QString>& fallo);
    // Puts the samples into player i with the pad's volume and mode, stopped.
    void instalarMuestras(int i, std::vector<float> muestras);
    // Lets a sound go; a long one is freed by a background job, off the main thread.
    void soltar(std::vector<float> muestras) const;
    void guardarEnPresetActual();
    void guardarPropios();
    PresetSampler* buscar(const QUuid& id);
    // The built-in samples a pad plays; none when its reference resolves to nothing.
    std::vector<float> muestrasIncluidas(const PadSampler& pad) const;
    // Writes a take as a float WAV file in the samples folder; returns its file name.
    // Throws Fallo.
    QString escribirToma(const QString& nombre, const std::vector<float>& muestras) const;

    EntornoSampler e_;
    std::vector<PresetSampler> presets_;
    std::optional<QUuid> actual_;
    Pads pads_{};
    std::array<bool, numPads> sonando_{};
    std::array<bool, numPads> cargando_{};
    // Per pad, the number of its newest load: an older load's result is dropped.
    std::array<uint64_t, numPads> cargas_{};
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
