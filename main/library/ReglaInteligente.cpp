/*
 * Decides whether a track satisfies a smart-list rule, and saves, loads and hashes rules. cumple
 * branches on the field: for text, plegar folds both the track's text and the rule's value before
 * cumpleTexto compares them; for numbers, numeroDeRegla parses the value and cumpleNumero compares
 * doubles. In JSON the field and the operator are stored as their raw texts, so changing one of
 * those texts makes rules saved with it unreadable.
 */
#include "library/ReglaInteligente.h"

#include "library/codificacion.h"
#include "library/huella.h"
#include "library/valoresCrudos.h"

#include <charconv>
#include <cmath>

namespace tarvela {

namespace cod = codificacion;
using Campo = ReglaInteligente::Campo;
using Operador = ReglaInteligente::Operador;

namespace {

bool esCampoDeTexto(Campo c) {
    return c != Campo::bpm && c != Campo::agregada && c != Campo::valoracion;
}

// The key name and the Camelot code, separated by one space; both parts are empty for a
// track without a key, which leaves the space alone.
QString textoTono(const Pista& p) {
    return p.tonalidad().value_or(QString()) + u' ' + p.camelot().value_or(QString());
}

QString valorTexto(const Pista& p, Campo c) {
    switch (c) {
    case Campo::titulo:
        return p.titulo;
    case Campo::artista:
        return p.artista;
    case Campo::album:
        return p.album.value_or(QString());
    case Campo::genero:
        return p.genero.value_or(QString());
    case Campo::tono:
        return textoTono(p);
    case Campo::comentario:
        return p.comentario.value_or(QString());
    default:
        return {};
    }
}

double valorNumero(const Pista& p, Campo c, Fecha ahora) {
    switch (c) {
    case Campo::bpm:
        return p.bpmFinal().value_or(0.0);
    case Campo::agregada:
        // The age in days, so "Greater than 30" picks tracks added more than 30 days before ahora.
        // A track without a date counts as added in the distant past.
        return (ahora.segundos - p.agregada.value_or(Fecha::pasadoLejano()).segundos) / 86400.0;
    case Campo::valoracion:
        return p.valoracion.value_or(0);
    default:
        return 0;
    }
}

bool cumpleTexto(const QString& x, const QString& v, Operador o) {
    switch (o) {
    case Operador::contiene:
        // Every text contains the empty string, so without the test a rule with no value yet would
        // match all tracks. The next case is the exact opposite of this one.
        return !v.isEmpty() && x.contains(v);
    case Operador::noContiene:
        return v.isEmpty() || !x.contains(v);
    case Operador::es:
        if (x == v) return true;
        // A single word is enough: "house" matches the genre "deep house". For the key this lets
        // the Camelot code match without the key name. A value with a space in it can match only
        // as the whole text.
        for (const QStringView palabra : QStringView(x).split(u' ', Qt::SkipEmptyParts))
            if (palabra == v) return true;
        return false;
    case Operador::noEs:
        return x != v;
    case Operador::empieza:
        return x.startsWith(v);
    case Operador::termina:
        return x.endsWith(v);
    case Operador::mayor:
    case Operador::menor:
        return false;
    }
    return false;
}

bool cumpleNumero(double x, double v, Operador o) {
    switch (o) {
    case Operador::es:
        // Half a unit of tolerance: a rule for 128 accepts 127.6 but not 127.5, which "Is not"
        // accepts.
        return std::abs(x - v) < 0.5;
    case Operador::noEs:
        return std::abs(x - v) >= 0.5;
    case Operador::mayor:
        return x > v;
    case Operador::menor:
        return x < v;
    default:
        // The text operators fail on a number field, "Does not contain" included.
        return false;
    }
}

} // namespace

std::array<Campo, 9> ReglaInteligente::todosLosCampos() {
    return todosLosCasos<Campo, 9>();
}
std::array<Operador, 8> ReglaInteligente::todosLosOperadores() {
    return todosLosCasos<Operador, 8>();
}
QString ReglaInteligente::crudo(Campo c) {
    return tarvela::crudo(crudosCampo, c);
}
QString ReglaInteligente::crudo(Operador o) {
    return tarvela::crudo(crudosOperador, o);
}
std::optional<Campo> ReglaInteligente::campoDesde(QStringView t) {
    return desdeCrudo<Campo>(crudosCampo, t);
}
std::optional<Operador> ReglaInteligente::operadorDesde(QStringView t) {
    return desdeCrudo<Operador>(crudosOperador, t);
}

QString plegar(const QString& texto) {
    // Decomposition splits "É" into "E" and a combining accent; the loop drops the accent and case
    // folding gives "e". A letter with no decomposition, such as "ø", keeps its form.
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        const auto cat = c.category();
        if (cat != QChar::Mark_NonSpacing && cat != QChar::Mark_SpacingCombining &&
            cat != QChar::Mark_Enclosing)
            r.append(c);
    }
    return r.toCaseFolded();
}

double numeroDeRegla(const QString& texto) {
    // "12,5" becomes "12.5", while "1,200.5" becomes "1.200.5" and reads as 0 because of its
    // second point.
    std::string t = QString(texto).replace(u',', u'.').toStdString();
    size_t i = 0;
    if (!t.empty() && t[0] == '+') i = 1; // from_chars takes only the minus sign
    // The index just after the sign: "-5" gives i = 0 and cifras = 1, "+5" gives 1 and 1, and
    // "+-5" gives 1 and 2, which the next line turns down.
    const size_t cifras = i < t.size() && t[i] == '-' ? i + 1 : i;
    if (i == 1 && cifras == 2) return 0; // "+-"
    // Digits or a point must follow the sign: no "inf", "nan" or hexadecimal.
    if (cifras >= t.size() ||
        !(std::isdigit(static_cast<unsigned char>(t[cifras])) || t[cifras] == '.'))
        return 0;
    double x = 0;
    const char* fin = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data() + i, fin, x, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "12 bpm" parses as 12 but ptr
    // falls short of fin and the result is 0. A number out of range for a double also gives 0.
    if (ec != std::errc() || ptr != fin) return 0;
    return x;
}

bool ReglaInteligente::cumple(const Pista& p, Fecha ahora) const {
    // The comparisons in cumpleTexto are exact, so both sides must be folded in the same way.
    if (esCampoDeTexto(campo))
        return cumpleTexto(plegar(valorTexto(p, campo)), plegar(valor), operador);
    return cumpleNumero(valorNumero(p, campo, ahora), numeroDeRegla(valor), operador);
}

void ReglaInteligente::escribir(EscritorJson& e) const {
    e.abrirObjeto();
    e.campo("id", id);
    e.campo("campo", crudo(campo));
    e.campo("operador", crudo(operador));
    e.campo("valor", valor);
    e.cerrarObjeto();
}

namespace {

// An enumeration by its raw value; an unknown one fails the record.
template <auto desde> auto enumeracion(ValorJson& v) {
    const auto r = desde(cod::texto(v));
    // Relies on invalido not returning, since r is empty here and the next line dereferences it.
    if (!r) cod::invalido();
    return *r;
}

} // namespace

ReglaInteligente ReglaInteligente::leer(ValorJson& v) {
    ReglaInteligente r{.id = QUuid()};
    cod::objeto(v, {cod::requerido<cod::uuid>("id", r.id),
                    cod::requerido<enumeracion<campoDesde>>("campo", r.campo),
                    cod::requerido<enumeracion<operadorDesde>>("operador", r.operador),
                    cod::requerido<cod::texto>("valor", r.valor)});
    return r;
}

ReglaInteligente ReglaInteligente::desdeJson(const QJsonValue& v) {
    return cod::desdeQJson<leer>(v);
}

size_t qHash(const ReglaInteligente& r, size_t semilla) {
    return (Huella(semilla) << r.id << static_cast<int>(r.campo) << static_cast<int>(r.operador)
                            << r.valor)
        .valor();
}

} // namespace tarvela
