#pragma once

// Main thread.

#include <QString>
#include <QWidget>

#include <vector>

namespace tarvela {

class Deck;
class Motor;

// How a deck panel draws its deck.
enum class EstiloPlato { vinilo, ondas, compacto, grande };

// The panels the main window places, each made by one function, so that the window never
// names their classes.
QWidget* crearBotonAutomix(Motor& motor, QWidget* padre = nullptr);
QWidget* crearBarraAutomix(Motor& motor, QWidget* padre = nullptr);
QWidget* crearVistaPlato(Motor& motor, Deck& deck, EstiloPlato estilo, QWidget* padre = nullptr);
QWidget* crearVistaMezclador(Motor& motor, const std::vector<Deck*>& platos,
                             QWidget* padre = nullptr);
QWidget* crearMezcladorCompacto(Motor& motor, const std::vector<Deck*>& platos,
                                QWidget* padre = nullptr);
QWidget* crearVistaVideoPrincipal(Motor& motor, QWidget* padre = nullptr);
QWidget* crearVistaAutomix(Motor& motor, QWidget* padre = nullptr);

// A panel that is not built yet: a plain card with its name.
class PanelPendiente : public QWidget {
    Q_OBJECT

public:
    explicit PanelPendiente(QString nombre, QWidget* padre = nullptr);
    const QString& nombre() const { return nombre_; }
    QSize sizeHint() const override { return QSize(160, 64); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString nombre_;
};

} // namespace tarvela
