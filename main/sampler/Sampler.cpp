#include "sampler/Sampler.h"

#include "audio/Fallo.h"
#include "audio/Rutas.h"
#include "decks/Motor.h"
#include "library/apartarArchivo.h"
#include "library/codificacion.h"
#include "library/escrituraAtomica.h"
#include "plataforma/Ejecutor.h"
#include "sampler/ArchivoSampler.h"

#include <unistd.h>

#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Copies origen over destino through a temporary file beside it, so that destino is
// always either what it was or the whole copy. Nothing happens when both name the same
// file (also through links or another path). Failures leave destino as it was.
void copiarSobre(const std::filesystem::path& origen, const std::filesystem::path& destino) {
    std::error_code ec;
    if (std::filesystem::equivalent(origen, destino, ec)) return;
    std::string nombre = destino.filename().string();
    nombre.insert(0, 1, '.');
    nombre += ".XXXXXX";
    std::string plantilla = (destino.parent_path() / nombre).string();
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return;
    ::close(fd);
    const std::filesystem::path temporal = plantilla;
    std::filesystem::copy_file(origen, temporal, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (!ec) std::filesystem::rename(temporal, destino, ec);
    if (ec) std::filesystem::remove(temporal, ec);
}

// The presets of the file; none when it cannot be read or any part of it fails to decode.
std::optional<std::vector<PresetSampler>> leerPresets(const std::filesystem::path& archivo) {
    return leerArchivoJson(archivo, codificacion::lista<PresetSampler::leer>);
}

} // namespace

Sampler::Sampler(Motor& motor)
    : motor_(motor), archivoPresets_(motor.carpetaDatos() / archivoSampler::nombre) {
    // The job holds only what it needs: the engine may be gone when it ends, and then the
    // kits are dropped.
    motor_.fondo().enviar([principal = motor_.principalCompartido(), yo = QPointer(this)] {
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
                              static_cast<int>(j % 9), 1.0, false});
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
    for (int i = 0; i < numPads; ++i)
        instalarAudio(i);
}

void Sampler::cambiar(int i, const std::function<void(PadSampler&)>& cambio) {
    Pads nuevos = pads_;
    cambio(nuevos[static_cast<size_t>(i)]);
    ponerPads(nuevos);
    instalarAudio(i);
    guardarEnPresetActual();
}

void Sampler::asignarArchivo(int i, const std::filesystem::path& archivo) {
    const QString nombre = QString::fromStdString(archivo.filename().string());
    // A file already in the samples folder under its own name is used where it is; any
    // other is copied there, replacing a file of that name.
    copiarSobre(archivo, Rutas::samples() / nombre.toStdString());
    Pads nuevos = pads_;
    PadSampler& pad = nuevos[static_cast<size_t>(i)];
    pad.archivo = nombre;
    pad.incluido.reset();
    pad.nombre = QString::fromStdString(archivo.stem().string());
    ponerPads(nuevos);
    instalarAudio(i);
    guardarEnPresetActual();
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
            if (!a.libre) return;
            ilegible_ = false;
            if (a.destino) apartado_ = std::move(a.destino);
        }
        escribirAtomico(archivoPresets_, bytes);
    } catch (const Fallo&) {
        // Nothing is reported; the presets in memory stay as they are.
    }
}

} // namespace tarvela
