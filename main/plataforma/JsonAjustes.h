#pragma once

// Any thread: plain functions.

#include <QByteArray>
#include <QJsonDocument>

namespace tarvela {

// The settings records (preferences, layers) as compact JSON through Qt's JSON classes, with
// every text coming back exactly as it went: read(write(x)) == x. Qt's reader drops U+FEFF at
// the start of a string (it decodes each string from UTF-8 as if it were a document with a
// byte order mark) and its writer writes that character raw, so the writer here escapes it
// ("\ufeff"), and the reader takes the raw bytes an earlier build wrote as that escape.
QByteArray escribirJson(const QJsonDocument& documento);
QJsonDocument leerJson(const QByteArray& datos, QJsonParseError* error);

} // namespace tarvela
