#pragma once

// Main thread.

#include <QWidget>

#include <functional>

namespace tarvela {

class Biblioteca;

// What stands in for a list of the library pane until that list is built: a line of text,
// centred, redrawn when the library changes what it says.
class ListaProvisional : public QWidget {
    Q_OBJECT

public:
    ListaProvisional(Biblioteca& biblioteca, std::function<QString()> texto, QWidget* padre);

    QString texto() const { return texto_(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<QString()> texto_;
    QString pintado_;
};

} // namespace tarvela
