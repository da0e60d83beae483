#pragma once

// Any thread, one instance per thread: a collator is not shared between threads.

#include <QCollator>
#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace tarvela {

// The order in which the library shows names, as a file browser orders them: letters
// before case, runs of digits by their value ("Track 2" before "Track 10"). Names that
// differ only in case are ordered by case, and texts the collation cannot tell apart by
// their code units, so the order is total.
class Cotejo {
public:
    // The user's locale; es_ES when the system's is C or POSIX, whose collation would
    // ignore the numeric mode.
    static QLocale locale();

    Cotejo();

    // Negative, zero (only for identical texts) or positive.
    int comparar(const QString& a, const QString& b) const;

    // Sort keys: comparing two keys (then the texts, where the keys are equal) gives the
    // order of comparar, much faster when one text takes part in many comparisons.
    QCollatorSortKey clave(const QString& texto) const { return colador_.sortKey(texto); }

    // The place of each text in this order among the distinct texts given: equal texts
    // share a rank, and ranks run from 0 without gaps. Sorting by rank, stably, sorts by
    // text. The work is spread over several threads when there are many texts.
    std::vector<int> rangos(const std::vector<QStringView>& textos) const;

    // Sorts the elements by the text that textoDe gives for each, in this order; elements
    // with equal texts keep their relative order.
    void ordenar(std::vector<int>& elementos, const std::function<QString(int)>& textoDe) const;
    // Sorts the texts themselves, equal ones keeping their order.
    void ordenar(std::vector<QString>& textos) const;

private:
    QCollator colador_;
};

// Sorts the elements, stably, by their ranks: rango[k] (0 or more) is the rank of
// elementos[k].
void ordenarPorRango(std::vector<int>& elementos, const std::vector<int>& rango);

// The text without the spaces (Unicode space separators) and tabs at both ends; line
// breaks stay.
QString recortarEspacios(const QString& texto);

} // namespace tarvela
