// The render side of the video engine: the frame thread and the composition of one frame
// from a copy of the snapshot, on the video queue.

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/Reloj.h"
#include "video/RitmoCuadros.h"
#include "video/Superposiciones.h"
#include "video/Transiciones.h"
#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"
#include "video/imagen/PoolBuffers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarvela {

void VideoMotor::arrancar() {
    // The engine owns the thread and stops it before anything the frames use goes.
    temporizador_ = std::make_unique<RitmoCuadros>(
        "dj.video",
        std::chrono::duration_cast<RitmoCuadros::Reloj::duration>(
            std::chrono::duration<double>(periodoCuadro)),
        [this] { cuadro(); }, avisoCuadro_);
}

ContextoRender& VideoMotor::contexto() {
    // Made at the first frame: an engine that never renders starts no render threads.
    if (!contexto_) {
        contexto_ = std::make_unique<ContextoRender>(
            opciones_.hilosRender > 0 ? opciones_.hilosRender : PoolHilos::hilosPorDefecto());
        // The effects render their feedback pictures on the same threads.
        for (const std::unique_ptr<CanalVideo>& c : canales_)
            for (ProcesadorVisual& pv : c->procesadores)
                pv.ponerContexto(contexto_.get());
        for (ProcesadorVisual& pv : procesadorMaster_)
            pv.ponerContexto(contexto_.get());
    }
    return *contexto_;
}

std::size_t VideoMotor::memoriaEfectosLista() {
    contexto().esperarPreparacion();
    return contexto().memoriaRetenida();
}

Imagen VideoMotor::imagenLogo(Tamano tamano) {
    if (logoOriginal_.isNull()) return UtilVideo::negro(tamano);
    if (!(tamanoLogo_ == tamano) || logoEscalado_.vacia()) {
        // The longer side becomes 55 % of the frame height, centred. The picture is reduced
        // smoothly once per frame size; the exact size and place then come from a transform
        // of less than half a pixel. The whole frame is rendered once and kept, since the
        // logo never changes.
        const double w = logoOriginal_.width(), h = logoOriginal_.height();
        const double s = 0.55 * tamano.alto / std::max(w, h);
        const double ws = w * s, hs = h * s;
        const int wi = std::max(1, int(std::lround(ws))), hi = std::max(1, int(std::lround(hs)));
        const QImage reducido =
            logoOriginal_.scaled(wi, hi, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const Afin a =
            Afin::escala(ws / wi, hs / hi)
                .luego(Afin::traslacion((tamano.ancho - ws) / 2, (tamano.alto - hs) / 2));
        const Imagen receta =
            UtilVideo::desdeQImage(reducido).transformada(a).sobre(UtilVideo::negro(tamano));
        logoEscalado_ = receta;
        if (std::shared_ptr<BufferBGRA> b =
                BufferBGRA::crear(int(std::lround(tamano.ancho)), int(std::lround(tamano.alto)))) {
            contexto().renderizar(receta, UtilVideo::rect(tamano), *b);
            logoEscalado_ = Imagen::desdeBuffer(std::move(b));
        }
        tamanoLogo_ = tamano;
    }
    return logoEscalado_;
}

Imagen VideoMotor::capas(const Imagen& imagen, DestinoCapa destino, const FormaCuadro& f) {
    Imagen r = imagen;
    for (const auto& [capa, picture] : f.imagenes)
        if (capa.destino == destino)
            r = Superposiciones::superponer(
                picture, r, capa.escala, capa.opacidad,
                alineacionDesdeValor(capa.alineacion).value_or(AlineacionCapa::centro), f.tamano);
    // Captions above the pictures of the same place.
    for (const CapaTexto& capa : f.textos) {
        if (capa.destino != destino || capa.texto.isEmpty()) continue;
        const Imagen texto =
            Superposiciones::texto(capa.texto, capa.fuente, capa.tamano,
                                   ColorRGBA{capa.rojo, capa.verde, capa.azul, 1}, f.tamano);
        // Scale 0: the caption at its own size.
        r = Superposiciones::superponer(
            texto, r, 0, capa.opacidad,
            alineacionDesdeValor(capa.alineacion).value_or(AlineacionCapa::abajo), f.tamano);
    }
    return r;
}

Imagen VideoMotor::imagenCanal(int i, const EstadoVideo& estado, double t, Tamano tamano) {
    const FormaCuadro& e = estado.forma;
    const FormaCanal& ec = e.canales[std::size_t(i)];
    const PulsoCanal& pulso = estado.pulsos[std::size_t(i)];
    CanalVideo& canal = *canales_[std::size_t(i)];
    const double W = tamano.ancho, H = tamano.alto;
    if (canal.tomarReinicio())
        for (ProcesadorVisual& pv : canal.procesadores)
            pv.reiniciar();

    Imagen p;
    const std::shared_ptr<SalidaClip> salida = ec.tieneVideo ? canal.salida() : nullptr;
    if (salida) {
        // Between new pictures the last one is repeated; before the first, black. The new
        // ones were taken by cambiaCuadro().
        const std::optional<Imagen> ultimo = canal.ultimo();
        p = ultimo ? Superposiciones::ajustar(*ultimo, tamano, false) : UtilVideo::negro(tamano);
    } else if (ec.conPista) {
        switch (ec.fuente) {
        case FuenteSinVideo::visualizador:
            // Always drawn at the preview size and stretched to the frame.
            p = canal.visualizador
                    .imagen(ec.visualizacion, {anchoPlato, altoPlato}, pulso.niveles, pulso.beat, t,
                            ec.color)
                    .conMuestreoLineal()
                    .escalada(W / anchoPlato, H / altoPlato);
            break;
        case FuenteSinVideo::fotos:
            if (e.fotoActual) {
                std::optional<Imagen> siguiente;
                if (e.fotoSiguiente)
                    siguiente = Superposiciones::ajustar(*e.fotoSiguiente, tamano, true);
                p = Superposiciones::fotos(Superposiciones::ajustar(*e.fotoActual, tamano, true),
                                           siguiente, e.progresoFoto, tamano);
            } else {
                p = imagenLogo(tamano);
            }
            break;
        case FuenteSinVideo::logo:
            p = imagenLogo(tamano);
            break;
        case FuenteSinVideo::negro:
            p = UtilVideo::negro(tamano);
            break;
        }
    } else {
        p = imagenLogo(tamano);
    }

    for (std::size_t k = 0; k < ec.visuales.size() && k < 2; ++k) {
        const SlotVisual& s = ec.visuales[k];
        if (s.efecto && s.activo)
            p = canal.procesadores[k].aplicar(p, *s.efecto, s.cantidad, s.parametro, pulso.beat,
                                              pulso.niveles, t, tamano);
    }
    if (ec.efectoAV)
        p = canal.procesadores[2].aplicar(p, *ec.efectoAV, ec.mezclaAV, 0.5, pulso.beat,
                                          pulso.niveles, t, tamano);
    return capas(p, i == 0 ? DestinoCapa::plato1 : DestinoCapa::plato2, e)
        .recortada(UtilVideo::rect(tamano));
}

bool VideoMotor::cambiaCuadro(const EstadoVideo& e, double t) {
    bool cambia = !compuesto_;
    for (std::size_t i = 0; i < canales_.size(); ++i) {
        CanalVideo& canal = *canales_[i];
        const FormaCanal& forma = e.forma.canales[i];
        const std::shared_ptr<SalidaClip> salida = canal.salida();
        // Another clip output (or none any more): its picture is not the one shown.
        const std::weak_ptr<SalidaClip>& antes = salidasCompuestas_[i];
        if (salida.owner_before(antes) || antes.owner_before(salida)) cambia = true;
        // The clip's new picture is taken here, where a still clip is seen to be still;
        // composing uses the channel's last picture.
        if (forma.tieneVideo && salida)
            if (auto nuevo = salida->cuadroNuevo(t)) {
                canal.ponerUltimo(std::move(nuevo));
                cambia = true;
            }
        if (canal.reinicioPedido()) cambia = true;
        // A visual moves while its deck plays, and after it until its decays have settled.
        const PulsoCanal& pulso = e.pulsos[i];
        if (muestraFuente(forma, FuenteSinVideo::visualizador) &&
            (pulso.tocando ||
             !canal.visualizador.quieto(forma.visualizacion, pulso.niveles, pulso.beat)))
            cambia = true;
    }
    return cambia || cuadroAnimado(e) || !(e.forma == compuesto_->forma);
}

void VideoMotor::cuadro() {
    std::shared_ptr<const EstadoVideo> copia;
    std::shared_ptr<ReceptorCuadros> grabador;
    candado_.con([&] {
        if (!necesitado_) return;
        copia = estado_;
        grabador = grabador_;
    });
    if (!copia) {
        enPausa_ = true;
        return;
    }
    if (enPausa_) {
        // The rate is measured over frames served one after another, not across a pause:
        // this frame starts the count. What the views kept may be stale: compose afresh.
        enPausa_ = false;
        cuadros_ = -1;
        inicioCuenta_ = motor_.reloj().monotono();
        compuesto_.reset();
    }
    // One time for everything time-dependent in this frame.
    const double t = motor_.reloj().monotono();
    if (cambiaCuadro(*copia, t)) {
        // A frame left without a buffer is tried again at the next slot.
        if (componer(*copia, t, grabador))
            compuesto_ = std::move(copia);
        else
            compuesto_.reset();
    } else if (grabador) {
        // The movie goes on with the frame on screen.
        if (auto programa = ultimoBuffer(Fuente::master())) grabador->agregarVideo(programa, t);
    }
    contarCuadro();
}

bool VideoMotor::componer(const EstadoVideo& e, double t,
                          const std::shared_ptr<ReceptorCuadros>& grabador) {
    contexto(); // before the effects run, so that they use it

    const FormaCuadro& f = e.forma;
    if (!(tamanoPool_ == f.tamano)) {
        poolMaster_ = std::make_unique<PoolBuffers>(int(std::lround(f.tamano.ancho)),
                                                    int(std::lround(f.tamano.alto)));
        poolCanal_ = std::make_unique<PoolBuffers>(int(std::lround(f.tamano.ancho)),
                                                   int(std::lround(f.tamano.alto)));
        poolPlato_ = std::make_unique<PoolBuffers>(anchoPlato, altoPlato);
        tamanoPool_ = f.tamano;
        // Memory for effects switched on later, made ready while none is on.
        contexto().preparar(int(std::lround(f.tamano.ancho)), int(std::lround(f.tamano.alto)));
    }
    const Tamano tamano = f.tamano;
    const Rectangulo R = UtilVideo::rect(tamano);
    for (std::size_t i = 0; i < canales_.size(); ++i)
        salidasCompuestas_[i] = canales_[i]->salida();

    std::array<Imagen, 2> p{imagenCanal(0, e, t, tamano), imagenCanal(1, e, t, tamano)};
    // Each channel's picture is computed once, into a buffer that both the program and the
    // channel's preview read (the buffers go back to their pool with the frame's recipes).
    for (Imagen& canal : p)
        if (std::shared_ptr<BufferBGRA> c = poolCanal_->tomar()) {
            contexto().renderizar(canal, R, *c);
            canal = Imagen::desdeBuffer(std::move(c));
        }
    Imagen m = Transiciones::componer(p[0], p[1], f.x, f.transicion, tamano);
    for (std::size_t k = 0; k < f.visualesMaster.size() && k < procesadorMaster_.size(); ++k) {
        const SlotVisual& s = f.visualesMaster[k];
        if (s.efecto && s.activo)
            m = procesadorMaster_[k].aplicar(m, *s.efecto, s.cantidad, s.parametro, e.beatMaster,
                                             e.nivelesMaster, t, tamano);
    }
    m = capas(m, DestinoCapa::master, f).recortada(R);

    std::shared_ptr<const BufferBGRA> programa;
    if (std::shared_ptr<BufferBGRA> b = poolMaster_->tomar()) {
        contexto().renderizar(m, R, *b);
        programa = std::move(b);
        if (grabador) grabador->agregarVideo(programa, t);
    }
    std::array<std::shared_ptr<const BufferBGRA>, 2> platos;
    for (std::size_t i = 0; i < 2; ++i)
        if (std::shared_ptr<BufferBGRA> c = poolPlato_->tomar()) {
            contexto().renderizar(p[i].escalada(anchoPlato / tamano.ancho, altoPlato / tamano.alto),
                                  Rectangulo::de(0, 0, anchoPlato, altoPlato), *c);
            platos[i] = std::move(c);
        }
    compuestos_.fetch_add(1, std::memory_order_relaxed);
    const bool completo = programa && platos[0] && platos[1];

    // The frames replaced are let go outside the lock.
    candado_.con([&] {
        std::swap(bufferMaster_, programa);
        std::swap(bufferPlato_, platos);
    });
    if (!avisoPendiente_.exchange(true))
        enviarA(motor_.principal(), yo_, [](VideoMotor& v) {
            // Cleared first: a frame published while the views take this one is told again.
            v.avisoPendiente_ = false;
            emit v.cuadroPublicado();
        });
    return completo;
}

void VideoMotor::contarCuadro() {
    ++cuadros_;
    const double ahora = motor_.reloj().monotono();
    const double d = ahora - inicioCuenta_;
    if (d > 1) {
        const double fps = cuadros_ / d;
        cuadros_ = 0;
        inicioCuenta_ = ahora;
        enviarA(motor_.principal(), yo_, [fps](VideoMotor& v) { v.ponerFpsReal(fps); });
    }
}

} // namespace tarvela
