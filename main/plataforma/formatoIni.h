#pragma once

// Any thread: plain functions over bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <map>

namespace tarvela::ini {

// Settings files in the INI layout QSettings writes (IniFormat), read and written by the
// program itself so that a save can be checked to the last byte: QSettings puts a cut file
// in place of the old one when the disk fills and still reports no error.
//
// Keys are QSettings' keys: a section and its key joined by '/', keys of "[General]" without
// one. A value is kept as the file writes it (escaped, quoted), so that what the program
// does not write itself (another version's keys, a hand edit) is written back unchanged.
using Entradas = std::map<QString, QByteArray>;

// Every entry of a file; what cannot be read as one is skipped, as QSettings does. A key
// given twice keeps its last value.
Entradas leer(QByteArrayView texto);
// The file: "[General]" first, then the other sections, each with its keys, by name.
QByteArray escribir(const Entradas& entradas);

// A text (QString) or bytes (QByteArray) as the file writes them, and back: a value read
// converts to a text or bytes as the one QSettings reads from the same line does.
QByteArray codificar(const QVariant& valor);
QVariant decodificar(QByteArrayView escrito);

} // namespace tarvela::ini
