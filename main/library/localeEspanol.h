#pragma once

// Any thread: the locale is made once, safely, and only read after that.

#include <QLocale>

namespace tarvela {

// The locale of every date and number the program shows: Spanish of Spain, whatever the
// system's language, since every text of the program is Spanish. What goes into files keeps
// its own fixed format and never passes through it.
const QLocale& localeEspanol();

} // namespace tarvela
