#pragma once

// Any thread.

#include <QStringView>

#include <string_view>

namespace tarvela {

// The UTF-16 units of a text as a standard view, for the standard hash containers: they
// hash long texts several times faster than QHash does here. The view lives only as long
// as the text it looks at.
inline std::u16string_view vistaTexto(QStringView t) {
    return {t.utf16(), static_cast<size_t>(t.size())};
}

} // namespace tarvela
