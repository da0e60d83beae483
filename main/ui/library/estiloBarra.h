#pragma once

// Any thread: a constant.

namespace tarvela {

// The style sheet of the library views' vertical scroll bars: a slim bar that does not light
// up the dark columns.
inline constexpr const char* estiloBarraFina =
    "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 46); border-radius: 3px;"
    " min-height: 24px; margin: 1px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

} // namespace tarvela
