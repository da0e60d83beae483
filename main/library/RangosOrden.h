#pragma once

// Main thread.

#include "library/ColumnaOrden.h"
#include "library/Pista.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvela {

// For each sort column, the rank of every track's key among the keys of all the tracks:
// equal keys share a rank, and a list sorted stably by rank is sorted by that column. Made
// on the first sort by a column and kept while the tracks stay the same, so that a
// keystroke in the search or a change of direction sorts no texts again.
class RangosOrden {
public:
    // The ranks by that column (not ninguna), in the order of the tracks.
    const std::vector<int>& de(ColumnaOrden columna, const std::vector<Pista>& pistas);
    // Every column is made again on its next use.
    void olvidar();
    // One track changed in place from antes to despues: the columns whose key for it
    // changed are made again on their next use.
    void cambio(const Pista& antes, const Pista& despues);

private:
    std::array<std::optional<std::vector<int>>, 10> rangos_;
    QString locale_; // the locale whose collation ranked the text columns
};

} // namespace tarvela
