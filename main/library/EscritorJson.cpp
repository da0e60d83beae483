/*
 * Appends JSON tokens to one string and places the commas itself, so callers only give the values
 * in order. A stack holds one flag per open container, telling whether something was already
 * written in it, and a second flag marks a key that waits for its value. The value writers call
 * antesDeValor before their token, and it settles the comma from those two. Text passes two
 * stages: lone surrogates are escaped as UTF-16, the rest is converted to UTF-8 and escaped there.
 */
#include "library/EscritorJson.h"

#include "audio/Fallo.h"

#include <QJsonDocument>

#include <charconv>
#include <cmath>

namespace tarvela {

// After a key, clave has already settled the comma, so only the pending mark is cleared. In [1,2]
// the first value finds false and writes no comma, the second finds true and writes one. At the
// root the stack is empty and nothing is added.
void EscritorJson::antesDeValor() {
    if (trasClave_) {
        trasClave_ = false;
        return;
    }
    if (!conValores_.empty()) {
        if (conValores_.back()) b_ += ',';
        conValores_.back() = true;
    }
}

void EscritorJson::abrir(char c) {
    antesDeValor();
    b_ += c;
    // Pushed after antesDeValor, which must mark the enclosing container and not the new one.
    conValores_.push_back(false);
}

void EscritorJson::cerrar(char c) {
    b_ += c;
    conValores_.pop_back();
}

// Needs an open object, since back() has no meaning on an empty stack. The key is copied without
// escaping, so it must hold no quote, backslash or control character.
void EscritorJson::clave(std::string_view k) {
    if (conValores_.back()) b_ += ',';
    conValores_.back() = true;
    b_ += '"';
    b_ += k;
    b_ += "\":";
    trasClave_ = true;
}

namespace {

constexpr char hexadecimal[] = "0123456789abcdef";

} // namespace

void EscritorJson::texto(const QString& s) {
    antesDeValor();
    b_ += '"';
    const QStringView t(s);
    qsizetype desde = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (!QChar::isSurrogate(c)) continue;
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() &&
            QChar::isLowSurrogate(t[i + 1].unicode())) {
            ++i;
            continue;
        }
        // A surrogate without its pair has no UTF-8 form: it is written as the escape it
        // may have been read from, so that it reads back as the same text.
        tramoUtf8(t.sliced(desde, i - desde));
        b_ += "\\u";
        // Four digits from the top: a lone 0xD83D gives d, 8, 3, d.
        for (int corrimiento = 12; corrimiento >= 0; corrimiento -= 4)
            b_ += hexadecimal[(c >> corrimiento) & 15];
        desde = i + 1;
    }
    tramoUtf8(t.sliced(desde));
    b_ += '"';
}

void EscritorJson::tramoUtf8(QStringView s) {
    const QByteArray u = s.toUtf8();
    const char* tramo = u.constData(); // start of the run not yet copied
    const char* fin = tramo + u.size();
    for (const char* c = tramo; c != fin; ++c) {
        // Unsigned, so that the bytes of multi-byte characters, 0x80 and up, count as above 0x20
        // and are copied as they are.
        const auto b = static_cast<unsigned char>(*c);
        if (b >= 0x20 && *c != '"' && *c != '\\') continue;
        b_.append(tramo, c);
        tramo = c + 1;
        switch (*c) {
        case '"':
            b_ += "\\\"";
            break;
        case '\\':
            b_ += "\\\\";
            break;
        case '\n':
            b_ += "\\n";
            break;
        case '\r':
            b_ += "\\r";
            break;
        case '\t':
            b_ += "\\t";
            break;
        case '\b':
            b_ += "\\b";
            break;
        case '\f':
            b_ += "\\f";
            break;
        default:
            b_ += "\\u00";
            b_ += hexadecimal[b >> 4];
            b_ += hexadecimal[b & 15];
        }
    }
    b_.append(tramo, fin);
}

void EscritorJson::numero(double x) {
    // Checked before antesDeValor, so a refused number adds neither comma nor digits.
    if (!std::isfinite(x)) throw Fallo("La biblioteca contiene un número no válido.");
    antesDeValor();
    // The shortest text that reads back as the same double.
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, x);
    b_.append(t, r.ptr);
}

void EscritorJson::entero(int x) {
    antesDeValor();
    char t[16];
    const auto r = std::to_chars(t, t + sizeof t, x);
    b_.append(t, r.ptr);
}

void EscritorJson::booleano(bool x) {
    antesDeValor();
    b_ += x ? "true" : "false";
}

void EscritorJson::nulo() {
    antesDeValor();
    b_ += "null";
}

void EscritorJson::uuid(const QUuid& id) {
    antesDeValor();
    static constexpr char hex[] = "0123456789ABCDEF";
    const unsigned char bytes[16] = {static_cast<unsigned char>(id.data1 >> 24),
                                     static_cast<unsigned char>(id.data1 >> 16),
                                     static_cast<unsigned char>(id.data1 >> 8),
                                     static_cast<unsigned char>(id.data1),
                                     static_cast<unsigned char>(id.data2 >> 8),
                                     static_cast<unsigned char>(id.data2),
                                     static_cast<unsigned char>(id.data3 >> 8),
                                     static_cast<unsigned char>(id.data3),
                                     id.data4[0],
                                     id.data4[1],
                                     id.data4[2],
                                     id.data4[3],
                                     id.data4[4],
                                     id.data4[5],
                                     id.data4[6],
                                     id.data4[7]};
    // 32 digits, 4 hyphens and 2 quotes fill it exactly; hyphens before bytes 4, 6, 8 and 10 give
    // the groups 8-4-4-4-12.
    char t[38];
    char* p = t;
    *p++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
        *p++ = hex[bytes[i] >> 4];
        *p++ = hex[bytes[i] & 15];
    }
    *p++ = '"';
    b_.append(t, p);
}

// Text that does not parse, or whose root is not an object, comes back as an empty object without
// an error.
QJsonObject objetoJson(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace tarvela
