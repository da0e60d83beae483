// The main-thread side of the video engine: the snapshot of every tick, when frames are
// needed, the layers in the settings store and the slideshow state.

#include "decks/VideoMotor.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "video/SalidaPantalla.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// One engine tick without rendering the mixer: only the clock moves.
void tick(MotorPrueba& m) {
    m.reloj->avanzar(1.0 / 60);
    m->tick();
}

EstadoVideo estado(MotorPrueba& m) {
    return m->video().instantanea();
}

// An engine whose settings store holds these values before it starts.
MotorPrueba::Opciones conAjustes(QHash<QString, QVariant> ajustes) {
    MotorPrueba::Opciones o;
    o.ajustes = std::move(ajustes);
    return o;
}

// 1024 frames of a 1 kHz sine at −20 dBFS.
std::vector<float> seno() {
    std::vector<float> x(1024);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = float(0.1 * std::sin(2 * std::numbers::pi * 1000 * double(i) / 44100));
    return x;
}

struct ReceptorNulo : ReceptorCuadros {
    void agregarVideo(std::shared_ptr<const BufferBGRA>, double) override {}
};

TEST(VideoMotor, InstantaneaAntesDelPrimerTick) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    EXPECT_TRUE(v.necesitado());
    const EstadoVideo e = estado(m);
    EXPECT_EQ(e.forma.tamano, (Tamano{1280, 720}));
    EXPECT_EQ(e.forma.x, 0.5);
    EXPECT_EQ(e.forma.transicion, TransicionVideo::blend);
    for (const FormaCanal& c : e.forma.canales) {
        EXPECT_FALSE(c.conPista);
        EXPECT_FALSE(c.tieneVideo);
        EXPECT_EQ(c.fuente, FuenteSinVideo::visualizador);
    }
    EXPECT_EQ(v.visualizacion(), (std::array{Visualizacion::halos, Visualizacion::levels}));
    EXPECT_EQ(v.fuenteSinVideo(),
              (std::array{FuenteSinVideo::visualizador, FuenteSinVideo::visualizador}));
    EXPECT_EQ(v.fpsReal(), 0);
}

TEST(VideoMotor, CrossfaderTransicionCalidadYCapasVisibles) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    m->ponerCrossfader(-1);
    m->ponerTransicionVideo(TransicionVideo::push);
    Preferencias p = m->prefs();
    p.calidadVideo = CalidadVideo::hd1080;
    m->ponerPrefs(p);
    CapaTexto a, oculta, b;
    a.texto = "a";
    oculta.visible = false;
    b.texto = "b";
    v.ponerCapasTexto({a, oculta, b});
    std::array<SlotVisual, 2> master{};
    master[1] = {EfectoVisual::invert, true, 0.3, 0.7};
    v.ponerVisualesMaster(master);
    tick(m);
    EstadoVideo e = estado(m);
    EXPECT_EQ(e.forma.x, 0);
    EXPECT_EQ(e.forma.transicion, TransicionVideo::push);
    EXPECT_EQ(e.forma.tamano, (Tamano{1920, 1080}));
    EXPECT_EQ(e.forma.textos, (std::vector<CapaTexto>{a, b}));
    EXPECT_EQ(e.forma.visualesMaster, master);

    // With the video on its own crossfader the audio one no longer moves the picture.
    m->ponerSepararAV(true);
    m->ponerCrossfaderVideo(0);
    tick(m);
    EXPECT_EQ(estado(m).forma.x, 0.5);
    m->ponerCrossfader(1);
    tick(m);
    EXPECT_EQ(estado(m).forma.x, 0.5);
    m->ponerCrossfaderVideo(0.5);
    tick(m);
    EXPECT_EQ(estado(m).forma.x, 0.75);
}

TEST(VideoMotor, CanalesSiguenASusPlatos) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    v.ponerFuenteSinVideo({FuenteSinVideo::fotos, FuenteSinVideo::negro});
    v.ponerVisualizacion({Visualizacion::cube, Visualizacion::painting});
    pruebas::cargarConTempo(m, 1, 120);
    struct Clip : SalidaClip {
        std::optional<Imagen> cuadroNuevo(double) override { return std::nullopt; }
    };
    v.canal(0).ponerSalida(std::make_shared<Clip>());
    tick(m);
    const EstadoVideo e = estado(m);
    EXPECT_FALSE(e.forma.canales[0].conPista);
    EXPECT_TRUE(e.forma.canales[0].tieneVideo);
    EXPECT_TRUE(e.forma.canales[1].conPista);
    EXPECT_FALSE(e.forma.canales[1].tieneVideo);
    EXPECT_EQ(e.forma.canales[0].fuente, FuenteSinVideo::fotos);
    EXPECT_EQ(e.forma.canales[1].fuente, FuenteSinVideo::negro);
    EXPECT_EQ(e.forma.canales[0].visualizacion, Visualizacion::cube);
    EXPECT_EQ(e.forma.canales[1].visualizacion, Visualizacion::painting);
    EXPECT_EQ(e.forma.canales[0].color, (ColorRGBA{0.24, 0.55, 1.0, 1}));
    EXPECT_EQ(e.forma.canales[1].color, (ColorRGBA{0.96, 0.27, 0.27, 1}));
    EXPECT_FALSE(e.forma.canales[1].efectoAV);

    // A clip alone (no track) counts as holding something.
    m->deck(0).ponerVideoURL(QUrl::fromLocalFile("/clips/a.mp4"));
    tick(m);
    EXPECT_TRUE(estado(m).forma.canales[0].conPista);
}

TEST(VideoMotor, SlotsVisualesYEfectoAVDelPlato) {
    MotorPrueba m;
    Deck& d = m->deck(1);
    Deck::SlotsVisuales visuales{};
    visuales[0] = {EfectoVisual::mosaic, true, 0.5, 0.2};
    d.ponerVisuales(visuales);
    Deck::SlotsFX fx{};
    fx[0] = {QStringLiteral("Echo AV"), false, 0.2, 0.5};
    fx[1] = {QStringLiteral("Echo"), true, 0.3, 0.5};
    fx[2] = {QStringLiteral("Crush AV"), true, 0.4, 0.5};
    d.ponerFx(fx);
    tick(m);
    FormaCanal c = estado(m).forma.canales[1];
    EXPECT_EQ(c.visuales, visuales);
    EXPECT_EQ(c.efectoAV, EfectoVisual::crushAV);
    EXPECT_EQ(c.mezclaAV, 0.4);
    // The first switched-on AV slot wins, with its own amount.
    fx[0].activo = true;
    d.ponerFx(fx);
    tick(m);
    c = estado(m).forma.canales[1];
    EXPECT_EQ(c.efectoAV, EfectoVisual::echoAV);
    EXPECT_EQ(c.mezclaAV, 0.2);
    EXPECT_FALSE(estado(m).forma.canales[0].efectoAV);
}

TEST(VideoMotor, NivelesDeUnPlatoParadoSeApagan) {
    MotorPrueba m;
    const std::vector<float> x = seno();
    m->deck(0).rt().anilloNiveles.escribir(x.data(), x.data(), 1024);
    AnilloAudio copia(8192);
    copia.escribir(x.data(), x.data(), 1024);
    const NivelesAudio n = *AnalizadorEspectro().analizar(copia);
    ASSERT_GT(n.espectro[17], 0.5f);

    tick(m);
    NivelesAudio a = estado(m).pulsos[0].niveles;
    ASSERT_EQ(a.espectro.size(), 32u);
    for (std::size_t b = 0; b < 32; ++b)
        EXPECT_EQ(a.espectro[b], n.espectro[b] * 0.9f) << b;
    EXPECT_EQ(a.graves, n.graves * 0.9f);
    EXPECT_EQ(a.medios, n.medios * 0.9f);
    EXPECT_EQ(a.agudos, n.agudos * 0.9f);
    EXPECT_EQ(a.total, n.total * 0.9f);
    EXPECT_FALSE(a.golpe);

    // Nothing more arrives: the last levels fall by the same factor every tick.
    tick(m);
    const NivelesAudio b = estado(m).pulsos[0].niveles;
    EXPECT_EQ(b.espectro[17], n.espectro[17] * 0.9f * 0.9f);
    EXPECT_EQ(b.total, n.total * 0.9f * 0.9f);
    // Without a master deck the master effects see no sound.
    EXPECT_EQ(estado(m).nivelesMaster.total, 0.0f);
    EXPECT_EQ(estado(m).beatMaster, 0);
}

// Ticks a playing deck for a few seconds and compares every tick's beat trigger with the
// whole beats its position crossed.
TEST(VideoMotor, GolpeAlCruzarCadaBeat) {
    struct Caso {
        double bpm;
        int golpesMinimos;
    };
    for (const Caso c : {Caso{120, 5}, Caso{0, 0}}) {
        MotorPrueba m;
        Deck& d = pruebas::cargarConTempo(m, 0, c.bpm);
        d.reproducir();
        double anterior = d.beat();
        int golpes = 0;
        for (int i = 0; i < 200; ++i) {
            m.paso();
            const double b = d.beat();
            const bool cruza = c.bpm > 0 && std::floor(b) != std::floor(anterior);
            const EstadoVideo e = estado(m);
            EXPECT_EQ(e.pulsos[0].niveles.golpe, cruza) << c.bpm << " tick " << i;
            golpes += cruza;
            anterior = b;
            if (c.bpm > 0) {
                // The playing deck is the master: its beat and channel 0's levels.
                EXPECT_EQ(e.beatMaster, b);
                EXPECT_EQ(e.nivelesMaster.espectro, e.pulsos[0].niveles.espectro);
            }
        }
        EXPECT_GE(golpes, c.golpesMinimos) << c.bpm;
    }
}

TEST(VideoMotor, CuandoHacenFaltaCuadros) {
    MotorPrueba m;
    tick(m);
    EXPECT_FALSE(m->video().necesitado()); // two decks, audio layout, nothing else

    m->ponerDisposicion(Disposicion::video);
    tick(m);
    EXPECT_TRUE(m->video().necesitado());
    m->ponerDisposicion(Disposicion::vinilo);
    tick(m);
    EXPECT_FALSE(m->video().necesitado());

    SalidaPantalla::compartida().ponerAbierta(true);
    tick(m);
    EXPECT_TRUE(m->video().necesitado());
    SalidaPantalla::compartida().ponerAbierta(false);

    m->video().ponerGrabador(std::make_shared<ReceptorNulo>());
    tick(m);
    EXPECT_TRUE(m->video().necesitado());
    m->video().ponerGrabador(nullptr);

    // Only the first two decks have video channels.
    m->deck(2).ponerVideoURL(QUrl::fromLocalFile("/clips/c.mp4"));
    tick(m);
    EXPECT_FALSE(m->video().necesitado());
    m->deck(1).ponerVideoURL(QUrl::fromLocalFile("/clips/b.mp4"));
    tick(m);
    EXPECT_TRUE(m->video().necesitado());
}

// The frame thread starts at the first tick that needs frames, not before, and not while the
// program holds it (its start, until the window is painted); started, it publishes frames.
TEST(VideoMotor, ElHiloDeCuadrosArrancaCuandoHacenFalta) {
    MotorPrueba m;
    VideoMotor v(m.motor(), VideoMotor::Opciones{true, QImage(), 1});
    v.tick();
    EXPECT_FALSE(v.hiloEnMarcha()); // nothing needs frames
    v.retenerCuadros(true);
    m->ponerDisposicion(Disposicion::video);
    v.tick();
    EXPECT_FALSE(v.hiloEnMarcha());
    v.retenerCuadros(false);
    v.tick();
    ASSERT_TRUE(v.hiloEnMarcha());
    for (int i = 0; i < 2000 && !v.ultimoBuffer(VideoMotor::Fuente::master()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(v.ultimoBuffer(VideoMotor::Fuente::master()));
}

TEST(VideoMotor, CapasRestauradasSinEscribir) {
    CapaTexto t;
    t.texto = "Hola";
    CapaImagen i(QStringLiteral("/imagenes/marca.png"));
    i.alineacion = 12;
    const QByteArray dt = *codificarCapas(std::vector<CapaTexto>{t});
    const QByteArray di = *codificarCapas(std::vector<CapaImagen>{i});
    {
        MotorPrueba m(conAjustes({{"capas.texto", dt}, {"capas.imagen", di}}));
        EXPECT_EQ(m->video().capasTexto(), std::vector<CapaTexto>{t});
        EXPECT_EQ(m->video().capasImagen(), std::vector<CapaImagen>{i});
    }
    // One list that does not decode comes back empty and stays stored as it was; the other
    // is unaffected.
    const QByteArray mala = "[{\"id\":1}]";
    MotorPrueba m(conAjustes({{"capas.texto", mala}, {"capas.imagen", di}}));
    EXPECT_TRUE(m->video().capasTexto().empty());
    EXPECT_EQ(m->video().capasImagen(), std::vector<CapaImagen>{i});
    EXPECT_EQ(m.ajustes->datos("capas.texto"), mala);
    EXPECT_EQ(m.ajustes->datos("capas.imagen"), di);
}

TEST(VideoMotor, CadaAsignacionGuardaAmbasListas) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    EXPECT_FALSE(m.ajustes->datos("capas.texto"));
    CapaTexto t;
    v.ponerCapasTexto({t});
    EXPECT_EQ(decodificarCapasTexto(*m.ajustes->datos("capas.texto")), std::vector<CapaTexto>{t});
    EXPECT_EQ(m.ajustes->datos("capas.imagen"), QByteArray("[]"));
    const CapaImagen i(QStringLiteral("/x.png"));
    v.ponerCapasImagen({i});
    EXPECT_EQ(decodificarCapasImagen(*m.ajustes->datos("capas.imagen")),
              std::vector<CapaImagen>{i});
    // A list that cannot be encoded leaves what was stored under its key.
    CapaTexto mala;
    mala.tamano = std::nan("");
    v.ponerCapasTexto({mala});
    EXPECT_EQ(decodificarCapasTexto(*m.ajustes->datos("capas.texto")), std::vector<CapaTexto>{t});
}

// Ticks for that many seconds of the engine clock, running the jobs they start.
void ticksConTrabajos(MotorPrueba& m, double segundos) {
    for (int i = 0; i < int(std::lround(segundos * 60)); ++i) {
        tick(m);
        m.ejecutarTrabajos();
    }
}

TEST(VideoMotor, CapaDeImagenSinArchivoFaltaHastaQueAparece) {
    MotorPrueba m;
    pruebas::sinKits(m);
    VideoMotor& v = m->video();
    const auto carpeta = pruebas::carpetaTemporal("capas");
    const QString hay = QString::fromStdString((carpeta / "hay.png").string());
    const QString falta = QString::fromStdString((carpeta / "falta.png").string());
    QImage pequena(8, 4, QImage::Format_ARGB32_Premultiplied);
    pequena.fill(Qt::red);
    pequena.save(hay);
    CapaImagen a(falta), b(hay), oculta(hay);
    oculta.visible = false;
    v.ponerCapasImagen({a, b, oculta});
    // Pictures are decoded in the background, never by the tick itself.
    tick(m);
    EXPECT_TRUE(estado(m).forma.imagenes.empty());
    m.ejecutarTrabajos();
    tick(m);
    EstadoVideo e = estado(m);
    ASSERT_EQ(e.forma.imagenes.size(), 1u);
    EXPECT_EQ(e.forma.imagenes[0].first, b);
    EXPECT_EQ(e.forma.imagenes[0].second.extension(), Rectangulo::de(0, 0, 8, 4));
    const Imagen decodificada = e.forma.imagenes[0].second;
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudo abrir la imagen falta.png"));

    // The missing file is looked for again now and then: once it is there it shows, and a
    // decoded picture is kept.
    pequena.scaled(2, 2).save(falta);
    ticksConTrabajos(m, 1.5);
    e = estado(m);
    ASSERT_EQ(e.forma.imagenes.size(), 2u);
    EXPECT_EQ(e.forma.imagenes[0].first, a);
    EXPECT_EQ(e.forma.imagenes[1].second, decodificada);

    // A new list decodes its pictures afresh.
    v.ponerCapasImagen({b});
    ticksConTrabajos(m, 0.1);
    e = estado(m);
    ASSERT_EQ(e.forma.imagenes.size(), 1u);
    EXPECT_FALSE(e.forma.imagenes[0].second == decodificada);
}

// A picture that does not decode (a PNG cut in half) is said once and tried again only when
// its file changes, never at every tick.
TEST(VideoMotor, CapaDeImagenDanadaSeReintentaSoloSiCambiaElArchivo) {
    MotorPrueba m;
    pruebas::sinKits(m);
    const auto ruta = pruebas::carpetaTemporal("capas") / "cortada.png";
    QImage grande(64, 64, QImage::Format_RGB32);
    grande.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        grande.save(&b, "PNG");
    }
    const auto escribir = [&](qsizetype bytes) {
        std::ofstream(ruta, std::ios::binary | std::ios::trunc).write(png.constData(), bytes);
    };
    escribir(png.size() / 2);
    m->video().ponerCapasImagen({CapaImagen(QString::fromStdString(ruta.string()))});
    ticksConTrabajos(m, 0.1);
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudo abrir la imagen cortada.png"));
    m->ponerAviso(std::nullopt);
    ticksConTrabajos(m, 5);
    EXPECT_EQ(m->aviso(), std::nullopt) << "decoded again though the file did not change";
    EXPECT_TRUE(estado(m).forma.imagenes.empty());

    // Another damaged copy: tried, and said, again.
    escribir(png.size() / 2 + 10);
    ticksConTrabajos(m, 1.5);
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudo abrir la imagen cortada.png"));
    // Mended: it shows.
    escribir(png.size());
    ticksConTrabajos(m, 1.5);
    ASSERT_EQ(estado(m).forma.imagenes.size(), 1u);
    EXPECT_EQ(estado(m).forma.imagenes[0].second.extension(), Rectangulo::de(0, 0, 64, 64));
}

class Diapositivas : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::sinKits(m);
        const auto carpeta = pruebas::carpetaTemporal("fotos");
        for (const char* nombre : {"foto10.png", "foto2.png", "foto1.png", "nota.txt"}) {
            QImage foto(16, 9, QImage::Format_RGB32);
            foto.fill(Qt::gray);
            foto.save(QString::fromStdString((carpeta / nombre).string()), "PNG");
        }
        Preferencias p = m->prefs();
        p.carpetaFotos = QString::fromStdString(carpeta.string());
        p.fotosCadaBeats = 0.25; // counts as 1
        m->ponerPrefs(p);
        ruta = [carpeta](const char* n) { return QString::fromStdString((carpeta / n).string()); };
        // Channel 1 shows the slideshow: a deck without a tempo, so the wall clock paces it.
        m->video().ponerFuenteSinVideo({FuenteSinVideo::logo, FuenteSinVideo::fotos});
        pruebas::cargarConTempo(m, 1, 0);
    }

    // A tick at the wall-clock second s: without a master deck the slideshow counts two
    // beats a second.
    EstadoVideo tickEn(double s) {
        m.reloj->ponerPared(s);
        m.reloj->avanzar(1.0 / 60);
        m->tick();
        return estado(m);
    }
    // The same, then the photos it asked for are decoded and it ticks again at that second.
    EstadoVideo en(double s) {
        tickEn(s);
        m.ejecutarTrabajos();
        m->tick();
        return estado(m);
    }
    bool muestra(const EstadoVideo& e, int actual) {
        VideoMotor& v = m->video();
        return e.forma.fotoActual && *e.forma.fotoActual == *v.foto(actual) &&
               e.forma.fotoSiguiente && *e.forma.fotoSiguiente == *v.foto((actual + 1) % 3);
    }

    MotorPrueba m;
    std::function<QString(const char*)> ruta;
};

TEST_F(Diapositivas, LaListaEnOrdenDeCarpeta) {
    EXPECT_EQ(m->video().fotos(),
              (std::vector<QString>{ruta("foto1.png"), ruta("foto2.png"), ruta("foto10.png")}));
    EXPECT_FALSE(m->video().foto(3));
    EXPECT_FALSE(m->video().foto(-1));
}

TEST_F(Diapositivas, AvanzaCadaBeatYFundeAlFinal) {
    const double t0 = 800'000'000;
    // The first tick finds the clock far past the start: the next photo.
    EstadoVideo e = en(t0);
    EXPECT_TRUE(muestra(e, 1));
    EXPECT_EQ(e.forma.progresoFoto, 0);
    e = en(t0 + 0.25); // half a beat
    EXPECT_TRUE(muestra(e, 1));
    EXPECT_EQ(e.forma.progresoFoto, 0);
    e = en(t0 + 0.45); // 90 % of the photo's time: a third of the fade
    EXPECT_TRUE(muestra(e, 1));
    EXPECT_NEAR(e.forma.progresoFoto, 1.0 / 3, 1e-5);
    EXPECT_TRUE(muestra(en(t0 + 0.5), 2));
    EXPECT_TRUE(muestra(en(t0 + 1.0), 0));
    EXPECT_TRUE(muestra(en(t0 + 1.5), 1));

    // Back by less than a beat: nothing moves, and the photo stays until a beat past where
    // it came up.
    EXPECT_TRUE(muestra(en(t0 + 1.3), 1));
    EXPECT_TRUE(muestra(en(t0 + 1.99), 1));
    // Back by more than a beat: the next photo at once.
    EXPECT_TRUE(muestra(en(t0 + 0.9), 2));
}

// An unseen slideshow goes on, but is no part of the frame: only while a channel shows it
// are its photos in the snapshot.
TEST_F(Diapositivas, SoloEnElCuadroSiUnCanalLasMuestra) {
    const double t0 = 800'000'000;
    EXPECT_TRUE(muestra(en(t0), 1));
    m->video().ponerFuenteSinVideo({FuenteSinVideo::logo, FuenteSinVideo::logo});
    const EstadoVideo e = en(t0 + 0.5);
    EXPECT_FALSE(e.forma.fotoActual);
    EXPECT_FALSE(e.forma.fotoSiguiente);
    m->video().ponerFuenteSinVideo({FuenteSinVideo::logo, FuenteSinVideo::fotos});
    EXPECT_TRUE(muestra(en(t0 + 1.0), 0));
}

TEST_F(Diapositivas, SeDecodificanAparteYLaAnteriorSigueHastaTenerLaSiguiente) {
    // The second photo cannot be decoded.
    std::ofstream(ruta("foto2.png").toStdString()) << "no es una imagen";
    VideoMotor& v = m->video();
    const double t0 = 800'000'000;
    // The first tick asks for photo 1 (the broken one) and photo 2 and decodes nothing
    // itself: nothing to show yet.
    EstadoVideo e = tickEn(t0);
    EXPECT_FALSE(e.forma.fotoActual);
    EXPECT_FALSE(e.forma.fotoSiguiente);
    EXPECT_EQ(m.fondo->pendientes(), 2u);
    EXPECT_EQ(tickEn(t0 + 0.01).forma.fotoActual, std::nullopt);
    EXPECT_EQ(m.fondo->pendientes(), 2u); // asked once
    m.ejecutarTrabajos();
    // A photo that cannot be decoded shows nothing and is not tried again at every tick.
    e = tickEn(t0 + 0.02);
    EXPECT_FALSE(e.forma.fotoActual);
    EXPECT_EQ(e.forma.fotoSiguiente, v.foto(2));
    EXPECT_EQ(m.fondo->pendientes(), 0u);

    // Photo 2 was decoded ahead: it shows at once. Photo 0 is asked for now.
    e = tickEn(t0 + 0.5);
    EXPECT_EQ(e.forma.fotoActual, v.foto(2));
    EXPECT_FALSE(e.forma.fotoSiguiente);
    // Its turn comes before it is decoded: photo 2 stays on screen until it is.
    e = tickEn(t0 + 1.0);
    EXPECT_EQ(e.forma.fotoActual, v.foto(2));
    m.ejecutarTrabajos();
    e = tickEn(t0 + 1.01);
    ASSERT_TRUE(e.forma.fotoActual);
    EXPECT_EQ(e.forma.fotoActual, v.foto(0));
    EXPECT_FALSE(e.forma.fotoActual == v.foto(2));
    // The broken one comes round again: tried once more, the last photo showing meanwhile.
    e = tickEn(t0 + 1.5);
    EXPECT_EQ(e.forma.fotoActual, v.foto(0));
    m.ejecutarTrabajos();
    EXPECT_FALSE(tickEn(t0 + 1.51).forma.fotoActual);
}

TEST_F(Diapositivas, CarpetaVaciaVaciaLaLista) {
    en(800'000'000);
    Preferencias p = m->prefs();
    p.carpetaFotos.clear();
    m->ponerPrefs(p);
    EXPECT_TRUE(m->video().fotos().empty());
    const EstadoVideo e = en(800'000'010);
    EXPECT_FALSE(e.forma.fotoActual);
    EXPECT_FALSE(e.forma.fotoSiguiente);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
