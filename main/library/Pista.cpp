/*
 * Turns track records, with their saved cues and loops, into JSON and back, derives tempo and key
 * texts from the stored analysis values, and clears numbers that are not finite. Reading only
 * fills the fields: leer neither converts old hot cues nor cleans numbers, so a caller that wants
 * this runs migrarHotCues and sanear on the result. esFinita and sanear share their tests through
 * the helpers at the top, and must cover the same fields.
 */
#include "library/Pista.h"

#include "analysis/AnalisisMusical.h"
#include "library/codificacion.h"
#include "library/huella.h"

#include <cmath>

namespace tarvela {

namespace cod = codificacion;

namespace {

// An absent value counts as finite; only a stored NaN or infinity fails.
bool finito(const std::optional<double>& x) {
    return !x || std::isfinite(*x);
}

void limpiar(std::optional<double>& x) {
    if (!finito(x)) x.reset();
}

// Failing slots are emptied in place, not erased, so the list keeps its length and the other slots
// keep their index: {1, NaN, 3} becomes {1, empty, 3}.
template <class T, class Prueba>
void vaciarRanuras(std::optional<std::vector<std::optional<T>>>& lista, Prueba valida) {
    if (lista)
        for (auto& r : *lista)
            if (r && !valida(*r)) r.reset();
}

bool cueFinito(const PuntoCue& c) {
    return std::isfinite(c.tiempo);
}
// Both ends must be finite; their order is not checked, so a loop with fin before inicio passes.
bool loopFinito(const LoopGuardado& l) {
    return std::isfinite(l.inicio) && std::isfinite(l.fin);
}
bool tiempoFinito(double t) {
    return std::isfinite(t);
}

// Read-only counterpart of vaciarRanuras: an absent list, an empty list and empty slots all pass.
// It has to be given the same test for a list as sanear uses.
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

PuntoCue PuntoCue::leer(ValorJson& v) {
    PuntoCue c;
    cod::objeto(v, {cod::requerido<cod::numero>("tiempo", c.tiempo),
                    cod::requerido<cod::texto>("nombre", c.nombre),
                    cod::requerido<cod::entero>("color", c.color)});
    return c;
}

PuntoCue PuntoCue::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

void LoopGuardado::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("inicio", inicio);
    e.campo("fin", fin);
    e.campo("nombre", nombre);
    e.cerrarObjeto();
}

LoopGuardado LoopGuardado::leer(ValorJson& v) {
    LoopGuardado l;
    cod::objeto(v, {cod::requerido<cod::numero>("inicio", l.inicio),
                    cod::requerido<cod::numero>("fin", l.fin),
                    cod::requerido<cod::texto>("nombre", l.nombre)});
    return l;
}

LoopGuardado LoopGuardado::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

std::optional<double> Pista::bpmFinal() const {
    // A manual tempo is returned as it stands; octava applies only to bpm.
    if (bpmManual) return bpmManual;
    if (!bpm) return std::nullopt;
    // The exponent may be negative: a bpm of 87 gives 174 with octava 1 and 43.5 with -1. Without
    // octava the factor is 1.
    return *bpm * std::pow(2.0, static_cast<double>(octava.value_or(0)));
}

std::optional<QString> Pista::tonalidad() const {
    // tonica is tested for a value before it is dereferenced, so the order of these conditions
    // matters.
    if (!tonica || *tonica < 0 || !menor) return std::nullopt;
    // A lookup without a result becomes an empty string, so the returned optional can be set and
    // still hold no text.
    return QString::fromStdString(AnalisisMusical::nombre(*tonica, *menor).value_or(""));
}

std::optional<QString> Pista::camelot() const {
    if (!tonica || *tonica < 0 || !menor) return std::nullopt;
    return QString::fromStdString(AnalisisMusical::camelot(*tonica, *menor).value_or(""));
}

// A new field needs a line here, in leer and in qHash, and one that holds a double also needs a
// check in esFinita and sanear; operator== picks it up by itself.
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

Pista Pista::leer(ValorJson& v) {
    // No random id is made for a record that has its own.
    Pista p{.id = QUuid()};
    // hotCues is still read so that migrarHotCues has something to convert.
    cod::objeto(v, {
                       cod::requerido<cod::uuid>("id", p.id),
                       cod::requerido<cod::texto>("ruta", p.ruta),
                       cod::requerido<cod::texto>("titulo", p.titulo),
                       cod::requerido<cod::texto>("artista", p.artista),
                       cod::requerido<cod::numero>("duracion", p.duracion),
                       cod::requerido<cod::booleano>("esVideo", p.esVideo),
                       cod::opcional<cod::texto>("album", p.album),
                       cod::opcional<cod::texto>("genero", p.genero),
                       cod::opcional<cod::fecha>("agregada", p.agregada),
                       cod::opcional<cod::numero>("bpm", p.bpm),
                       cod::opcional<cod::numero>("bpmManual", p.bpmManual),
                       cod::opcional<cod::entero>("octava", p.octava),
                       cod::opcional<cod::numero>("primerBeatManual", p.primerBeatManual),
                       cod::opcional<cod::entero>("tonica", p.tonica),
                       cod::opcional<cod::booleano>("menor", p.menor),
                       cod::opcional<cod::numero>("lufs", p.lufs),
                       cod::opcional<cod::numero>("cue", p.cue),
                       cod::opcional<cod::ranuras<PuntoCue::leer>>("cues", p.cues),
                       cod::opcional<cod::ranuras<LoopGuardado::leer>>("loops", p.loops),
                       cod::opcional<cod::numero>("inicioAutomix", p.inicioAutomix),
                       cod::opcional<cod::numero>("finAutomix", p.finAutomix),
                       cod::opcional<cod::entero>("valoracion", p.valoracion),
                       cod::opcional<cod::texto>("comentario", p.comentario),
                       cod::opcional<cod::ranuras<cod::numero>>("hotCues", p.hotCues),
                   });
    return p;
}

Pista Pista::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

// Each old slot keeps its index, and an empty one stays empty: {12.5, empty} becomes six slots,
// with an unnamed cue of color 0 at 12.5 in the first. Any previous content of cues is replaced. A
// second call does nothing, because hotCues has been cleared.
void Pista::migrarHotCues() {
    if (!hotCues) return;
    std::vector<std::optional<PuntoCue>> nuevas;
    nuevas.reserve(hotCues->size() + 4);
    for (const auto& t : *hotCues)
        nuevas.push_back(t ? std::optional(PuntoCue{*t, QString(), 0}) : std::nullopt);
    // The slots added by resize are empty optionals, and the room reserved above already covers
    // them.
    nuevas.resize(nuevas.size() + 4);
    cues = std::move(nuevas);
    hotCues.reset();
}

bool Pista::esFinita() const {
    // These seven fields must match the list in sanear: one missing here could let sanear return
    // early and leave its NaN in place.
    for (const auto* x :
         {&bpm, &bpmManual, &primerBeatManual, &lufs, &cue, &inicioAutomix, &finAutomix})
        if (!finito(*x)) return false;
    return std::isfinite(duracion) && (!agregada || std::isfinite(agregada->segundos)) &&
           ranurasValidas(cues, cueFinito) && ranurasValidas(loops, loopFinito) &&
           ranurasValidas(hotCues, tiempoFinito);
}

bool Pista::sanear() {
    // Finite records are left untouched, so a second call in a row returns false.
    if (esFinita()) return false;
    // duracion is not optional, so it has no empty state to fall back on.
    if (!std::isfinite(duracion)) duracion = 0;
    if (agregada && !std::isfinite(agregada->segundos)) agregada.reset();
    // Besides being meaningless, a NaN left in a field would make the record compare unequal to
    // itself under the defaulted operator==.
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

// Every member takes part, as in operator==. A field left out of the comparison would have to
// leave this hash too, or equal records could hash differently.
size_t qHash(const Pista& p, size_t semilla) {
    Huella h(semilla);
    h << p.id << p.ruta << p.titulo << p.artista << p.duracion << p.esVideo << p.album << p.genero
      << p.agregada << p.bpm << p.bpmManual << p.octava << p.primerBeatManual << p.tonica << p.menor
      << p.lufs << p.cue << p.cues << p.loops << p.inicioAutomix << p.finAutomix << p.valoracion
      << p.comentario << p.hotCues;
    return h.valor();
}

} // namespace tarvela
