/*
 * Checks the shortcut table at two levels: first as data, then by running its actions on a test
 * engine. The data test compares chosen rows by index and then sums over the whole table, so a
 * moved, doubled or dropped action shows up. The other tests find an action by its id and call its
 * function directly, so no key event, keyboard layout or user setting takes part. They share one
 * table, built once, while the fixture gives each test a new engine with a track loaded on both
 * decks. Loads run as queued jobs, which a test must run before it looks at the deck.
 */
#include "app/atajos/Atajos.h"

#include "app/Notificaciones.h"
#include "app/atajos/soporteAtajos.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "library/Biblioteca.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Built at the first call and kept until the program ends, so the references that accion returns
// stay valid in each test. The tests only read it.
const std::vector<AccionAtajo>& tabla() {
    static const std::vector<AccionAtajo> t = Atajos::construir();
    return t;
}

// Searches in table order and returns the first row with this id. The table test checks that ids
// are unique, so the order does not matter here.
const AccionAtajo& accion(const char* id) {
    for (const AccionAtajo& a : tabla())
        if (a.id == QLatin1String(id)) return a;
    // A mistyped id ends the test with the id as the message; there is no row to return a
    // reference to.
    throw std::logic_error(id);
}

void pulsar(Motor& m, const char* id) {
    // True stands for the key going down. No release follows, so a hold action started this way
    // would stay on.
    accion(id).ejecutar(m, true);
}

TEST(AtajosTabla, OrdenNombresYCombinaciones) {
    // An assertion that stops the test, because the rows below index the table up to 146 and a
    // shorter table would be read past its end.
    ASSERT_EQ(tabla().size(), 147u);
    // Sample rows with their exact positions. They pin the blocks (deck 1 at 0–54, deck 2 at
    // 55–109, mixer from 110, library from 126, sampler from 131) and the places where two series
    // alternate: bounce n is at 43 + 2n with instant n right after it, and pad n is at 134 + 2n
    // with pad n + 6 next, so pad 1 is at 136. Order matters beyond looks: Shift+K stands at both
    // 80 and 146, and the earlier row is the one that runs.
    const struct {
        size_t i;
        const char *id, *grupo, *nombre, *texto;
        bool mantener;
    } filas[] = {
        {0, "p0.play", "Plato 1", "Play/Pausa", "1", false},
        {9, "p0.bendmenos", "Plato 1", "Pitch bend −", "Alt+3", true},
        {11, "p0.tempomenos", "Plato 1", "Tempo −", "Alt+Super+3", false},
        {16, "p0.gainmas", "Plato 1", "Ganancia +", "Shift+Q", false},
        {18, "p0.eqgravesmas", "Plato 1", "EQ graves +", "Shift+W", false},
        {19, "p0.eqgravesmenos", "Plato 1", "EQ graves −", "Shift+S", false},
        {23, "p0.eqmedioskill", "Plato 1", "EQ medios kill", "Shift+C", false},
        {26, "p0.eqagudoskill", "Plato 1", "EQ agudos kill", "Shift+V", false},
        {31, "p0.cue0", "Plato 1", "Ir al cue 1", "W", false},
        {32, "p0.fijarcue0", "Plato 1", "Fijar cue 1", "Alt+W", false},
        {36, "p0.fijarcue2", "Plato 1", "Fijar cue 3", "Alt+R", false},
        {40, "p0.loopmitad", "Plato 1", "Loop ½", "Alt+S", false},
        {43, "p0.bounce0", "Plato 1", "Bounce 1/8", "Super+1", true},
        {44, "p0.instant0", "Plato 1", "Instant FX 1", "Alt+Shift+1", true},
        {45, "p0.bounce1", "Plato 1", "Bounce 1/4", "Super+2", true},
        {47, "p0.bounce2", "Plato 1", "Bounce 1/2", "Super+3", true},
        {49, "p0.bounce3", "Plato 1", "Bounce 1", "Super+4", true},
        {51, "p0.bounce4", "Plato 1", "Bounce 2", "Super+5", true},
        {52, "p0.instant4", "Plato 1", "Instant FX 5", "Alt+Shift+5", true},
        {53, "p0.duplicar", "Plato 1", "Duplicar canción", "Ctrl+Shift+D", false},
        {54, "p0.reset", "Plato 1", "Reset sliders", "Alt+Shift+A", false},
        {55, "p1.play", "Plato 2", "Play/Pausa", "0", false},
        {80, "p1.eqagudosmenos", "Plato 2", "EQ agudos −", "Shift+K", false},
        {106, "p1.bounce4", "Plato 2", "Bounce 2", "Super+0", true},
        {109, "p1.reset", "Plato 2", "Reset sliders", "Alt+Shift+L", false},
        {110, "m.transizq", "Mezclador", "Transición a la izquierda", "←", false},
        {111, "m.transcentro", "Mezclador", "Crossfader al centro", "Ctrl+↑", false},
        {113, "m.izq", "Mezclador", "Cambiar a la izquierda", "Shift+Super+←", false},
        {117, "m.autocortelento", "Mezclador", "Auto-cut lento (mantener)", "G", true},
        {121, "m.volmenos", "Mezclador", "Volumen master −", "−", false},
        {125, "m.cuevolmenos", "Mezclador", "Volumen auriculares −", "Alt+−", false},
        {126, "b.cargar1", "Biblioteca", "Cargar en el plato 1", "Ctrl+←", false},
        {128, "b.cola", "Biblioteca", "Agregar a la cola", "Ctrl+⏎", false},
        {129, "b.quitarcola", "Biblioteca", "Quitar de la cola", "⌫", false},
        {130, "b.buscar", "Biblioteca", "Buscar en la biblioteca", "Ctrl+F", false},
        {131, "s.grab1", "Sampler", "Grabar desde el plato 1", "Alt+Shift+B", true},
        {133, "s.grabmic", "Sampler", "Grabar desde el micrófono", "Alt+Shift+M", true},
        {134, "s.pad0", "Sampler", "Sample 1", "X", true},
        {135, "s.pad6", "Sampler", "Sample 7", "Alt+X", true},
        {136, "s.pad1", "Sampler", "Sample 2", "C", true},
        {145, "s.pad11", "Sampler", "Sample 12", "Alt+M", true},
        {146, "g.atajos", "General", "Ver atajos de teclado", "Shift+K", false},
    };
    for (const auto& f : filas) {
        const AccionAtajo& a = tabla()[f.i];
        EXPECT_EQ(a.id, QString::fromUtf8(f.id)) << f.i;
        EXPECT_EQ(a.grupo, QString::fromUtf8(f.grupo)) << f.id;
        EXPECT_EQ(a.nombre, QString::fromUtf8(f.nombre)) << f.id;
        // Stops here when there is no default, since the next check dereferences the optional.
        ASSERT_TRUE(a.porDefecto) << f.id;
        // Compares the text shown to the user, symbols included, which is why the expected strings
        // go through UTF-8.
        EXPECT_EQ(a.porDefecto->texto(), QString::fromUtf8(f.texto)) << f.id;
        EXPECT_EQ(a.mantener, f.mantener) << f.id;
    }

    // Totals over the full table, to catch what the sample rows leave out. A repeated id would
    // leave the set smaller than 147.
    std::set<QString> ids;
    std::map<QString, int> grupos;
    int mantener = 0;
    for (size_t i = 0; i < tabla().size(); ++i) {
        const AccionAtajo& a = tabla()[i];
        ids.insert(a.id);
        ++grupos[a.grupo];
        // The flag counts as 0 or 1, so this ends as the number of hold actions.
        mantener += a.mantener;
        // Each row needs a default that is not empty and a function to call; calling an empty
        // std::function would throw.
        EXPECT_TRUE(a.porDefecto && !a.porDefecto->vacio() && a.ejecutar) << a.id.toStdString();
        // Deck 2's rows are deck 1's, in the same order, under the same names.
        if (i >= 55 && i < 110) {
            // Dropping two characters leaves the part after the deck number: row 55, "p1.play",
            // and row 0, "p0.play", both give ".play".
            EXPECT_EQ(a.id.mid(2), tabla()[i - 55].id.mid(2));
            EXPECT_EQ(a.nombre, tabla()[i - 55].nombre);
        }
    }
    EXPECT_EQ(ids.size(), 147u);
    // Comparing whole maps also fails on an unexpected group, such as a misspelt one. The counts
    // add up to 147.
    EXPECT_EQ(grupos, (std::map<QString, int>{{"Plato 1", 55},
                                              {"Plato 2", 55},
                                              {"Mezclador", 16},
                                              {"Biblioteca", 5},
                                              {"Sampler", 15},
                                              {"General", 1}}));
    EXPECT_EQ(mantener, 41);
}

// An engine whose decks 1 and 2 hold tracks of the library.
struct Tabla : ::testing::Test {
    // Members are initialized in the order they are declared, and that order is needed: opciones()
    // reads a and b to fill the engine's library, and cargar() needs the engine. Track a has its
    // own start point, 2.5, but no end point; b has neither.
    Pista a = conPuntos(pistaSeno("tabla-a", 20), 2.5, std::nullopt);
    Pista b = pistaSeno("tabla-b", 20);
    MotorPrueba m{opciones()};
    Deck& d1 = cargar(0, a);
    Deck& d2 = cargar(1, b);

    static Pista conPuntos(Pista p, std::optional<double> ini, std::optional<double> fin) {
        p.inicioAutomix = ini;
        p.finAutomix = fin;
        return p;
    }
    MotorPrueba::Opciones opciones() const {
        MotorPrueba::Opciones o;
        o.pistas = {a, b};
        return o;
    }
    // The analysis is set before the load, so the deck gets audible limits of 1 and 18 seconds.
    // Both decks use the same values, which lets the start and end tests tell a track's own point
    // from the fallback.
    Deck& cargar(int deck, const Pista& p) {
        sinKits(m);
        Analisis an = analisisRecto(120, 0, 20);
        an.inicioAudible = 1;
        an.finAudible = 18;
        m.analisis = an;
        return m.cargar(deck, p);
    }
};

TEST_F(Tabla, LimitesDeLosControles) {
    using Poner = std::function<void(Motor&, double)>;
    using Leer = std::function<double(Motor&)>;
    // Each setter and getter pair names one control, so a single loop can test them all. The
    // parameter m is the engine passed in and hides the fixture's member.
    const Poner pitch = [](Motor& m, double v) { m.deck(0).ponerPitch(v); };
    const Leer leerPitch = [](Motor& m) { return m.deck(0).pitch(); };
    const Poner ganancia = [](Motor& m, double v) { m.deck(0).ponerGananciaDB(v); };
    const Leer leerGanancia = [](Motor& m) { return m.deck(0).gananciaDB(); };
    const Poner graves = [](Motor& m, double v) { m.deck(0).ponerBajos(v); };
    const Leer leerGraves = [](Motor& m) { return m.deck(0).bajos(); };
    const Poner agudos2 = [](Motor& m, double v) { m.deck(1).ponerAgudos(v); };
    const Leer leerAgudos2 = [](Motor& m) { return m.deck(1).agudos(); };
    const Poner maestro = [](Motor& m, double v) { m.ponerMaestro(v); };
    const Leer leerMaestro = [](Motor& m) { return m.maestro(); };
    const Poner cue = [](Motor& m, double v) { m.ponerCueVolumen(v); };
    const Leer leerCue = [](Motor& m) { return m.cueVolumen(); };
    const struct {
        const char* id;
        // References to the named functions above, which outlive the table.
        const Poner& poner;
        const Leer& leer;
        double antes, despues;
    } casos[] = {
        {"p0.tempomas", pitch, leerPitch, 0.0795, 0.08},
        {"p0.tempomas", pitch, leerPitch, 0.08, 0.08},
        {"p0.tempomenos", pitch, leerPitch, 0.02, 0.019},
        {"p0.tempomenos", pitch, leerPitch, -0.08, -0.08},
        {"p0.gainmas", ganancia, leerGanancia, 11.5, 12},
        {"p0.gainmas", ganancia, leerGanancia, 12, 12},
        {"p0.gainmenos", ganancia, leerGanancia, -11.5, -12},
        {"p0.eqgravesmas", graves, leerGraves, 0.95, 1},
        {"p0.eqgravesmenos", graves, leerGraves, -0.95, -1},
        {"p0.eqgravesmenos", graves, leerGraves, 0.5, 0.4},
        {"p1.eqagudosmas", agudos2, leerAgudos2, 0.3, 0.4},
        {"m.volmenos", maestro, leerMaestro, 0.03, 0},
        {"m.volmas", maestro, leerMaestro, 0.98, 1},
        {"m.cuevolmas", cue, leerCue, 0.98, 1},
        {"m.cuevolmenos", cue, leerCue, 0.5, 0.45},
    };
    // The start value is set before each press, so no case depends on the one before. The expected
    // values show the steps and the limits: tempo moves by 0.001, so 0.0795 would reach 0.0805 and
    // stops at 0.08; gain moves by 1 dB up to ±12; EQ by 0.1 up to ±1; both volumes by 0.05 within
    // 0 to 1, so 0.03 down gives 0.
    for (const auto& c : casos) {
        c.poner(m.motor(), c.antes);
        pulsar(m.motor(), c.id);
        // The tolerance only absorbs binary rounding, as in 0.02 − 0.001.
        EXPECT_NEAR(c.leer(m.motor()), c.despues, 1e-12) << c.id << " from " << c.antes;
    }
}

TEST_F(Tabla, AccionesDePlato) {
    // FX 2 on an empty slot: "Flanger", on; again: off, the effect kept.
    pulsar(m.motor(), "p0.fx2");
    EXPECT_EQ(d1.fx()[1].nombre, "Flanger");
    EXPECT_TRUE(d1.fx()[1].activo);
    pulsar(m.motor(), "p0.fx2");
    EXPECT_EQ(d1.fx()[1].nombre, "Flanger");
    EXPECT_FALSE(d1.fx()[1].activo);
    pulsar(m.motor(), "p1.fx1");
    EXPECT_EQ(d2.fx()[0].nombre, "Echo");
    EXPECT_TRUE(d2.fx()[0].activo);

    // Kills, key lock and play flip; a non-hold action does nothing on a release.
    pulsar(m.motor(), "p1.eqmedioskill");
    EXPECT_TRUE(d2.killMedios());
    // False is the release of the key. If it ran the action too, one tap would start and stop the
    // deck.
    accion("p0.play").ejecutar(m.motor(), false);
    EXPECT_FALSE(d1.tocando());
    pulsar(m.motor(), "p0.play");
    EXPECT_TRUE(d1.tocando());

    // Start and end points: the track's own, else the analysis' audible ones.
    pulsar(m.motor(), "p0.irinicio");
    EXPECT_NEAR(d1.posicion(), 2.5, 1e-9);
    pulsar(m.motor(), "p0.irfin");
    // Track a has no end point of its own, so this is the analysis' 18, while the start above was
    // the track's 2.5.
    EXPECT_NEAR(d1.posicion(), 18, 1e-9);
    pulsar(m.motor(), "p1.irinicio");
    EXPECT_NEAR(d2.posicion(), 1, 1e-9);

    // Storing them writes the library's record only.
    d2.buscar(7);
    // Both presses store the deck's current position, so start and end become 7 alike.
    pulsar(m.motor(), "p1.fijarfin");
    pulsar(m.motor(), "p1.fijarinicio");
    EXPECT_EQ(m->biblioteca().pista(b.id)->finAutomix, 7);
    EXPECT_EQ(m->biblioteca().pista(b.id)->inicioAutomix, 7);
    // The deck keeps the track as it was loaded, still without an end point.
    EXPECT_EQ(d2.pista()->finAutomix, std::nullopt);

    // Reset: strip, tempo, fader.
    d1.ponerPitch(0.05);
    d1.ponerGananciaDB(4);
    d1.ponerVolumen(0.2);
    pulsar(m.motor(), "p0.reset");
    EXPECT_EQ(d1.pitch(), 0);
    EXPECT_EQ(d1.gananciaDB(), 0);
    // The fader resets to 0.85, not to full volume.
    EXPECT_EQ(d1.volumen(), 0.85);

    // Deck 2 copies deck 1.
    pulsar(m.motor(), "p1.duplicar");
    // The copy is queued by the press; until the jobs run, deck 2 still holds its old track.
    m.ejecutarTrabajos();
    EXPECT_EQ(d2.pista()->id, a.id);
}

TEST_F(Tabla, AccionesDelMezclador) {
    // The active deck's fader: 0.5 → 0 → 0.85; no master, nothing.
    m->ponerMasterID(0);
    d1.ponerVolumen(0.5);
    pulsar(m.motor(), "m.cortaractivo");
    EXPECT_EQ(d1.volumen(), 0);
    pulsar(m.motor(), "m.cortaractivo");
    // The second press does not bring back the earlier 0.5: a fader at 0 goes to the fixed 0.85.
    EXPECT_EQ(d1.volumen(), 0.85);
    m->ponerMasterID(std::nullopt);
    d1.ponerVolumen(0.5);
    pulsar(m.motor(), "m.cortaractivo");
    EXPECT_EQ(d1.volumen(), 0.5);

    // Each of the two turns its own deck's headphone cue on and the other's off, so both flags are
    // checked each time.
    pulsar(m.motor(), "m.cueder");
    EXPECT_FALSE(d1.cueAuriculares());
    EXPECT_TRUE(d2.cueAuriculares());
    pulsar(m.motor(), "m.cueizq");
    EXPECT_TRUE(d1.cueAuriculares());
    EXPECT_FALSE(d2.cueAuriculares());

    pulsar(m.motor(), "m.izq");
    EXPECT_EQ(m->crossfader(), -1);
    // The cut jumps to the opposite side, here from −1 to 1, with no engine step in between.
    pulsar(m.motor(), "m.cortar");
    EXPECT_EQ(m->crossfader(), 1);
    pulsar(m.motor(), "m.centro");
    EXPECT_EQ(m->crossfader(), 0);
}

TEST_F(Tabla, AccionesDeBibliotecaYGenerales) {
    Biblioteca& bib = m->biblioteca();
    // Loading: the first marked track of the list; none marked, nothing.
    pulsar(m.motor(), "b.cargar2");
    // Run even though no load is expected, so that one queued by mistake would show in the next
    // check.
    m.ejecutarTrabajos();
    EXPECT_EQ(d2.pista()->id, b.id);
    bib.ponerMarcadas({a.id});
    pulsar(m.motor(), "b.cargar2");
    m.ejecutarTrabajos();
    EXPECT_EQ(d2.pista()->id, a.id);

    // The queue: marked tracks added; removed (all occurrences) only while it is shown.
    bib.ponerCola({b.id});
    bib.ponerMarcadas({a.id});
    pulsar(m.motor(), "b.cola");
    pulsar(m.motor(), "b.cola");
    // Adding does not look for duplicates and leaves the marks in place, so the second press adds
    // a again.
    EXPECT_EQ(bib.cola(), (std::vector{b.id, a.id, a.id}));
    pulsar(m.motor(), "b.quitarcola");
    // The library is not showing the queue yet, so the press removes nothing.
    EXPECT_EQ(bib.cola().size(), 3u);
    bib.ponerSeleccion(SeleccionBiblioteca::cola());
    pulsar(m.motor(), "b.quitarcola");
    EXPECT_EQ(bib.cola(), std::vector{b.id});

    // A counter that rises with each request to focus the search box, so only the difference
    // counts.
    const int antes = bib.enfocarBusqueda();
    pulsar(m.motor(), "b.buscar");
    EXPECT_EQ(bib.enfocarBusqueda(), antes + 1);

    int hoja = 0;
    const auto c = QObject::connect(&Notificaciones::centro(), &Notificaciones::mostrarAtajos,
                                    [&] { ++hoja; });
    pulsar(m.motor(), "g.atajos");
    EXPECT_EQ(hoja, 1);
    // The lambda holds a reference to the local counter, and the notification centre is shared, so
    // the connection must end before this test returns.
    QObject::disconnect(c);
    EXPECT_STREQ(Notificaciones::nombreMostrarAtajos, "dj.mostrarAtajos");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
