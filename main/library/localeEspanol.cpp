/*
 * Builds one Spanish locale on first use and shares it.
 */
#include "library/localeEspanol.h"

namespace tarvela {

const QLocale& localeEspanol() {
    static const QLocale l(QLocale::Spanish, QLocale::Spain);
    return l;
}

} // namespace tarvela
