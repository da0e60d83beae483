/*
 * Opens, replaces and supervises up to three audio streams around one mixer. The main stream
 * renders the mix on demand, while headphones and microphone exchange frames with it through the
 * mixer's rings. Each successful open starts a timer whose vigilar() reopens lost streams using
 * the remembered device identifiers and stops once no stream remains. The callbacks keep raw
 * pointers to the mixer and its rings, so the mixer must outlive this object.
 */
#include "audio/SalidaAudio.h"

#include "audio/Dispositivos.h"
#include "audio/Fallo.h"
#include "audio/HiloRT.h"
#include "plataforma/FlujoSilencioso.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

constexpr int periodoVigia = 500; // ms

bool haySalidas(const std::vector<DispositivoSistema>& lista) {
    return std::any_of(lista.begin(), lista.end(), [](const auto& d) { return d.salidas > 0; });
}

// The index of a listed device with channels in the wanted direction, else -1 (default).
int indiceCon(uint32_t id, const std::vector<DispositivoSistema>& lista, bool salida) {
    // A listed device is not enough: a microphone asked for as an output has no output channels
    // and also ends as -1.
    const auto i = Dispositivos::indiceDe(id, lista);
    if (!i) return -1;
    for (const auto& d : lista)
        if (d.indice == *i && (salida ? d.salidas : d.entradas) > 0) return *i;
    return -1;
}

} // namespace

SalidaAudio::SalidaAudio(FuenteMezcla& mezclador, ProveedorAudio& proveedor)
    : mezclador_(mezclador), proveedor_(proveedor), vigia_(std::make_unique<QTimer>()) {
    vigia_->setInterval(periodoVigia);
    QObject::connect(vigia_.get(), &QTimer::timeout, [this] { vigilar(); });
}

SalidaAudio::~SalidaAudio() {
    vigia_->stop();
    mic_.reset();
    auriculares_.reset();
    principal_.reset();
}

void SalidaAudio::renderPorPartes(FuenteMezcla& mezcla, float* l, float* r, int n) {
    // A request of maxFrames + 100 becomes two calls, the second for 100 frames at offset
    // maxFrames.
    for (int h = 0; h < n; h += FuenteMezcla::maxFrames)
        mezcla.render(l + h, r + h, std::min(FuenteMezcla::maxFrames, n - h));
}

void SalidaAudio::leerAuriculares(AnilloAudio& anillo, float* l, float* r, int n) {
    // For n = 512 the limit is 4608: with 6000 waiting, 1392 are dropped and 4096 remain after the
    // read. This bounds the delay when the two devices' clocks drift apart.
    const int64_t exceso = anillo.disponibles() - (int64_t(n) + margenAuriculares);
    if (exceso > 0) anillo.descartar(exceso);
    anillo.leer(l, r, n);
}

void SalidaAudio::escribirMic(AnilloAudio& anillo, const float* l, const float* r, int n) {
    const int64_t esperando = anillo.disponibles();
    // With 3000 waiting, 952 go and 2048 stay; the new block comes on top, so the ring can hold
    // 2048 + n afterwards.
    if (esperando > esperaMaximaMic) anillo.descartar(esperando - esperaMaximaMic);
    anillo.escribir(l, r, n);
}

double SalidaAudio::medirLatencia(const FlujoAudio& flujo) {
    const double v = flujo.latencia();
    // Written as a negation so that NaN, which fails every comparison, also gives 0. A report of
    // 0.4 is cut to 0.25 below.
    if (!(v > 0)) return 0;
    return std::min(v, latenciaMaxima);
}

std::unique_ptr<FlujoAudio> SalidaAudio::abrirSalida(uint32_t dispositivo, RellenoAudio relleno,
                                                     bool* silenciosa) {
    const auto lista = proveedor_.dispositivos();
    const int indice = indiceCon(dispositivo, lista, true);
    *silenciosa = dispositivo == Dispositivos::idSinSalida || !haySalidas(lista) ||
                  (indice < 0 && proveedor_.salidaPredeterminada() < 0);
    if (*silenciosa) return std::make_unique<FlujoSilencioso>(std::move(relleno));
    return proveedor_.abrirSalida(indice, std::move(relleno));
}

void SalidaAudio::abrirPrincipal() {
    FuenteMezcla* m = &mezclador_;
    bool silenciosa = false;
    auto f = abrirSalida(
        dispositivo_,
        [m](float* l, float* r, int n) {
            MarcaHiloRT marca;
            renderPorPartes(*m, l, r, n);
        },
        &silenciosa);
    // The stream stays local until it has started, so a Fallo thrown here leaves the members
    // unchanged.
    f->iniciar();
    latencia_ = medirLatencia(*f);
    principal_ = std::move(f);
    principalSilenciosa_ = silenciosa;
    vigia_->start();
}

void SalidaAudio::iniciar(uint32_t dispositivo) {
    // The old stream goes first; two streams rendering the same mixer would share its buffers.
    principal_.reset();
    principalSilenciosa_ = false;
    dispositivo_ = dispositivo;
    abrirPrincipal();
}

void SalidaAudio::detener() {
    if (principal_) principal_->detener();
    // Headphones and microphone are closed outright, and reanudar() does not bring them back.
    auriculares_.reset();
    mic_.reset();
}

void SalidaAudio::reanudar() {
    try {
        if (principal_ && !principal_->perdido())
            principal_->iniciar();
        else
            abrirPrincipal();
    } catch (const Fallo&) {
    }
}

bool SalidaAudio::enMarcha() const {
    return principal_ && principal_->activo();
}

void SalidaAudio::abrirAuriculares() {
    AnilloAudio* a = &mezclador_.anilloParaAuriculares();
    bool silenciosa = false;
    auto f = abrirSalida(
        dispositivoAuriculares_, [a](float* l, float* r, int n) { leerAuriculares(*a, l, r, n); },
        &silenciosa);
    a->vaciar();
    f->iniciar();
    auriculares_ = std::move(f);
    vigia_->start();
}

void SalidaAudio::auriculares(std::optional<uint32_t> en) {
    auriculares_.reset();
    if (!en || *en == 0) return;
    dispositivoAuriculares_ = *en;
    try {
        abrirAuriculares();
    } catch (const Fallo& e) {
        avisar(std::string("Auriculares: ") + e.what());
    }
}

void SalidaAudio::abrirMic() {
    const auto lista = proveedor_.dispositivos();
    int indice = indiceCon(dispositivoMic_, lista, false);
    const bool hayEntradas =
        std::any_of(lista.begin(), lista.end(), [](const auto& d) { return d.entradas > 0; });
    if (indice < 0 && hayEntradas) indice = proveedor_.entradaPredeterminada();
    if (indice < 0) {
        avisar("No hay micrófono disponible");
        return;
    }
    AnilloAudio* a = &mezclador_.anilloParaMic();
    try {
        auto f = proveedor_.abrirEntrada(
            indice, [a](const float* l, const float* r, int n) { escribirMic(*a, l, r, n); });
        f->iniciar();
        mic_ = std::move(f);
        vigia_->start();
    } catch (const Fallo& e) {
        avisar(std::string("Micrófono: ") + e.what());
    }
}

void SalidaAudio::microfono(bool activo, uint32_t dispositivo) {
    mic_.reset();
    if (!activo) return;
    dispositivoMic_ = dispositivo;
    abrirMic();
}

void SalidaAudio::vigilar() {
    if (principal_ && principal_->perdido()) {
        principal_.reset();
        try {
            abrirPrincipal();
        } catch (const Fallo& e) {
            avisar(e.what());
        }
    }
    if (auriculares_ && auriculares_->perdido()) {
        auriculares_.reset();
        try {
            abrirAuriculares();
        } catch (const Fallo& e) {
            avisar(std::string("Auriculares: ") + e.what());
        }
    }
    if (mic_ && mic_->perdido()) {
        mic_.reset();
        abrirMic();
    }
    if (!principal_ && !auriculares_ && !mic_) vigia_->stop();
}

void SalidaAudio::avisar(const std::string& mensaje) {
    if (alPerderSalida) alPerderSalida(mensaje);
}

} // namespace tarvela
