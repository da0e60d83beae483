#include "library/Pista.h"

#include "analysis/AnalisisMusical.h"
#include "library/codificacion.h"
#include "library/huella.h"

#include <cmath>

namespace tarvela {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

namespace {

bool finito(const std::optional<double>& x) {
    return !x || std::isfinite(*x);
}

void limpiar(std::optional<double>& x) {
    if (!finito(x)) x.reset();
}

template <class T, class Prueba>
void vaciarRanuras(std::optional<std::vector<std::optional<T>>>& lista, Prueba valida) {
    if (lista)
        for (auto& r : *lista)
            if (r && !valida(*r)) r.reset();
}

bool cueFinito(const PuntoCue& c) {
    return std::isfinite(c.tiempo);
}
bool loopFinito(const LoopGuardado& l) {
    return std::isfinite(l.inicio) && std::isfinite(l.fin);
}
bool tiempoFinito(double t) {
    return std::isfinite(t);
}

template <class T, class Prueba>
bool ranurasValidas(const std::optional<std::vector<std::optional<T>>>& lista, Prueba valida) {
    if (lista)
        for (const auto& r : *lista)
            if (r && !valida(*r)) return false;
    return true;
}

} // namespace

void PuntoCue::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("tiempo", tiempo);
    e.campo("nombre", nombre);
    e.campo("color", color);
    e.cerrarObjeto();
}

PuntoCue PuntoCue::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "tiempo"_L1, cod::numero), cod::requerido(o, "nombre"_L1, cod::texto),
            cod::requerido(o, "color"_L1, cod::entero)};
}

void LoopGuardado::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("inicio", inicio);
    e.campo("fin", fin);
    e.campo("nombre", nombre);
    e.cerrarObjeto();
}

LoopGuardado LoopGuardado::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    return {cod::requerido(o, "inicio"_L1, cod::numero), cod::requerido(o, "fin"_L1, cod::numero),
            cod::requerido(o, "nombre"_L1, cod::texto)};
}

std::optional<double> Pista::bpmFinal() const {
    if (bpmManual) return bpmManual;
    if (!bpm) return std::nullopt;
    return *bpm * std::pow(2.0, static_cast<double>(octava.value_or(0)));
}

std::optional<QString> Pista::tonalidad() const {
    if (!tonica || *tonica < 0 || !menor) return std::nullopt;
    return QString::fromStdString(AnalisisMusical::nombre(*tonica, *menor).value_or(""));
}

std::optional<QString> Pista::camelot() const {
    if (!tonica || *tonica < 0 || !menor) return std::nullopt;
    return QString::fromStdString(AnalisisMusical::camelot(*tonica, *menor).value_or(""));
}

void Pista::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("ruta", ruta);
    e.campo("titulo", titulo);
    e.campo("artista", artista);
    e.campo("duracion", duracion);
    e.campo("esVideo", esVideo);
    e.campoOpcional("album", album);
    e.campoOpcional("genero", genero);
    e.campoOpcional("agregada", agregada);
    e.campoOpcional("bpm", bpm);
    e.campoOpcional("bpmManual", bpmManual);
    e.campoOpcional("octava", octava);
    e.campoOpcional("primerBeatManual", primerBeatManual);
    e.campoOpcional("tonica", tonica);
    e.campoOpcional("menor", menor);
    e.campoOpcional("lufs", lufs);
    e.campoOpcional("cue", cue);
    e.campoOpcional("cues", cues);
    e.campoOpcional("loops", loops);
    e.campoOpcional("inicioAutomix", inicioAutomix);
    e.campoOpcional("finAutomix", finAutomix);
    e.campoOpcional("valoracion", valoracion);
    e.campoOpcional("comentario", comentario);
    e.campoOpcional("hotCues", hotCues);
    e.cerrarObjeto();
}

Pista Pista::desdeJson(const QJsonValue& v) {
    const QJsonObject o = cod::objeto(v);
    // The id is read first so that no random one is made for a record that has its own.
    Pista p{.id = cod::requerido(o, "id"_L1, cod::uuid)};
    p.ruta = cod::requerido(o, "ruta"_L1, cod::texto);
    p.titulo = cod::requerido(o, "titulo"_L1, cod::texto);
    p.artista = cod::requerido(o, "artista"_L1, cod::texto);
    p.duracion = cod::requerido(o, "duracion"_L1, cod::numero);
    p.esVideo = cod::requerido(o, "esVideo"_L1, cod::booleano);
    p.album = cod::opcional(o, "album"_L1, cod::texto);
    p.genero = cod::opcional(o, "genero"_L1, cod::texto);
    p.agregada = cod::opcional(o, "agregada"_L1, cod::fecha);
    p.bpm = cod::opcional(o, "bpm"_L1, cod::numero);
    p.bpmManual = cod::opcional(o, "bpmManual"_L1, cod::numero);
    p.octava = cod::opcional(o, "octava"_L1, cod::entero);
    p.primerBeatManual = cod::opcional(o, "primerBeatManual"_L1, cod::numero);
    p.tonica = cod::opcional(o, "tonica"_L1, cod::entero);
    p.menor = cod::opcional(o, "menor"_L1, cod::booleano);
    p.lufs = cod::opcional(o, "lufs"_L1, cod::numero);
    p.cue = cod::opcional(o, "cue"_L1, cod::numero);
    p.cues = cod::opcional(
        o, "cues"_L1, [](const QJsonValue& x) { return cod::ranuras(x, PuntoCue::desdeJson); });
    p.loops = cod::opcional(o, "loops"_L1, [](const QJsonValue& x) {
        return cod::ranuras(x, LoopGuardado::desdeJson);
    });
    p.inicioAutomix = cod::opcional(o, "inicioAutomix"_L1, cod::numero);
    p.finAutomix = cod::opcional(o, "finAutomix"_L1, cod::numero);
    p.valoracion = cod::opcional(o, "valoracion"_L1, cod::entero);
    p.comentario = cod::opcional(o, "comentario"_L1, cod::texto);
    p.hotCues = cod::opcional(o, "hotCues"_L1,
                              [&](const QJsonValue& x) { return cod::ranuras(x, cod::numero); });
    return p;
}

void Pista::migrarHotCues() {
    if (!hotCues) return;
    std::vector<std::optional<PuntoCue>> nuevas;
    nuevas.reserve(hotCues->size() + 4);
    for (const auto& t : *hotCues)
        nuevas.push_back(t ? std::optional(PuntoCue{*t, QString(), 0}) : std::nullopt);
    nuevas.resize(nuevas.size() + 4);
    cues = std::move(nuevas);
    hotCues.reset();
}

bool Pista::esFinita() const {
    for (const auto* x :
         {&bpm, &bpmManual, &primerBeatManual, &lufs, &cue, &inicioAutomix, &finAutomix})
        if (!finito(*x)) return false;
    return std::isfinite(duracion) && (!agregada || std::isfinite(agregada->segundos)) &&
           ranurasValidas(cues, cueFinito) && ranurasValidas(loops, loopFinito) &&
           ranurasValidas(hotCues, tiempoFinito);
}

bool Pista::sanear() {
    if (esFinita()) return false;
    if (!std::isfinite(duracion)) duracion = 0;
    if (agregada && !std::isfinite(agregada->segundos)) agregada.reset();
    for (auto* x : {&bpm, &bpmManual, &primerBeatManual, &lufs, &cue, &inicioAutomix, &finAutomix})
        limpiar(*x);
    vaciarRanuras(cues, cueFinito);
    vaciarRanuras(loops, loopFinito);
    vaciarRanuras(hotCues, tiempoFinito);
    return true;
}

size_t qHash(const PuntoCue& c, size_t semilla) {
    return (Huella(semilla) << c.tiempo << c.nombre << c.color).valor();
}

size_t qHash(const LoopGuardado& l, size_t semilla) {
    return (Huella(semilla) << l.inicio << l.fin << l.nombre).valor();
}

size_t qHash(const Pista& p, size_t semilla) {
    Huella h(semilla);
    h << p.id << p.ruta << p.titulo << p.artista << p.duracion << p.esVideo << p.album << p.genero
      << p.agregada << p.bpm << p.bpmManual << p.octava << p.primerBeatManual << p.tonica << p.menor
      << p.lufs << p.cue << p.cues << p.loops << p.inicioAutomix << p.finAutomix << p.valoracion
      << p.comentario << p.hotCues;
    return h.valor();
}

} // namespace tarvela
