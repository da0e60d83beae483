/*
 * Exercises the audio output against a fake provider whose streams never run by themselves: tests
 * call the stored callbacks by hand, mark streams as lost or make opening and starting throw. The
 * mix's headphone ring feeds the headphone stream, and the microphone stream fills its microphone
 * ring. Failures reach the caller as exceptions from a direct start, and as messages through a
 * callback for headphones, microphone and lost outputs. The silent backend and the last test use
 * real threads, so they wait for render calls to accumulate before checking.
 */
#include "audio/SalidaAudio.h"
#include "audio/Dispositivos.h"
#include "audio/Fallo.h"
#include "soporte/AudioPrueba.h"
#include "soporte/ContadorRT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MezclaPrueba;

// Declared ahead because streams refer to their provider and the provider creates streams; the
// stream members that use the provider are defined after both classes.
class ProveedorFalso;

struct FlujoFalso final : FlujoAudio {
    FlujoFalso(ProveedorFalso& p, int i, RellenoAudio rel, CapturaAudio cap);
    ~FlujoFalso() override;
    void iniciar() override;
    void detener() override { enMarcha = false; }
    bool activo() const override { return enMarcha; }
    bool perdido() const override { return estaPerdido; }
    double latencia() const override { return lat; }

    // The destructor writes to the provider, so it must outlive its streams.
    ProveedorFalso& proveedor;
    int indice;
    // An output stream gets only the fill callback and an input stream only the capture one; the
    // other is left default-constructed.
    RellenoAudio relleno;
    CapturaAudio captura;
    bool enMarcha = false;
    bool estaPerdido = false;
    // Copied from the provider on construction, so changing the provider's latency affects only
    // streams opened later.
    double lat = 0.01;
};

// Devices and streams without hardware; each failure can be switched on.
class ProveedorFalso final : public ProveedorAudio {
public:
    std::vector<DispositivoSistema> lista;
    // -1 means that there is no default device.
    int salidaDef = -1, entradaDef = -1;
    // A non-empty text makes the matching step throw a Fallo with that text, for outputs and
    // inputs alike.
    std::string falloAbrir, falloIniciar;
    double latencia = 0.01;
    FlujoFalso* salida = nullptr;  // the last output opened, while it exists
    FlujoFalso* entrada = nullptr; // the last input opened, while it exists
    // Counts main and headphone outputs together, but not microphone inputs. A stream that opens
    // and then fails to start is counted as well.
    int salidasAbiertas = 0;

    std::vector<DispositivoSistema> dispositivos() override { return lista; }
    int salidaPredeterminada() override { return salidaDef; }
    int entradaPredeterminada() override { return entradaDef; }
    std::unique_ptr<FlujoAudio> abrirSalida(int i, RellenoAudio r) override {
        if (!falloAbrir.empty()) throw Fallo(falloAbrir);
        auto f = std::make_unique<FlujoFalso>(*this, i, std::move(r), CapturaAudio{});
        salida = f.get();
        ++salidasAbiertas;
        return f;
    }
    std::unique_ptr<FlujoAudio> abrirEntrada(int i, CapturaAudio c) override {
        if (!falloAbrir.empty()) throw Fallo(falloAbrir);
        auto f = std::make_unique<FlujoFalso>(*this, i, RellenoAudio{}, std::move(c));
        entrada = f.get();
        return f;
    }
};

FlujoFalso::FlujoFalso(ProveedorFalso& p, int i, RellenoAudio rel, CapturaAudio cap)
    : proveedor(p), indice(i), relleno(std::move(rel)), captura(std::move(cap)), lat(p.latencia) {}
FlujoFalso::~FlujoFalso() {
    // The comparison matters when a replacement is opened before the old stream is destroyed: the
    // old one must not clear the pointer to the new one.
    if (proveedor.salida == this) proveedor.salida = nullptr;
    if (proveedor.entrada == this) proveedor.entrada = nullptr;
}
void FlujoFalso::iniciar() {
    // Throws before the running flag is set, so a failed stream never reports itself active.
    if (!proveedor.falloIniciar.empty()) throw Fallo(proveedor.falloIniciar);
    enMarcha = true;
}

// The last two numbers are outputs and inputs: device 0 has both, device 1 can only play and
// device 2 can only record.
const std::vector<DispositivoSistema> placas = {
    {0, "ALSA", "Placa", 2, 2},
    {1, "ALSA", "Auriculares USB", 2, 0},
    {2, "ALSA", "Micro USB", 0, 1},
};

struct Salida : ::testing::Test {
    Salida() {
        p.lista = placas;
        p.salidaDef = 0;
        p.entradaDef = 0;
        s.alPerderSalida = [this](const std::string& m) { mensajes.push_back(m); };
    }
    // Turns a position in the list above into the stable identifier that the output's methods
    // take.
    uint32_t id(int i) { return Dispositivos::desde(placas)[i].id; }

    // The provider and the mix come before the output because it is built on them; being destroyed
    // in reverse order, the output can still close its streams while the provider exists.
    ProveedorFalso p;
    MezclaPrueba m;
    SalidaAudio s{m, p};
    std::vector<std::string> mensajes;
};

// A mix that records the size of every render call.
struct MezclaTrozos : MezclaPrueba {
    std::vector<int> trozos;
    // Writes 1 to every frame, so a caller can tell which part of its buffer was reached.
    void render(float* l, float* r, int n) override {
        trozos.push_back(n);
        for (int i = 0; i < n; ++i)
            l[i] = r[i] = 1;
    }
};

// 20000 frames split into 8192 + 8192 + 3616. Counting 20000 ones also shows that each part is
// written after the previous one; otherwise the tail would still be 0.
TEST(SalidaAudioRelleno, PideLaMezclaEnTrozosDeComoMucho8192) {
    MezclaTrozos m;
    std::vector<float> l(20000), r(20000);
    SalidaAudio::renderPorPartes(m, l.data(), r.data(), 20000);
    EXPECT_EQ(m.trozos, (std::vector<int>{8192, 8192, 3616}));
    EXPECT_EQ(std::count(l.begin(), l.end(), 1.0f), 20000);
}

TEST(SalidaAudioRelleno, AuricularesDescartanElRetrasoYMicrofonoNoPasaDe2048) {
    std::vector<float> l(10000), r(10000);
    // Each sample's value is its position, so the first value read tells how many frames were
    // dropped.
    for (int i = 0; i < 10000; ++i)
        l[i] = r[i] = float(i);
    AnilloAudio auris(44100);
    auris.escribir(l.data(), r.data(), 10000);
    float sl[512], sr[512];
    SalidaAudio::leerAuriculares(auris, sl, sr, 512);
    EXPECT_EQ(sl[0], 5392.0f); // 10000 - (512 + 4096) dropped first
    EXPECT_EQ(sr[511], 5903.0f);
    EXPECT_EQ(auris.disponibles(), 4096);

    // The limit applies to what is already waiting: 3000 frames are cut to 2048 by dropping the
    // oldest 952, and then the new 100 are added, which leaves 2148.
    AnilloAudio mic(44100);
    mic.escribir(l.data(), r.data(), 3000);
    SalidaAudio::escribirMic(mic, l.data(), r.data(), 100);
    EXPECT_EQ(mic.disponibles(), 2148);
    mic.leer(sl, sr, 1);
    EXPECT_EQ(sl[0], 952.0f);
}

TEST_F(Salida, LatenciaMedidaEntreCeroYUnCuartoDeSegundo) {
    const double casos[][2] = {
        {0.4, 0.25}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0.012, 0.012}};
    for (const auto& c : casos) {
        FlujoFalso f(p, 0, {}, {});
        f.lat = c[0];
        EXPECT_DOUBLE_EQ(SalidaAudio::medirLatencia(f), c[1]) << c[0];
    }
    // The provider's value reaches the stream when it is opened, and the public latency goes
    // through the same limits: 0.4 becomes 0.25.
    p.latencia = 0.4;
    s.iniciar();
    EXPECT_DOUBLE_EQ(s.latencia(), 0.25);
}

// 0 and unknown identifiers leave the stream on the default device (-1), a listed output
// is used by its current index, and "Sin salida" needs no device at all.
TEST_F(Salida, EligeElDispositivo) {
    struct Caso {
        // Device 2 is listed but has no outputs, so it falls back to the default just like an
        // unknown identifier. Each pass switches device without stopping first.
        uint32_t dispositivo;
        int indice;
    } casos[] = {{0, -1}, {id(1), 1}, {id(2), -1}, {0x7777777u, -1}};
    for (const auto& c : casos) {
        s.iniciar(c.dispositivo);
        ASSERT_NE(p.salida, nullptr);
        EXPECT_EQ(p.salida->indice, c.indice) << c.dispositivo;
        EXPECT_TRUE(s.enMarcha());
        EXPECT_FALSE(s.sinSalida());
    }
    s.iniciar(Dispositivos::idSinSalida);
    EXPECT_EQ(p.salida, nullptr);
    EXPECT_TRUE(s.sinSalida());
    EXPECT_TRUE(s.enMarcha());
}

// No output device: the mix runs on the silent backend, on its own thread, and the
// render path allocates nothing.
TEST_F(Salida, SinDispositivosSuenaEnSinSalidaSinAsignarMemoria) {
    // The only device is an input and there is no default output, so nothing can be opened for
    // playback.
    p.lista = {{0, "ALSA", "Micro", 0, 1}};
    p.salidaDef = -1;
    pruebas::reiniciarConteoRT();
    s.iniciar();
    EXPECT_TRUE(s.sinSalida());
    EXPECT_TRUE(s.enMarcha());
    // One block of 512 frames at 44100 Hz, about 11.6 ms.
    EXPECT_DOUBLE_EQ(s.latencia(), 512.0 / 44100.0);
    EXPECT_TRUE(pruebas::girarHasta([&] { return m.llamadas.load() >= 10; }));
    // The counters are read after stopping, with at least ten render calls behind them.
    s.detener();
    EXPECT_FALSE(s.enMarcha());
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(Salida, UnFalloAlIniciarSeLanzaYNoQuedaSalida) {
    s.iniciar();
    const double antes = s.latencia();
    // The first pass fails while opening and the second while starting an opened stream. Clearing
    // the text at the end of each pass keeps the open failure from hiding the start failure. The
    // last latency is kept, and no message is sent because the caller already has the exception.
    for (auto* fallo : {&p.falloAbrir, &p.falloIniciar}) {
        *fallo = "Dispositivo ocupado";
        try {
            s.iniciar();
            FAIL();
        } catch (const Fallo& e) {
            EXPECT_EQ(e.mensaje(), "Dispositivo ocupado");
        }
        EXPECT_FALSE(s.enMarcha());
        EXPECT_EQ(s.latencia(), antes);
        fallo->clear();
    }
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(Salida, DetenerEIniciarAbreUnaSalidaNueva) {
    s.iniciar();
    s.auriculares(id(1));
    s.microfono(true);
    s.detener();
    EXPECT_FALSE(s.enMarcha());
    EXPECT_FALSE(s.hayAuriculares());
    EXPECT_FALSE(s.hayMicrofono());
    s.iniciar();
    // The main output, the headphones and the restarted main output make three. A fourth would
    // mean that starting again also reopened the headphones.
    EXPECT_EQ(p.salidasAbiertas, 3);
    EXPECT_TRUE(s.enMarcha());
    s.detener();
    // Resuming after a stop restarts the stream already held, so the count stays at three.
    s.reanudar();
    EXPECT_TRUE(s.enMarcha());
    EXPECT_EQ(p.salidasAbiertas, 3);
}

// A stream that stops by itself is opened again; if that fails the reason is told, with
// the prefix of the output it belongs to.
TEST_F(Salida, UnaSalidaPerdidaSeReabreOSeAvisa) {
    s.iniciar(id(0));
    s.auriculares(id(1));
    p.salida->estaPerdido = true; // the headphone stream, opened last
    s.vigilar();
    EXPECT_TRUE(s.hayAuriculares());
    EXPECT_EQ(p.salidasAbiertas, 3);
    EXPECT_TRUE(mensajes.empty());

    // With the headphones closed, the next loss can only concern the main output, whose message
    // has no prefix.
    s.auriculares(std::nullopt);
    p.salida = nullptr;
    s.iniciar(id(0));
    p.salida->estaPerdido = true;
    p.falloAbrir = "El dispositivo ya no existe";
    s.vigilar();
    EXPECT_FALSE(s.enMarcha());
    EXPECT_EQ(mensajes, (std::vector<std::string>{"El dispositivo ya no existe"}));
    // A deck that starts playing tries again; the failure is not told twice.
    s.reanudar();
    EXPECT_EQ(mensajes.size(), 1u);
    // Once opening works again, the next resume brings the output back without a new start call.
    p.falloAbrir.clear();
    s.reanudar();
    EXPECT_TRUE(s.enMarcha());
}

TEST_F(Salida, Auriculares) {
    // No value and 0 both mean no headphones, so nothing is opened.
    s.auriculares(std::nullopt);
    s.auriculares(0);
    EXPECT_FALSE(s.hayAuriculares());
    EXPECT_EQ(p.salidasAbiertas, 0);

    float x[3000] = {};
    m.auriculares.escribir(x, x, 3000);
    s.auriculares(id(1));
    ASSERT_TRUE(s.hayAuriculares());
    EXPECT_EQ(p.salida->indice, 1);
    EXPECT_EQ(m.auriculares.disponibles(), 0); // old cue is not played late
    // The stream plays what the mixer leaves in the headphone ring.
    for (int i = 0; i < 100; ++i)
        x[i] = float(i);
    // The 100 waiting frames are below the backlog limit, so none is dropped and the 64 frames
    // read hold 0 to 63.
    m.auriculares.escribir(x, x, 100);
    float l[64], r[64];
    p.salida->relleno(l, r, 64);
    EXPECT_EQ(l[63], 63.0f);

    // Unlike a failed main start, a headphone failure is not thrown: the headphones end up off and
    // the reason arrives as a message. Turning them off afterwards adds no second one.
    p.falloIniciar = "Formato no admitido";
    s.auriculares(id(1));
    EXPECT_FALSE(s.hayAuriculares());
    EXPECT_EQ(mensajes, (std::vector<std::string>{"Auriculares: Formato no admitido"}));
    s.auriculares(0);
    EXPECT_EQ(mensajes.size(), 1u);
}

TEST_F(Salida, Microfono) {
    s.microfono(true, id(2));
    ASSERT_TRUE(s.hayMicrofono());
    EXPECT_EQ(p.entrada->indice, 2);
    float l[10] = {1, 2, 3}, r[10] = {};
    // Acts as the sound card delivering ten frames, which must land in the mix's microphone ring.
    p.entrada->captura(l, r, 10);
    EXPECT_EQ(m.mic.disponibles(), 10);
    s.microfono(false);
    EXPECT_FALSE(s.hayMicrofono());

    // An output-only device is not a microphone: the default input is used.
    s.microfono(true, id(1));
    EXPECT_EQ(p.entrada->indice, 0);

    p.falloIniciar = "Dispositivo ocupado";
    s.microfono(true);
    EXPECT_FALSE(s.hayMicrofono());
    p.falloIniciar.clear();
    // Now no device can record and there is no default input, so the message is the general one,
    // without the "Micrófono: " prefix of a stream that failed.
    p.lista = {{0, "ALSA", "Altavoces", 2, 0}};
    p.entradaDef = -1;
    s.microfono(true);
    EXPECT_FALSE(s.hayMicrofono());
    EXPECT_EQ(mensajes, (std::vector<std::string>{"Micrófono: Dispositivo ocupado",
                                                  "No hay micrófono disponible"}));
}

} // namespace
} // namespace tarvela

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// ALSA's null device stands in for a sound card, so the real PortAudio streams run on any
// machine (as fast as the null device takes frames). The test process's home is its own,
// so its ALSA configuration touches nobody else.
TEST(SalidaAudioPortAudio, SuenaYCapturaPorUnDispositivoAlsa) {
    // The temporary stream is flushed and closed at the end of this statement, before the device
    // list is requested. ALSA has to find the file when it first loads its configuration; if
    // something in this process loaded it earlier, the test is skipped below.
    std::ofstream(std::string(std::getenv("HOME")) + "/.asoundrc")
        << "pcm.!default { type null }\n";
    const auto lista = Dispositivos::todos();
    const auto d = std::find_if(lista.begin(), lista.end(),
                                [](const auto& x) { return x.uid == "ALSA: default"; });
    if (d == lista.end()) GTEST_SKIP() << "ALSA se cargó antes de poner su configuración";
    // The same device later serves as main output, headphones and microphone, so it needs both
    // directions.
    EXPECT_GT(d->salidas, 0);
    EXPECT_GT(d->entradas, 0);

    MezclaPrueba m;
    SalidaAudio s(m);
    std::vector<std::string> mensajes;
    s.alPerderSalida = [&](const std::string& x) { mensajes.push_back(x); };
    pruebas::reiniciarConteoRT();
    s.iniciar(d->id);
    EXPECT_FALSE(s.sinSalida());
    EXPECT_TRUE(s.enMarcha());
    EXPECT_GT(s.latencia(), 0);
    EXPECT_LE(s.latencia(), 0.25);
    EXPECT_TRUE(pruebas::girarHasta([&] { return m.llamadas.load() >= 10; }));
    s.auriculares(d->id);
    EXPECT_TRUE(s.hayAuriculares());
    s.microfono(true, d->id);
    EXPECT_TRUE(s.hayMicrofono());
    EXPECT_TRUE(pruebas::girarHasta([&] { return m.mic.totalEscrito() > 0; }));
    // All three streams are healthy here, so this check must pass without any message.
    s.vigilar();
    s.detener();
    EXPECT_FALSE(s.enMarcha());
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_TRUE(mensajes.empty());
}

} // namespace
} // namespace tarvela
