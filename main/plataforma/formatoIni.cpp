/*
 * Reads and writes INI text in the dialect of QSettings. leer() cuts a text into entries named
 * "section/key" and escribir() puts such entries back together; both carry the values as raw,
 * still escaped bytes, so a value nobody decodes keeps its bytes from one to the other.
 * codificar() and decodificar() convert a single raw value from and to a QVariant. The writing and
 * reading helpers come in pairs, and a change to one side of a pair needs its match in the other.
 * No state is kept between calls.
 */
#include "plataforma/formatoIni.h"

#include <QDataStream>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace tarvela::ini {

namespace {

using namespace Qt::StringLiterals;

bool espacio(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The characters at which leerLinea() has to decide something; it runs over the others without
// looking at them.
bool especial(char c) {
    return c == '\n' || c == '\r' || c == '\\' || c == '"' || c == ';' || c == '=';
}

bool hexadecimal(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a digit that hexadecimal() has accepted. The 0x20 bit turns capitals into small letters:
// 'B' becomes 'b', which gives 11.
int valorHex(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Both positions count from the start of the whole text, not from the start of the line.
struct Linea {
    qsizetype inicio = 0, largo = 0;
    qsizetype igual = -1; // the first '=' outside quotes
};

// The next line from `pos` on, as QSettings splits a file: blank lines and comments (a ';'
// that starts a line) are skipped, a quoted stretch or an escaped line end continues the
// line, and a ';' outside quotes ends it.
bool leerLinea(QByteArrayView d, qsizetype& pos, Linea& l) {
    const qsizetype n = d.size();
    bool entreComillas = false;
    l.igual = -1;
    l.inicio = pos;
    while (l.inicio < n && espacio(d[l.inicio]))
        ++l.inicio;
    qsizetype i = l.inicio;
    bool fin = false;
    while (i < n && !fin) {
        while (i < n && !especial(d[i]))
            ++i;
        if (i == n) break;
        const char c = d[i++];
        if (c == '=') {
            if (!entreComillas && l.igual == -1) l.igual = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == l.inicio + 1)
                ++l.inicio;
            else if (!entreComillas)
                fin = true;
        } else if (c == '\\') {
            if (i < n) {
                // The escaped character is consumed here, so an escaped quote does not open or
                // close a quoted stretch. A CR LF pair counts as one line end.
                const char c1 = d[i++];
                if (i < n && ((c1 == '\n' && d[i] == '\r') || (c1 == '\r' && d[i] == '\n'))) ++i;
            }
        } else if (c == '"') {
            entreComillas = !entreComillas;
        } else if (i == l.inicio + 1) { // ';' at the start: a comment
            while (i < n && d[i] != '\n' && d[i] != '\r')
                ++i;
            while (i < n && espacio(d[i]))
                ++i;
            // The line now starts after the comment, so a further comment right below is
            // recognised by the same test.
            l.inicio = i;
        } else if (!entreComillas) {
            fin = true;
        }
        // Leaves `i` on the character that ended the line. In "a=1;note" the line is "a=1" and the
        // next call starts at the ';', which it then skips as a comment.
        if (fin) --i;
    }
    pos = i;
    l.largo = i - l.inicio;
    // An empty line is only possible at the end of the text, so false means there is nothing more
    // to read.
    return l.largo > 0;
}

// Keys: '/' is written '\', and what is not a letter, a digit, '_', '-' or '.' as %XX
// (%UXXXX beyond Latin-1).
QByteArray claveEscrita(const QString& clave) {
    static constexpr char digitos[] = "0123456789ABCDEF";
    QByteArray r;
    for (const QChar q : clave) {
        const char16_t c = q.unicode();
        if (c == '/') {
            r += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            r += char(c);
        } else if (c <= 0xFF) {
            // A space becomes %20 and U+00E9 becomes %E9.
            r += '%';
            r += digitos[c >> 4];
            r += digitos[c & 0xF];
        } else {
            r += "%U";
            // Four digits, highest first: U+20AC becomes %U20AC. A character beyond 16 bits is
            // written as its two surrogates, one escape each.
            for (int s = 12; s >= 0; s -= 4)
                r += digitos[(c >> s) & 0xF];
        }
    }
    return r;
}

// Undoes claveEscrita(). What does not form a full escape is kept as it stands, so a key with a
// stray '%' still reads as something.
QString claveLeida(QByteArrayView escrita) {
    const QString d = QString::fromUtf8(escrita);
    QString r;
    for (qsizetype i = 0; i < d.size();) {
        const QChar c = d[i];
        if (c == u'\\') {
            r += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == d.size() - 1) {
            r += c;
            ++i;
            continue;
        }
        // 'U' is no hex digit, so it cannot be confused with the first digit of the two-digit
        // form.
        const bool largo = d[i + 1] == u'U';
        const qsizetype primero = i + 1 + (largo ? 1 : 0);
        const int cifras = largo ? 4 : 2;
        bool ok = false;
        // The length is checked before slicing: "%4" at the end of a key has too few digits, and
        // its '%' is then kept as a plain character.
        const ushort v =
            primero + cifras <= d.size() ? d.sliced(primero, cifras).toUShort(&ok, 16) : 0;
        if (!ok) {
            r += u'%';
            ++i;
            continue;
        }
        r += QChar(v);
        i = primero + cifras;
    }
    return r;
}

// A value's text: control characters escaped, quotes where a ';', ',' or '=' or an outer
// space would be misread. Bytes (the raw form of @ByteArray) are escaped above 0x7E; a text
// goes as UTF-8.
QByteArray textoEscrito(const QString& s, bool comoUtf8) {
    QByteArray r;
    bool comillas = false;
    bool escaparCifra = false; // a hex digit after a numeric escape would join it
    QString pendiente;         // non-ASCII characters, encoded together (surrogate pairs)
    const auto vaciar = [&] {
        r += pendiente.toUtf8();
        pendiente.clear();
    };
    for (const QChar q : s) {
        const char16_t c = q.unicode();
        if (comoUtf8 && c >= 0x7F) {
            escaparCifra = false;
            pendiente += q;
            continue;
        }
        // What is pending goes out before any ASCII character is added, or the order of the text
        // would change.
        vaciar();
        if (c == ';' || c == ',' || c == '=') comillas = true;
        // The flag stays set after this branch, because the new escape would swallow a following
        // hex digit as well: a NUL followed by "12" is written \0\x31\x32.
        if (escaparCifra && hexadecimal(c)) {
            r += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escaparCifra = false;
        switch (c) {
        case '\0':
            r += "\\0";
            escaparCifra = true;
            break;
        case '\a':
            r += "\\a";
            break;
        case '\b':
            r += "\\b";
            break;
        case '\f':
            r += "\\f";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        case '\v':
            r += "\\v";
            break;
        case '"':
        case '\\':
            r += '\\';
            r += char(c);
            break;
        default:
            if (c <= 0x1F || c >= 0x7F) {
                r += "\\x" + QByteArray::number(c, 16);
                escaparCifra = true;
            } else {
                r += char(c);
            }
        }
    }
    vaciar();
    // The quotes go around the finished text; those inside it were already escaped in the loop.
    // Without them textoLeido() would trim the outer spaces.
    if (comillas || r.startsWith(' ') || r.endsWith(' ')) r = '"' + r + '"';
    return r;
}

// The first `limite` characters are never removed, even when they are spaces.
void recortarEspacios(QString& s, qsizetype limite) {
    while (s.size() > limite && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
}

// A value's text, or its elements when it is a list (a ',' outside quotes): QSettings'
// unescaping, trailing spaces and all.
bool textoLeido(QByteArrayView s, QString& texto, QStringList& lista) {
    static constexpr char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype n = s.size();
    bool esLista = false, entreComillas = false, entrecomillado = false;
    qsizetype i = 0;
    const auto saltarEspacios = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    };
    saltarEspacios();
    // Spaces before this point (escaped, quoted) are kept.
    qsizetype limite = 0;
    // An escape the end cuts short keeps the spaces before it.
    bool recortar = true;
    while (i < n) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= n) {
                recortar = false;
                break;
            }
            const char e = s[i++];
            const auto* codigo = std::find_if(std::begin(escapes), std::end(escapes),
                                              [&](const char(&x)[2]) { return x[0] == e; });
            if (codigo != std::end(escapes)) {
                texto += QLatin1Char((*codigo)[1]);
            } else if ((e == 'x' && i < n && hexadecimal(uchar(s[i]))) || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                uint32_t v = hex ? 0 : uint32_t(e - '0');
                // Takes as many digits as follow and keeps the low 16 bits: \101 gives 'A' (65),
                // and \x12345 gives U+2345.
                while (i < n && (hex ? hexadecimal(uchar(s[i])) : (s[i] >= '0' && s[i] <= '7')))
                    v = hex ? v << 4 | uint32_t(valorHex(s[i++])) : v << 3 | uint32_t(s[i++] - '0');
                texto += QChar(char16_t(v));
                if (i >= n) {
                    recortar = false;
                    break;
                }
            } else if (e == 'x') {
                if (i >= n) {
                    recortar = false;
                    break;
                }
            } else if (e == '\n' || e == '\r') {
                if (i < n && (s[i] == '\n' || s[i] == '\r') && s[i] != e) ++i;
            }
            // All the text so far is now protected from trimming, so an escaped tab at the end of
            // a value survives while plain spaces after it go.
            limite = texto.size();
        } else if (c == '"') {
            ++i;
            entrecomillado = true;
            entreComillas = !entreComillas;
            if (!entreComillas) {
                saltarEspacios();
                limite = texto.size();
            }
        } else if (c == ',' && !entreComillas) {
            // An element that had quotes keeps its spaces; in an unquoted one they are dropped, so
            // "a , b" gives "a" and "b".
            if (!entrecomillado) recortarEspacios(texto, limite);
            if (!esLista) {
                esLista = true;
                lista.clear();
            }
            lista.append(texto);
            texto.clear();
            entrecomillado = false;
            ++i;
            saltarEspacios();
            limite = 0;
        } else {
            // Starting one past `i` takes a ',' inside quotes as text and guarantees progress. The
            // stretch ends only at ASCII characters, so no UTF-8 sequence is cut.
            qsizetype j = i + 1;
            while (j < n && s[j] != '\\' && s[j] != '"' && s[j] != ',')
                ++j;
            texto += QString::fromUtf8(s.sliced(i, j - i));
            i = j;
        }
    }
    if (recortar && !entrecomillado) recortarEspacios(texto, limite);
    // The last element has no ',' after it and is added here; "a," therefore gives "a" and an
    // empty text.
    if (esLista) lista.append(texto);
    return esLista;
}

// Gives a text its type by its '@' prefix. A leading "@@" stands for a plain '@', and an unknown
// prefix leaves the text unchanged.
QVariant variante(const QString& s) {
    if (s.startsWith(u'@')) {
        if (s.endsWith(u')')) {
            if (s.startsWith("@ByteArray("_L1))
                return QStringView(s).sliced(11).chopped(1).toLatin1();
            if (s.startsWith("@String("_L1)) return QStringView(s).sliced(8).chopped(1).toString();
            if (s.startsWith("@Variant("_L1) || s.startsWith("@DateTime("_L1)) {
                const bool fecha = s[1] == u'D';
                // The closing ')' stays at the end of the bytes; the stream reads only what the
                // value needs.
                QByteArray a = QStringView(s).sliced(fecha ? 10 : 9).toLatin1();
                QDataStream flujo(&a, QIODevice::ReadOnly);
                flujo.setVersion(fecha ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
                QVariant v;
                flujo >> v;
                return v;
            }
            if (s == "@Invalid()"_L1) return {};
        }
        if (s.startsWith("@@"_L1)) return s.sliced(1);
    }
    return s;
}

// A list of plain texts stays a QStringList. One element with a single '@' turns the whole result
// into a QVariantList, converted by variante() element by element.
QVariant varianteDeLista(QStringList l) {
    for (QString& s : l) {
        if (!s.startsWith(u'@')) continue;
        if (s.size() < 2 || s[1] != u'@') {
            QVariantList variantes;
            for (const QString& x : l)
                variantes.append(variante(x));
            return variantes;
        }
        s.remove(0, 1);
    }
    return l;
}

} // namespace

Entradas leer(QByteArrayView texto) {
    Entradas r;
    // Steps over a UTF-8 byte order mark, which would otherwise become part of the first line.
    qsizetype pos = texto.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString seccion;
    Linea l;
    while (leerLinea(texto, pos, l)) {
        const QByteArrayView linea = texto.sliced(l.inicio, l.largo);
        if (linea.startsWith('[')) {
            qsizetype cierre = linea.indexOf(']');
            // Without a ']' the rest of the line is the name.
            if (cierre < 0) cierre = linea.size();
            const QByteArrayView nombre = linea.sliced(1, cierre - 1).trimmed();
            // Keys under [General] carry no prefix. A section really called "General" is written
            // [%General], and its keys read as "General/...".
            if (nombre.compare("general", Qt::CaseInsensitive) == 0)
                seccion.clear();
            else if (nombre.compare("%general", Qt::CaseInsensitive) == 0)
                seccion = QString::fromLatin1(nombre.sliced(1)) + u'/';
            else
                seccion = claveLeida(nombre) + u'/';
            continue;
        }
        if (l.igual < 0) continue;
        qsizetype finClave = l.igual;
        while (finClave > l.inicio && (texto[finClave - 1] == ' ' || texto[finClave - 1] == '\t'))
            --finClave;
        // The value is copied out of the text, still escaped. A key that appears twice keeps its
        // last value.
        r[seccion + claveLeida(texto.sliced(l.inicio, finClave - l.inicio))] =
            texto.sliced(l.igual + 1, l.inicio + l.largo - l.igual - 1).toByteArray();
    }
    return r;
}

QByteArray escribir(const Entradas& entradas) {
    // Grouping first writes each section once, with the unnamed one in front since an empty name
    // sorts first. The pointers refer to values inside `entradas`, which does not change
    // meanwhile.
    std::map<QString, std::vector<std::pair<QString, const QByteArray*>>> secciones;
    for (const auto& [clave, valor] : entradas) {
        // Only the first '/' separates the section: "a/b/c" goes under [a] as the key "b/c",
        // written b\c.
        const qsizetype barra = clave.indexOf(u'/');
        secciones[barra < 0 ? QString() : clave.first(barra)].emplace_back(
            barra < 0 ? clave : clave.sliced(barra + 1), &valor);
    }
    QByteArray r;
    for (const auto& [seccion, claves] : secciones) {
        QByteArray nombre = claveEscrita(seccion);
        if (nombre.isEmpty())
            nombre = "General";
        else if (nombre.compare("general", Qt::CaseInsensitive) == 0)
            nombre.prepend('%');
        if (!r.isEmpty()) r += '\n';
        r += '[' + nombre + "]\n";
        // The value goes out as it is, so it must already be in the form codificar() gives.
        for (const auto& [clave, valor] : claves)
            r += claveEscrita(clave) + '=' + *valor + '\n';
    }
    return r;
}

QByteArray codificar(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray) {
        const QByteArray b = valor.toByteArray();
        // Latin-1 maps each byte to one character, and variante() maps them back the same way.
        return textoEscrito("@ByteArray("_L1 + QLatin1StringView(b) + u')', false);
    }
    QString s = valor.toString();
    if (s.contains(QChar::Null))
        s = "@String("_L1 + s + u')';
    else if (s.startsWith(u'@'))
        s.prepend(u'@');
    return textoEscrito(s, true);
}

QVariant decodificar(QByteArrayView escrito) {
    QString texto;
    QStringList lista;
    // textoLeido() must run first, as it fills whichever of the two results is then used.
    return textoLeido(escrito, texto, lista) ? varianteDeLista(std::move(lista)) : variante(texto);
}

} // namespace tarvela::ini
