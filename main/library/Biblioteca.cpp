#include "library/Biblioteca.h"

#include "audio/Fallo.h"
#include "library/apartarArchivo.h"
#include "library/hiloPrincipal.h"

#include <QPointer>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

Biblioteca::Biblioteca(std::filesystem::path carpeta, std::shared_ptr<Temporizador> temporizador,
                       std::shared_ptr<Ejecutor> fondo, std::shared_ptr<Ejecutor> escritura,
                       QObject* padre)
    : QObject(padre), carpeta_(std::move(carpeta)), archivo_(carpeta_ / archivoBiblioteca::nombre),
      enCurso_(carpeta_), temporizador_(temporizador ? std::move(temporizador)
                                                     : std::make_shared<TemporizadorPrincipal>()),
      fondo_(fondo ? std::move(fondo) : std::make_shared<EjecutorFondo>()),
      guardado_(archivo_, escritura ? std::move(escritura)
                                    : std::make_shared<EjecutorSerie>("dj.guardado",
                                                                      ColaSerie::Prioridad::baja)) {
    const bool leido = cargar();
    nuevaSesion();
    // A file just read holds all there is to keep: the new session is empty, and an empty
    // session other than the current one is dropped at every start. Saving it would rewrite
    // the whole file for nothing while the window first shows. A first start, a migration
    // and an unreadable file still save.
    if (leido) pendienteGuardar_ = sinGuardar_ = false;
    // The folders were counted when the tracks were set, and nothing has moved since.
    refrescar();
    refrescarGrabaciones();
    recuperarInterrumpidas();
}

Biblioteca::~Biblioteca() {
    cerrada_->store(true);
}

const QSet<QString>& Biblioteca::extensiones() {
    static const QSet<QString> e{u"mp3"_s,  u"m4a"_s, u"aac"_s,  u"wav"_s, u"aif"_s, u"aiff"_s,
                                 u"aifc"_s, u"caf"_s, u"flac"_s, u"mp4"_s, u"m4v"_s, u"mov"_s};
    return e;
}

bool Biblioteca::cargar() {
    std::error_code ec;
    if (std::filesystem::exists(archivo_, ec)) {
        if (std::optional<Guardado> g = archivoBiblioteca::leer(archivo_)) {
            ponerPistas(std::move(g->pistas));
            datos_.carpetas = std::move(g->carpetas);
            ponerPlaylists(std::move(g->playlists));
            ponerInteligentes(std::move(g->inteligentes));
            ponerCola(std::move(g->cola));
            ponerSesiones(std::move(g->sesiones));
            return true;
        }
        // The user's library is still in that file: keep it from being saved over.
        ilegible_ = true;
    }
    migrarVersion1();
    return false;
}

void Biblioteca::migrarVersion1() {
    std::vector<Pista> pistas =
        archivoBiblioteca::leerPistasVersion1(carpeta_ / archivoBiblioteca::nombrePistasVersion1)
            .value_or(std::vector<Pista>{});
    for (Pista& p : pistas)
        p.migrarHotCues();
    ponerPistas(std::move(pistas));
    datos_.carpetas = archivoBiblioteca::leerCarpetasVersion1(
                          carpeta_ / archivoBiblioteca::nombreCarpetasVersion1)
                          .value_or(QStringList{});
}

void Biblioteca::ponerPistas(std::vector<Pista> pistas) {
    for (Pista& p : pistas)
        p.sanear();
    datos_.pistas = std::move(pistas);
    ++revisionPistas_;
    indiceBusqueda_.deshacer();
    rangos_.olvidar();
    reconstruirIndice();
    emit cambio();
}

void Biblioteca::reconstruirIndice() {
    QHash<QUuid, int> nuevo;
    nuevo.reserve(static_cast<qsizetype>(datos_.pistas.size()));
    for (size_t i = 0; i < datos_.pistas.size(); ++i) {
        const QUuid& id = datos_.pistas[i].id;
        if (!nuevo.contains(id)) nuevo.insert(id, static_cast<int>(i));
    }
    indice_ = std::move(nuevo);
    conteo_ = calcularConteo();
}

std::optional<Pista> Biblioteca::pista(const QUuid& id) const {
    const auto it = indice_.constFind(id);
    if (it == indice_.cend()) return std::nullopt;
    return datos_.pistas[static_cast<size_t>(*it)];
}

void Biblioteca::actualizar(const QUuid& id, const std::function<void(Pista&)>& cambiar) {
    const auto it = indice_.constFind(id);
    if (it == indice_.cend()) return;
    Pista& p = datos_.pistas[static_cast<size_t>(*it)];
    const Pista antes = p;
    cambiar(p);
    p.sanear();
    ++revisionPistas_;
    rangos_.cambio(antes, p);
    if (p.titulo != antes.titulo || p.artista != antes.artista || p.album != antes.album ||
        p.genero != antes.genero)
        indiceBusqueda_.cambiar(static_cast<size_t>(*it), p);
    // Positions only move when an id does; the index is rebuilt then, and the folders
    // recounted, as they are when only the path changes.
    if (p.id != id)
        reconstruirIndice();
    else if (p.ruta != antes.ruta)
        conteo_ = calcularConteo();
    emit cambio();
    guardarPronto();
}

void Biblioteca::nuevaSesion() {
    const Fecha ahora = Fecha::ahora();
    Sesion nueva{QUuid::createUuid(), Sesion::nombrePara(ahora), ahora, {}};
    std::vector<Sesion> sesiones = datos_.sesiones;
    sesiones.insert(sesiones.begin(), nueva);
    ponerSesiones(sesiones);
    std::erase_if(sesiones,
                  [&](const Sesion& s) { return s.entradas.empty() && s.id != nueva.id; });
    ponerSesiones(std::move(sesiones));
}

void Biblioteca::guardarPronto() {
    sinGuardar_ = true;
    ++generacion_;
    if (pendienteGuardar_) return;
    pendienteGuardar_ = true;
    temporizador_->programar(esperaGuardado,
                             [yo = QPointer<Biblioteca>(this), n = ++tandaGuardado_] {
                                 if (yo && yo->pendienteGuardar_ && yo->tandaGuardado_ == n)
                                     yo->guardarEnFondo();
                             });
}

void Biblioteca::guardarEnFondo() {
    // One job at a time: this save is taken when the job in flight is back, from the state
    // of then.
    if (guardado_.ocupado()) {
        otraVez_ = true;
        return;
    }
    if (!guardado_.preparado(datos_.pistas)) {
        guardado_.preparar(datos_.pistas, devolverGuardado());
        otraVez_ = true;
        return;
    }
    pendienteGuardar_ = otraVez_ = false;
    try {
        apartarIlegible();
    } catch (const Fallo& f) {
        emit guardadoFallido(QString::fromStdString(f.mensaje()));
        return;
    }
    Guardado& g = guardado_.instantanea();
    g = datos_;
    std::erase_if(g.sesiones, [this](const Sesion& s) { return !sesionGuardada(s); });
    guardado_.escribir(generacion_, devolverGuardado());
}

GuardadoEnFondo::Devolver Biblioteca::devolverGuardado() {
    return [yo = QPointer<Biblioteca>(this)](GuardadoEnFondo::Resultado r) {
        enHiloPrincipal(yo, [r = std::move(r)](Biblioteca& b) { b.terminarGuardado(r); });
    };
}

void Biblioteca::terminarGuardado(const GuardadoEnFondo::Resultado& r) {
    if (!guardado_.recibir(r)) return;
    if (r.fallo)
        // Nothing is retried: the next change schedules a new save.
        emit guardadoFallido(*r.fallo);
    else if (r.generacion == generacion_)
        sinGuardar_ = false;
    if (otraVez_) guardarEnFondo();
}

bool Biblioteca::sesionGuardada(const Sesion& s) const {
    return !s.entradas.empty() || s.id == datos_.sesiones.front().id;
}

void Biblioteca::guardarYa() {
    pendienteGuardar_ = otraVez_ = false;
    try {
        QByteArray bytes;
        const auto guardada = [this](const Sesion& s) { return sesionGuardada(s); };
        if (std::all_of(datos_.sesiones.begin(), datos_.sesiones.end(), guardada)) {
            bytes = archivoBiblioteca::codificar(datos_);
        } else {
            Guardado g = datos_;
            std::erase_if(g.sesiones, std::not_fn(guardada));
            bytes = archivoBiblioteca::codificar(g);
        }
        apartarIlegible();
        guardado_.escribirYa(bytes, generacion_);
        sinGuardar_ = false;
    } catch (const Fallo& f) {
        // Nothing is retried: the next change schedules a new save.
        emit guardadoFallido(QString::fromStdString(f.mensaje()));
    }
}

void Biblioteca::guardarAlSalir() {
    const std::optional<GuardadoEnFondo::Resultado> r = guardado_.esperar();
    if (r && !r->fallo && r->generacion == generacion_) sinGuardar_ = false;
    if (sinGuardar_) guardarYa();
}

// Moves an unreadable library file aside, so that the first save does not destroy what
// may still be recovered from it. Throws Fallo when it had to be moved and could not be:
// then nothing may be written.
void Biblioteca::apartarIlegible() {
    if (!ilegible_) return;
    Apartado a = apartarArchivo(archivo_, u"biblioteca2"_s);
    if (!a.libre)
        throw Fallo("No se pudo apartar " + archivo_.filename().string() +
                    ", que no se puede leer.");
    ilegible_ = false;
    if (a.destino) apartado_ = std::move(a.destino);
}

} // namespace tarvela
