// The main-thread side of the video engine: construction, the published settings, the layer
// store, the photo list and the snapshot of every engine tick.

#include "decks/VideoMotor.h"

#include "audio/Fallo.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/Reloj.h"
#include "video/CacheCapas.h"
#include "video/CacheFotos.h"
#include "video/ListaFotos.h"
#include "video/LogoMarca.h"
#include "video/RitmoCuadros.h"
#include "video/SalidaPantalla.h"
#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"
#include "video/imagen/PoolBuffers.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Photos are decoded no larger than needed to cover the largest program frame.
const QSize cubrirFoto(1920, 1080);

} // namespace

VideoMotor::VideoMotor(Motor& motor) : VideoMotor(motor, Opciones{}) {}

VideoMotor::VideoMotor(Motor& motor, Opciones opciones)
    : motor_(motor), opciones_(std::move(opciones)), yo_(this),
      avisoCuadro_(std::make_shared<AvisoCuadro>()) {
    for (auto& c : canales_)
        c = std::make_unique<CanalVideo>();
    inicioCuenta_ = motor_.reloj().monotono();
    fotosCache_ =
        std::make_unique<CacheFotos>(motor_.principalCompartido(), motor_.fondo(), cubrirFoto);
    imagenesCache_ = std::make_unique<CacheCapas>(
        motor_.principalCompartido(), motor_.fondo(), [this](const QString& ruta) {
            motor_.ponerAviso(QStringLiteral("No se pudo abrir la imagen ") +
                              QFileInfo(ruta).fileName());
        });

    const QImage logo = opciones_.logo ? *opciones_.logo : LogoMarca::imagen();
    if (!logo.isNull()) logoOriginal_ = logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // The layers come back as they were stored. Restoring writes nothing: a list that does
    // not decode stays in the store as it is instead of being overwritten by an empty one.
    AlmacenAjustes& almacen = motor_.almacen();
    const auto datosTexto = almacen.datos(QString::fromLatin1(claveCapasTexto));
    const auto datosImagen = almacen.datos(QString::fromLatin1(claveCapasImagen));
    if (datosTexto)
        if (auto t = decodificarCapasTexto(*datosTexto)) capasTexto_ = std::move(*t);
    if (datosImagen)
        if (auto i = decodificarCapasImagen(*datosImagen)) capasImagen_ = std::move(*i);

    cargarFotos();
}

VideoMotor::~VideoMotor() {
    temporizador_.reset();
}

void VideoMotor::ponerFuenteSinVideo(std::array<FuenteSinVideo, 2> v) {
    fuenteSinVideo_ = v;
    emit cambio();
}

void VideoMotor::ponerVisualizacion(std::array<Visualizacion, 2> v) {
    visualizacion_ = v;
    emit cambio();
}

void VideoMotor::ponerCapasTexto(std::vector<CapaTexto> v) {
    capasTexto_ = std::move(v);
    emit cambio();
    guardarCapas();
}

void VideoMotor::ponerCapasImagen(std::vector<CapaImagen> v) {
    capasImagen_ = std::move(v);
    emit cambio();
    guardarCapas();
    imagenesCache_->vaciar();
}

void VideoMotor::ponerVisualesMaster(std::array<SlotVisual, 2> v) {
    visualesMaster_ = v;
    emit cambio();
}

void VideoMotor::ponerFpsReal(double v) {
    fpsReal_ = v;
    emit cambio();
}

std::shared_ptr<ReceptorCuadros> VideoMotor::grabador() const {
    return candado_.con([&] { return grabador_; });
}

void VideoMotor::ponerGrabador(std::shared_ptr<ReceptorCuadros> g) {
    // The old recorder is let go outside the lock.
    candado_.con([&] { grabador_.swap(g); });
}

void VideoMotor::guardarCapas() {
    AlmacenAjustes& almacen = motor_.almacen();
    try {
        if (const auto t = codificarCapas(capasTexto_))
            almacen.ponerDatos(QString::fromLatin1(claveCapasTexto), *t);
        if (const auto i = codificarCapas(capasImagen_))
            almacen.ponerDatos(QString::fromLatin1(claveCapasImagen), *i);
    } catch (const Fallo& f) {
        motor_.ponerAviso(QStringLiteral("No se pudieron guardar las capas de video: ") +
                          QString::fromStdString(f.mensaje()));
    }
}

void VideoMotor::cargarFotos() {
    const QString carpeta = motor_.prefs().carpetaFotos;
    if (carpeta.isEmpty()) {
        fotos_.clear();
        fotosCache_->ponerLista({});
        emit cambio();
        return;
    }
    const QStringList lista = listarFotos(carpeta);
    fotos_.assign(lista.begin(), lista.end());
    fotosCache_->ponerLista(fotos_);
    indiceFoto_ = 0;
    emit cambio();
}

std::optional<Imagen> VideoMotor::foto(int i) {
    return fotosCache_->foto(i);
}

void VideoMotor::estadoCanal(Deck& deck, EstadoVideo& e) {
    const auto i = std::size_t(deck.id);
    FormaCanal& c = e.forma.canales[i];
    PulsoCanal& p = e.pulsos[i];
    c.conPista = deck.pista().has_value() || deck.videoURL().has_value();
    c.tieneVideo = canales_[i]->salida() != nullptr;
    p.tocando = deck.tocando();
    p.beat = deck.beat();

    // The levels: fresh when a block of sound has arrived, else the last ones; a stopped
    // deck's fade away.
    const auto fresco = fft_.analizar(deck.rt().anilloNiveles);
    NivelesAudio n = fresco ? *fresco : nivelesPrevios_[i];
    if (!p.tocando) {
        n.graves *= 0.9f;
        n.medios *= 0.9f;
        n.agudos *= 0.9f;
        n.total *= 0.9f;
        for (float& b : n.espectro)
            b *= 0.9f;
    }
    nivelesPrevios_[i] = n;

    // A playing deck with a tempo that crosses a whole beat strikes in this tick only.
    if (p.tocando && deck.bpm() > 0 && std::floor(p.beat) != std::floor(ultimoBeat_[i]))
        n.golpe = true;
    ultimoBeat_[i] = p.beat;

    p.niveles = std::move(n);
    c.fuente = fuenteSinVideo_[i];
    c.visualizacion = visualizacion_[i];
    c.visuales = deck.visuales();
    c.efectoAV = deck.efectoAV();
    if (c.efectoAV) {
        // The amount of the first switched-on audio slot named after the effect.
        const QString nombre = textoCrudo(*c.efectoAV);
        const auto& fx = deck.fx();
        const auto s = std::find_if(
            fx.begin(), fx.end(), [&](const SlotFX& f) { return f.nombre == nombre && f.activo; });
        c.mezclaAV = s != fx.end() ? s->mezcla : 1.0;
    }
    c.color = deck.id == 0 ? ColorRGBA{0.24, 0.55, 1.0, 1} : ColorRGBA{0.96, 0.27, 0.27, 1};
}

void VideoMotor::pasoFotos(FormaCuadro& f) {
    const int n = int(fotos_.size());
    const Deck* master = motor_.master();
    // The master's beats, or two beats a second of the wall clock without a master.
    const double r = master ? master->beat() : 2 * motor_.reloj().pared();
    const double cada = std::max(motor_.prefs().fotosCadaBeats, 1.0);
    if (r - beatFoto_ >= cada || r < beatFoto_ - 1) {
        beatFoto_ = r;
        indiceFoto_ = (indiceFoto_ + 1) % n;
        fotosCache_->olvidarFallos();
    }
    // The photos are decoded ahead in the background; the picture on screen stays until
    // the current one is ready, and a photo that cannot be decoded shows nothing.
    if (auto actual = foto(indiceFoto_))
        fotoMostrada_ = std::move(actual);
    else if (fotosCache_->fallida(indiceFoto_))
        fotoMostrada_.reset();
    f.fotoActual = fotoMostrada_;
    f.fotoSiguiente = foto((indiceFoto_ + 1) % n);
    const double p = (r - beatFoto_) / cada;
    f.progresoFoto = p > 0.85 ? (p - 0.85) / 0.15 : 0;
}

void VideoMotor::tick() {
    EstadoVideo e;
    FormaCuadro& f = e.forma;
    const QSize q = tamano(motor_.prefs().calidadVideo);
    f.tamano = {double(q.width()), double(q.height())};

    const double c = motor_.separarAV() ? motor_.crossfaderVideo() : motor_.crossfader();
    f.x = (c + 1) * 0.5;
    f.transicion = motor_.transicionVideo();

    for (const CapaTexto& t : capasTexto_)
        if (t.visible) f.textos.push_back(t);
    f.visualesMaster = visualesMaster_;

    bool conClip = false;
    for (int k = 0; k < 2 && k < int(motor_.decks().size()); ++k) {
        Deck& deck = *motor_.decks()[std::size_t(k)];
        if (deck.id < 0 || deck.id > 1) continue;
        sincronizar(deck, false);
        estadoCanal(deck, e);
        conClip = conClip || deck.videoURL().has_value();
    }

    const Deck* master = motor_.master();
    e.beatMaster = master ? master->beat() : 0;
    e.nivelesMaster = master ? e.pulsos[0].niveles : NivelesAudio{};

    // A picture is left out until it is decoded in the background; one that cannot be is
    // left out and looked at again now and then (CacheCapas).
    const double ahora = motor_.reloj().monotono();
    for (const CapaImagen& capa : capasImagen_)
        if (capa.visible)
            if (auto img = imagenesCache_->imagen(capa.ruta, ahora))
                f.imagenes.emplace_back(capa, std::move(*img));

    if (!fotos_.empty()) {
        pasoFotos(f);
        // The slideshow goes on unseen; only a channel that shows it makes it the frame's.
        if (std::none_of(f.canales.begin(), f.canales.end(), [](const FormaCanal& k) {
                return muestraFuente(k, FuenteSinVideo::fotos);
            })) {
            f.fotoActual.reset();
            f.fotoSiguiente.reset();
            f.progresoFoto = 0;
        }
    }

    const bool necesita = motor_.disposicion() == Disposicion::video ||
                          SalidaPantalla::compartida().abierta() || grabador() != nullptr ||
                          conClip;
    // The old snapshot is let go outside the lock.
    std::shared_ptr<const EstadoVideo> nuevo = std::make_shared<const EstadoVideo>(std::move(e));
    candado_.con([&] {
        std::swap(estado_, nuevo);
        necesitado_ = necesita;
    });
    // A program that never shows video never starts the thread.
    if (necesita && opciones_.hilo && !temporizador_ && !retenido_) arrancar();
}

EstadoVideo VideoMotor::instantanea() const {
    return *candado_.con([&] { return estado_; });
}

bool VideoMotor::necesitado() const {
    return candado_.con([&] { return necesitado_; });
}

std::shared_ptr<const BufferBGRA> VideoMotor::ultimoBuffer(Fuente f) const {
    if (f.tipo == Fuente::Tipo::plato && (f.indice < 0 || f.indice > 1)) return nullptr;
    return candado_.con([&] {
        return f.tipo == Fuente::Tipo::master ? bufferMaster_ : bufferPlato_[std::size_t(f.indice)];
    });
}

int VideoMotor::buffersHechos() const {
    int n = 0;
    for (const std::unique_ptr<PoolBuffers>* p : {&poolMaster_, &poolCanal_, &poolPlato_})
        if (*p) n += (*p)->creados();
    return n;
}

long VideoMotor::ranuras() const {
    return temporizador_ ? temporizador_->ranuras() : 0;
}

long VideoMotor::ranurasSaltadas() const {
    return temporizador_ ? temporizador_->saltadas() : 0;
}

} // namespace tarvela
