/*
 * Assembles an engine from manual parts and steps it on the calling thread. The constructor fills
 * the settings and the library file before Motor exists, then hands over the clock, queues and
 * sound provider. From there paso() repeats render, clock and tick, while ejecutarTrabajos()
 * drains the queues, which paso() leaves alone.
 */
#include "soporte/MotorPrueba.h"

#include "audio/HiloRT.h"
#include "audio/MezcladorRT.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "library/ArchivoBiblioteca.h"
#include "plataforma/escrituraAtomica.h"
#include "soporte/Temporal.h"

#include <algorithm>
#include <cmath>

namespace tarvela::pruebas {

MotorPrueba::MotorPrueba() : MotorPrueba(Opciones{}) {}

MotorPrueba::MotorPrueba(Opciones o) : carpeta(carpetaTemporal("motor")) {
    for (auto it = o.ajustes.cbegin(); it != o.ajustes.cend(); ++it) {
        // Byte arrays keep their bytes; other types are stored as their text.
        if (it->typeId() == QMetaType::QByteArray)
            ajustes->ponerDatos(it.key(), it->toByteArray());
        else
            ajustes->ponerTexto(it.key(), it->toString());
    }
    if (!o.pistas.empty()) {
        Guardado g;
        g.pistas = std::move(o.pistas);
        escribirAtomico(carpeta / archivoBiblioteca::nombre, archivoBiblioteca::codificar(g));
    }
    // The members declared in the class are built by now, but motor_ is still null, so the hook
    // must not use the engine.
    if (o.antes) o.antes(*this);
    EntornoMotor e;
    e.reloj = reloj;
    e.principal = principal;
    e.fondo = fondo;
    e.ajustes = ajustes;
    e.audio = &audio;
    e.carpetaDatos = carpeta;
    e.relojRT = &RelojManual::ahoraRT;
    e.temporizador = false;
    e.logo = std::move(o.logo);
    e.mostrarArchivo = [this](const std::filesystem::path& p) { mostrados.push_back(p); };
    // A file's own entry wins over the shared analysis, and the real one runs when neither is set.
    e.carga.analizar = [this](const FuentePCM& f, const std::filesystem::path& archivo) {
        if (const auto it = analisisDe.find(archivo); it != analisisDe.end()) return it->second;
        if (analisis) return *analisis;
        return ProcesoCarga::real().analizar(f, archivo);
    };
    motor_ = std::make_unique<Motor>(std::move(e));
    acoplarAutomix(*motor_);
}

// The engine goes first, while the sound provider it holds by pointer and the members its
// callbacks capture still exist.
MotorPrueba::~MotorPrueba() {
    motor_.reset();
}

void MotorPrueba::renderizar(int frames) {
    l_.assign(static_cast<size_t>(frames), 0.0f);
    r_.assign(static_cast<size_t>(frames), 0.0f);
    {
        // Marks the thread for this block alone; the copies to salidaL and salidaR below allocate
        // after the mark is gone.
        MarcaHiloRT marca;
        MezcladorRT& m = motor_->mezclador();
        // Renders in blocks of at most maxFrames, the last one shorter when frames is not a
        // multiple.
        for (int h = 0; h < frames; h += MezcladorRT::maxFrames)
            m.render(l_.data() + h, r_.data() + h,
                     std::min(int(MezcladorRT::maxFrames), frames - h));
    }
    if (acumular) {
        salidaL.insert(salidaL.end(), l_.begin(), l_.end());
        salidaR.insert(salidaR.end(), r_.begin(), r_.end());
    }
}

void MotorPrueba::paso(int n) {
    for (int i = 0; i < n; ++i) {
        // 735 frames are 1/60 s at 44100 Hz, the same span the clock moves next.
        renderizar(framesPorPaso);
        reloj->avanzar(1.0 / 60);
        motor_->tick();
    }
}

void MotorPrueba::segundos(double s) {
    paso(static_cast<int>(std::lround(s * 60)));
}

int MotorPrueba::ejecutarTrabajos() {
    int n = 0;
    for (;;) {
        // A job may post to the other queue, so the loop ends after a round in which neither ran
        // anything.
        const int k = fondo->ejecutarTodo() + principal->ejecutarTodo();
        if (k == 0) return n;
        n += k;
    }
}

Deck& MotorPrueba::cargar(int deck, const Pista& pista, ModoCarga modo) {
    Deck& d = motor_->deck(deck);
    d.cargar(pista, modo);
    ejecutarTrabajos();
    return d;
}

Pista pistaDe(const std::filesystem::path& archivo, double duracion) {
    Pista p;
    p.ruta = QString::fromStdString(archivo.string());
    p.titulo = QString::fromStdString(archivo.stem().string());
    p.duracion = duracion;
    return p;
}

Analisis analisisRecto(double bpm, double primerBeat, double duracion, double lufs) {
    Analisis a;
    a.bpm = bpm;
    a.primerBeat = primerBeat;
    a.duracion = duracion;
    a.lufs = lufs;
    a.finAudible = duracion;
    const auto bloques = static_cast<size_t>(duracion * Analisis::porSegundo);
    a.picos.assign(bloques, 128);
    a.bandas.assign(4 * bloques, 64);
    // At 120 bpm from 0.5 s over 2 s the beats are 0.5, 1.0 and 1.5; one at the very end is left
    // out. A tempo of 0 skips the division.
    if (bpm > 0)
        for (int k = 0; primerBeat + k * 60 / bpm < duracion; ++k)
            a.beats.push_back(primerBeat + k * 60 / bpm);
    return a;
}

} // namespace tarvela::pruebas
