/*
 * Drives a deck panel as a user would and checks both the deck behind it and the pixels it paints.
 * The drop tests send drag events to the panel, then run the posted events and the job queues by
 * hand, so a load moves on when the test lets it. The other tests set the deck's state first, lay
 * the panel out at a fixed size and read its widgets or a picture painted at pixel ratios 1 and 2.
 * Expected colours are mixed from the palette, with the dimming veil counted in.
 */
#include "ui/decks/VistaPlato.h"

#include "decks/soportePlatos.h"
#include "library/Biblioteca.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Panel.h"
#include "ui/decks/AvisoPlato.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/ColumnaPitch.h"
#include "ui/decks/EncabezadoPlato.h"
#include "ui/decks/HerrCues.h"
#include "ui/decks/Herramientas.h"
#include "ui/decks/Marbete.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/TiraPlato.h"
#include "ui/decks/VistaTornamesa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// fromStdString reads its bytes as UTF-8, so the result matches a track's ruta for paths whose
// narrow form is UTF-8.
QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// The text is a comma-separated list, and the first entry that holds an identifier wins, so a
// leading comma is skipped. After the bar, "video" asks for the picture alone and another word,
// such as "x", for the sound alone; no bar means both. Empty fields between bars are dropped, so
// "id||video" reads like "id|video". An entry with a mode but no identifier gives nothing.
TEST(VistaPlato, LeeElPrimerIdentificadorDeUnTexto) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    const QString sa = a.toString(QUuid::WithoutBraces), sb = b.toString(QUuid::WithoutBraces);
    using P = VistaPlato::PedidoTexto;
    const struct {
        QString texto;
        std::optional<P> pedido;
    } casos[] = {
        {sa + u","_s + sb, P{a, ModoCarga::todo}},
        {u","_s + sa, P{a, ModoCarga::todo}},
        {sa + u"|video"_s, P{a, ModoCarga::soloVideo}},
        {sa + u"|x"_s, P{a, ModoCarga::soloAudio}},
        {sa + u"||video"_s, P{a, ModoCarga::soloVideo}},
        {u"|video"_s, std::nullopt},
        {u"hola"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u",,"_s, std::nullopt},
    };
    // The identifiers are new in each run, so the failing text is printed to tell the cases apart.
    for (const auto& c : casos)
        EXPECT_EQ(VistaPlato::leerTexto(c.texto), c.pedido) << c.texto.toStdString();
}

// Real media files, made once: a short clip with sound, and a folder of two WAV files.
struct MediosPlato {
    fs::path clip, uno, dos, carpeta;
};
// The function-local static makes the files on the first call; later calls get a reference to the
// same paths, valid until the program ends.
const MediosPlato& mediosPlato() {
    static const MediosPlato m = [] {
        MediosPlato r;
        // Two generated inputs of one second each, a red 32 × 32 picture at 10 frames per second
        // and a tone; -shortest ends the file with the shorter stream.
        r.clip = generarMedio("clip.mp4", {{"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"},
                                           {"-f", "lavfi", "-i", "sine=duration=1"},
                                           {"-c:v", "mpeg4", "-c:a", "aac", "-shortest"}});
        const fs::path wav =
            generarMedio("tono.wav", {{"-f", "lavfi", "-i", "sine=duration=0.5"}, {}});
        // A folder of its own keeps tono.wav, which stays in the parent, out of the folder drop:
        // importing "soltar" finds the two copies and nothing else.
        r.carpeta = wav.parent_path() / "soltar";
        fs::create_directories(r.carpeta);
        r.uno = r.carpeta / "uno.wav";
        r.dos = r.carpeta / "dos.wav";
        // Without overwrite_existing, copy_file would throw when an earlier run has left the file
        // in place.
        fs::copy_file(wav, r.uno, fs::copy_options::overwrite_existing);
        fs::copy_file(wav, r.dos, fs::copy_options::overwrite_existing);
        return r;
    }();
    return m;
}

// Two audio tracks and a clip in the library; deck 1 empty.
struct Soltar {
    // Building m calls opciones(), which fills the three tracks on the way. The panel is made in
    // the body because it needs the engine's deck 0, which exists by then.
    Soltar() : m(opciones()) {
        sinKits(m);
        m.analisis = analisisRecto(120, 0, 2);
        v = std::make_unique<VistaPlato>(m->deck(0), m.motor(), EstiloPlato::ondas);
        mostrar(*v, {460, 420});
    }
    // Runs while m is still being constructed, so it may touch a, b and clip but neither m nor v.
    MotorPrueba::Opciones opciones() {
        a = pistaSeno("soltar-a", 2);
        b = pistaSeno("soltar-b", 2);
        clip =
            pistaDe(generarMedio("clip.mp4", {{"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"},
                                              {"-f", "lavfi", "-i", "sine=duration=1"},
                                              {"-c:v", "mpeg4", "-c:a", "aac", "-shortest"}}),
                    1);
        clip.esVideo = true;
        // Analysed already: the library leaves them alone.
        for (Pista* p : {&a, &b, &clip}) {
            p->bpm = 120;
            p->tonica = 0;
        }
        MotorPrueba::Opciones o;
        // The list holds copies, so the fields above have to be set before this line. The copies
        // keep their id, and that is what the tests compare with the track on the deck.
        o.pistas = {a, b, clip};
        return o;
    }
    // A drop of that payload on the panel; it must be taken as a copy. Then what it posted,
    // and the jobs of the library and of the load, run.
    void dejar(const std::function<void(QMimeData&)>& llenar) {
        Arrastre arrastre;
        llenar(arrastre.datos);
        // Entering is accepted before anything is known about the content: "hola" and identifiers
        // of no track pass through here as well and must get the same answer.
        EXPECT_EQ(arrastre.entrar(*v), Qt::CopyAction);
        EXPECT_TRUE(v->encima());
        EXPECT_EQ(arrastre.soltar(*v), Qt::CopyAction);
        EXPECT_FALSE(v->encima());
        // Two rounds, because a drop may take more than one step: a file is checked and imported
        // before its load can be queued, and a result delivered by an event can start the next
        // job.
        QApplication::sendPostedEvents();
        m.ejecutarTrabajos();
        QApplication::sendPostedEvents();
        m.ejecutarTrabajos();
    }
    void texto(const QString& t) {
        dejar([&](QMimeData& d) { d.setText(t); });
    }
    void archivos(const std::vector<fs::path>& rutas) {
        // The order of the paths is kept in the list of URLs; the file test relies on it when it
        // expects the first one to be loaded.
        dejar([&](QMimeData& d) {
            QList<QUrl> urls;
            for (const auto& r : rutas)
                urls.push_back(QUrl::fromLocalFile(q(r)));
            d.setUrls(urls);
        });
    }
    static QString id(const Pista& p) { return p.id.toString(QUuid::WithoutBraces); }

    // The order of these members matters. The tracks come before m because its initialiser writes
    // to them through opciones(), and v comes last so that the panel is destroyed before the
    // engine whose deck it refers to.
    Pista a, b, clip;
    MotorPrueba m;
    std::unique_ptr<VistaPlato> v;
    Deck& deck() const { return m->deck(0); }
};

TEST(VistaPlato, UnTextoSoltadoCargaSuPrimeraPistaEnSuModo) {
    const struct {
        // A function rather than a finished text: the identifiers exist only once a Soltar has
        // been built, so the loop makes each text from s.
        QString (*texto)(const Soltar&);
        int pista; // 0 a, 1 b, 2 the clip, -1 none
        bool video;
    } casos[] = {
        {[](const Soltar& s) { return Soltar::id(s.a) + u","_s + Soltar::id(s.b); }, 0, false},
        {[](const Soltar& s) { return u","_s + Soltar::id(s.b) + u","_s + Soltar::id(s.a); }, 1,
         false},
        {[](const Soltar& s) { return Soltar::id(s.clip); }, 2, true},
        {[](const Soltar& s) { return Soltar::id(s.clip) + u"|x"_s; }, 2, false},
        {[](const Soltar& s) { return Soltar::id(s.clip) + u"|video"_s; }, -1, true},
        {[](const Soltar&) { return u"|video"_s; }, -1, false},
        {[](const Soltar&) { return u"hola"_s; }, -1, false},
        {[](const Soltar&) { return QUuid::createUuid().toString(QUuid::WithoutBraces); }, -1,
         false},
    };
    Soltar s;
    for (const auto& c : casos) {
        // Empties the deck of the previous case. Otherwise a text that loads nothing would find
        // the old track, or the old video, still there.
        s.deck().expulsar();
        const QString t = c.texto(s);
        s.texto(t);
        const Pista* esperada = c.pista == 0   ? &s.a
                                : c.pista == 1 ? &s.b
                                : c.pista == 2 ? &s.clip
                                               : nullptr;
        // Asserted, not just expected, because the next check dereferences the track. The clip
        // dropped with "|video" leaves the deck without a track and yet with a video, so the two
        // are checked apart.
        ASSERT_EQ(s.deck().pista().has_value(), esperada != nullptr) << t.toStdString();
        if (esperada) {
            EXPECT_EQ(s.deck().pista()->id, esperada->id) << t.toStdString();
        }
        EXPECT_EQ(s.deck().videoURL().has_value(), c.video) << t.toStdString();
        // A text that names no known track is passed over in silence, with no message on the deck.
        EXPECT_FALSE(s.deck().mensaje()) << t.toStdString();
    }
}

TEST(VistaPlato, UnArchivoSoltadoImportaYCargaSoloElPrimero) {
    const MediosPlato& medios = mediosPlato();
    Soltar s;
    const size_t antes = s.m->biblioteca().pistas().size();
    s.archivos({medios.uno, medios.dos});
    // Two files were dropped and the library grew by one: the second is not imported either.
    EXPECT_EQ(s.m->biblioteca().pistas().size(), antes + 1);
    ASSERT_TRUE(s.deck().pista());
    EXPECT_EQ(s.deck().pista()->ruta, q(medios.uno));
    EXPECT_FALSE(s.deck().cargando());
    EXPECT_TRUE(fs::exists(medios.uno)); // copied, never moved

    // A folder: imported whole (the file not yet known is added), its first delivered
    // track loaded.
    s.deck().expulsar();
    s.archivos({medios.carpeta});
    // The folder holds both files, but uno.wav is known from the first drop, so dos.wav is the one
    // addition: antes + 1 becomes antes + 2.
    EXPECT_EQ(s.m->biblioteca().pistas().size(), antes + 2);
    ASSERT_TRUE(s.deck().pista());
    // Just the folder is compared, since the order in which a directory lists its files is not
    // fixed and either of the two may be loaded.
    EXPECT_EQ(fs::path(s.deck().pista()->ruta.toStdString()).parent_path(), medios.carpeta);
}

// From the drop until the deck can play, the header says "Cargando…" and names what comes
// (the file while it is checked and imported, then the track); a load that fails ends it
// with the deck's message.
TEST(VistaPlato, LaCabeceraDiceCargandoDesdeQueSeSueltaHastaQueElPlatoPuedeSonar) {
    // A copy for this test alone, because the second pass deletes it and the shared uno.wav has to
    // stay for the other tests.
    const fs::path archivo = carpetaTemporal("cargando") / "Tema largo.wav";
    fs::copy_file(mediosPlato().uno, archivo);
    // The good pass has to come first: the other one removes the file, and both use the same path.
    for (const bool borrado : {false, true}) {
        SCOPED_TRACE(borrado ? "the file goes before its load" : "a good file");
        Soltar s;
        EncabezadoPlato& h = s.v->encabezado();
        Arrastre arrastre({archivo});
        // Sent directly instead of through dejar(), which would run the whole chain of jobs and
        // leave no moment to read the header in between.
        arrastre.entrar(*s.v);
        arrastre.soltar(*s.v);
        // One job at a time, wherever it waits: the check, the import, the load.
        QStringList vistos;
        const auto lista = [&] { return s.deck().pista() && !s.deck().cargando(); };
        // The limit of 40 steps turns a load that never finishes into a failed check below instead
        // of an endless loop.
        for (int paso = 0; paso < 40 && !lista() && !s.deck().mensaje(); ++paso) {
            EXPECT_EQ(h.lineaTitulo().texto(), u"Cargando…"_s) << paso;
            // Notes a text only when it differs from the last one, so the list shows the sequence
            // of names however many steps each of them stays.
            if (vistos.isEmpty() || vistos.back() != h.lineaArtista().texto())
                vistos << h.lineaArtista().texto();
            // Waits until the deck is loading, so the check and the import have already succeeded
            // and it is the load that fails. Later rounds may call this again: removing a missing
            // file is no error.
            if (borrado && s.deck().cargando()) fs::remove(archivo);
            // At most one job per round, from the background queue first and then from the main
            // one; posted events are sent when neither had a job. This lets the header be read
            // between any two jobs.
            if (!s.m.fondo->ejecutar() && !s.m.principal->ejecutar())
                QApplication::sendPostedEvents();
        }
        // The file name shows while the file is checked and imported, then the track's title
        // without the extension. A failed load goes through the same two.
        EXPECT_EQ(vistos, (QStringList{u"Tema largo.wav"_s, u"Tema largo"_s}));
        if (!borrado) {
            ASSERT_TRUE(lista());
            EXPECT_EQ(h.lineaTitulo().texto(), u"Tema largo"_s);
            EXPECT_FALSE(s.m->aviso());
        } else {
            EXPECT_FALSE(s.deck().pista());
            ASSERT_TRUE(s.deck().mensaje());
            EXPECT_TRUE(s.deck().mensaje()->startsWith(u"No se pudo abrir Tema largo.wav: "_s));
            EXPECT_EQ(h.lineaTitulo().texto(), u"Arrastra aquí una canción o un video"_s);
            // A null receiver means the pending layout requests of all widgets, so the banner is
            // looked at after the layout has caught up.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Asked relative to the panel, so the answer does not depend on whether the panel's
            // own window is on screen.
            EXPECT_TRUE(s.v->aviso().isVisibleTo(s.v.get()));
        }
    }
}

// The drop itself is still accepted as a copy, as dejar() checks; the refusal comes afterwards as
// the deck's message, and the playing track stays.
TEST(VistaPlato, SoltarEnUnPlatoQueSuenaMuestraSuRechazo) {
    Soltar s;
    s.texto(Soltar::id(s.a));
    s.deck().reproducir();
    s.m.paso();
    s.texto(Soltar::id(s.b));
    EXPECT_EQ(s.deck().pista()->id, s.a.id);
    ASSERT_TRUE(s.deck().mensaje());
    EXPECT_EQ(*s.deck().mensaje(), u"Plato 1 está sonando: páusalo para cargar otra pista"_s);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(s.v->aviso().isVisibleTo(s.v.get()));
    EXPECT_EQ(s.v->aviso().texto().text(), *s.deck().mensaje());

    // Closing the banner clears the message; a later one shows it again.
    s.v->aviso().cerrar().click();
    EXPECT_FALSE(s.deck().mensaje());
    EXPECT_FALSE(s.v->aviso().isVisibleTo(s.v.get()));
    // Set on the deck with no drop involved: the banner follows the deck's message wherever it
    // comes from.
    s.deck().ponerMensaje(u"Otra cosa"_s);
    EXPECT_TRUE(s.v->aviso().isVisibleTo(s.v.get()));
    EXPECT_EQ(s.v->aviso().texto().text(), u"Otra cosa"_s);
}

// Where the panel shows its own fill: inside its margin, beside the header.
constexpr QPointF puntoPanel{4, 60};

TEST(VistaPlato, UnPlatoCargadoYCalladoSeAtenua) {
    MotorPrueba m;
    sinKits(m);
    Deck& cargado = cargarConTempo(m, 0, 120, 4);
    Deck& vacio = m->deck(2);
    const struct {
        const char* nombre;
        bool preferencia;
        Deck& deck;
        bool tocando, atenuado;
    } casos[] = {
        {"preference off", false, cargado, false, false},
        {"empty", true, vacio, false, false},
        {"playing", true, cargado, true, false},
        {"loaded and silent", true, cargado, false, true},
    };
    const QColor panel = Color::panel;
    // 72 % of the panel's colour over 28 % of the background. The picture test further down writes
    // such a mix the other way round, as background laid over the panel.
    const QColor atenuado = sobre(Color::fondo, panel, 0.72);
    for (const auto& c : casos) {
        Preferencias p = m->prefs();
        p.atenuarInactivo = c.preferencia;
        m->ponerPrefs(p);
        // The cases share one deck, so it is toggled only where its state differs: "playing"
        // starts it and "loaded and silent" stops it again.
        if (c.tocando != c.deck.tocando()) c.deck.alternar();
        m.paso();
        VistaPlato v(c.deck, m.motor(), EstiloPlato::ondas);
        mostrar(v, {420, 360});
        EXPECT_EQ(v.inactivo(), c.atenuado) << c.nombre;
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = pintarDispuesto(v, dpr, Color::fondo);
            EXPECT_TRUE(
                cerca(en(img, puntoPanel.x(), puntoPanel.y()), c.atenuado ? atenuado : panel, 1))
                << c.nombre << " at " << dpr << "x";
        }
    }
}

TEST(VistaPlato, ElBordeEsDeDosConUnArrastreEncimaYDeUnoEnElMaster) {
    MotorPrueba m;
    sinKits(m);
    Preferencias p = m->prefs();
    // Dimming would mix the border's colour with the background and spoil the comparisons with the
    // pure deck colour.
    p.atenuarInactivo = false;
    m->ponerPrefs(p);
    Deck& d = cargarConTempo(m, 1, 120, 4);
    VistaPlato v(d, m.motor(), EstiloPlato::ondas);
    mostrar(v, {420, 360});
    const QColor rojo = Color::deck(1);
    // At ratio 2 a logical pixel is two image pixels, so x = 0.25, 0.75, 1.25 and 1.75 hit the
    // first four columns. A border of 1 covers the first two and a border of 2 all four. The
    // height of 180 is halfway down, away from the corners.
    const auto borde = [&](qreal x) { return en(pintarDispuesto(v, 2, Color::fondo), x, 180); };
    EXPECT_EQ(v.anchoBorde(), 0);
    // The wide tolerance makes this check stricter: even a colour that only comes near the deck's
    // red would fail it.
    EXPECT_FALSE(cerca(borde(0.25), rojo, 40));

    m->ponerMasterFijo(1);
    m.paso();
    EXPECT_EQ(v.anchoBorde(), 1);
    EXPECT_TRUE(cerca(borde(0.25), rojo, 2));
    EXPECT_TRUE(cerca(borde(0.75), rojo, 2));
    EXPECT_FALSE(cerca(borde(1.25), rojo, 40));

    Arrastre arrastre;
    arrastre.datos.setText(u"hola"_s);
    EXPECT_EQ(arrastre.entrar(v), Qt::CopyAction);
    // The drag's width replaces the master's instead of adding to it: 2, not 3.
    EXPECT_EQ(v.anchoBorde(), 2);
    EXPECT_TRUE(cerca(borde(1.25), rojo, 2));
    EXPECT_TRUE(cerca(borde(1.75), rojo, 2));
    QDragLeaveEvent salir;
    QApplication::sendEvent(&v, &salir);
    // Back to 1 rather than 0, since the deck is still the master once the drag has left.
    EXPECT_EQ(v.anchoBorde(), 1);
}

TEST(VistaPlato, LosEstilosTienenSusFilas) {
    MotorPrueba m;
    sinKits(m);
    Deck& d = cargarConTempo(m, 0, 120, 4);
    const struct {
        EstiloPlato estilo;
        int general;
        // fila stands for the transport, the tools and the pitch column, which come and go
        // together; the compact strip is there exactly when they are not.
        bool detalle, tornamesa, fila;
    } casos[] = {
        {EstiloPlato::vinilo, 26, false, true, true},
        {EstiloPlato::ondas, 26, true, false, true},
        {EstiloPlato::grande, 26, true, true, true},
        {EstiloPlato::compacto, 22, true, false, false},
    };
    for (const auto& c : casos) {
        VistaPlato v(d, m.motor(), c.estilo);
        mostrar(v, {460, 700});
        const int e = int(c.estilo);
        EXPECT_EQ(v.general().height(), c.general) << e;
        EXPECT_EQ(v.detalle() != nullptr, c.detalle) << e;
        EXPECT_EQ(v.tornamesa() != nullptr, c.tornamesa) << e;
        EXPECT_EQ(v.transporte() != nullptr, c.fila) << e;
        EXPECT_EQ(v.herramientas() != nullptr, c.fila) << e;
        EXPECT_EQ(v.pitch() != nullptr, c.fila) << e;
        EXPECT_EQ(v.tira() != nullptr, !c.fila) << e;
        EXPECT_DOUBLE_EQ(v.zoom(), 8);
        EXPECT_FALSE(v.aviso().isVisibleTo(&v)) << e; // no message, no banner
        if (c.estilo == EstiloPlato::grande) {
            EXPECT_EQ(v.detalle()->height(), 160);
        }
        if (v.pitch()) {
            EXPECT_EQ(textos(v.pitch()->menuRango()).size(), 7);
        }
    }
}

TEST(VistaPlato, LaTiraCompactaLeeElPlato) {
    MotorPrueba m;
    sinKits(m);
    Deck& d = cargarConTempo(m, 0, 120, 20);
    // The pitch is a fraction and the label a signed percentage with one decimal: 0.015 reads
    // "+1.5%" and −0.08 reads "-8.0%".
    d.ponerPitch(0.015);
    d.buscar(1);
    d.fijarHotCue(1);
    d.colorCue(1, 5);
    VistaPlato v(d, m.motor(), EstiloPlato::compacto);
    mostrar(v, {460, 200});
    TiraPlato& t = *v.tira();
    EXPECT_EQ(t.pitch().text(), u"+1.5%"_s);
    // Pads count from 0 and their labels from 1, so pad 2 reads "3". An unset pad takes the colour
    // of its own index, while pad 1 takes the colour 5 given to its cue.
    BotonDJ& tres = t.hotCue(2);
    EXPECT_EQ(tres.texto(), u"3"_s);
    EXPECT_FALSE(tres.iluminado());
    EXPECT_EQ(tres.color(), Color::cue(2));
    EXPECT_TRUE(t.hotCue(1).iluminado());
    EXPECT_EQ(t.hotCue(1).color(), Color::cue(5));
    EXPECT_EQ(t.loop().texto(), u"LOOP"_s);
    EXPECT_EQ(t.play().texto(), u"▶"_s);
    clic(t.play(), QRectF(t.play().rect()).center());
    EXPECT_EQ(t.play().texto(), u"❚❚"_s);
    clic(t.loop(), QRectF(t.loop().rect()).center());
    EXPECT_TRUE(d.loopActivo());
    // While a loop is active the button shows its length in beats in place of "LOOP".
    EXPECT_EQ(t.loop().texto(), formatoBeats(d.loopBeats()));
    EXPECT_EQ(TiraPlato::textoPitch(-0.08), u"-8.0%"_s);
}

// The hot cue pads a style shows: the Cues tab's, or the compact strip's four.
std::vector<const CaraBoton*> padsCue(const VistaPlato& v) {
    std::vector<const CaraBoton*> pads;
    // The strip is tried first because the compact style has no tools, and herramientas() would be
    // null there. A pad's place in the list is its cue's index. If the open tool is not the Cues
    // tab the list stays empty, which the caller asserts against.
    if (const TiraPlato* t = v.tira())
        for (int i = 0; i < 4; ++i)
            pads.push_back(&t->hotCue(i));
    else if (auto* cues = dynamic_cast<const HerrCues*>(v.herramientas()->herramienta()))
        for (int i = 0; i < Deck::numCues; ++i)
            pads.push_back(&cues->pad(i));
    return pads;
}

// The column of the lightest pixel across the overview's middle row, in the view's logical
// coordinates: the playhead.
qreal cabezaGeneral(const QImage& img, const VistaPlato& v) {
    const QRectF g = zonaDe(v.general(), v);
    const qreal k = img.devicePixelRatio();
    const int y = int(g.center().y() * k);
    int mejor = int(g.left() * k);
    // Strictly lighter, so the leftmost of several equally light pixels is kept.
    for (int x = mejor; x < int(g.right() * k); ++x)
        if (img.pixelColor(x, y).lightness() > img.pixelColor(mejor, y).lightness()) mejor = x;
    // The half takes the middle of the pixel and the division goes back to logical units: pixel
    // 235 at ratio 2 gives 117.75.
    return (mejor + 0.5) / k;
}

// Every style, for deck 1 (the master, at 5 s of 20, its first hot cue set) and deck 2 (with
// a message): what each picture shows of its deck. The overview's playhead a quarter of the
// way, the pitch fader's cap at no pitch, the set hot cue lit and no other, the MASTER tag
// only on the master's header, the message in its banner, the panel dimmed only where the
// deck is loaded, silent and unheard.
TEST(VistaPlato, ImagenesDeCadaEstilo) {
    MotorPrueba m;
    sinKits(m);
    Deck& d = cargarConTempo(m, 0, 120, 20);
    d.buscar(5);
    d.fijarHotCue(0);
    Deck& otro = cargarConTempo(m, 1, 124, 20);
    // Written straight to the deck so that its banner shows in every style; this deck is in fact
    // not playing.
    otro.ponerMensaje(u"Plato 2 está sonando: páusalo para cargar otra pista"_s);
    m->ponerMasterFijo(0);
    m.paso();
    const std::pair<EstiloPlato, const char*> estilos[] = {{EstiloPlato::vinilo, "vinilo"},
                                                           {EstiloPlato::ondas, "ondas"},
                                                           {EstiloPlato::grande, "grande"},
                                                           {EstiloPlato::compacto, "compacto"}};
    for (const auto& [estilo, nombre] : estilos) {
        const QSize tam = estilo == EstiloPlato::compacto ? QSize(470, 230) : QSize(470, 640);
        VistaPlato v(d, m.motor(), estilo);
        mostrar(v, tam);
        VistaPlato apagado(otro, m.motor(), estilo);
        mostrar(apagado, tam);
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << nombre << " at " << dpr << "x");
            const QImage img = pintarDispuesto(v, dpr, Color::fondo);
            const QImage otra = pintarDispuesto(apagado, dpr, Color::fondo);
            guardar(img, QString::fromLatin1(nombre), u"platos"_s);
            guardar(otra, QString::fromLatin1(nombre) + u"-atenuado"_s, u"platos"_s);
            for (const VistaPlato* vista : {&v, &apagado}) {
                const QImage& i = vista == &v ? img : otra;
                // Zero for a panel that is not dimmed, so one formula gives the expected colour in
                // both cases.
                const double velo = vista->inactivo() ? VistaPlato::velo : 0;
                EXPECT_TRUE(cerca(en(i, puntoPanel.x(), puntoPanel.y()),
                                  sobre(Color::panel, Color::fondo, velo), 1));
                // The MASTER tag, filled with the deck's colour, right of the header's middle.
                QRectF derecha = zonaDe(vista->encabezado(), *vista);
                // Cuts the header down to its right half, to keep things painted in the deck's
                // colour on the left out of the count.
                derecha.setLeft(derecha.center().x());
                const QColor colorDeck = sobre(Color::deck(vista->deck().id), Color::fondo, velo);
                // Compares two truth values, so the test fails both for a master without its tag
                // and for another deck that shows one.
                EXPECT_EQ(pixelesDe(i, derecha, colorDeck) > 50, vista->deck().esMaster())
                    << "the MASTER tag";
            }
            const double velo = v.inactivo() ? VistaPlato::velo : 0;
            // The deck stands at 5 s of 20, hence the quarter of the overview's width, give or
            // take one logical pixel.
            EXPECT_NEAR(cabezaGeneral(img, v),
                        zonaDe(v.general(), v).left() + v.general().width() / 4.0, 1);
            // The compact style has no pitch column, so there is no fader to measure.
            if (ColumnaPitch* pitch = v.pitch()) {
                EXPECT_NEAR(tapaPintada(img, pitch->fader(), v, velo),
                            tapaSegunValor(pitch->fader(), v), 1);
            }
            const std::vector<const CaraBoton*> pads = padsCue(v);
            ASSERT_FALSE(pads.empty());
            // Cue 0 is the one that was set, so pad 0 has to be lit and the rest dark. The compact
            // strip compares its first four cues.
            for (size_t k = 0; k < pads.size(); ++k)
                EXPECT_EQ(pintadoEncendido(img, *pads[k], v, velo), d.cues()[k].has_value()) << k;
            EXPECT_GT(tinta(otra, zonaDe(apagado.aviso().texto(), apagado)), 100) << "the message";
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
