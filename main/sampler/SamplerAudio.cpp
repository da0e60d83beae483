// The pads' sound: loading it into the mixer's pad players, playing, stopping, and
// recording a phrase into a pad.

#include "sampler/Sampler.h"

#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "library/Fecha.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/EscritorWavFlotante.h"
#include "plataforma/Reloj.h"
#include "sampler/lecturaSample.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// A whole decimal number, with an optional sign and nothing else.
std::optional<qint64> enteroDecimal(const QString& t) {
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && t.size() > 1 && (c == u'+' || c == u'-')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    return ok ? std::optional(n) : std::nullopt;
}

// A pad refers to its file by a bare name inside the samples folder: a name that would
// reach outside it gives no file.
bool nombreDeArchivo(const QString& nombre) {
    return !nombre.isEmpty() && nombre != u"."_s && nombre != u".."_s && !nombre.contains(u'/') &&
           !nombre.contains(QChar(0));
}

} // namespace

std::vector<float> Sampler::leerArchivo(const std::filesystem::path& archivo) {
    try {
        return leerSampleGuardado(archivo, maxFramesArchivo);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<float> Sampler::muestrasIncluidas(const PadSampler& pad) const {
    if (!pad.incluido) return {};
    std::vector<qint64> numeros;
    for (const QString& t : pad.incluido->split(u':', Qt::SkipEmptyParts))
        if (const auto n = enteroDecimal(t)) numeros.push_back(*n);
    if (numeros.size() != 2) return {};
    const qint64 k = numeros[0], j = numeros[1];
    if (k < 0 || j < 0 || k >= qint64(incluidos_.size()) ||
        j >= qint64(incluidos_[size_t(k)].size()))
        return {};
    return incluidos_[size_t(k)][size_t(j)].muestras;
}

void Sampler::ponerCargando(int i, bool v) {
    if (cargando_[size_t(i)] == v) return;
    cargando_[size_t(i)] = v;
    emit cambio();
}

void Sampler::prepararAudio(int i) {
    const PadSampler& pad = pads_[size_t(i)];
    const uint64_t carga = ++cargas_[size_t(i)];
    const bool deArchivo = !pad.incluido && pad.archivo && nombreDeArchivo(*pad.archivo);
    // Silent from now on: the pad's former sound is not this record's.
    instalarMuestras(i, deArchivo ? std::vector<float>{} : muestrasIncluidas(pad));
    cargando_[size_t(i)] = deArchivo;
    if (!deArchivo) return;
    e_.fondo.enviar([ruta = Rutas::samples() / pad.archivo->toStdString(), i, carga,
                     principal = e_.principal, yo = QPointer(this)] {
        std::vector<float> muestras;
        std::optional<QString> fallo;
        try {
            muestras = leerSampleGuardado(ruta, maxFramesArchivo);
        } catch (const std::exception& e) {
            fallo = QString::fromStdString(motivoFallo(e));
        }
        enviarA(*principal, yo,
                [i, carga, muestras = std::move(muestras), fallo](Sampler& s) mutable {
                    s.terminarCarga(i, carga, std::move(muestras), fallo);
                });
    });
}

void Sampler::instalarAudio(int i) {
    prepararAudio(i);
    emit cambio();
}

void Sampler::terminarCarga(int i, uint64_t carga, std::vector<float> muestras,
                            const std::optional<QString>& fallo) {
    if (carga != cargas_[size_t(i)]) return soltar(std::move(muestras));
    instalarMuestras(i, std::move(muestras));
    ponerCargando(i, false);
    // The record stays as it is: the file may come back.
    if (fallo)
        e_.avisar(u"El pad "_s + QString::number(i + 1) + u" no suena: no se pudo leer «"_s +
                  *pads_[size_t(i)].archivo + u"» de la carpeta de samples: "_s + *fallo + u'.');
}

void Sampler::instalarMuestras(int i, std::vector<float> muestras) {
    const PadSampler& pad = pads_[size_t(i)];
    MezcladorRT& m = e_.mezclador;
    PadRT& rt = m.pads[size_t(i)];
    soltar(m.candado.con([&] {
        return rt.instalar(std::move(muestras), static_cast<float>(pad.volumen), pad.mantener);
    }));
}

void Sampler::soltar(std::vector<float> muestras) const {
    // A long sound's pages go back to the system when it is freed: that work, twelve times
    // over when a preset is chosen, is kept off the main thread.
    constexpr size_t pocas = 1 << 18;
    if (muestras.capacity() < pocas) return;
    e_.fondo.enviar([m = std::move(muestras)] {});
}

void Sampler::tocar(int i, bool presionado) {
    MezcladorRT& m = e_.mezclador;
    PadRT& rt = m.pads[static_cast<size_t>(i)];
    if (presionado) {
        // Only this thread writes the samples: reading them needs no lock.
        if (rt.muestras.empty() || cargando_[size_t(i)]) return;
        m.candado.con([&] { rt.posicion = 0; });
    } else if (pads_[static_cast<size_t>(i)].mantener) {
        m.candado.con([&] { rt.posicion = -1; });
    }
}

void Sampler::parar() {
    MezcladorRT& m = e_.mezclador;
    m.candado.con([&] {
        for (PadRT& p : m.pads)
            p.posicion = -1;
    });
}

void Sampler::tick() {
    MezcladorRT& m = e_.mezclador;
    std::array<bool, numPads> ahora{};
    m.candado.con([&] {
        for (size_t i = 0; i < ahora.size(); ++i)
            ahora[i] = m.pads[i].posicion >= 0;
    });
    if (ahora == sonando_) return;
    sonando_ = ahora;
    emit cambio();
}

void Sampler::ponerVolumen(double v) {
    volumen_ = v;
    emit cambio();
    MezcladorRT& m = e_.mezclador;
    m.candado.con([&] { m.samplerVolumen = static_cast<float>(v); });
}

void Sampler::grabar(int desde, bool presionado) {
    if (presionado) {
        grabandoDesde_ = desde;
        emit cambio();
        e_.mezclador.empezarCaptura(desde);
        return;
    }
    if (!grabandoDesde_) return;
    const int fuente = *grabandoDesde_;
    grabandoDesde_.reset();
    emit cambio();
    std::vector<float> muestras = e_.mezclador.terminarCaptura();
    if (muestras.size() <= minMuestrasToma) return;
    const QString nombre = fuente == 4 ? u"Micrófono"_s : u"Plato "_s + QString::number(fuente + 1);
    QString archivo;
    try {
        archivo = escribirToma(nombre, muestras);
    } catch (const Fallo& f) {
        e_.avisar(u"No se pudo guardar el sample: "_s + QString::fromStdString(f.mensaje()));
        return;
    }
    const int d = padDestinoGrabacion_;
    Pads nuevos = pads_;
    PadSampler& pad = nuevos[static_cast<size_t>(d)];
    pad.archivo = archivo;
    pad.incluido.reset();
    pad.nombre = nombre;
    ponerPads(nuevos);
    // The take is in memory already: the pad plays it at once, as the file holds it.
    ++cargas_[size_t(d)];
    instalarMuestras(d, std::move(muestras));
    ponerCargando(d, false);
    guardarEnPresetActual();
    ponerPadDestinoGrabacion((d + 1) % numPads);
}

QString Sampler::escribirToma(const QString& nombre, const std::vector<float>& muestras) const {
    const QString base =
        nombre + u' ' + Fecha{e_.reloj.pared()}.local().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    const std::filesystem::path carpeta = Rutas::samples();
    // Takes are named to the second: a second take within the same second gets a number
    // rather than replacing the first.
    QString archivo;
    std::filesystem::path ruta;
    for (int n = 1;; ++n) {
        archivo = base + (n > 1 ? u' ' + QString::number(n) : QString()) + u".wav"_s;
        ruta = carpeta / archivo.toStdString();
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(ruta, ec))) break;
    }
    const size_t n = muestras.size() / 2;
    std::vector<float> l(n), r(n);
    for (size_t i = 0; i < n; ++i) {
        l[i] = muestras[2 * i];
        r[i] = muestras[2 * i + 1];
    }
    // The writer creates the file new; from then on it is ours to remove if it fails.
    EscritorWavFlotante escritor(ruta);
    try {
        escritor.escribir(l.data(), r.data(), static_cast<int>(n));
        escritor.cerrar();
    } catch (const Fallo&) {
        std::error_code ec;
        std::filesystem::remove(ruta, ec);
        throw;
    }
    return archivo;
}

} // namespace tarvela
