// The built-in table of keyboard actions and what each does to the engine.

#include "app/Notificaciones.h"
#include "app/atajos/Atajos.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "sampler/Sampler.h"

#include <algorithm>
#include <array>

namespace tarvela {

namespace {

// Modifiers of a built-in combination, by the stored flag names.
enum Mod : unsigned { nada = 0, cmd = 1, opt = 2, ctrl = 4, shift = 8 };

// Each flag is one bit of `mods`: opt | ctrl is 6, which sets `opt` and `ctrl` and shows as
// "Alt+Super+3" for the key "3". The key must be spelled as Atajo::de() gives it, with letters in
// lower case and "−" as U+2212, or no key event would equal it. UTF-8 is needed for the arrows and
// the other signs.
Atajo atajoDe(const char* tecla, unsigned mods) {
    return {QString::fromUtf8(tecla), (mods & cmd) != 0, (mods & opt) != 0, (mods & ctrl) != 0,
            (mods & shift) != 0};
}

// ---- Deck actions ----

using OpPlato = std::function<void(Deck&, bool presionado)>;

// One row of the deck table: the same for both decks but for its key.
struct FilaPlato {
    // The end of the action's id, after "p0." or "p1.". User combinations are stored under that
    // id, so a changed suffix would no longer find them.
    QString sufijo;
    QString nombre;
    std::array<const char*, 2> teclas; // deck 1's, deck 2's
    unsigned mods;
    // When false, the wrapper made in construir() drops the key-up call before it reaches `op`.
    bool mantener;
    OpPlato op;
};

// The rows written out in the table; the others are composed below.
struct FilaFija {
    const char* sufijo;
    const char* nombre;
    std::array<const char*, 2> teclas;
    unsigned mods;
    // A plain function pointer, which a lambda without captures converts to; this is what lets the
    // tables be constexpr. Rows that must capture a value are FilaPlato from the start.
    void (*op)(Deck&);
};

// Works on a copy of the slots and hands the whole set back. An empty slot first gets the default
// effect: if slot 0 is empty and off, one press puts "Echo" in it and turns it on, and the next
// press turns it off with "Echo" still chosen.
void fxEncenderApagar(Deck& d, int slot, const char* porDefecto) {
    Deck::SlotsFX fx = d.fx();
    SlotFX& s = fx[size_t(slot)];
    if (!s.nombre) s.nombre = QString::fromLatin1(porDefecto);
    s.activo = !s.activo;
    d.ponerFx(fx);
}

// The track's stored start comes first, then the start of audible sound found by the analysis,
// then 0. A stored start of 12.5 is used even when the analysis says 0.8.
void irAlInicio(Deck& d) {
    if (d.pista() && d.pista()->inicioAutomix) return d.buscar(*d.pista()->inicioAutomix);
    d.buscar(d.analisis() ? d.analisis()->inicioAudible : 0);
}

// The same order of choice as irAlInicio(), for the end; without a stored point or an analysis it
// goes to the track's full duration.
void irAlFinal(Deck& d) {
    if (d.pista() && d.pista()->finAutomix) return d.buscar(*d.pista()->finAutomix);
    d.buscar(d.analisis() ? d.analisis()->finAudible : d.duracion());
}

// The track's stored start or end point becomes the playhead, in the library's record
// only: Automix reads it from there.
void fijarPunto(Deck& d, std::optional<double> Pista::*punto) {
    // A deck without a track or without an engine has no library record to change, so the key does
    // nothing.
    Motor* m = d.motor();
    if (!d.pista() || !m) return;
    const double t = d.posicion();
    // `punto` is a pointer to member, so the one function writes either the start or the end
    // field.
    m->biblioteca().actualizar(d.pista()->id, [&](Pista& p) { p.*punto = t; });
}

// One key serves several rows through its modifiers: on deck 1, "1" plays, Alt+1 reverses and
// Ctrl+1 brakes, and deck 2 has the same on "0". Two rows with the same key and modifiers would
// leave only the first reachable by them.
constexpr FilaFija transporte[] = {
    {"play", "Play/Pausa", {"1", "0"}, nada, [](Deck& d) { d.alternar(); }},
    {"reverse", "Reverse", {"1", "0"}, opt, [](Deck& d) { d.alternarReverse(); }},
    {"brake", "Brake", {"1", "0"}, cmd, [](Deck& d) { d.brake(); }},
    {"sync", "Sync", {"2", "9"}, nada, [](Deck& d) { d.toqueSync(); }},
    {"matchkey", "Match key", {"2", "9"}, cmd, [](Deck& d) { d.matchKey(); }},
    {"tap", "BPM tap", {"2", "9"}, cmd | opt, [](Deck& d) { d.tap(); }},
    {"grid", "Set grid", {"2", "9"}, opt, [](Deck& d) { d.fijarInicioRejilla(); }},
    {"skipatras", "Saltar atrás", {"3", "7"}, nada, [](Deck& d) { d.saltar(-1); }},
    {"skipadelante", "Saltar adelante", {"4", "8"}, nada, [](Deck& d) { d.saltar(1); }},
};

// Each step is bounded on the side it moves towards. With a range of 0.08, a pitch of 0.0795 goes
// up to 0.08 and not 0.0805. Gain moves by 1 within -12 to 12, so 11.5 becomes 12.
constexpr FilaFija tempo[] = {
    {"tempomenos",
     "Tempo −",
     {"3", "7"},
     opt | ctrl,
     [](Deck& d) { d.ponerPitch(std::max(d.pitch() - 0.001, -d.rango())); }},
    {"tempomas",
     "Tempo +",
     {"4", "8"},
     opt | ctrl,
     [](Deck& d) { d.ponerPitch(std::min(d.pitch() + 0.001, d.rango())); }},
    {"keylock", "Key lock", {"5", "6"}, opt | ctrl, [](Deck& d) { d.ponerKeyLock(!d.keyLock()); }},
    {"fx1",
     "FX 1 encender/apagar",
     {"5", "6"},
     nada,
     [](Deck& d) { fxEncenderApagar(d, 0, "Echo"); }},
    {"fx2",
     "FX 2 encender/apagar",
     {"5", "6"},
     opt,
     [](Deck& d) { fxEncenderApagar(d, 1, "Flanger"); }},
    {"gainmas",
     "Ganancia +",
     {"q", "p"},
     shift,
     [](Deck& d) { d.ponerGananciaDB(std::min(d.gananciaDB() + 1, 12.0)); }},
    {"gainmenos",
     "Ganancia −",
     {"a", "l"},
     shift,
     [](Deck& d) { d.ponerGananciaDB(std::max(d.gananciaDB() - 1, -12.0)); }},
};

// The same key goes to a point when pressed alone and stores the point when pressed with Alt.
constexpr FilaFija puntos[] = {
    {"irinicio", "Ir al punto de inicio", {"q", "p"}, nada, irAlInicio},
    {"irfin", "Ir al punto final", {"t", "y"}, nada, irAlFinal},
    {"fijarinicio",
     "Fijar punto de inicio",
     {"q", "p"},
     opt,
     [](Deck& d) { fijarPunto(d, &Pista::inicioAutomix); }},
    {"fijarfin",
     "Fijar punto final",
     {"t", "y"},
     opt,
     [](Deck& d) { fijarPunto(d, &Pista::finAutomix); }},
};

// The last row is a toggle that reads the deck at each press: an active loop is switched off,
// otherwise the deck is asked to reloop.
constexpr FilaFija loops[] = {
    {"autoloop", "Autoloop", {"a", "l"}, nada, [](Deck& d) { d.autoLoop(); }},
    {"loopin", "Loop in", {"s", "j"}, nada, [](Deck& d) { d.loopIn(); }},
    {"loopout", "Loop out", {"d", "k"}, nada, [](Deck& d) { d.loopOut(); }},
    {"loopmitad", "Loop ½", {"s", "j"}, opt, [](Deck& d) { d.loopMitad(); }},
    {"loopdoble", "Loop ×2", {"d", "k"}, opt, [](Deck& d) { d.loopDoble(); }},
    {"reloop",
     "Loop off / reloop",
     {"a", "l"},
     opt,
     [](Deck& d) { d.loopActivo() ? d.loopOff() : d.reloop(); }},
};

constexpr FilaFija finales[] = {
    {"duplicar",
     "Duplicar canción",
     {"d", "j"},
     cmd | shift,
     [](Deck& d) {
         // 1 - id names the other deck, 0 giving 1 and 1 giving 0, so it holds only for ids 0 and
         // 1.
         if (Motor* m = d.motor()) d.duplicar(m->deck(1 - d.id));
     }},
    {"reset",
     "Reset sliders",
     {"a", "l"},
     opt | shift,
     [](Deck& d) {
         d.reiniciarControles();
         d.resetTempo();
         // The same level to which "m.cortaractivo" raises a closed fader.
         d.ponerVolumen(0.85);
     }},
};

// One band of the equaliser: its level and kill, and its keys per deck (plus, minus, kill).
struct Banda {
    // Becomes part of the action ids as well as the visible name ("eqgravesmas", "EQ graves +"),
    // so renaming a band would also change the ids its combinations are stored under.
    const char* nombre;
    // Pointers to the deck's methods, so that one loop in filasPlato() can write the rows of every
    // band.
    double (Deck::*nivel)() const;
    void (Deck::*ponerNivel)(double);
    bool (Deck::*kill)() const;
    void (Deck::*ponerKill)(bool);
    // Indexed by row first and deck second: for the low band, [0][1] is "u", deck 2's key for
    // plus.
    std::array<std::array<const char*, 2>, 3> teclas;
};
constexpr Banda bandas[] = {
    {"graves",
     &Deck::bajos,
     &Deck::ponerBajos,
     &Deck::killBajos,
     &Deck::ponerKillBajos,
     {{{"w", "u"}, {"s", "h"}, {"x", "b"}}}},
    {"medios",
     &Deck::medios,
     &Deck::ponerMedios,
     &Deck::killMedios,
     &Deck::ponerKillMedios,
     {{{"e", "i"}, {"d", "j"}, {"c", "n"}}}},
    {"agudos",
     &Deck::agudos,
     &Deck::ponerAgudos,
     &Deck::killAgudos,
     &Deck::ponerKillAgudos,
     {{{"r", "o"}, {"f", "k"}, {"v", "m"}}}},
};

// Its length sets how many cues get keys. Each pair is used twice, alone to go to the cue and with
// Alt to set it.
constexpr std::array<std::array<const char*, 2>, 3> teclasCue{{{"w", "u"}, {"e", "i"}, {"r", "o"}}};
// Shared by the bounce rows, with Super, and the instant effect rows, with Alt+Shift.
constexpr std::array<std::array<const char*, 2>, 5> teclasRoll{
    {{"1", "6"}, {"2", "7"}, {"3", "8"}, {"4", "9"}, {"5", "0"}}};
// Lengths in beats, each double the one before. Indexed together with teclasRoll, so it needs at
// least as many entries.
constexpr double beatsBounce[] = {0.125, 0.25, 0.5, 1, 2};

// A template because the tables are arrays of different lengths. The rows it adds are never hold
// actions, so the pressed flag is dropped before `op` is called.
void agregar(std::vector<FilaPlato>& filas, const auto& tabla) {
    for (const FilaFija& f : tabla)
        filas.push_back({QString::fromUtf8(f.sufijo), QString::fromUtf8(f.nombre), f.teclas, f.mods,
                         false, [op = f.op](Deck& d, bool) { op(d); }});
}

// The deck table, in order, with its composed rows.
std::vector<FilaPlato> filasPlato() {
    // The order of the calls below is the order of the table, which decides the action that runs
    // when two have the same combination.
    std::vector<FilaPlato> filas;
    agregar(filas, transporte);
    // A hold row: the flag is passed on, so the bend begins with the key down and ends with the
    // key up. The rows in the fixed tables cannot do this, since their `op` takes no flag.
    filas.push_back({"bendmenos", "Pitch bend −", {"3", "7"}, opt, true, [](Deck& d, bool p) {
                         d.pitchBend(-1, p);
                     }});
    filas.push_back({"bendmas", "Pitch bend +", {"4", "8"}, opt, true, [](Deck& d, bool p) {
                         d.pitchBend(1, p);
                     }});
    agregar(filas, tempo);
    // The lambdas copy the band and call through its pointers. Levels move by 0.1 and stop at 1
    // and -1: 0.95 goes up to 1.0, not 1.05.
    for (const Banda& b : bandas) {
        const QString banda = QString::fromLatin1(b.nombre);
        filas.push_back(
            {"eq" + banda + "mas", "EQ " + banda + " +", b.teclas[0], shift, false,
             [b](Deck& d, bool) { (d.*b.ponerNivel)(std::min((d.*b.nivel)() + 0.1, 1.0)); }});
        filas.push_back(
            {"eq" + banda + "menos", "EQ " + banda + " −", b.teclas[1], shift, false,
             [b](Deck& d, bool) { (d.*b.ponerNivel)(std::max((d.*b.nivel)() - 0.1, -1.0)); }});
        // A switch, not a hold: each press inverts the kill and letting go changes nothing.
        filas.push_back({"eq" + banda + "kill", "EQ " + banda + " kill", b.teclas[2], shift, false,
                         [b](Deck& d, bool) { (d.*b.ponerKill)(!(d.*b.kill)()); }});
    }
    agregar(filas, puntos);
    for (int n = 0; n < int(teclasCue.size()); ++n) {
        // Ids count from 0 and names from 1: n = 0 gives "cue0", shown as "Ir al cue 1", on "w"
        // for deck 1 and "u" for deck 2.
        const QString i = QString::number(n), numero = QString::number(n + 1);
        filas.push_back({"cue" + i, "Ir al cue " + numero, teclasCue[size_t(n)], nada, false,
                         [n](Deck& d, bool) { d.hotCue(n); }});
        filas.push_back({"fijarcue" + i, "Fijar cue " + numero, teclasCue[size_t(n)], opt, false,
                         [n](Deck& d, bool) { d.fijarHotCue(n); }});
    }
    agregar(filas, loops);
    for (int n = 0; n < int(teclasRoll.size()); ++n) {
        const QString i = QString::number(n);
        // Taken by value into the lambda, which outlives this loop. For n = 0 the row is "bounce0"
        // with 0.125 beats, on Super+1 for deck 1 and Super+6 for deck 2.
        const double beats = beatsBounce[n];
        filas.push_back({"bounce" + i, "Bounce " + formatoBeats(beats), teclasRoll[size_t(n)], ctrl,
                         true, [beats](Deck& d, bool p) { d.bounce(beats, p); }});
        filas.push_back({"instant" + i, "Instant FX " + QString::number(n + 1),
                         teclasRoll[size_t(n)], opt | shift, true,
                         [n](Deck& d, bool p) { d.instant(n, p); }});
    }
    agregar(filas, finales);
    return filas;
}

// ---- Global actions ----

struct FilaGlobal {
    // The complete id, unlike a deck row's suffix, and also the key under which the user's
    // combination is stored.
    const char* id;
    const char* grupo;
    const char* nombre;
    const char* tecla;
    unsigned mods;
    bool mantener;
    void (*op)(Motor&, bool presionado); // a non-hold one is called on press only
};

// Leaves one deck in the headphones and takes the other out, so 0 turns deck 0 on and deck 1 off.
void cueA(Motor& m, int deck) {
    m.deck(0).ponerCueAuriculares(deck == 0);
    m.deck(1).ponerCueAuriculares(deck == 1);
}

void cargarMarcada(Motor& m, int deck) {
    // With no marked track the deck keeps what it has.
    if (const std::optional<Pista> p = m.biblioteca().marcada())
        m.deck(deck).cargar(*p, ModoCarga::todo);
}

void quitarDeLaCola(Motor& m) {
    Biblioteca& b = m.biblioteca();
    // The key acts only while the library shows the queue; with any other selection the queue is
    // left alone.
    if (b.seleccion().tipo != SeleccionBiblioteca::Tipo::cola) return;
    std::vector<QUuid> cola = b.cola();
    // Filters a copy and hands it back in one call. Every occurrence of a marked track goes: with
    // A marked, the queue A, B, A, C becomes B, C.
    std::erase_if(cola, [&](const QUuid& id) { return b.marcadas().contains(id); });
    b.ponerCola(std::move(cola));
}

// Named once because the group text is the editor's heading; the pad rows in construir() use the
// sampler's too.
constexpr const char* mezclador = "Mezclador";
constexpr const char* biblioteca = "Biblioteca";
constexpr const char* sampler = "Sampler";

// The side arrows change meaning with their modifiers: alone they start a transition, with
// Super+Shift they switch sides, with Alt they choose the deck in the headphones and with Ctrl
// they load a deck. In the calls that take a direction, -1 is left, 0 the centre and 1 right.
constexpr FilaGlobal globalesAntes[] = {
    {"m.transizq", mezclador, "Transición a la izquierda", "←", nada, false,
     [](Motor& m, bool) { m.transicion(-1); }},
    {"m.transcentro", mezclador, "Crossfader al centro", "↑", cmd, false,
     [](Motor& m, bool) { m.transicion(0); }},
    {"m.transder", mezclador, "Transición a la derecha", "→", nada, false,
     [](Motor& m, bool) { m.transicion(1); }},
    {"m.izq", mezclador, "Cambiar a la izquierda", "←", ctrl | shift, false,
     [](Motor& m, bool) { m.cambiarA(-1); }},
    {"m.centro", mezclador, "Cambiar al centro", "↑", ctrl | shift, false,
     [](Motor& m, bool) { m.cambiarA(0); }},
    {"m.der", mezclador, "Cambiar a la derecha", "→", ctrl | shift, false,
     [](Motor& m, bool) { m.cambiarA(1); }},
    {"m.cortar", mezclador, "Cortar crossfader", "f", nada, false,
     [](Motor& m, bool) { m.cortarCrossfader(); }},
    {"m.autocortelento", mezclador, "Auto-cut lento (mantener)", "g", nada, true,
     [](Motor& m, bool p) { m.autoCorte(p, false); }},
    {"m.autocorterapido", mezclador, "Auto-cut rápido (mantener)", "h", nada, true,
     [](Motor& m, bool p) { m.autoCorte(p, true); }},
    {"m.cortaractivo", mezclador, "Cortar fader del plato activo", "z", opt, false,
     [](Motor& m, bool) {
         // A fader at 0.03 or lower counts as closed, so 0.02 goes to 0.85 and not to 0. The
         // earlier level is not kept: 0.5 goes to 0 and then to 0.85. Without a master deck
         // nothing happens.
         if (Deck* d = m.master()) d->ponerVolumen(d->volumen() > 0.03 ? 0 : 0.85);
     }},
    {"m.volmas", mezclador, "Volumen master +", "+", nada, false,
     [](Motor& m, bool) { m.ponerMaestro(std::min(m.maestro() + 0.05, 1.0)); }},
    {"m.volmenos", mezclador, "Volumen master −", "−", nada, false,
     [](Motor& m, bool) { m.ponerMaestro(std::max(m.maestro() - 0.05, 0.0)); }},
    {"m.cueizq", mezclador, "Preescucha a la izquierda", "←", opt, false,
     [](Motor& m, bool) { cueA(m, 0); }},
    {"m.cueder", mezclador, "Preescucha a la derecha", "→", opt, false,
     [](Motor& m, bool) { cueA(m, 1); }},
    {"m.cuevolmas", mezclador, "Volumen auriculares +", "+", opt, false,
     [](Motor& m, bool) { m.ponerCueVolumen(std::min(m.cueVolumen() + 0.05, 1.0)); }},
    {"m.cuevolmenos", mezclador, "Volumen auriculares −", "−", opt, false,
     [](Motor& m, bool) { m.ponerCueVolumen(std::max(m.cueVolumen() - 0.05, 0.0)); }},
    {"b.cargar1", biblioteca, "Cargar en el plato 1", "←", cmd, false,
     [](Motor& m, bool) { cargarMarcada(m, 0); }},
    {"b.cargar2", biblioteca, "Cargar en el plato 2", "→", cmd, false,
     [](Motor& m, bool) { cargarMarcada(m, 1); }},
    {"b.cola", biblioteca, "Agregar a la cola", "⏎", cmd, false,
     [](Motor& m, bool) {
         const QSet<QUuid>& marcadas = m.biblioteca().marcadas();
         m.biblioteca().alaCola(std::vector<QUuid>(marcadas.begin(), marcadas.end()));
     }},
    {"b.quitarcola", biblioteca, "Quitar de la cola", "⌫", nada, false,
     [](Motor& m, bool) { quitarDeLaCola(m); }},
    {"b.buscar", biblioteca, "Buscar en la biblioteca", "f", cmd, false,
     [](Motor& m, bool) {
         Biblioteca& b = m.biblioteca();
         // A counter, not a flag: each press gives a new value, so asking again differs from the
         // last request.
         b.ponerEnfocarBusqueda(b.enfocarBusqueda() + 1);
     }},
    {"s.grab1", sampler, "Grabar desde el plato 1", "b", opt | shift, true,
     [](Motor& m, bool p) { m.sampler().grabar(0, p); }},
    {"s.grab2", sampler, "Grabar desde el plato 2", "n", opt | shift, true,
     [](Motor& m, bool p) { m.sampler().grabar(1, p); }},
    {"s.grabmic", sampler, "Grabar desde el micrófono", "m", opt | shift, true,
     [](Motor& m, bool p) { m.sampler().grabar(4, p); }},
};

// Six keys for twelve pads: alone they play pads 0 to 5, with Alt pads 6 to 11.
constexpr const char* teclasPad[] = {"x", "c", "v", "b", "n", "m"};

// Appended after the pads, so these come last in the table.
constexpr FilaGlobal globalesDespues[] = {
    {"g.atajos", "General", "Ver atajos de teclado", "k", shift, false,
     [](Motor&, bool) { Notificaciones::centro().pedirAtajos(); }},
};

void agregar(std::vector<AccionAtajo>& acciones, const FilaGlobal& f) {
    acciones.push_back({QString::fromUtf8(f.id), QString::fromUtf8(f.grupo),
                        QString::fromUtf8(f.nombre), atajoDe(f.tecla, f.mods), f.mantener,
                        [op = f.op, mantener = f.mantener](Motor& m, bool p) {
                            // A key up arrives with false and passes only for a hold action. The
                            // rows' own lambdas ignore the flag, so without this test a toggle
                            // would run twice for each key stroke.
                            if (p || mantener) op(m, p);
                        }});
}

} // namespace

// Needs no engine: the actions receive it when they run. The 55 deck rows are laid out twice, then
// come 24 global rows, 12 pads and 1 last row, 147 in all. Ids must stay unique, since the user's
// combinations are looked up by them.
std::vector<AccionAtajo> Atajos::construir() {
    std::vector<AccionAtajo> acciones;
    // Built once and used for both decks; only the id, the group, the key and the deck differ. For
    // d = 1 the row "play" becomes "p1.play" under "Plato 2" on the key "0".
    const std::vector<FilaPlato> filas = filasPlato();
    for (int d = 0; d < 2; ++d)
        for (const FilaPlato& f : filas)
            acciones.push_back({"p" + QString::number(d) + "." + f.sufijo,
                                "Plato " + QString::number(d + 1), f.nombre,
                                atajoDe(f.teclas[size_t(d)], f.mods), f.mantener,
                                [d, op = f.op, mantener = f.mantener](Motor& m, bool p) {
                                    // The deck is found by number at each run, so the table holds
                                    // no pointer to one. The test is the same as for the global
                                    // rows.
                                    if (p || mantener) op(m.deck(d), p);
                                }});
    for (const FilaGlobal& f : globalesAntes)
        agregar(acciones, f);
    // Pads that share a key stand together, in the order 0, 6, 1, 7 and so on. For n = 2, "v"
    // plays pad 2, shown as "Sample 3", and Alt+V plays pad 8, shown as "Sample 9". All are hold
    // actions, so the sampler is told of the release too.
    for (int n = 0; n < 6; ++n)
        for (int pad : {n, n + 6})
            acciones.push_back({"s.pad" + QString::number(pad), sampler,
                                "Sample " + QString::number(pad + 1),
                                atajoDe(teclasPad[n], pad == n ? nada : opt), true,
                                [pad](Motor& m, bool p) { m.sampler().tocar(pad, p); }});
    for (const FilaGlobal& f : globalesDespues)
        agregar(acciones, f);
    return acciones;
}

} // namespace tarvela
