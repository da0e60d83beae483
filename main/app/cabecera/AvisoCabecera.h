#pragma once

// Main thread.

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace tarvela {

class Motor;

// The header's warning banner: the engine's warning in orange and a cross that clears it.
// Shown only while the engine holds a warning. Its text wraps within 260 wide in two lines,
// or as wide and in as many lines as the header gives it room for (ponerCabida), so that the
// reason a long message ends with stays readable; only a text longer than all that room is cut
// with "…", its tooltip then giving it whole.
class AvisoCabecera : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoMaximo = 260;
    static constexpr int maxLineas = 2;
    static constexpr int separacion = 4;
    static constexpr int ladoCruz = 14;

    explicit AvisoCabecera(Motor& motor, QWidget* padre = nullptr);

    // The room the header leaves it: a width (never less than anchoMaximo) and the lines its
    // height holds (never fewer than maxLineas).
    void ponerCabida(int ancho, int lineas);
    // Whether the text shows whole.
    bool completo() const { return completo_; }

    // The lines `texto` takes in `ancho` with `fuente`: word-wrapped, at most `maximo`, the
    // last one cut with "…" when the text goes on.
    static QStringList lineas(const QString& texto, const QFont& fuente, qreal ancho,
                              int maximo = maxLineas);
    static const QFont& fuente();

    // What is drawn now.
    const QStringList& lineasVisibles() const { return lineas_; }
    QWidget& cruz() const { return *cruz_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refrescar();

    QPointer<Motor> motor_;
    QWidget* cruz_;
    QStringList lineas_;
    qreal anchoTexto_ = 0;
    int ancho_ = anchoMaximo;
    int maximoLineas_ = maxLineas;
    bool completo_ = true;
};

} // namespace tarvela
