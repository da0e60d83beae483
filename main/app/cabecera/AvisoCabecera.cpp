/*
 * Wraps the engine's warning into lines and draws them beside a cross that clears it. A new
 * warning, or new room given through ponerCabida, runs refrescar, which chooses the width, stores
 * the lines and fixes the widget's size; sizeHint and paintEvent work from those stored results.
 * The cross clears the warning in the engine, and the banner follows through the engine's signal.
 */
#include "app/cabecera/AvisoCabecera.h"

#include "decks/Motor.h"
#include "ui/controls/BotonFigura.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tarvela {

const QFont& AvisoCabecera::fuente() {
    static const QFont f = dibujo::fuente(10);
    return f;
}

QStringList AvisoCabecera::lineas(const QString& texto, const QFont& fuente, qreal ancho,
                                  int maximo) {
    QStringList r;
    QTextLayout capa(texto, fuente);
    QTextOption opcion;
    // A word wider than the line is broken inside rather than left to run over.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        linea.setLineWidth(ancho);
        // With maximo 2, the first line sees size 0 and wraps normally; the second sees 1 and
        // takes all the rest. maximo must be at least 1 for the test to hold.
        const bool ultima = r.size() == maximo - 1;
        if (ultima) {
            // The last line allowed takes the rest of the text, cut to the width.
            r << QFontMetricsF(fuente).elidedText(texto.mid(linea.textStart()).simplified(),
                                                  Qt::ElideRight, ancho);
            break;
        }
        r << texto.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    capa.endLayout();
    return r;
}

AvisoCabecera::AvisoCabecera(Motor& motor, QWidget* padre)
    : QWidget(padre), motor_(&motor),
      cruz_(new BotonFigura(
          QStringLiteral("xmark.circle.fill"), Enlace<bool>(false),
          EstiloBoton{Color::conOpacidad(Color::blanco, 0.6), ladoCruz, ladoCruz},
          [this] {
              if (motor_) motor_->ponerAviso(std::nullopt);
          },
          this)) {
    static_cast<BotonFigura*>(cruz_)->ponerPlano(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&motor, &Motor::avisoCambiado, this, &AvisoCabecera::refrescar);
    refrescar();
}

void AvisoCabecera::ponerCabida(int ancho, int lineas) {
    // A narrow header can compute a small or even negative room; the minimum replaces it.
    ancho = std::max(ancho, anchoMaximo);
    lineas = std::max(lineas, maxLineas);
    if (ancho == ancho_ && lineas == maximoLineas_) return;
    ancho_ = ancho;
    maximoLineas_ = lineas;
    refrescar();
}

void AvisoCabecera::refrescar() {
    const std::optional<QString> aviso = motor_ ? motor_->aviso() : std::nullopt;
    const QFontMetricsF fm(fuente());
    // The narrowest of its room that holds the text whole: a short warning keeps the banner
    // small, a long one takes the room it needs.
    const qreal maximo = ancho_ - separacion - ladoCruz;
    // Starts at 260 - 4 - 14 = 242. With a room of 310 the limit is 292, and the loop below tries
    // 242, 262, 282 and 292 until the text fits.
    qreal ancho = std::min<qreal>(anchoMaximo - separacion - ladoCruz, maximo);
    lineas_ = aviso ? lineas(*aviso, fuente(), ancho, maximoLineas_) : QStringList();
    // The lines joined by spaces must give the text back, whitespace runs aside. A cut line fails
    // by its "…", and a word broken inside fails by the added space, so both make the banner
    // widen.
    const auto entero = [&] {
        return !aviso || lineas_.join(u' ').simplified() == aviso->simplified();
    };
    while (!entero() && ancho < maximo) {
        ancho = std::min(maximo, ancho + 20);
        lineas_ = lineas(*aviso, fuente(), ancho, maximoLineas_);
    }
    completo_ = entero();
    setToolTip(completo_ ? QString() : aviso.value_or(QString()));
    anchoTexto_ = 0;
    for (const QString& l : lineas_)
        anchoTexto_ = std::max(anchoTexto_, fm.horizontalAdvance(l));
    // Rounded up so that the int conversion in sizeHint loses nothing: 120.3 becomes 121, and the
    // banner is 121 + 4 + 14 = 139 wide.
    anchoTexto_ = std::min(std::ceil(anchoTexto_), ancho);
    // sizeHint reads lineas_ and anchoTexto_, so both must be set by now.
    const QSize tam = sizeHint();
    setFixedSize(tam);
    cruz_->move(tam.width() - ladoCruz, (tam.height() - ladoCruz) / 2);
    setVisible(aviso.has_value());
    // A new text of the same size causes no resize, so the repaint is asked for here.
    update();
}

QSize AvisoCabecera::sizeHint() const {
    const qreal alto =
        std::max<qreal>(QFontMetricsF(fuente()).lineSpacing() * lineas_.size(), ladoCruz);
    return QSize(int(anchoTexto_) + separacion + ladoCruz, int(std::ceil(alto)));
}

void AvisoCabecera::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(fuente());
    p.setPen(Color::naranja);
    const QFontMetricsF fm(fuente());
    // Centres the block of lines, which matters when a single line is lower than the cross.
    const qreal arriba = (height() - fm.lineSpacing() * lineas_.size()) / 2;
    for (int i = 0; i < lineas_.size(); ++i)
        p.drawText(QRectF(0, arriba + i * fm.lineSpacing(), anchoTexto_, fm.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lineas_[i]);
}

} // namespace tarvela
