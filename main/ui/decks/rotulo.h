#pragma once

// Main thread.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace tarvela {

// A plain text of the panels: the system font at `px` logical pixels in `color`, on one line.
QLabel* rotulo(const QString& texto, qreal px, QColor color, QFont::Weight peso = QFont::Normal);

} // namespace tarvela
