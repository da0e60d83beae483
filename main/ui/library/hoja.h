#pragma once

// Main thread.

class QDialog;
class QLabel;
class QPushButton;
class QString;
class QVBoxLayout;

namespace tarvela {

// What the sidebar's sheets share.
//
// The sheet made window-modal, and its column: 10 between parts, 20 of margin around.
QVBoxLayout* columnaDeHoja(QDialog& hoja);
// Its title, in the headline font.
QLabel* tituloDeHoja(const QString& texto);
// "Cancelar", which rejects the sheet, and "Guardar", the default button: Return presses it
// whichever button has the focus.
struct BotonesHoja {
    QPushButton* cancelar;
    QPushButton* guardar;
};
BotonesHoja botonesDeHoja(QDialog& hoja);

} // namespace tarvela
