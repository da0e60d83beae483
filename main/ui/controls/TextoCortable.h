#pragma once

// Main thread.

#include <QString>

class QEvent;
class QWidget;

namespace tarvela {

// A control that shows a text it may have to cut to the room it is given. While the text is
// cut, its tooltip gives it whole, above the control's own help if it has one.
class TextoCortable {
public:
    explicit TextoCortable(QWidget& dueno) : dueno_(dueno) {}
    virtual ~TextoCortable() = default;
    TextoCortable(const TextoCortable&) = delete;
    TextoCortable& operator=(const TextoCortable&) = delete;

    // The text as the control holds it, and whether what it draws now is less than that.
    virtual QString textoCompleto() const = 0;
    virtual bool textoCortado() const = 0;

    // What the tooltip shows: the control's own help, with the whole text before it while
    // that is cut.
    QString ayudaTexto() const;

protected:
    // For the control's event(): shows ayudaTexto() for a tooltip request while the text is
    // cut, and says whether it did.
    bool ayudaPedida(QEvent* e) const;

private:
    QWidget& dueno_;
};

} // namespace tarvela
