#include "sampler/Sampler.h"

#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "library/apartarArchivo.h"
#include "library/codificacion.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/escrituraAtomica.h"
#include "sampler/ArchivoSampler.h"
#include "sampler/copiaSample.h"
#include "sampler/lecturaSample.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The presets of the file; none when it cannot be read or any part of it fails to decode.
std::optional<std::vector<PresetSampler>> leerPresets(const std::filesystem::path& archivo) {
    return leerArchivoJson(archivo, codificacion::lista<PresetSampler::leer>);
}

} // namespace

Sampler::Sampler(EntornoSampler entorno)
    : e_(std::move(entorno)), archivoPresets_(e_.carpetaDatos / archivoSampler::nombre) {
    // The job holds only what it needs: the engine may be gone when it ends, and then the
    // kits are dropped.
    e_.fondo.enviar([principal = e_.principal, yo = QPointer(this)] {
        std::vector<KitSampler> kits;
        kits.push_back(SonidosSampler::preset(0));
        kits.push_back(SonidosSampler::preset(1));
        enviarA(*principal, yo, [kits = std::move(kits)](Sampler& s) mutable {
            s.instalarIncluidos(std::move(kits));
        });
    });
}

void Sampler::instalarIncluidos(std::vector<KitSampler> kits) {
    std::vector<PresetSampler> lista;
    incluidos_.clear();
    for (size_t k = 0; k < kits.size(); ++k) {
        PresetSampler p{QUuid::createUuid(), QString::fromStdString(kits[k].nombre), {}, false};
        const auto& sonidos = kits[k].sonidos;
        for (size_t j = 0; j < sonidos.size(); ++j)
            p.pads.push_back({QString::fromStdString(sonidos[j].nombre), std::nullopt,
                              QString::number(k) + u':' + QString::number(j),
                              static_cast<int>(j % PadSampler::numColores), 1.0, false});
        lista.push_back(std::move(p));
        incluidos_.push_back(std::move(kits[k].sonidos));
    }
    std::error_code ec;
    if (std::filesystem::exists(archivoPresets_, ec)) {
        if (auto propios = leerPresets(archivoPresets_))
            std::move(propios->begin(), propios->end(), std::back_inserter(lista));
        else
            // None of it is used, and the file is kept for the user until a save moves it
            // aside.
            ilegible_ = true;
    }
    // Presets saved before the file was read were not written yet: they go after it.
    bool pendientes = false;
    for (PresetSampler& p : presets_)
        if (p.propio) {
            lista.push_back(std::move(p));
            pendientes = true;
        }
    leido_ = true;
    presets_ = std::move(lista);
    emit cambio();
    if (!actual_ && !presets_.empty()) ponerActual(presets_.front().id);
    if (pendientes) guardarPropios();
}

void Sampler::ponerActual(std::optional<QUuid> v) {
    actual_ = v;
    emit cambio();
    cargarActual();
}

void Sampler::ponerPadDestinoGrabacion(int v) {
    padDestinoGrabacion_ = v;
    emit cambio();
}

void Sampler::ponerPads(const Pads& v) {
    pads_ = v;
    emit cambio();
}

PresetSampler* Sampler::buscar(const QUuid& id) {
    const auto it = std::find_if(presets_.begin(), presets_.end(),
                                 [&](const PresetSampler& p) { return p.id == id; });
    return it == presets_.end() ? nullptr : &*it;
}

void Sampler::cargarActual() {
    const PresetSampler* p = actual_ ? buscar(*actual_) : nullptr;
    if (!p) return;
    Pads nuevos{};
    std::copy_n(p->pads.begin(), std::min(p->pads.size(), nuevos.size()), nuevos.begin());
    ponerPads(nuevos);
    // The files decode in the background; one notice for all the pads that wait for theirs.
    const std::array<bool, numPads> antes = cargando_;
    for (int i = 0; i < numPads; ++i)
        prepararAudio(i);
    if (cargando_ != antes) emit cambio();
}

void Sampler::cambiar(int i, const std::function<void(PadSampler&)>& cambio) {
    Pads nuevos = pads_;
    PadSampler& pad = nuevos[static_cast<size_t>(i)];
    cambio(pad);
    const PadSampler& antes = pads_[static_cast<size_t>(i)];
    const bool mismoSonido = pad.incluido == antes.incluido && pad.archivo == antes.archivo;
    ponerPads(nuevos);
    if (mismoSonido) {
        // Its sound stays (or keeps loading): only the volume and the mode change.
        MezcladorRT& m = e_.mezclador;
        PadRT& rt = m.pads[static_cast<size_t>(i)];
        m.candado.con([&] {
            rt.posicion = -1;
            rt.volumen = static_cast<float>(pad.volumen);
            rt.mantener = pad.mantener;
        });
    } else {
        instalarAudio(i);
    }
    guardarEnPresetActual();
}

void Sampler::asignarArchivo(int i, const std::filesystem::path& archivo) {
    const uint64_t carga = ++cargas_[static_cast<size_t>(i)];
    ponerCargando(i, true);
    e_.fondo.enviar([archivo, carpeta = Rutas::samples(), i, carga, principal = e_.principal,
                     yo = QPointer(this)] {
        // Checked and decoded before anything is copied: a file that is no pad's sound leaves
        // no trace.
        std::vector<float> muestras;
        QString nombre;
        std::optional<QString> fallo;
        try {
            muestras = leerSampleNuevo(archivo, maxFramesArchivo);
            nombre = QString::fromStdString(copiarSample(archivo, carpeta));
        } catch (const std::exception& e) {
            fallo = QString::fromStdString(motivoFallo(e));
            muestras = {};
        }
        enviarA(*principal, yo,
                [i, carga, origen = QString::fromStdString(archivo.filename().string()), nombre,
                 muestras = std::move(muestras), fallo](Sampler& s) mutable {
                    s.terminarAsignacion(i, carga, origen, nombre, std::move(muestras), fallo);
                });
    });
}

void Sampler::terminarAsignacion(int i, uint64_t carga, const QString& origen,
                                 const QString& archivo, std::vector<float> muestras,
                                 const std::optional<QString>& fallo) {
    const bool vigente = carga == cargas_[static_cast<size_t>(i)];
    if (vigente) ponerCargando(i, false);
    // Said even when a later load took the pad meanwhile: the file was refused all the same.
    if (fallo) return rechazarArchivo(i, origen, *fallo);
    if (!vigente) return soltar(std::move(muestras));
    Pads nuevos = pads_;
    PadSampler& pad = nuevos[static_cast<size_t>(i)];
    pad.archivo = archivo;
    pad.incluido.reset();
    const qsizetype punto = origen.lastIndexOf(u'.');
    pad.nombre = punto > 0 ? origen.left(punto) : origen;
    ponerPads(nuevos);
    instalarMuestras(i, std::move(muestras));
    guardarEnPresetActual();
}

void Sampler::rechazarArchivo(int i, const QString& archivo, const QString& motivo) {
    e_.avisar(u"No se pudo cargar «"_s + archivo + u"» en el pad "_s + QString::number(i + 1) +
              u": "_s + motivo + u'.');
}

void Sampler::guardarComoNuevo(const QString& nombre) {
    PresetSampler p{QUuid::createUuid(), nombre, {pads_.begin(), pads_.end()}, true};
    const QUuid id = p.id;
    presets_.push_back(std::move(p));
    emit cambio();
    ponerActual(id);
    guardarPropios();
}

void Sampler::renombrar(const QUuid& id, const QString& nombre) {
    PresetSampler* p = buscar(id);
    if (!p || !p->propio) return;
    p->nombre = nombre;
    emit cambio();
    guardarPropios();
}

void Sampler::borrar(const QUuid& id) {
    PresetSampler* p = buscar(id);
    if (!p || !p->propio) return;
    presets_.erase(presets_.begin() + (p - presets_.data()));
    emit cambio();
    if (actual_ == id)
        ponerActual(presets_.empty() ? std::nullopt : std::optional(presets_.front().id));
    guardarPropios();
}

void Sampler::guardarEnPresetActual() {
    PresetSampler* p = actual_ ? buscar(*actual_) : nullptr;
    if (!p || !p->propio) return;
    p->pads.assign(pads_.begin(), pads_.end());
    emit cambio();
    guardarPropios();
}

void Sampler::guardarPropios() {
    // Until the file has been read, writing would replace presets not yet known.
    if (!leido_) return;
    std::vector<PresetSampler> propios;
    for (const PresetSampler& p : presets_)
        if (p.propio) propios.push_back(p);
    try {
        const QByteArray bytes = archivoSampler::codificar(propios);
        if (ilegible_) {
            Apartado a = apartarArchivo(archivoPresets_, u"sampler"_s);
            if (!a.libre)
                throw Fallo("No se pudo apartar " + archivoPresets_.filename().string() +
                            ", que no se puede leer.");
            ilegible_ = false;
            if (a.destino) apartado_ = std::move(a.destino);
        }
        escribirAtomico(archivoPresets_, bytes);
    } catch (const Fallo& f) {
        // The presets in memory stay as they are; the next save that succeeds writes them.
        e_.avisar(u"No se pudieron guardar los presets del sampler: "_s +
                  QString::fromStdString(f.mensaje()));
    }
}

} // namespace tarvela
