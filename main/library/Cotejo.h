#pragma once

// Any thread, one instance per thread: a collator is not shared between threads.

#include "library/FuncionRef.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct UCollator;

namespace tarvela {

// The order in which the library shows names, as a file browser orders them: letters
// before case, runs of digits by their value ("Track 2" before "Track 10"). Names that
// differ only in case are ordered by case, and texts the collation cannot tell apart by
// their code units, so the order is total.
//
// The collation is ICU's for the locale, with normalisation, numeric ordering and
// punctuation significant: the one QCollator gives in numeric, case-sensitive mode. It is
// used directly for its sort keys, which are written into one buffer rather than one
// allocation each.
class Cotejo {
public:
    // The user's locale (the system's: the program's default is Spanish for what it shows);
    // es_ES when the system's is C or POSIX, whose collation would ignore the numeric mode.
    static QLocale locale();
    // The same, from a given user's locale.
    static QLocale localeDe(const QLocale& usuario);

    Cotejo();
    ~Cotejo();
    Cotejo(const Cotejo&) = delete;
    Cotejo& operator=(const Cotejo&) = delete;

    // Negative, zero (only for identical texts) or positive.
    int comparar(const QString& a, const QString& b) const;

    // Appends the sort key of the text, ended by a zero byte: comparing two keys byte by
    // byte (then the texts, where the keys are equal) gives the order of comparar, much
    // faster when one text takes part in many comparisons.
    void anadirClave(QStringView texto, std::string& claves) const;

    // The place of each of n texts in this order among them all: equal texts share a
    // rank, and ranks run from 0 without gaps. Sorting by rank, stably, sorts by text. The
    // work is spread over several threads when there are many texts, so texto(i) may be
    // called on any of them at once; the views it gives must stay valid during the call.
    std::vector<int> rangos(size_t n, FuncionRef<QStringView(size_t)> texto) const;

    // Sorts the elements by the text that textoDe gives for each, in this order; elements
    // with equal texts keep their relative order.
    void ordenar(std::vector<int>& elementos, const std::function<QString(int)>& textoDe) const;
    // Sorts the texts themselves, equal ones keeping their order.
    void ordenar(std::vector<QString>& textos) const;

private:
    struct Cerrar {
        void operator()(UCollator* c) const;
    };
    std::unique_ptr<UCollator, Cerrar> colador_;
};

// Sorts the elements, stably, by their ranks: rango[k] (0 or more) is the rank of
// elementos[k].
void ordenarPorRango(std::vector<int>& elementos, const std::vector<int>& rango);

// The text without the spaces (Unicode space separators) and tabs at both ends; line
// breaks stay.
QString recortarEspacios(const QString& texto);

} // namespace tarvela
