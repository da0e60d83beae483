/*
 * Turns the preferences into a JSON record and back. One table, campos, pairs each stored name
 * with its member and drives writing, reading, the finite checks and the compile-time checks, so a
 * new field needs an entry there, and a number also a row in rangos. Reading is all or nothing:
 * one missing or mistyped member rejects the record. cargar softens this by trying again with the
 * record laid over the defaults, while guardar writes nothing if a number is not finite.
 */
#include "decks/Preferencias.h"

#include "plataforma/AlmacenAjustes.h"
#include "plataforma/JsonAjustes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace tarvela {

namespace {

using P = Preferencias;

// Calls f(name, member pointer) for every stored field, in table order.
template <class F> constexpr void campos(F&& f) {
    // Each string is the key in the stored record. If one changes, the value saved under the old
    // key is ignored and cargar takes the default instead.
    f("reproducirAlCargar", &P::reproducirAlCargar);
    f("reiniciarAlCargar", &P::reiniciarAlCargar);
    f("protegerPlatoActivo", &P::protegerPlatoActivo);
    f("saltarAlInicio", &P::saltarAlInicio);
    f("autoSyncAlCargar", &P::autoSyncAlCargar);
    f("cuantizarLoops", &P::cuantizarLoops);
    f("rangoPitch", &P::rangoPitch);
    f("invertirPitch", &P::invertirPitch);
    f("mantenerSyncEnPausa", &P::mantenerSyncEnPausa);
    f("mantenerSyncAlCargar", &P::mantenerSyncAlCargar);
    f("tiempoArranque", &P::tiempoArranque);
    f("tiempoFrenado", &P::tiempoFrenado);
    f("faderStart", &P::faderStart);
    f("faderStartCanal", &P::faderStartCanal);
    f("notacion", &P::notacion);
    f("distinguirMayorMenor", &P::distinguirMayorMenor);
    f("curva", &P::curva);
    f("autoGain", &P::autoGain);
    f("limitador", &P::limitador);
    f("fxPostFader", &P::fxPostFader);
    f("automixTransicion", &P::automixTransicion);
    f("automixDuracionAuto", &P::automixDuracionAuto);
    f("automixCompases", &P::automixCompases);
    f("automixTiempos", &P::automixTiempos);
    f("migracionAutomix2", &P::migracionAutomix2);
    f("automixSegundos", &P::automixSegundos);
    f("automixTempo", &P::automixTempo);
    f("automixInicioAuto", &P::automixInicioAuto);
    f("automixInicioSeg", &P::automixInicioSeg);
    f("automixFinAuto", &P::automixFinAuto);
    f("automixFinSeg", &P::automixFinSeg);
    f("automixUsarPuntos", &P::automixUsarPuntos);
    f("automixMaxMinutos", &P::automixMaxMinutos);
    f("automixShuffle", &P::automixShuffle);
    f("automixQuitarAlSonar", &P::automixQuitarAlSonar);
    f("dispositivoSalida", &P::dispositivoSalida);
    f("preescucha", &P::preescucha);
    f("dispositivoAuriculares", &P::dispositivoAuriculares);
    f("dispositivoMic", &P::dispositivoMic);
    f("formatoGrabacion", &P::formatoGrabacion);
    f("pararGrabacionMin", &P::pararGrabacionMin);
    f("calidadVideo", &P::calidadVideo);
    f("fpsVideo", &P::fpsVideo);
    f("carpetaFotos", &P::carpetaFotos);
    f("fotosCadaBeats", &P::fotosCadaBeats);
    f("atenuarInactivo", &P::atenuarInactivo);
    f("colorOnda", &P::colorOnda);
    f("desenfoqueColor", &P::desenfoqueColor);
    f("vinilo", &P::vinilo);
    f("marcaCinta", &P::marcaCinta);
    f("tamanoLetra", &P::tamanoLetra);
    f("altoFila", &P::altoFila);
}

// Runs the table at compile time and counts its entries; numCampos has to change together with the
// table or the build stops.
static_assert(
    [] {
        int n = 0;
        campos([&n](const char*, auto) { ++n; });
        return n;
    }() == Preferencias::numCampos,
    "every field is stored");

// The plain type of the member that M points to: double for a pointer to a double member. Access
// through an lvalue yields a reference, which must be stripped for the is_same_v tests to match.
template <class M>
using TipoCampo = std::remove_cvref_t<decltype(std::declval<P&>().*std::declval<M>())>;

// The range a stored number is read into: what its control in the preferences window allows
// (a slider's or stepper's ends, a picker's smallest and largest option; a value off a
// picker's list but inside this range is kept, as the window expects), or, for the numbers no
// control edits, a range no real value leaves. A hand-edited record can hold any number, and
// 1e308 seconds of start ramp would silence every deck.
struct Rango {
    std::string_view campo;
    double minimo, maximo;
};
// Both ends are included, and the minimum must not exceed the maximum, as std::clamp requires. A
// stored tiempoArranque of 1e308 is read as 3; an automixTiempos of 10 stays 10. The names must
// match those in campos letter for letter.
constexpr Rango rangos[] = {
    {"rangoPitch", 0.06, 0.75},    // picker: ±6 % … ±75 %
    {"tiempoArranque", 0, 3},      // slider
    {"tiempoFrenado", 0, 3},       // slider
    {"automixCompases", 1, 1000},  // no control: bars of a transition
    {"automixTiempos", 8, 32},     // picker: 8, 12, 16, 32 beats
    {"automixSegundos", 2, 60},    // stepper
    {"automixInicioSeg", 0, 120},  // stepper
    {"automixFinSeg", 0, 120},     // stepper
    {"automixMaxMinutos", 0, 20},  // stepper
    {"pararGrabacionMin", 0, 480}, // stepper
    {"fpsVideo", 1, 1000},         // no control: frames per second
    {"fotosCadaBeats", 2, 32},     // picker: 2 … 32 beats
    {"tamanoLetra", 10, 18},       // stepper
    {"altoFila", 18, 40},          // stepper
};

constexpr const Rango* rangoDe(std::string_view campo) {
    for (const Rango& r : rangos)
        if (r.campo == campo) return &r;
    return nullptr;
}

// desdeObjeto dereferences the result of rangoDe without a null test, and this check is what
// allows it.
static_assert(
    [] {
        bool todos = true;
        campos([&](const char* nombre, auto m) {
            if constexpr (std::is_same_v<TipoCampo<decltype(m)>, double>)
                todos = todos && rangoDe(nombre) != nullptr;
        });
        return todos;
    }(),
    "every number has its range");

// Booleans, numbers and strings become native JSON values. The remaining fields are stored as the
// text from textoCrudo, which desdeValorCrudo reads back.
QJsonObject objeto(const Preferencias& p) {
    QJsonObject o;
    campos([&](const char* nombre, auto m) {
        using T = TipoCampo<decltype(m)>;
        const auto& v = p.*m;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                      std::is_same_v<T, QString>)
            o.insert(QLatin1StringView(nombre), v);
        else
            o.insert(QLatin1StringView(nombre), textoCrudo(v));
    });
    return o;
}

std::optional<Preferencias> desdeObjeto(const QJsonObject& o) {
    Preferencias p;
    bool bien = true;
    campos([&](const char* nombre, auto m) {
        // campos cannot be left early, so after the first bad field the remaining calls do
        // nothing.
        if (!bien) return;
        using T = TipoCampo<decltype(m)>;
        // A missing key yields an undefined value, which fails every type test below just as a
        // wrong type does.
        const QJsonValue v = o.value(QLatin1StringView(nombre));
        if constexpr (std::is_same_v<T, bool>) {
            bien = v.isBool();
            if (bien) p.*m = v.toBool();
        } else if constexpr (std::is_same_v<T, double>) {
            // The finite test comes before the clamp, which would turn an infinity into an end of
            // the range and let a NaN through.
            bien = v.isDouble() && std::isfinite(v.toDouble());
            const Rango& r = *rangoDe(nombre);
            if (bien) p.*m = std::clamp(v.toDouble(), r.minimo, r.maximo);
        } else if constexpr (std::is_same_v<T, QString>) {
            bien = v.isString();
            if (bien) p.*m = v.toString();
        } else {
            const auto caso = v.isString() ? desdeValorCrudo<T>(v.toString()) : std::nullopt;
            bien = caso.has_value();
            if (bien) p.*m = *caso;
        }
    });
    if (!bien) return std::nullopt;
    return p;
}

} // namespace

// Any value other than hd1080 gives 1280 × 720.
QSize tamano(CalidadVideo c) {
    return c == CalidadVideo::hd1080 ? QSize(1920, 1080) : QSize(1280, 720);
}

QByteArray Preferencias::json() const {
    return escribirJson(QJsonDocument(objeto(*this)));
}

// Strict, unlike cargar: a record that lacks a field gives nullopt, with no defaults filled in and
// no automix migration.
std::optional<Preferencias> Preferencias::desdeJson(const QByteArray& datos) {
    QJsonParseError error;
    const QJsonDocument d = leerJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !d.isObject()) return std::nullopt;
    return desdeObjeto(d.object());
}

// Always returns a usable set. Without a record, with one that does not parse, or with a known
// member of the wrong type, the result is the defaults as a whole, not a partial read.
Preferencias Preferencias::cargar(const AlmacenAjustes& almacen) {
    Preferencias r;
    if (const auto datos = almacen.datos(QString::fromLatin1(clave))) {
        QJsonParseError error;
        const QJsonDocument d = leerJson(*datos, &error);
        if (error.error == QJsonParseError::NoError && d.isObject()) {
            auto leido = desdeObjeto(d.object());
            if (!leido) {
                // A record of an older build lacks members: the stored values win over
                // the defaults, and members this build no longer has are ignored.
                QJsonObject mezcla = objeto(Preferencias{});
                // object() returns by value, so begin and end must come from this one copy; two
                // separate calls would give iterators of different objects.
                const QJsonObject guardado = d.object();
                for (auto it = guardado.begin(); it != guardado.end(); ++it)
                    mezcla.insert(it.key(), it.value());
                leido = desdeObjeto(mezcla);
            }
            if (leido) {
                r = *leido;
                // Overwrites two automix settings while the flag is still false. Once the set is
                // saved with the flag on, the user's later choices for them are kept.
                if (!r.migracionAutomix2) {
                    r.automixDuracionAuto = true;
                    r.automixTempo = AjusteTempoAutomix::morph;
                }
            }
        }
    }
    // Set for plain defaults too, so that a set saved from them is not migrated at the next load.
    r.migracionAutomix2 = true;
    return r;
}

// JSON has no form for NaN or infinity. One such number skips the whole write, and the record
// stored earlier stays as it is.
void Preferencias::guardar(AlmacenAjustes& almacen) const {
    if (!todoFinito()) return;
    almacen.ponerDatos(QString::fromLatin1(clave), json());
}

bool Preferencias::todoFinito() const {
    bool r = true;
    campos([&](const char*, auto m) {
        if constexpr (std::is_same_v<TipoCampo<decltype(m)>, double>)
            r = r && std::isfinite(this->*m);
    });
    return r;
}

// Returns a copy in which only the NaN or infinite numbers are replaced, so other edits survive.
// The result is finite throughout only if anterior is finite in those same fields.
Preferencias Preferencias::conFinitosDe(const Preferencias& anterior) const {
    Preferencias r = *this;
    campos([&](const char*, auto m) {
        if constexpr (std::is_same_v<TipoCampo<decltype(m)>, double>)
            if (!std::isfinite(r.*m)) r.*m = anterior.*m;
    });
    return r;
}

} // namespace tarvela
